#pragma once
// TFileOperation: copying, moving and deleting files as a file manager does, with its
// confirmations and a progress window.
//
// The files are SourceFiles, a list of paths (a path may hold any character, so they
// are never joined into one text). Entries that name no existing file (stream URLs
// among a playlist's selection, files gone meanwhile) are passed over without a
// message; with fofFilesOnly so are folders. Execute runs the operation to its end
// before it returns and is true when every file was done, false when there was
// nothing to do, the user cancelled or a file failed.
//
// - foDelete: one confirmation for all the files, then each goes to the desktop's
//   trash (with fofAllowUndo) or is removed for good (without it).
// - foCopy, foMove: each file goes into the folder Destination under its own name.
//   A file that is there already is replaced only when the user agrees ("Yes",
//   "Yes to All", "No" skips it, "Cancel" stops); a replaced file is swapped in only
//   once the new one is complete, so a failed copy never loses it. A move within one
//   file system renames; across file systems it copies and then removes the source.
//   A file copied or moved onto itself is left as it is.
// - fofNoConfirmation answers every question with "Yes to All".
//
// Questions and error messages go through the dialog hook with the kind
// "TFileOperation", the ProgressTitle as title and the question as text; the answer
// is a modal result (mrYes 6, mrNo 7, mrCancel 2, mrYesToAll 10; any other answer
// counts as cancel). The progress window is titled ProgressTitle; with
// fofSimpleProgress it shows no file names. fofSilent shows none at all.
#include <QObject>
#include <QString>
#include <QStringList>

class QProgressDialog;
class QWidget;

namespace zelbar {

enum TFileOperationKind { foCopy, foMove, foDelete };

enum TFileOperationFlag : unsigned {
    fofAllowUndo = 1u << 0,
    fofConfirmMouse = 1u << 1, // kept for the windows' settings; has no effect
    fofFilesOnly = 1u << 2,
    fofSimpleProgress = 1u << 3,
    fofNoConfirmation = 1u << 4,
    fofSilent = 1u << 5,
};
using TFileOperationFlags = unsigned;

class TFileOperation : public QObject {
    Q_OBJECT
public:
    explicit TFileOperation(QObject *owner = nullptr);

    TFileOperationKind Operation() const { return m_operation; }
    void setOperation(TFileOperationKind operation) { m_operation = operation; }
    TFileOperationFlags Flags() const { return m_flags; }
    void setFlags(TFileOperationFlags flags) { m_flags = flags; }
    QString ProgressTitle() const { return m_title; }
    void setProgressTitle(const QString &title) { m_title = title; }
    QStringList SourceFiles() const { return m_sources; }
    void setSourceFiles(const QStringList &files) { m_sources = files; }
    QString Destination() const { return m_destination; }
    void setDestination(const QString &folder) { m_destination = folder; }

    bool Execute(QWidget *parent = nullptr);
    // Whether the user stopped the last Execute (a "No" for one file does not count).
    bool AnyOperationsAborted() const { return m_aborted; }

private:
    int ask(QWidget *parent, const QString &question, bool withAll);
    void report(QWidget *parent, const QString &message);
    bool deleteFiles(QWidget *parent, const QStringList &files);
    bool transferFiles(QWidget *parent, const QStringList &files);
    bool step(QProgressDialog *progress, int done, const QString &file);

    TFileOperationKind m_operation = foCopy;
    TFileOperationFlags m_flags = 0;
    QString m_title;
    QStringList m_sources;
    QString m_destination;
    bool m_aborted = false;
};

} // namespace zelbar
