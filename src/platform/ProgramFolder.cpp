// ProgramFolder: finding and making the folder that holds both programs' data files.
#include "ProgramFolder.h"
#include "platform/LocalFiles.h"
#include "platform/text/LocalText.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <unistd.h>

namespace zelbar {

namespace {

// Adds "/" only when it is missing: "a" and "a/" both give "a/".
QString withSlash(QString folder)
{
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

bool isWritableFolder(const QString &folder)
{
    // A folder counts as writable only with both write and search access, which are needed to make
    // files in it.
    return ::access(toLocalBytes(folder).constData(), W_OK | X_OK) == 0;
}

// Recurses into sub-folders and stops at the first failure, leaving a partial copy. copyFolderOnce
// makes it inside a temporary folder that is then removed. Hidden entries are copied too.
bool copyTree(const QString &from, const QString &to)
{
    QDir source(from);
    if (!QDir().mkpath(to))
        return false;
    const QFileInfoList entries =
        source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo &entry : entries) {
        const QString target = QDir(to).filePath(entry.fileName());
        if (entry.isSymLink())
            continue; // a link could lead anywhere; the samples are plain files
        if (entry.isDir()) {
            if (!copyTree(entry.filePath(), target))
                return false;
        } else if (!QFile::copy(entry.filePath(), target)) {
            return false;
        }
    }
    return true;
}

} // namespace

QString programFilePath()
{
    // The link's target read as bytes: the toolkit's own reading takes them for UTF-8
    // and loses every byte that is none, and then finds no such file.
    QByteArray target(4096, '\0');
    // readlink writes no terminating NUL and cuts a long target without error. A length that fills
    // the whole buffer may be cut, so it falls back to the toolkit's path.
    const ssize_t length = ::readlink("/proc/self/exe", target.data(), size_t(target.size()));
    if (length > 0 && length < target.size())
        return fromLocalBytes(target.left(length));
    return QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
}

QString executableFolder()
{
    QString exe = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    // Without a readable link and without an application object, exe stays empty.
    if (exe.isEmpty() && QCoreApplication::instance())
        exe = QCoreApplication::applicationFilePath();
    return withSlash(QFileInfo(exe).absolutePath());
}

bool copyFolderOnce(const QString &from, const QString &to)
{
    const QFileInfo target(to);
    // Refuses when the target exists or the source is not a folder. Partial copies carry a
    // ".part-" name, so they never count as the target.
    if (target.exists() || !QFileInfo(from).isDir())
        return false;
    const QString parent = target.absolutePath();
    if (!QDir().mkpath(parent))
        return false;
    // The work folder sits in the same parent as the target, so the final rename stays on one file
    // system. On any failure below, its destructor removes the partial copy.
    QTemporaryDir work(QDir(parent).filePath(target.fileName() + QStringLiteral(".part-XXXXXX")));
    if (!work.isValid())
        return false;
    if (!copyTree(from, work.path()))
        return false;
    if (!QDir().rename(work.path(), target.absoluteFilePath()))
        return false;
    // After the rename the work path names nothing; auto-removal is turned off so the destructor
    // does not touch it.
    work.setAutoRemove(false);
    return true;
}

void resolveProgramHome()
{
    const QString home = qEnvironmentVariable("ZELBAR_HOME");
    // Only a relative value is rewritten. With "data" and a current folder of /home/u/run, the
    // environment then holds /home/u/run/data.
    if (home.isEmpty() || QDir::isAbsolutePath(home))
        return;
    qputenv("ZELBAR_HOME", toLocalBytes(zelbarHome()));
}

QString zelbarHome()
{
    const QString home = qEnvironmentVariable("ZELBAR_HOME");
    if (home.isEmpty())
        return QString();
    // cleanPath removes "." and ".." parts and any trailing "/".
    return QDir::cleanPath(QFileInfo(home).absoluteFilePath());
}

QString ProgramFolder()
{
    const QString home = zelbarHome();
    if (!home.isEmpty()) {
        // A failing mkpath is ignored; the path is returned all the same.
        QDir().mkpath(home);
        return withSlash(home);
    }
    const QString exe = executableFolder();
    // exe already ends with "/" from withSlash.
    if (isWritableFolder(exe))
        return exe;
    const QString data =
        withSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                  QStringLiteral("/Zelbar"));
    // Each shipped folder is copied only while it is missing from the data folder. A failed copy
    // leaves it missing, so the next call tries again.
    QDir().mkpath(data);
    // The folders that ship beside the programs: the sample masks and the (empty)
    // folder of the equalizer presets.
    for (const QString &shipped : {QStringLiteral("Masks"), QStringLiteral("Equalizer")})
        if (!QFileInfo::exists(data + shipped))
            copyFolderOnce(exe + shipped, data + shipped);
    return data;
}

QString programFile(const QString &name)
{
    return ProgramFolder() + name;
}

QString MasksFolder()
{
    // Matches ".msk" in any letter case among regular files only. An unreadable folder holds no
    // mask.
    const auto holdsMask = [](const QString &folder) {
        const QStringList names = folderEntries(folder, EntryKind::Files);
        return std::any_of(names.begin(), names.end(), [](const QString &name) {
            return name.endsWith(QLatin1String(".msk"), Qt::CaseInsensitive);
        });
    };
    const QString own = programFile(QStringLiteral("Masks"));
    if (holdsMask(own))
        return own;
    const QString beside = executableFolder() + QStringLiteral("Masks");
    // When neither folder holds a mask, the data folder's own is returned.
    return holdsMask(beside) ? beside : own;
}

} // namespace zelbar
