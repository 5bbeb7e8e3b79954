// TFileIterator: the folder-tree scan on a worker thread, its results on the GUI thread.
#include "widgets/FileIterator.h"

#include "platform/ClassLibError.h"
#include "platform/text/LocalText.h"

#include <QFile>
#include <QMetaObject>
#include <dirent.h>
#include <set>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace zelbar {

namespace {

const char *const RefusalText = "Cannot change options on fly. Try later";

// Reads one folder's entries in the order the file system lists them.
struct FolderEntry {
    std::string name;
    bool folder = false;
    struct stat info {};
};

bool readFolder(const std::string &path, std::vector<FolderEntry> &entries)
{
    DIR *dir = ::opendir(path.c_str());
    if (!dir)
        return false;
    while (const dirent *entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        FolderEntry item;
        item.name = name;
        const std::string full = path + "/" + name;
        // Links are followed, so a link to a folder counts as a folder.
        if (::stat(full.c_str(), &item.info) != 0)
            continue; // a dangling link or an entry that went away
        item.folder = S_ISDIR(item.info.st_mode);
        if (!item.folder && !S_ISREG(item.info.st_mode))
            continue; // devices, sockets and pipes are no files to offer
        entries.push_back(std::move(item));
    }
    ::closedir(dir);
    return true;
}

} // namespace

TFileIterator::TFileIterator(QObject *parent) : QObject(parent) {}

TFileIterator::~TFileIterator()
{
    m_stop = true;
    ++m_generation;
    join();
}

void TFileIterator::refuseWhileRunning() const
{
    if (m_running)
        throw ClassLibError(QString::fromLatin1(RefusalText));
}

void TFileIterator::setRootFolder(const QString &folder)
{
    refuseWhileRunning();
    QString root = folder;
    while (root.size() > 1 && root.endsWith(QLatin1Char('/')))
        root.chop(1);
    m_root = root;
}

void TFileIterator::setOptions(TFileIteratorOptions options)
{
    refuseWhileRunning();
    m_options = options;
}

void TFileIterator::join()
{
    if (m_worker.joinable())
        m_worker.join();
}

void TFileIterator::Start()
{
    refuseWhileRunning();
    join(); // a worker that was stopped has ended; collect it
    m_running = true;
    m_stop = false;
    const unsigned generation = ++m_generation;
    fire(OnActivate);
    if (!m_running || generation != m_generation)
        return; // the start handler stopped the scan already
    m_worker = std::thread([this, root = m_root, options = m_options, generation] {
        scan(root, options, generation);
        QMetaObject::invokeMethod(this, [this, generation] { finished(generation); },
                                  Qt::QueuedConnection);
    });
}

void TFileIterator::Stop()
{
    if (!m_running)
        return;
    m_stop = true;
    ++m_generation;
    join();
    m_running = false;
    fire(OnTerminate);
}

void TFileIterator::finished(unsigned generation)
{
    if (generation != m_generation || !m_running)
        return;
    join();
    m_running = false;
    fire(OnTerminate);
}

void TFileIterator::scan(const QString &root, TFileIteratorOptions options, unsigned generation)
{
    std::set<std::pair<dev_t, ino_t>> visited;
    // Depth first: a folder is entered when it is met, so the walk keeps a stack of
    // the folders being listed and the position in each.
    struct Level {
        std::string path;
        std::vector<FolderEntry> entries;
        std::size_t next = 0;
    };
    std::vector<Level> stack;
    const std::string rootPath = toLocalBytes(root).toStdString();
    struct stat rootInfo {};
    if (::stat(rootPath.c_str(), &rootInfo) != 0 || !S_ISDIR(rootInfo.st_mode))
        return;
    visited.insert({rootInfo.st_dev, rootInfo.st_ino});
    stack.push_back({rootPath, {}, 0});
    readFolder(rootPath, stack.back().entries);

    while (!stack.empty() && !m_stop) {
        Level &level = stack.back();
        if (level.next >= level.entries.size()) {
            stack.pop_back();
            continue;
        }
        const FolderEntry entry = level.entries[level.next++];
        const std::string full = (level.path == "/" ? std::string() : level.path) + "/" + entry.name;
        if (entry.folder) {
            if (!(options & fiRecurseFolders) || entry.name.front() == '.')
                continue;
            if (!visited.insert({entry.info.st_dev, entry.info.st_ino}).second)
                continue;
            Level inner{full, {}, 0};
            readFolder(full, inner.entries); // an unreadable folder lists nothing
            stack.push_back(std::move(inner));
            continue;
        }
        const QString fullPath = fromLocalBytes(QByteArray::fromStdString(full));
        if (OnAddFileQuery && !OnAddFileQuery(fullPath))
            continue;
        TIteratedFile file;
        file.Name = fromLocalBytes(QByteArray::fromStdString(entry.name));
        file.Path = (options & fiPath) ? fullPath : file.Name;
        if (options & fiDetails) {
            file.Size = entry.info.st_size;
            file.Modified = QDateTime::fromSecsSinceEpoch(entry.info.st_mtime);
        }
        QMetaObject::invokeMethod(
            this,
            [this, generation, file = std::move(file)] {
                if (generation == m_generation && m_running)
                    fire(OnAddFile, file);
            },
            Qt::QueuedConnection);
    }
}

} // namespace zelbar
