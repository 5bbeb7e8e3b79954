// TFileOperation: copying, moving and deleting files with confirmation and progress.
#include "widgets/FileOperation.h"

#include "platform/AtomicFile.h"
#include "platform/DialogHook.h"
#include "platform/LocalFiles.h"
#include "platform/Trash.h"
#include "platform/text/LocalText.h"
#include "widgets/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace zelbar {

namespace {

QString systemReason(int error)
{
    // strerror text for an errno value, read in the local 8-bit encoding.
    return QString::fromLocal8Bit(std::strerror(error));
}

// Writes a copy of the source to the target through the checked atomic writer: the
// target is replaced only once the copy is complete, so a full disk never leaves a
// cut copy (after which a move would remove the source).
bool copyOver(const QString &source, const QString &target, QString &error)
{
    const int fd = openLocal(source, O_RDONLY);
    struct stat st {};
    // Both failures take errno from the call that failed; the descriptor is closed only if open
    // succeeded.
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        error = systemReason(errno);
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    QFile in;
    // The QFile takes over the descriptor and closes it when it is destroyed.
    in.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    const bool copied = replaceFileContentFrom(
        target,
        [&in](char *buffer, qint64 room, QString *reason) {
            // The reader returns what QFile::read gives, the number of bytes read or a negative
            // count, and fills in the reason when the count is negative.
            const qint64 n = in.read(buffer, room);
            if (n < 0)
                *reason = in.errorString();
            return n;
        },
        &error);
    if (!copied)
        return false;
    ::chmod(toLocalBytes(target).constData(), st.st_mode & 07777);
    return true;
}

// Renames within one file system, replacing the target at once; across file systems
// copies and removes the source only after the copy is complete.
bool moveOver(const QString &source, const QString &target, QString &error)
{
    // Within one file system the rename replaces an existing target in a single step.
    if (std::rename(toLocalBytes(source).constData(), toLocalBytes(target).constData()) == 0)
        return true;
    // Only EXDEV, meaning source and target are on different file systems, falls back to copying;
    // any other error is final.
    if (errno != EXDEV) {
        error = systemReason(errno);
        return false;
    }
    if (!copyOver(source, target, error))
        return false;
    // The source is removed only after a complete copy; if the unlink fails, false is returned and
    // both files remain.
    if (::unlink(toLocalBytes(source).constData()) != 0) {
        error = systemReason(errno);
        return false;
    }
    return true;
}

bool sameFile(const QString &a, const QString &b)
{
    struct stat first {}, second {};
    // Same device and inode means the same file, even through another path or a hard link; if
    // either path cannot be stat'ed, the answer is false.
    return ::stat(toLocalBytes(a).constData(), &first) == 0 && ::stat(toLocalBytes(b).constData(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

} // namespace

TFileOperation::TFileOperation(QObject *owner) : QObject(owner) {}

int TFileOperation::ask(QWidget *parent, const QString &question, bool withAll)
{
    // Without confirmation the answer is YesToAll, which every caller takes as consent.
    if (m_flags & fofNoConfirmation)
        return mrYesToAll;
    const dialogs::Request request{QStringLiteral("TFileOperation"), m_title, question,
                                   QVariant(int(mrCancel))};
    // A dialog hook answer wins; a non-number, or anything other than Yes, No or (when withAll is
    // set) YesToAll, becomes Cancel.
    if (const auto answer = dialogs::ask(request)) {
        bool ok = false;
        const int result = answer->toInt(&ok);
        const bool known = result == mrYes || result == mrNo || (withAll && result == mrYesToAll);
        return ok && known ? result : int(mrCancel);
    }
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (withAll)
        buttons |= QMessageBox::YesToAll | QMessageBox::Cancel;
    switch (QMessageBox::question(parent, m_title, question, buttons,
                                  withAll ? QMessageBox::Yes : QMessageBox::No)) {
    case QMessageBox::Yes:
        return mrYes;
    case QMessageBox::YesToAll:
        return mrYesToAll;
    case QMessageBox::No:
        // In a plain question No means Cancel, so the caller stops instead of skipping one file;
        // closing the box also gives Cancel.
        return withAll ? int(mrNo) : int(mrCancel);
    default:
        return mrCancel;
    }
}

void TFileOperation::report(QWidget *parent, const QString &message)
{
    // fofSilent hides the message only; the caller still counts the failure.
    if (m_flags & fofSilent)
        return;
    const dialogs::Request request{QStringLiteral("TFileOperation"), m_title, message,
                                   QVariant(int(mrOk))};
    if (dialogs::ask(request))
        return;
    QMessageBox::warning(parent, m_title, message);
}

bool TFileOperation::step(QProgressDialog *progress, int done, const QString &file)
{
    // There is no progress dialog for silent runs or for a single file, and then the work always
    // goes on.
    if (!progress)
        return true;
    if (!(m_flags & fofSimpleProgress))
        progress->setLabelText(QFileInfo(file).fileName());
    progress->setValue(done);
    // Handling events here lets a click on Cancel be seen; a cancel sets m_aborted and stops the
    // loop.
    QCoreApplication::processEvents();
    if (progress->wasCanceled()) {
        m_aborted = true;
        return false;
    }
    return true;
}

bool TFileOperation::Execute(QWidget *parent)
{
    m_aborted = false;
    QStringList files;
    for (const QString &path : m_sources) {
        // Empty and missing paths are dropped silently, and so are folders under fofFilesOnly;
        // relative paths are made absolute against the current folder.
        if (path.isEmpty() || !pathExists(path))
            continue;
        if (isFolder(path) && (m_flags & fofFilesOnly))
            continue;
        files << QFileInfo(path).absoluteFilePath();
    }
    // When nothing is left, nothing is asked and the result is false.
    if (files.isEmpty())
        return false;
    return m_operation == foDelete ? deleteFiles(parent, files) : transferFiles(parent, files);
}

bool TFileOperation::deleteFiles(QWidget *parent, const QStringList &files)
{
    const bool trash = m_flags & fofAllowUndo;
    // One item is named in quotes; several are counted, for example "these 3 items".
    const QString what = files.size() == 1
                             ? QStringLiteral("\"%1\"").arg(QFileInfo(files.first()).fileName())
                             : QStringLiteral("these %1 items").arg(files.size());
    const QString question = trash ? QStringLiteral("Are you sure you want to move %1 to the Trash?").arg(what)
                                   : QStringLiteral("Are you sure you want to permanently delete %1?").arg(what);
    const int answer = ask(parent, question, false);
    // Only Yes, or YesToAll from fofNoConfirmation, goes ahead; anything else marks the run as
    // aborted.
    if (answer != mrYes && answer != mrYesToAll) {
        m_aborted = true;
        return false;
    }
    std::unique_ptr<QProgressDialog> progress;
    if (!(m_flags & fofSilent) && files.size() > 1) {
        progress = std::make_unique<QProgressDialog>(QString(), QStringLiteral("Cancel"), 0,
                                                     int(files.size()), parent);
        progress->setWindowTitle(m_title);
        // The dialog appears only if the work lasts longer than 500 ms.
        progress->setMinimumDuration(500);
    }
    bool all = true;
    for (int i = 0; i < files.size(); ++i) {
        // The value is the number of items already handled; a cancel returns at once and leaves
        // earlier items deleted.
        if (!step(progress.get(), i, files[i]))
            return false;
        QString reason;
        bool done = false;
        if (trash) {
            done = zelbar::moveToTrash(files[i], &reason);
        } else {
            // unlink does not remove folders, so a folder fails here and is reported.
            done = ::unlink(toLocalBytes(files[i]).constData()) == 0;
            if (!done)
                reason = systemReason(errno);
        }
        // A failure is reported and the loop goes on; the result is false if any item failed.
        if (!done) {
            all = false;
            report(parent, QStringLiteral("Cannot delete %1: %2").arg(QFileInfo(files[i]).fileName(), reason));
        }
    }
    return all;
}

bool TFileOperation::transferFiles(QWidget *parent, const QStringList &files)
{
    const bool move = m_operation == foMove;
    // The destination must be an existing folder, or nothing is transferred.
    if (m_destination.isEmpty() || !isFolder(m_destination)) {
        report(parent, QStringLiteral("Cannot %1 files: the folder \"%2\" does not exist.")
                           .arg(move ? QStringLiteral("move") : QStringLiteral("copy"), m_destination));
        return false;
    }
    const QDir folder(QFileInfo(m_destination).absoluteFilePath());
    std::unique_ptr<QProgressDialog> progress;
    if (!(m_flags & fofSilent) && files.size() > 1) {
        progress = std::make_unique<QProgressDialog>(QString(), QStringLiteral("Cancel"), 0,
                                                     int(files.size()), parent);
        progress->setWindowTitle(m_title);
        progress->setMinimumDuration(500);
    }
    bool all = true;
    bool replaceAll = false;
    for (int i = 0; i < files.size(); ++i) {
        const QString &source = files[i];
        if (!step(progress.get(), i, source))
            return false;
        const QString name = QFileInfo(source).fileName();
        const QString target = folder.filePath(name);
        // A file copied or moved into its own folder is skipped before the replace question is
        // asked.
        if (sameFile(source, target))
            continue; // onto itself: nothing to do
        if (pathExists(target) && !replaceAll) {
            const int answer = ask(parent,
                                   QStringLiteral("This folder already contains a file named \"%1\".\n\n"
                                                  "Would you like to replace the existing file?")
                                       .arg(name),
                                   true);
            // No skips this file and makes the result false; Cancel, or a closed box, stops all
            // the remaining files.
            if (answer == mrNo) {
                all = false;
                continue;
            }
            if (answer != mrYes && answer != mrYesToAll) {
                m_aborted = true;
                return false;
            }
            // After YesToAll, later existing targets are replaced without asking.
            replaceAll = answer == mrYesToAll;
        }
        // Folders on either side are refused, even after the replace question was answered.
        if (isFolder(target) || isFolder(source)) {
            all = false;
            report(parent, QStringLiteral("Cannot %1 %2: folders are not handled.")
                               .arg(move ? QStringLiteral("move") : QStringLiteral("copy"), name));
            continue;
        }
        QString error;
        // A move renames the file, or copies and then unlinks it; a copy goes through the atomic
        // writer.
        if (!(move ? moveOver(source, target, error) : copyOver(source, target, error))) {
            all = false;
            report(parent, QStringLiteral("Cannot %1 %2: %3")
                               .arg(move ? QStringLiteral("move") : QStringLiteral("copy"), name, error));
        }
    }
    return all;
}

} // namespace zelbar
