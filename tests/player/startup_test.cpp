// End-to-end runs of the real Zelbar program: the single-instance hand-over, start-up
// and exit with the settings file, the command line, and damaged or unwritable files.
// Every run has a fresh ZELBAR_HOME, answers its dialogs through ZELBAR_DIALOG_ANSWERS
// and is ended with SIGTERM, which closes it through the main window's close.
#include "PlayerRun.h"
#include "support/Fixtures.h"

#include "platform/InstanceLock.h"
#include "platform/Registry.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <memory>

namespace {

using namespace playertest;

// The keys of section "Setting" in the order of writing.
const QStringList SettingKeys = {
    "BackMask",    "MaskUsed",     "MaskLeft",     "MaskTop",      "Color1",        "Color2",
    "Alignment",   "ListWidth",    "ListHeight",   "ListFontName", "ListFontSize",  "Nail1",
    "Nail2",       "Nail3",        "ShutTime",     "ShutNumSong",  "Loop",          "Random",
    "TimeElapsed", "AnimatedTray", "RandomColors", "DockSide",     "AutoPlay",      "PlayListDock",
    "Equalizer",   "OutputControl", "OutputModule", "PlayListLeft", "PlayListTop",  "Path1",
    "Path2",       "Path3",        "Path4"};

// What a run with every setting at its default writes (the screen of the offscreen
// platform is 800 pixels wide; the skinned window 288, the playlist 360).
const QStringList DefaultSettings = {
    "BackMask=1",      "MaskUsed=",        "MaskLeft=512",    "MaskTop=0",
    "Color1=12615680", "Color2=16777215",  "Alignment=2",     "ListWidth=360",
    "ListHeight=300",  "ListFontName=MS Sans Serif",          "ListFontSize=8",
    "Nail1=..",        "Nail2=..",         "Nail3=..",        "ShutTime=5",
    "ShutNumSong=5",   "Loop=1",           "Random=0",        "TimeElapsed=1",
    "AnimatedTray=1",  "RandomColors=0",   "DockSide=0",      "AutoPlay=1",
    "PlayListDock=0",  "Equalizer=0",      "OutputControl=0", "OutputModule=0",
    "PlayListLeft=152", "PlayListTop=0"};

const QString FirstRunText = QStringLiteral(
    "Zelbar 1.4\\n_______________________________________________\\n\\n"
    "Now Zelbar with the new XAUDIO engine,\\n"
    "That means faster performance, less CPU usage, and with \\n"
    "a - drum role please - new style Equalizer!!!\\n\\n"
    "* Plese read ..... Hints and T\u00FDips ...... from the about box. *\\n\\n"
    "PS:Hints and Tips, will make you control Zelbar better.\\n"
    "      Read it before you loose it. :)\\n_______________________________________________"
    "\\n\\n\\nDo you want to make Zelbar your original MP3 player?");

class StartupTest : public ::testing::Test {
public:
    void SetUp() override { freshHome(); }
    void freshHome()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(m_dir->isValid());
    }
    QString home() const { return m_dir->path(); }
    QString file(const QString &name) const { return m_dir->filePath(name); }
    QString settings() const { return readText(file(QStringLiteral("Zelbar.cfg"))); }

    QString song(const QString &name, const QString &folder = QString())
    {
        const QString dir = folder.isEmpty() ? home() : folder;
        QDir().mkpath(dir);
        fixtures::ToneSpec tone;
        tone.seconds = 1.0;
        return fixtures::makeMp3(dir, name, tone);
    }

    // The locations saved in the last playlist at exit.
    QStringList savedPlaylist() const
    {
        QStringList lines = readText(file(QStringLiteral("Zelbar.M3U"))).split(QStringLiteral("\r\n"));
        lines.removeAll(QString());
        return lines;
    }

    std::unique_ptr<QTemporaryDir> m_dir;
};

TEST_F(StartupTest, FirstRunAsksTheQuestionAndWritesEverySettingInTableOrder)
{
    Player player(home());
    player.answer(QStringLiteral("TMsgBox=2\n"));
    player.start();
    ASSERT_TRUE(player.waitDialog(QStringLiteral("TMsgBox")));
    EXPECT_EQ(player.terminate(), 0);

    const QStringList dialogLines = player.dialogs().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(dialogLines.size(), 1) << player.dialogs().toStdString();
    EXPECT_EQ(dialogLines[0], QStringLiteral("TMsgBox\tZelbar\t") + FirstRunText);

    const QString text = settings();
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Setting]\r\n"))) << text.toStdString();
    const QStringList lines = sectionLines(text, QStringLiteral("Setting"));
    // Path1 to Path3 are written only once their dialogs were used.
    QStringList expectedKeys = SettingKeys;
    for (const char *key : {"Path1", "Path2", "Path3"})
        expectedKeys.removeAll(QString::fromLatin1(key));
    EXPECT_EQ(keysOf(lines), expectedKeys);
    EXPECT_EQ(lines.mid(0, DefaultSettings.size()), DefaultSettings);
    EXPECT_EQ(QDir::cleanPath(valueOf(lines, QStringLiteral("Path4"))), QDir::cleanPath(home()));
    EXPECT_EQ(sectionLines(text, QStringLiteral("This Program")),
              QStringList({"By=Dorin Kasvel", "Version=1.4"}));
    const QStringList sections = text.split(QStringLiteral("\r\n")).filter(QRegularExpression("^\\["));
    EXPECT_EQ(sections, QStringList({"[Setting]", "[This Program]"}));

    EXPECT_TRUE(QFileInfo::exists(file(QStringLiteral("Zelbar.M3U"))));
    EXPECT_EQ(readText(file(QStringLiteral("Equalizer.cfg"))), QString(QStringLiteral("0\r\n")).repeated(24));
}

TEST_F(StartupTest, EmptySettingsFileGivesDefaultsWithoutTheQuestion)
{
    writeText(file(QStringLiteral("Zelbar.cfg")), QString());
    Player player(home());
    player.start();
    ASSERT_TRUE(player.waitListening());
    EXPECT_EQ(player.terminate(), 0);
    EXPECT_FALSE(player.dialogs().contains(QStringLiteral("TMsgBox")));
    const QStringList lines = sectionLines(settings(), QStringLiteral("Setting"));
    EXPECT_EQ(lines.mid(0, DefaultSettings.size()), DefaultSettings);
}

TEST_F(StartupTest, EverySettingLivesInItsControlFromStartToExit)
{
    // A value other than the default for every key: each must come back unchanged,
    // which it does only when it was read into the control it is written from.
    const QString folder = file(QStringLiteral("lists"));
    QDir().mkpath(folder);
    const QStringList stored = {
        "BackMask=0",       "MaskUsed=" + file("gone.msk"), "MaskLeft=33",   "MaskTop=44",
        "Color1=255",       "Color2=65280",     "Alignment=0",     "ListWidth=400",
        "ListHeight=320",   "ListFontName=Arial", "ListFontSize=11", "Nail1=T",
        "Nail2=T",          "Nail3=T",          "ShutTime=7",      "ShutNumSong=9",
        "Loop=0",           "Random=1",         "TimeElapsed=0",   "AnimatedTray=0",
        "RandomColors=1",   "DockSide=1",       "AutoPlay=0",      "PlayListDock=0",
        "Equalizer=1",      "OutputControl=2",  "OutputModule=1",  "PlayListLeft=50",
        "PlayListTop=60",   "Path1=/one/",      "Path2=/two/",     "Path3=/three/",
        "Path4=" + folder};
    writeText(file(QStringLiteral("Zelbar.cfg")),
              QStringLiteral("[Setting]\r\n") + stored.join(QStringLiteral("\r\n")) +
                  QStringLiteral("\r\n[This Program]\r\nBy=Dorin Kasvel\r\nVersion=1.4\r\n"));
    Player player(home());
    player.start();
    ASSERT_TRUE(player.waitListening());
    EXPECT_EQ(player.terminate(), 0);
    EXPECT_EQ(sectionLines(settings(), QStringLiteral("Setting")), stored);
}

// Libraries that start-up and playing to a file do without are not loaded: the sound
// server's library, with the codec libraries it pulls in, only when its stream opens;
// the picture format plugins (and the JPEG library behind one) only for a picture
// that needs one, as the built-in icons (PNG) do not; the network module (with the
// proxy and Kerberos libraries) not at all, the instance channel being a plain socket.
TEST_F(StartupTest, PlayingToAFileLoadsNoSoundServerNorPictureFormatLibrary)
{
    writeText(file(QStringLiteral("Zelbar.cfg")), QString());
    Player player(home());
    player.start({song(QStringLiteral("tone.mp3"))});
    ASSERT_TRUE(player.waitSound());
    const QString maps = readText(QStringLiteral("/proc/%1/maps").arg(player.pid()));
    EXPECT_TRUE(maps.contains(QStringLiteral("/libQt6Gui"))) << "no map of the player read";
    for (const char *library : {"/libpulse", "/imageformats/", "/libjpeg", "/libQt6Network", "/libkrb5"})
        EXPECT_FALSE(maps.contains(QLatin1String(library))) << library;
    EXPECT_EQ(player.terminate(), 0);
}

// With a session bus, as a desktop session has one, the accessibility support
// connects to it at start and the font thread fills the database beside the windows:
// a player closed while it starts, one that plays, and a second start that only hands
// its song over all end cleanly, and the settings are written.
TEST_F(StartupTest, WithASessionBusEveryStartEndsCleanly)
{
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
        GTEST_SKIP() << "dbus-daemon is not installed";
    QProcess bus;
    const QString address = QStringLiteral("unix:path=") + file(QStringLiteral("bus"));
    bus.start(QStringLiteral("dbus-daemon"),
              {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--address=") + address});
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(file(QStringLiteral("bus"))); }, 10000));
    const QByteArray before = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", address.toLocal8Bit());
    const auto restore = qScopeGuard([&] {
        if (before.isEmpty())
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        else
            qputenv("DBUS_SESSION_BUS_ADDRESS", before);
        bus.kill();
        bus.waitForFinished(5000);
    });

    writeText(file(QStringLiteral("Zelbar.cfg")), QString());
    {
        Player closedAtStart(home());
        closedAtStart.start();
        ASSERT_TRUE(closedAtStart.waitListening());
        EXPECT_EQ(closedAtStart.terminate(), 0);
    }
    EXPECT_EQ(sectionLines(settings(), QStringLiteral("Setting")).mid(0, DefaultSettings.size()), DefaultSettings);

    Player player(home());
    player.start({song(QStringLiteral("tone.mp3"))});
    ASSERT_TRUE(player.waitSound());
    Player second(home(), QStringLiteral("second"));
    second.start({song(QStringLiteral("other.mp3"))});
    EXPECT_EQ(second.finish(), 0);
    EXPECT_EQ(player.terminate(), 0);
    EXPECT_EQ(savedPlaylist().size(), 2);
}

TEST_F(StartupTest, DockedPlaylistKeepsItsFloatingPlaceInTheFile)
{
    writeText(file(QStringLiteral("Zelbar.cfg")),
              QStringLiteral("[Setting]\r\nPlayListDock=1\r\nPlayListLeft=11\r\nPlayListTop=22\r\n"
                             "ShutTime=0\r\n"));
    Player player(home());
    player.start();
    ASSERT_TRUE(player.waitListening());
    EXPECT_EQ(player.terminate(), 0);
    const QStringList lines = sectionLines(settings(), QStringLiteral("Setting"));
    EXPECT_EQ(valueOf(lines, QStringLiteral("PlayListLeft")), QStringLiteral("11"));
    EXPECT_EQ(valueOf(lines, QStringLiteral("PlayListTop")), QStringLiteral("22"));
    // Docked, the playlist takes the bar's height.
    EXPECT_EQ(valueOf(lines, QStringLiteral("ListHeight")), QStringLiteral("386"));
    // A stored 0 reads back as 1, the spin edit's least value.
    EXPECT_EQ(valueOf(lines, QStringLiteral("ShutTime")), QStringLiteral("1"));
}

TEST_F(StartupTest, CommandLineDecidesWhatIsLoadedAndPlayed)
{
    struct Case {
        const char *what;
        std::function<QStringList(StartupTest &)> args; // also makes the files
        std::function<QStringList(StartupTest &)> playlist; // saved at exit
        bool plays;
    };
    const QList<Case> cases = {
        {"three parameters make one name",
         [](StartupTest &t) {
             t.song(QStringLiteral("a b.mp3"), t.file(QStringLiteral("My Music")));
             return QStringList{t.file(QStringLiteral("My")), QStringLiteral("Music/a"),
                                QStringLiteral("b.mp3")};
         },
         [](StartupTest &) { return QStringList{QStringLiteral("My Music/a b.mp3")}; },
         true},
        {"a lower-case mp3 relative to the start folder",
         [](StartupTest &t) {
             t.song(QStringLiteral("low.mp3"), t.file(QStringLiteral("start")));
             return QStringList{QStringLiteral("low.mp3")};
         },
         [](StartupTest &) { return QStringList{QStringLiteral("start/low.mp3")}; },
         true},
        {"an M3U playlist replaces the last playlist",
         [](StartupTest &t) {
             t.song(QStringLiteral("listed.mp3"));
             writeText(t.file(QStringLiteral("mine.m3u")), QStringLiteral("listed.mp3\r\n"));
             writeText(t.file(QStringLiteral("Zelbar.M3U")), QStringLiteral("other.mp3\r\n"));
             return QStringList{t.file(QStringLiteral("mine.m3u"))};
         },
         [](StartupTest &) { return QStringList{QStringLiteral("listed.mp3")}; },
         true},
        {"no parameters load the last playlist",
         [](StartupTest &t) {
             t.song(QStringLiteral("last.mp3"));
             writeText(t.file(QStringLiteral("Zelbar.M3U")), QStringLiteral("last.mp3\r\n"));
             return QStringList{};
         },
         [](StartupTest &) { return QStringList{QStringLiteral("last.mp3")}; },
         true},
        {"a .WAV parameter loads nothing, not even the last playlist",
         [](StartupTest &t) {
             t.song(QStringLiteral("last.mp3"));
             writeText(t.file(QStringLiteral("Zelbar.M3U")), QStringLiteral("last.mp3\r\n"));
             fixtures::makeWav(t.home(), QStringLiteral("x.WAV"), fixtures::ToneSpec{});
             return QStringList{t.file(QStringLiteral("x.WAV"))};
         },
         [](StartupTest &) { return QStringList{}; },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        freshHome();
        // The add-files folder becomes the current folder, so a relative name on the
        // command line must be taken from the folder the player was started in.
        writeText(file(QStringLiteral("Zelbar.cfg")),
                  QStringLiteral("[Setting]\r\nPath4=") + home() + QStringLiteral("\r\n"));
        const QStringList args = c.args(*this);
        QDir().mkpath(file(QStringLiteral("start")));
        Player player(home());
        player.start(args, file(QStringLiteral("start")));
        ASSERT_TRUE(player.waitListening());
        if (c.plays) {
            EXPECT_TRUE(player.waitSound());
        }
        EXPECT_EQ(player.terminate(), 0);
        EXPECT_EQ(savedPlaylist(), c.playlist(*this));
        const fixtures::Wav wav = fixtures::readWav(player.wavPath());
        const bool heard = std::any_of(wav.samples.begin(), wav.samples.end(),
                                       [](std::int16_t s) { return s != 0; });
        EXPECT_EQ(heard, c.plays);
    }
}

} // namespace

namespace {

TEST_F(StartupTest, EveryCloseSignalSavesThroughTheMainWindow)
{
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sig);
        freshHome();
        writeText(file(QStringLiteral("Zelbar.cfg")), QStringLiteral("[Setting]\r\nLoop=0\r\n"));
        Player player(home());
        player.start();
        ASSERT_TRUE(player.waitListening());
        EXPECT_EQ(player.signal(sig), 0);
        const QStringList lines = sectionLines(settings(), QStringLiteral("Setting"));
        EXPECT_EQ(keysOf(lines).size(), SettingKeys.size() - 3);
        EXPECT_EQ(valueOf(lines, QStringLiteral("Loop")), QStringLiteral("0"));
        EXPECT_TRUE(QFileInfo::exists(file(QStringLiteral("Zelbar.M3U"))));
        EXPECT_TRUE(QFileInfo::exists(file(QStringLiteral("Equalizer.cfg"))));
        EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("Zelbar.socket"))));
    }
}

TEST_F(StartupTest, SignalDuringStartUpWaitsForTheSettingsToBeRead)
{
    // A long last playlist keeps the player starting for a while: each row's file has
    // a long run of bytes before its first frame, and the scan lets the signal's
    // notice through. The close must wait until start-up is done, then save it all.
    const QByteArray tone = fixtures::readFile(song(QStringLiteral("tone.mp3")));
    fixtures::writeFile(home(), QStringLiteral("slow.mp3"), QByteArray(256 * 1024, '\0') + tone);
    const int rows = 300;
    writeText(file(QStringLiteral("Zelbar.M3U")),
              QString(QStringLiteral("slow.mp3\r\n")).repeated(rows));
    writeText(file(QStringLiteral("Zelbar.cfg")), QStringLiteral("[Setting]\r\nAutoPlay=0\r\n"));
    Player player(home());
    player.start();
    ASSERT_TRUE(player.waitListening());
    EXPECT_EQ(player.terminate(), 0);
    EXPECT_EQ(savedPlaylist().size(), rows);
    const QStringList lines = sectionLines(settings(), QStringLiteral("Setting"));
    EXPECT_EQ(valueOf(lines, QStringLiteral("AutoPlay")), QStringLiteral("0"));
    EXPECT_EQ(keysOf(lines).size(), SettingKeys.size() - 3);
}

} // namespace
