// The atomic writer under every data file: what it replaces through links, what it
// refuses, the lock a running save holds, and the clearing of stale temporary files.
#include "FileSystemFixtures.h"
#include "TestSupport.h"
#include "platform/AtomicFile.h"
#include "support/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <set>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using zelbar::removeStaleTempFiles;
using zelbar::replaceFileContent;

namespace {

QStringList entries(const QString &dir)
{
    // Hidden is needed because temporary files start with ".", and System makes pipes and dangling
    // links count; sorting lets results compare with a literal list.
    QStringList names = QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    names.sort();
    return names;
}

// Sets a file's change time that many seconds back, without following a link.
bool age(const QString &path, int seconds)
{
    // Index 0 is the access time and 1 the modification time; both go back by the given seconds.
    // AT_SYMLINK_NOFOLLOW ages a link itself rather than its target. Returns false on failure,
    // which callers assert.
    timespec times[2];
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= seconds;
    times[1] = times[0];
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

TEST(AtomicFile, LinksAreFollowedToTheFileWhichIsReplacedWhileTheLinksStay)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    ASSERT_TRUE(QDir().mkpath(d + QStringLiteral("/data/deeper")));
    const QString real = fixtures::writeFile(d + QStringLiteral("/data/deeper"), QStringLiteral("real.cfg"), "old");
    // A mode other than the usual default, so finding 0640 afterwards shows the mode was carried
    // over to the new content.
    ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0640), 0);
    // first -> data/second (relative, taken from the link's folder) -> deeper/real.cfg
    // (relative again) ; absolute -> first
    ASSERT_EQ(::symlink("deeper/real.cfg", QFile::encodeName(d + QStringLiteral("/data/second")).constData()), 0);
    ASSERT_EQ(::symlink("data/second", QFile::encodeName(d + QStringLiteral("/first")).constData()), 0);
    ASSERT_TRUE(QFile::link(d + QStringLiteral("/first"), d + QStringLiteral("/absolute")));

    // The content differs per pass, so the second read proves the absolute link also reached
    // real.cfg.
    for (const char *name : {"first", "absolute"}) {
        SCOPED_TRACE(name);
        QString reason;
        const QByteArray content = QByteArray("new through ") + name;
        ASSERT_TRUE(replaceFileContent(d + QLatin1Char('/') + QLatin1String(name), content, &reason))
            << reason.toStdString();
        EXPECT_EQ(fixtures::readFile(real), content);
        EXPECT_EQ(fsfixtures::fileType(real), static_cast<mode_t>(S_IFREG));
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
    }
    EXPECT_EQ(fsfixtures::linkTarget(d + QStringLiteral("/first")), QStringLiteral("data/second"));
    EXPECT_EQ(fsfixtures::linkTarget(d + QStringLiteral("/data/second")), QStringLiteral("deeper/real.cfg"));
    EXPECT_EQ(fsfixtures::linkTarget(d + QStringLiteral("/absolute")), d + QStringLiteral("/first"));
    // Only real.cfg is left, so neither save left a temporary file in the target's folder.
    EXPECT_EQ(entries(d + QStringLiteral("/data/deeper")), QStringList{QStringLiteral("real.cfg")});
}

TEST(AtomicFile, NothingButARegularFileIsEverReplaced)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    const auto at = [&](const char *name) { return QDir(d).filePath(QString::fromLatin1(name)); };
    const auto link = [&](const QString &target, const char *name) {
        EXPECT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(at(name)).constData()), 0) << name;
        return at(name);
    };
    const QString null = fsfixtures::testDevice(d, "/dev/null");
    ASSERT_TRUE(fsfixtures::makeFifo(at("pipe")));
    ASSERT_TRUE(QDir().mkpath(at("folder")));
    // A file inside the folder shows that a refused folder keeps what it holds.
    fixtures::writeFile(at("folder"), QStringLiteral("inside"), "kept");

    struct Case {
        const char *what;
        QString path;
    };
    // Rows are built in order, so to-null and to-dangling point at links made just before them;
    // loop-a points at loop-b, which is made only after the table.
    const Case cases[] = {
        {"a link to a device", link(null, "null")},
        {"a chain of links to a device", link(at("null"), "to-null")},
        {"a link that leads nowhere", link(at("none"), "dangling")},
        {"a chain of links that ends nowhere", link(at("dangling"), "to-dangling")},
        {"a dangling link into a missing folder", link(at("gone/none"), "gone-link")},
        {"links in a loop", link(at("loop-b"), "loop-a")},
        {"a folder", at("folder")},
        {"a link to a folder", link(at("folder"), "folder-link")},
        {"a named pipe", at("pipe")},
        {"a link to a named pipe", link(at("pipe"), "pipe-link")},
    };
    link(at("loop-a"), "loop-b");
    // Taken after all setup, so any file made or left behind by a refused replace shows up as a
    // difference.
    const QStringList before = entries(d);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString oldTarget = fsfixtures::linkTarget(c.path);
        const mode_t oldType = fsfixtures::fileType(c.path);
        QString reason;
        EXPECT_FALSE(replaceFileContent(c.path, "replaced", &reason));
        EXPECT_FALSE(reason.isEmpty());
        EXPECT_EQ(fsfixtures::fileType(c.path), oldType);
        EXPECT_EQ(fsfixtures::linkTarget(c.path), oldTarget);
    }
    // No file was made at the end of a dangling link, none was left behind, and the
    // devices are what they were.
    EXPECT_EQ(entries(d), before);
    // Writing through the dangling link would have made this file.
    EXPECT_FALSE(QFileInfo::exists(at("none")));
    EXPECT_EQ(fixtures::readFile(at("folder/inside")), QByteArray("kept"));
    EXPECT_TRUE(fsfixtures::isCharacterDevice(null));
}

// Kills and reaps the child when the test ends early.
struct Child {
    // Without this guard a failed ASSERT after fork would leave the child running with its files
    // open.
    pid_t pid = -1;
    ~Child()
    {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

TEST(AtomicFile, ASaveInAnotherProcessKeepsItsTemporaryFileUntilItIsDone)
{
    // The other process is stopped in the middle of writing its temporary file, which
    // is then made to look old: only its lock can keep the clearing from taking it.
    QTemporaryDir dir;
    const QString target = fixtures::writeFile(dir.path(), QStringLiteral("Zelbar.M3U"), "old\r\n");
    // A watch on the folder for writes; the first write event naming a file that starts
    // ".Zelbar.M3U." gives the child's temporary file.
    const int watch = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(dir.path()).constData(), IN_MODIFY), 0);

    // Large, so the save takes long enough to be stopped mid-write; a save that finished first is
    // reported after SIGSTOP.
    constexpr qsizetype Size = 128 * 1024 * 1024;
    Child child;
    child.pid = ::fork();
    ASSERT_GE(child.pid, 0);
    // _exit ends the forked copy without running the test framework's or Qt's exit handlers; the
    // exit code carries whether the save succeeded.
    if (child.pid == 0)
        ::_exit(replaceFileContent(target, QByteArray(Size, 'x')) ? 0 : 1);

    // The first write into the temporary file comes after the lock is taken.
    QString temp;
    // Aligned for the cast below; each record is an inotify_event header followed by len name
    // bytes, and the loop steps over both.
    alignas(inotify_event) char events[4096];
    while (temp.isEmpty()) {
        const ssize_t n = ::read(watch, events, sizeof events);
        ASSERT_GT(n, 0);
        for (const char *p = events; p < events + n;) {
            const auto *event = reinterpret_cast<const inotify_event *>(p);
            // len is nonzero only for events that name an entry inside the watched folder.
            if (event->len > 0 && QByteArray(event->name).startsWith(".Zelbar.M3U."))
                temp = QDir(dir.path()).filePath(QFile::decodeName(event->name));
            p += sizeof(inotify_event) + event->len;
        }
    }
    // The stopped child keeps its temporary file open and locked while the parent tests the
    // clearing.
    ASSERT_EQ(::kill(child.pid, SIGSTOP), 0);
    ::close(watch);
    ASSERT_TRUE(QFileInfo::exists(temp)) << "the save ended before it could be stopped";
    // An hour old, so age alone would make it look stale.
    ASSERT_TRUE(age(temp, 3600));

    removeStaleTempFiles(dir.path());
    EXPECT_TRUE(QFileInfo::exists(temp));
    const int fd = ::open(QFile::encodeName(temp).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // flock locks belong to the open file, so this separate open conflicts with the child's lock
    // and the non-blocking request fails.
    EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0);
    ::close(fd);

    ASSERT_EQ(::kill(child.pid, SIGCONT), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child.pid, &status, 0), child.pid);
    // Already reaped, so the Child destructor must not kill or wait on this pid again.
    child.pid = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // The full 128 MiB arrived and the temporary file is gone, leaving only the target.
    EXPECT_EQ(QFileInfo(target).size(), Size);
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("Zelbar.M3U")});
}

TEST(AtomicFile, StaleTemporaryFilesOfOursAreRemovedAndNothingElse)
{
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const QString d = dir.path();
    const auto at = [&](const QString &name) { return QDir(d).filePath(name); };

    enum Kind { File, Recent, Locked, Foreign, Folder, Link, Pipe, InSubFolder };
    struct Case {
        const char *name;
        Kind kind;
        bool removed;
    };
    // Removed names are ".", a file name, ".", one to eight lowercase hex digits and ".tmp", e.g.
    // ".Zelbar.M3U.0.tmp"; even then the entry must be an old regular file of ours, unlocked and
    // directly in the folder.
    const Case cases[] = {
        {".Zelbar.cfg.1a2b3c4d.tmp", File, true},
        {".Zelbar.M3U.0.tmp", File, true},               // fewer digits
        {".registry.ini.deadbeef.tmp", File, true},
        {".name.with.dots.00ff.tmp", File, true},
        {".Zelbar.cfg.feedface.tmp", Foreign, false},    // another user's
        {".Equalizer.cfg.0000abcd.tmp", Recent, false},  // may be a save that still runs
        {".Zelbar.cfg.0badf00d.tmp", Locked, false},     // a save that still runs
        {".Zelbar.cfg.12345678.tmp", Folder, false},
        {".Zelbar.cfg.87654321.tmp", Link, false},
        {".Zelbar.cfg.11111111.tmp", Pipe, false},
        {".Zelbar.cfg.22222222.tmp", InSubFolder, false}, // only the folder itself
        {"Zelbar.cfg.1a2b3c4d.tmp", File, false},        // no leading "."
        {".Zelbar.cfg.tmp", File, false},                // no digits
        {".Zelbar.cfg.1A2B3C4D.tmp", File, false},       // not our digits
        {".Zelbar.cfg.123456789.tmp", File, false},      // nine digits
        {".Zelbar.cfg.12xz.tmp", File, false},
        {"..1234.tmp", File, false},                     // no file name
        {".Zelbar.cfg.1234.tmp.bak", File, false},
        {".Zelbar.cfg.1234.TMP", File, false},
        {".Zelbar.cfg1234.tmp", File, false},            // no "." before the digits
        {"Zelbar.cfg", File, false},
    };
    // The link target is aged too, so only not following the link protects it; its content is
    // checked at the end.
    const QString linkTarget = fixtures::writeFile(elsewhere.path(), QStringLiteral("target"), "kept");
    ASSERT_TRUE(age(linkTarget, 3600));
    ASSERT_TRUE(QDir().mkpath(at(QStringLiteral("sub"))));
    // Descriptors holding locks stay open until the clearing has run.
    std::vector<int> locks;
    // Foreign files that could not be given away; still ours, they are not judged.
    std::set<QString> unchecked;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        QString path = at(name);
        switch (c.kind) {
        case File:
        case Recent:
        case Locked:
        case Foreign:
            fixtures::writeFile(d, name, "partial");
            break;
        case Folder:
            ASSERT_TRUE(QDir().mkpath(path));
            break;
        case Link:
            ASSERT_TRUE(QFile::link(linkTarget, path));
            break;
        case Pipe:
            ASSERT_TRUE(fsfixtures::makeFifo(path));
            break;
        case InSubFolder:
            path = fixtures::writeFile(at(QStringLiteral("sub")), name, "partial");
            break;
        }
        // Root gives the file to nobody; anyone else cannot give a file away, and the
        // case is left out.
        const uid_t other = ::geteuid() == 0 ? fsfixtures::NobodyId : 0;
        if (c.kind == Foreign && ::chown(QFile::encodeName(path).constData(), other, other) != 0)
            unchecked.insert(path);
        if (c.kind == Locked) {
            const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::flock(fd, LOCK_EX), 0);
            locks.push_back(fd);
        }
        // Every other entry is an hour old, so age alone cannot explain why it is kept; Recent
        // keeps its fresh time.
        if (c.kind != Recent) {
            ASSERT_TRUE(age(path, 3600));
        }
    }

    removeStaleTempFiles(d);
    for (const int fd : locks)
        ::close(fd);
    for (const Case &c : cases) {
        const QString path = c.kind == InSubFolder ? at(QStringLiteral("sub/") + QLatin1String(c.name))
                                                   : at(QLatin1String(c.name));
        if (!unchecked.count(path)) {
            // A type of 0 is taken as nothing at the path, which must agree with removed.
            EXPECT_EQ(fsfixtures::fileType(path) == 0, c.removed) << c.name;
        }
    }
    EXPECT_EQ(fixtures::readFile(linkTarget), QByteArray("kept"));
    // A folder that is not there is no error.
    removeStaleTempFiles(at(QStringLiteral("none")));
}

} // namespace
