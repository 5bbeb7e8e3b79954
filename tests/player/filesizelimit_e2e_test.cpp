// Both programs under a file size limit (ulimit -f): a write that would pass it fails
// and is reported as a full disk is, and the program goes on, instead of being ended
// by the system's signal with the session's files unsaved.
#include "PlayerRun.h"
#include "support/Fixtures.h"

#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

using namespace playertest;

namespace {

constexpr qint64 Limit = 8 * 1024;

void limitFileSize(QProcess &process)
{
    process.setChildProcessModifier([] {
        struct rlimit bounds {};
        ::getrlimit(RLIMIT_FSIZE, &bounds);
        bounds.rlim_cur = rlim_t(Limit);
        ::setrlimit(RLIMIT_FSIZE, &bounds);
    });
}

// The last playlist is far larger than the limit, the settings are not: the exit
// reports the playlist it could not save, keeps no part of it, and saves the rest.
// A tag save past the limit takes the same road: its write fails with the system's
// reason and the error box shows it (the tag writer's own test has the reason).
TEST(FileSizeLimit, ThePlayerReportsTheSaveItCannotMakeAndSavesTheRest)
{
    QTemporaryDir home;
    QByteArray rows;
    for (int i = 0; i < 2000; ++i)
        rows += "http://radio.invalid/station" + QByteArray::number(i) + "\r\n";
    ASSERT_GT(rows.size(), 5 * Limit);
    fixtures::writeFile(home.path(), QStringLiteral("stations.m3u"), rows);
    writeText(home.filePath(QStringLiteral("Zelbar.cfg")), QStringLiteral("[Setting]\r\nAutoPlay=0\r\n"));

    Player player(home.path());
    player.limitFileSize(Limit);
    player.start({home.filePath(QStringLiteral("stations.m3u"))});
    ASSERT_TRUE(player.waitListening());
    EXPECT_EQ(player.terminate(), 0) << "the player did not end by itself";
    const QString dialogs = player.dialogs();
    // The message a full disk gives.
    EXPECT_TRUE(dialogs.contains(QStringLiteral("ErrorBox\tZelbar\tUnable to write to ") +
                                 home.filePath(QStringLiteral("Zelbar.M3U"))))
        << dialogs.toStdString();
    EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("Zelbar.M3U"))));
    const QString settings = readText(home.filePath(QStringLiteral("Zelbar.cfg")));
    EXPECT_TRUE(settings.contains(QStringLiteral("[This Program]"))) << settings.toStdString();
    EXPECT_TRUE(QFileInfo::exists(home.filePath(QStringLiteral("Equalizer.cfg"))));
}

// The editor registers the mask type at every start, which rewrites the registry
// store; a store larger than the limit cannot be rewritten. The editor says so and
// stays, and the store is left as it was.
TEST(FileSizeLimit, TheEditorReportsARegistrationItCannotWriteAndGoesOn)
{
    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("home"));
    QByteArray store = "[HKEY_CURRENT_USER\\Software\\Filler]\r\n";
    for (int i = 0; store.size() < 3 * Limit; ++i)
        store += "Value" + QByteArray::number(i) + "=sz:" + QByteArray(40, 'x') + "\r\n";
    QDir().mkpath(home);
    fixtures::writeFile(home, QStringLiteral("registry.ini"), store);

    QProcess editor;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZELBAR_HOME"), home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("ZELBAR_DIALOG_LOG"), dir.filePath(QStringLiteral("dialogs.log")));
    env.insert(QStringLiteral("ZELBAR_DIALOG_ANSWERS"), dir.filePath(QStringLiteral("answers")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    editor.setProcessEnvironment(env);
    editor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    limitFileSize(editor);
    editor.start(QStringLiteral(ZELBAR_BIN_DIR "/ZelbarDrapel"), {});
    ASSERT_TRUE(editor.waitForStarted(10000));
    const bool reported = waitFor([&] {
        return readText(dir.filePath(QStringLiteral("dialogs.log"))).contains(QStringLiteral("ErrorBox\t"));
    });
    // Time for a signal to end it, were it sent.
    QTest::qWait(300);
    const bool running = editor.state() == QProcess::Running;
    editor.terminate();
    if (!editor.waitForFinished(5000)) {
        editor.kill();
        editor.waitForFinished(5000);
    }
    EXPECT_TRUE(reported) << readText(dir.filePath(QStringLiteral("dialogs.log"))).toStdString();
    EXPECT_TRUE(running) << "the editor ended at start";
    EXPECT_EQ(fixtures::readFile(home + QStringLiteral("/registry.ini")), store);
}

} // namespace
