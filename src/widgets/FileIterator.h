#pragma once
// TFileIterator: a scan of a folder tree on a worker thread.
//
// Start scans RootFolder (a trailing "/" is dropped): it lists every entry of the
// folder, hidden ones included, in the order the file system gives them; with
// fiRecurseFolders it enters each sub-folder when it meets it (depth first) unless
// the folder's name begins with "."; folders that cannot be read are passed over,
// and a folder reached a second time through a link is not entered again, so a
// looping link cannot make the scan run for ever. Every file is offered to
// OnAddFileQuery, which accepts it or not; each accepted file is handed to OnAddFile.
// With fiPath the file's Path is its full path, else its name alone; fiDetails fills
// Size and Modified.
//
// Threads: OnAddFileQuery runs on the worker thread and must touch nothing that the
// GUI thread uses (a test of the name is what it is for). OnActivate (the scan
// starts), OnAddFile (one per accepted file, in the order the scan found them) and
// OnTerminate (the scan ended) run on the GUI thread. Running is true from Start
// until OnTerminate has run.
//
// Stop ends a running scan: it waits for the worker, drops the files not yet handed
// over and runs OnTerminate at once. Destroying the iterator stops it without any
// event. While it runs, a new RootFolder, new Options or another Start are refused
// with ClassLibError "Cannot change options on fly. Try later".
#include "widgets/ControlEvents.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <atomic>
#include <thread>

namespace zelbar {

enum TFileIteratorOption : unsigned {
    fiPath = 1u << 0,
    fiDetails = 1u << 1,
    fiRecurseFolders = 1u << 2,
};
using TFileIteratorOptions = unsigned;

struct TIteratedFile {
    QString Path;       // full path with fiPath, else the file's name
    QString Name;       // the file's name
    qint64 Size = 0;    // with fiDetails
    QDateTime Modified; // with fiDetails
};

class TFileIterator : public QObject {
    Q_OBJECT
public:
    explicit TFileIterator(QObject *parent = nullptr);
    ~TFileIterator() override;

    QString RootFolder() const { return m_root; }
    void setRootFolder(const QString &folder);
    TFileIteratorOptions Options() const { return m_options; }
    void setOptions(TFileIteratorOptions options);

    void Start();
    void Stop();
    bool Running() const { return m_running; }

    std::function<bool(const QString &fullPath)> OnAddFileQuery;
    std::function<void(const TIteratedFile &file)> OnAddFile;
    TNotifyEvent OnActivate;
    TNotifyEvent OnTerminate;

private:
    void refuseWhileRunning() const;
    void scan(const QString &root, TFileIteratorOptions options, unsigned generation);
    void finished(unsigned generation);
    void join();

    QString m_root;
    TFileIteratorOptions m_options = fiPath;
    bool m_running = false;
    std::atomic<bool> m_stop{false};
    // Each scan has its number; files and the end of an older scan are dropped.
    std::atomic<unsigned> m_generation{0};
    std::thread m_worker;
};

} // namespace zelbar
