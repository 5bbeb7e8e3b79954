// Damaged or unwritable files around a real player: it still starts and runs, a
// failed write at exit is shown and the player still ends, and nothing the user had
// is lost.
#include "PlayerRun.h"
#include "support/Fixtures.h"

#include <QMap>
#include <QTemporaryDir>

#include <ctime>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace playertest;

namespace {

class BadInputTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString file(const QString &name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

QByteArray junk(int size)
{
    QByteArray bytes(size, '\0');
    quint32 x = 12345;
    for (char &c : bytes) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 24);
    }
    return bytes;
}

TEST_F(BadInputTest, DamagedSettingsFileStillStartsAndKeepsWhatItHeld)
{
    struct Case {
        const char *what;
        QByteArray content;
        const char *loop; // what is written for Loop at exit
    };
    const QList<Case> cases = {
        {"binary junk", junk(64 * 1024), "1"},
        {"a 10 MB line before the section",
         QByteArray(10 * 1024 * 1024, 'x') + "\r\n[Setting]\r\nLoop=0\r\n", "0"},
        {"a 10 MB value", "[Setting]\r\nNail1=" + QByteArray(10 * 1024 * 1024, 'T') + "\r\nLoop=0\r\n", "0"},
        {"no sections at all", "Loop=0\r\nRandom=1\r\n", "1"},
        {"only another section", "[Other]\r\nkey=value\r\n", "1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString cfg = dir.filePath(QStringLiteral("Zelbar.cfg"));
        QFile f(cfg);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.content);
        f.close();
        Player player(dir.path());
        player.start();
        ASSERT_TRUE(player.waitListening());
        EXPECT_EQ(player.terminate(), 0);
        // The file existed: no first-run question.
        EXPECT_FALSE(player.dialogs().contains(QStringLiteral("TMsgBox")));
        QFile saved(cfg);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        const QByteArray text = saved.readAll();
        EXPECT_TRUE(text.contains("\r\nLoop=" + QByteArray(c.loop) + "\r\n") ||
                    text.startsWith("Loop=" + QByteArray(c.loop) + "\r\n"));
        EXPECT_TRUE(text.contains("[This Program]\r\nBy=Dorin Kasvel\r\nVersion=1.4\r\n"));
        // What the file held besides the written keys stays; a written key holds what
        // its control took in, at most 1023 characters of the stored value.
        const QByteArray what(c.what);
        if (what == "a 10 MB line before the section") {
            EXPECT_TRUE(text.startsWith(QByteArray(10 * 1024 * 1024, 'x') + "\r\n[Setting]\r\n"));
        } else if (what == "a 10 MB value") {
            EXPECT_TRUE(text.contains("\r\nNail1=" + QByteArray(1023, 'T') + "\r\n"));
            EXPECT_LT(text.size(), 4096);
        } else if (what == "only another section") {
            EXPECT_TRUE(text.startsWith("[Other]\r\nkey=value\r\n"));
        }
    }
}

TEST_F(BadInputTest, UnreadableRegistryStoreStillStarts)
{
    // A folder where the store should be can be neither read nor written, whoever runs
    // the test.
    ASSERT_TRUE(QDir().mkpath(file(QStringLiteral("registry.ini"))));
    writeText(file(QStringLiteral("Zelbar.cfg")), QString());
    Player player(m_dir.path());
    player.start();
    ASSERT_TRUE(player.waitListening());
    EXPECT_TRUE(player.running());
    EXPECT_EQ(player.terminate(), 0);
    // The player ran its whole start-up and exit: the settings are saved.
    EXPECT_TRUE(readText(file(QStringLiteral("Zelbar.cfg"))).contains(QStringLiteral("[This Program]")));
    EXPECT_TRUE(QFileInfo(file(QStringLiteral("registry.ini"))).isDir());
}

TEST_F(BadInputTest, FailedWritesAtExitAreShownAndThePlayerStillEnds)
{
    // Each data file's name is taken by a folder, so none of them can be written; the
    // folders stand for files the user must not lose.
    for (const char *name : {"Zelbar.cfg", "Zelbar.M3U", "Equalizer.cfg"}) {
        ASSERT_TRUE(QDir().mkpath(file(QString::fromLatin1(name))));
        writeText(file(QString::fromLatin1(name)) + QStringLiteral("/keep"), QStringLiteral("mine"));
    }
    Player player(m_dir.path());
    player.start();
    ASSERT_TRUE(player.waitListening());
    EXPECT_EQ(player.terminate(), 0);
    const QString shown = player.dialogs();
    for (const char *name : {"Zelbar.cfg", "Zelbar.M3U", "Equalizer.cfg"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(shown.contains(QStringLiteral("Unable to write to ") + file(QString::fromLatin1(name))))
            << shown.toStdString();
        EXPECT_EQ(readText(file(QString::fromLatin1(name)) + QStringLiteral("/keep")), QStringLiteral("mine"));
    }
}

TEST_F(BadInputTest, OneFailedWriteDoesNotCostTheOtherFiles)
{
    ASSERT_TRUE(QDir().mkpath(file(QStringLiteral("Zelbar.cfg"))));
    writeText(file(QStringLiteral("Equalizer.cfg")), QString(QStringLiteral("5\r\n")).repeated(24));
    Player player(m_dir.path());
    player.start();
    ASSERT_TRUE(player.waitListening());
    EXPECT_EQ(player.terminate(), 0);
    EXPECT_TRUE(QFileInfo(file(QStringLiteral("Zelbar.M3U"))).isFile());
    EXPECT_EQ(readText(file(QStringLiteral("Equalizer.cfg"))), QString(QStringLiteral("5\r\n")).repeated(24));
}

TEST_F(BadInputTest, DamagedEqualizerFileIsShownAndKeptAsItIs)
{
    // The sliders the user never touched hold only a part of the file: writing them
    // back would put values in place of the lines that did not read.
    writeText(file(QStringLiteral("Zelbar.cfg")), QString());
    writeText(file(QStringLiteral("Equalizer.cfg")), QStringLiteral("10\r\nten\r\n"));
    Player player(m_dir.path());
    player.start();
    ASSERT_TRUE(player.waitListening());
    EXPECT_EQ(player.terminate(), 0);
    EXPECT_TRUE(player.dialogs().contains(QStringLiteral("'ten' is not a valid integer value")))
        << player.dialogs().toStdString();
    EXPECT_EQ(readText(file(QStringLiteral("Equalizer.cfg"))), QStringLiteral("10\r\nten\r\n"));
}

} // namespace

// Every data file of the player in every bad form a disk can hold, one player run
// each: the player starts, answers and ends, and what the user had is still there.
namespace matrix {

const QStringList DataFiles = {QStringLiteral("Zelbar.cfg"), QStringLiteral("Zelbar.M3U"),
                               QStringLiteral("Equalizer.cfg"), QStringLiteral("registry.ini")};

// A file's content in the form each data file takes, so that the user's data is real.
QByteArray goodContent(const QString &name)
{
    if (name == QLatin1String("Zelbar.cfg"))
        return "[Setting]\r\nLoop=0\r\nNail1=T\r\n\r\n[Mine]\r\nkeep=this\r\n";
    if (name == QLatin1String("Zelbar.M3U"))
        return "http://127.0.0.1:9/one.mp3\r\nhttp://127.0.0.1:9/two.mp3\r\n";
    if (name == QLatin1String("Equalizer.cfg"))
        return QByteArray("7\r\n").repeated(24);
    return "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Zelbar\\Multi Instance]\r\nAllow=dword:00000000\r\n"
           "\r\n[HKEY_CURRENT_USER\\Mine]\r\nkeep=sz:this\r\n";
}

bool runningAsRoot()
{
    return ::geteuid() == 0;
}

// Unmounts the folder when the test ends, however it ends.
struct Mount {
    QString folder;
    bool mounted = false;
    bool mount(const QString &at, const QString &size)
    {
        folder = at;
        mounted = fixtures::run(QStringLiteral("mount"),
                                {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                 QStringLiteral("size=") + size, QStringLiteral("tmpfs"), at}) == 0;
        return mounted;
    }
    ~Mount()
    {
        if (mounted)
            fixtures::run(QStringLiteral("umount"), {QStringLiteral("-l"), folder});
    }
};

} // namespace matrix

TEST_F(BadInputTest, EveryDataFileInEveryBadFormKeepsWhatTheUserHad)
{
    using namespace matrix;
    struct Form {
        const char *what;
        bool needsRoot;
        // Puts the bad form in place of the file NAME in the folder; returns false
        // when it cannot be made here (the case is then skipped).
        std::function<bool(const QString &folder, const QString &name)> prepare;
        // Checks after the run that nothing the user had is gone.
        std::function<void(const QString &folder, const QString &name, const QString &shown)> check;
        int uid = -1; // the player runs as this user
        // The player tells of the file at start: the run waits for that box.
        std::function<bool(const QString &name)> toldAtStart = [](const QString &) { return false; };
    };
    const QByteArray big = QByteArray("[Setting]\r\nLoop=0\r\n") + QByteArray(50 * 1024 * 1024, 'z') + "\r\n";
    QByteArray bigPlaylist;
    for (int i = 0; bigPlaylist.size() < 50 * 1024 * 1024; ++i)
        bigPlaylist += "http://127.0.0.1:9/" + QByteArray(60, 'p') + QByteArray::number(i) + ".mp3\r\n";
    auto path = [](const QString &folder, const QString &name) { return folder + QLatin1Char('/') + name; };
    auto write = [&](const QString &p, const QByteArray &bytes) {
        QFile f(p);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };

    const QList<Form> forms = {
        {"a folder", false,
         [&](const QString &d, const QString &n) {
             return QDir().mkpath(path(d, n)) && write(path(d, n) + QStringLiteral("/keep"), "mine");
         },
         [&](const QString &d, const QString &n, const QString &) {
             EXPECT_EQ(fixtures::readFile(path(d, n) + QStringLiteral("/keep")), "mine");
         }},
        {"a named pipe", false,
         [&](const QString &d, const QString &n) {
             return ::mkfifo(QFile::encodeName(path(d, n)).constData(), 0600) == 0;
         },
         [&](const QString &d, const QString &n, const QString &) {
             struct stat st {};
             ASSERT_EQ(::lstat(QFile::encodeName(path(d, n)).constData(), &st), 0);
             EXPECT_TRUE(S_ISFIFO(st.st_mode));
         }},
        {"a link to a device that reads zeros forever", true,
         [&](const QString &d, const QString &n) {
             // The device node is the test's own, so a faulty writer can replace only it.
             const QByteArray node = QFile::encodeName(path(d, QStringLiteral("zero-device")));
             return ::mknod(node.constData(), S_IFCHR | 0666, makedev(1, 5)) == 0 &&
                    QFile::link(QStringLiteral("zero-device"), path(d, n));
         },
         [&](const QString &d, const QString &n, const QString &) {
             struct stat st {};
             ASSERT_EQ(::lstat(QFile::encodeName(path(d, QStringLiteral("zero-device"))).constData(), &st), 0);
             EXPECT_TRUE(S_ISCHR(st.st_mode));
             EXPECT_EQ(QFileInfo(path(d, n)).symLinkTarget(), path(d, QStringLiteral("zero-device")));
         }},
        {"no read permission", true,
         [&](const QString &d, const QString &n) {
             return write(path(d, n), goodContent(n)) &&
                    ::chown(QFile::encodeName(d).constData(), 65534, 65534) == 0 &&
                    ::chmod(QFile::encodeName(path(d, n)).constData(), 0200) == 0;
         },
         [&](const QString &d, const QString &n, const QString &shown) {
             EXPECT_EQ(fixtures::readFile(path(d, n)), goodContent(n));
             if (n != QLatin1String("registry.ini")) {
                 EXPECT_TRUE(shown.contains(path(d, n) + QStringLiteral(" cannot be read (Permission denied)")))
                     << shown.toStdString();
             }
         },
         65534, [](const QString &n) { return n != QLatin1String("registry.ini"); }},
        {"a loop of symbolic links", false,
         [&](const QString &d, const QString &n) {
             return QFile::link(n + QStringLiteral(".loop"), path(d, n)) &&
                    QFile::link(n, path(d, n + QStringLiteral(".loop")));
         },
         [&](const QString &d, const QString &n, const QString &shown) {
             for (const QString &link : {n, n + QStringLiteral(".loop")}) {
                 struct stat st {};
                 ASSERT_EQ(::lstat(QFile::encodeName(path(d, link)).constData(), &st), 0);
                 EXPECT_TRUE(S_ISLNK(st.st_mode)) << link.toStdString();
             }
             EXPECT_EQ(QFile::symLinkTarget(path(d, n)), path(d, n + QStringLiteral(".loop")));
             // Told as a file that cannot be read, not taken for a first run, and left
             // alone at the exit.
             EXPECT_TRUE(shown.contains(path(d, n) + QStringLiteral(" cannot be "))) << shown.toStdString();
             EXPECT_FALSE(shown.contains(QStringLiteral("TMsgBox"))) << shown.toStdString();
             EXPECT_FALSE(shown.contains(QStringLiteral("Unable to write"))) << shown.toStdString();
         },
         -1, [](const QString &) { return true; }},
        {"binary junk", false,
         [&](const QString &d, const QString &n) { return write(path(d, n), junk(64 * 1024)); },
         [&](const QString &d, const QString &n, const QString &) {
             EXPECT_TRUE(QFileInfo(path(d, n)).isFile());
             if (n == QLatin1String("Zelbar.cfg")) {
                 EXPECT_TRUE(fixtures::readFile(path(d, n)).contains("[This Program]"));
             }
         }},
        {"lines that are not UTF-8", false,
         [&](const QString &d, const QString &n) {
             QByteArray bytes = goodContent(n);
             if (n == QLatin1String("Zelbar.cfg") || n == QLatin1String("registry.ini"))
                 bytes += "[Old]\r\nPath=/home/m\xfasica/caf\xe9\r\n";
             else
                 bytes += "caf\xe9\xff.mp3\r\n";
             return write(path(d, n), bytes);
         },
         [&](const QString &d, const QString &n, const QString &) {
             const QByteArray after = fixtures::readFile(path(d, n));
             if (n == QLatin1String("Zelbar.cfg") || n == QLatin1String("registry.ini")) {
                 EXPECT_TRUE(after.contains("[Old]\r\nPath=/home/m\xfasica/caf\xe9\r\n"));
             }
             if (n == QLatin1String("Zelbar.M3U")) {
                 EXPECT_TRUE(after.startsWith(goodContent(n)));
             }
         }},
        {"50 MB", false,
         [&](const QString &d, const QString &n) {
             return write(path(d, n), n == QLatin1String("Zelbar.M3U") ? bigPlaylist : big);
         },
         [&](const QString &d, const QString &n, const QString &shown) {
             const QByteArray after = fixtures::readFile(path(d, n));
             // A playlist that big is still a playlist; the other files are far
             // beyond what they ever hold and are left alone.
             EXPECT_TRUE(after == (n == QLatin1String("Zelbar.M3U") ? bigPlaylist : big));
             if (n != QLatin1String("Zelbar.M3U")) {
                 EXPECT_TRUE(shown.contains(QStringLiteral("larger than"))) << shown.toStdString();
             }
         },
         -1, [](const QString &n) { return n != QLatin1String("Zelbar.M3U"); }},
    };

    const bool root = runningAsRoot();
    for (const QString &name : DataFiles) {
        for (const Form &form : forms) {
            SCOPED_TRACE(name.toStdString() + " as " + form.what);
            if (form.needsRoot && !root)
                continue;
            QTemporaryDir dir;
            ASSERT_TRUE(dir.isValid());
            // The other data files are there too, in good order.
            for (const QString &other : DataFiles) {
                if (other != name) {
                    ASSERT_TRUE(write(path(dir.path(), other), goodContent(other)));
                }
            }
            if (!form.prepare(dir.path(), name))
                continue;
            if (form.uid >= 0) {
                for (const QString &other : DataFiles) {
                    if (other != name) {
                        ASSERT_EQ(::chown(QFile::encodeName(path(dir.path(), other)).constData(), 65534, 65534), 0);
                    }
                }
                if (fixtures::run(QStringLiteral("setpriv"),
                                  {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                   QStringLiteral("--clear-groups"), QStringLiteral("test"), QStringLiteral("-x"),
                                   ZelbarProgram}) != 0)
                    continue; // the build folder is not open to that user
            }
            Player player(dir.path());
            if (form.uid >= 0)
                player.runAs(form.uid);
            player.start();
            ASSERT_TRUE(player.waitListening());
            if (form.toldAtStart(name)) {
                EXPECT_TRUE(player.waitDialog(QStringLiteral("ErrorBox")));
            }
            EXPECT_TRUE(player.running());
            EXPECT_EQ(player.terminate(), 0);
            form.check(dir.path(), name, player.dialogs());
            // The good files beside it went through a normal exit.
            if (name != QLatin1String("Zelbar.cfg")) {
                EXPECT_TRUE(fixtures::readFile(path(dir.path(), QStringLiteral("Zelbar.cfg"))).contains("[Mine]\r\nkeep=this\r\n"));
            }
        }
    }
}

TEST_F(BadInputTest, FullDiskLeavesEveryDataFileAsItWasAndSaysSo)
{
    using namespace matrix;
    if (!runningAsRoot())
        GTEST_SKIP() << "mounting a small file system needs root";
    // The player's folder is a small file system; the test's own files lie outside.
    const QString home = file(QStringLiteral("disk"));
    ASSERT_TRUE(QDir().mkpath(home));
    Mount disk;
    if (!disk.mount(home, QStringLiteral("1m")))
        GTEST_SKIP() << "no tmpfs mount here";
    auto onDisk = [&](const QString &name) { return home + QLatin1Char('/') + name; };
    auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile f(onDisk(name));
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
    };
    for (const QString &name : DataFiles)
        ASSERT_TRUE(write(name, goodContent(name)));
    // Settings that differ from what the player will write, so that each file must be
    // written at exit.
    ASSERT_TRUE(write(QStringLiteral("Zelbar.cfg"), goodContent(QStringLiteral("Zelbar.cfg")) + "[Setting]\r\n"));
    // A level beyond the sliders' bounds: the slider holds 80, which the exit writes.
    ASSERT_TRUE(write(QStringLiteral("Equalizer.cfg"), "100\r\n" + QByteArray("7\r\n").repeated(23)));
    // A blank line, which the playlist does not keep: the exit writes the list without it.
    ASSERT_TRUE(write(QStringLiteral("Zelbar.M3U"), "\r\n" + goodContent(QStringLiteral("Zelbar.M3U"))));
    // Fill the disk to its last byte.
    {
        QFile filler(onDisk(QStringLiteral("filler")));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size()) {
        }
        while (filler.write("f", 1) == 1) {
        }
    }
    QMap<QString, QByteArray> before;
    for (const QString &name : DataFiles)
        before[name] = fixtures::readFile(onDisk(name));

    Player player(home, QStringLiteral("player"), m_dir.path());
    player.start();
    ASSERT_TRUE(player.waitListening());
    EXPECT_EQ(player.terminate(), 0);
    const QString shown = player.dialogs();
    for (const QString &name : DataFiles) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(fixtures::readFile(onDisk(name)), before[name]);
        if (name != QLatin1String("registry.ini")) {
            EXPECT_TRUE(shown.contains(QStringLiteral("Unable to write to ") + onDisk(name))) << shown.toStdString();
        }
    }
}

TEST_F(BadInputTest, TemporaryFilesOfCutOffSavesAreRemovedAtStart)
{
    writeText(file(QStringLiteral("Zelbar.cfg")), QString());
    const QStringList stale = {QStringLiteral(".Zelbar.cfg.0123abcd.tmp"), QStringLiteral(".Zelbar.M3U.89abcdef.tmp"),
                               QStringLiteral(".registry.ini.00ff00ff.tmp")};
    // Not of a save: a name of another form, which the player leaves alone.
    const QString other = QStringLiteral(".Zelbar.cfg.notours.tmp");
    for (const QString &name : stale + QStringList{other}) {
        writeText(file(name), QStringLiteral("half a save"));
        const struct timespec anHourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file(name)).constData(), anHourAgo, 0), 0);
    }
    Player player(m_dir.path());
    player.start();
    ASSERT_TRUE(player.waitListening());
    EXPECT_EQ(player.terminate(), 0);
    for (const QString &name : stale)
        EXPECT_FALSE(QFileInfo::exists(file(name))) << name.toStdString();
    EXPECT_TRUE(QFileInfo::exists(file(other)));
}
