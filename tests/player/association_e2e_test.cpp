// The real Zelbar and ZelbarDrapel, installed in folders whose names hold quotes, "$",
// backquotes, a backslash and blanks, or a "%" and bytes that are not UTF-8, register
// their file types (the player at its first-run question answered Yes, the editor at
// its start). Each desktop entry's Exec line starts exactly the program with the files
// (the player all of them at once, the editor one), both as the desktop entry rules
// read it and as a real launcher (gio) runs it, and nothing else is run: the first
// folder's name is built to turn into a shell command if the path were split at its
// quotes. With another player installed that claims the same types, the desktop's own
// tools (xdg-mime and gio) name our programs once they registered. Where the
// association cannot be made, the program says why in an error box.
#include "PlayerRun.h"
#include "platform/text/LocalText.h"
#include "support/DesktopDefaults.h"
#include "support/DesktopEntry.h"
#include "support/Fixtures.h"

#include <QStandardPaths>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace playertest;
using zelbar::fromLocalBytes;
using zelbar::toLocalBytes;

namespace {

const QString EditorProgram = QStringLiteral(ZELBAR_BIN_DIR "/ZelbarDrapel");

// The folders the programs are installed in. A desktop entry names the first as it
// is; split at its quotes, the second would start "<base>/sh" with the words -c and
// "touch $HOME/PWNED"; no desktop entry can name the third as it is.
const struct {
    const char *what;
    QByteArray name;
} Folders[] = {
    {"plain", "plain"},
    {"quotes", "sh\" -c \"touch $HOME/PWNED\" \" `id` \\z"},
    {"a percent sign and Latin-1", "pct%f%u%%/Caf\xe9 'x'"},
};

// The types the programs register, as the desktop names them; the other player
// installed beside ours claims them too.
const QStringList PlayersTypes = {QStringLiteral("audio/mpeg"), QStringLiteral("audio/mp2"),
                                  QStringLiteral("audio/x-mpegurl"), QStringLiteral("audio/x-scpls")};
const QString MaskType = QStringLiteral("application/x-zelbar-mask");
const QStringList OtherPlayersTypes = PlayersTypes + QStringList{MaskType};

std::string shown(const QList<QByteArray> &words)
{
    return ('[' + words.join("] [") + ']').toStdString();
}

bool makeFolders(const QByteArray &path)
{
    struct stat st {};
    if (::stat(path.constData(), &st) == 0)
        return S_ISDIR(st.st_mode);
    const qsizetype slash = path.lastIndexOf('/');
    return slash > 0 && makeFolders(path.left(slash)) && ::mkdir(path.constData(), 0755) == 0;
}

class AssociationEndToEnd : public ::testing::Test {
protected:
    // Beside the build's programs, so that they can be linked rather than copied.
    QTemporaryDir base{QStringLiteral(ZELBAR_BIN_DIR "/../association-XXXXXX")};
    // The folder of one run's own data, home and settings.
    QString run;

    void SetUp() override
    {
        ASSERT_TRUE(base.isValid());
        // What a split path would run.
        ASSERT_TRUE(QFile::link(QStringLiteral("/bin/sh"), base.filePath(QStringLiteral("sh"))));
    }

    // The toolkit's own removal skips names that are not UTF-8.
    void TearDown() override { fixtures::removeTree(toLocalBytes(base.path())); }

    QString path(const QString &name) const { return run + QLatin1Char('/') + name; }

    // A fresh folder for the next run: nothing registered, no settings yet.
    void newRun(int number)
    {
        run = base.filePath(QStringLiteral("run%1").arg(number));
        for (const char *sub : {"home", "data", "config", "user"})
            ASSERT_TRUE(QDir().mkpath(path(QString::fromLatin1(sub))));
        ASSERT_TRUE(testsupport::installOtherPlayer(path(QStringLiteral("system")), OtherPlayersTypes));
    }

    struct Installed {
        QByteArray program; // its path's own bytes
        QString starter;    // a link of a plain name that starts it
    };

    // The program installed in the folder, as a second name of the built one. It is
    // started through a link of a plain name (the toolkit's process start takes names
    // as UTF-8); the system still gives the program its real path as its own.
    Installed install(const QString &built, const QByteArray &folder)
    {
        const QByteArray dir = toLocalBytes(base.path()) + '/' + folder;
        EXPECT_TRUE(makeFolders(dir)) << dir.toStdString();
        Installed installed;
        installed.program = dir + '/' + toLocalBytes(QFileInfo(built).fileName());
        if (::access(installed.program.constData(), F_OK) != 0) {
            EXPECT_EQ(::link(toLocalBytes(built).constData(), installed.program.constData()), 0)
                << installed.program.toStdString();
        }
        installed.starter = path(QFileInfo(built).fileName());
        EXPECT_EQ(::symlink(installed.program.constData(), toLocalBytes(installed.starter).constData()), 0);
        return installed;
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZELBAR_HOME"), path(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
        env.insert(QStringLiteral("HOME"), path(QStringLiteral("user")));
        env.insert(QStringLiteral("ZELBAR_OUTPUT"), QStringLiteral("wav:") + path(QStringLiteral("out.wav")));
        env.insert(QStringLiteral("ZELBAR_DIALOG_LOG"), path(QStringLiteral("dialogs.log")));
        env.insert(QStringLiteral("ZELBAR_DIALOG_ANSWERS"), path(QStringLiteral("answers")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return testsupport::besideOtherPlayer(env, path(QStringLiteral("system")));
    }

    // Runs the program until `done`, then ends it.
    void runUntil(const QString &starter, const QProcessEnvironment &env, const std::function<bool()> &done)
    {
        QProcess program;
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.setWorkingDirectory(path(QStringLiteral("home")));
        testsupport::endWithTest(program);
        program.start(starter, {});
        ASSERT_TRUE(program.waitForStarted(10000));
        EXPECT_TRUE(waitFor(done, 30000));
        program.terminate();
        if (!program.waitForFinished(30000))
            program.kill();
        program.waitForFinished(5000);
    }

    // Runs the program until its entry is written and named as the default of every
    // one of the types, the last steps of a registration.
    void runUntilRegistered(const QString &starter, const QString &entry, const QStringList &types)
    {
        const QString list = path(QStringLiteral("config/mimeapps.list"));
        runUntil(starter, environment(), [&] {
            const QString defaults = readText(list);
            for (const QString &type : types)
                if (!defaults.contains(type + QLatin1Char('=') + QFileInfo(entry).fileName()))
                    return false;
            return QFileInfo::exists(entry);
        });
        EXPECT_TRUE(QFileInfo::exists(entry)) << entry.toStdString();
        EXPECT_FALSE(readText(path(QStringLiteral("dialogs.log"))).contains(QStringLiteral("ErrorBox")))
            << readText(path(QStringLiteral("dialogs.log"))).toStdString();
    }

    // Opens the files with the entry through gio, as a file manager would, the program
    // replaced by a script that writes down what it was started with. Empty without gio.
    QList<QByteArray> launch(const QString &entry, const QByteArray &program, const QStringList &files)
    {
        const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
        if (gio.isEmpty())
            return {};
        const QString log = path(QStringLiteral("launched"));
        QFile::remove(log);
        ::unlink(program.constData()); // a second name of the built program: never written through
        const QByteArray script = "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > '" + toLocalBytes(log) + "'\n";
        const int fd = ::open(program.constData(), O_WRONLY | O_CREAT | O_EXCL, 0700);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(::write(fd, script.constData(), size_t(script.size())), script.size());
        ::close(fd);
        QProcess opener;
        opener.setProcessEnvironment(environment());
        opener.setProcessChannelMode(QProcess::ForwardedChannels);
        testsupport::endWithTest(opener);
        opener.start(gio, QStringList{QStringLiteral("launch"), entry} + files);
        EXPECT_TRUE(opener.waitForFinished(20000));
        // The program starts apart from gio; what a split path runs instead makes no log.
        waitFor([&] { return QFileInfo::exists(log) || QFileInfo::exists(path(QStringLiteral("user/PWNED"))); });
        QTest::qWait(200);
        QFile written(log);
        if (!written.open(QIODevice::ReadOnly))
            return {};
        QList<QByteArray> words = written.readAll().split('\n');
        if (!words.isEmpty() && words.last().isEmpty())
            words.removeLast();
        return words;
    }

    // Both tools name the entry as the default for each type, where they are installed.
    void expectDefaultFor(const QStringList &types, const QString &entry)
    {
        for (const QString &type : types) {
            for (const char *tool : {"xdg-mime", "gio"}) {
                const QString named = testsupport::desktopDefault(QString::fromLatin1(tool), type, environment()).value_or(entry);
                EXPECT_EQ(named.toStdString(), entry.toStdString()) << tool << " for " << type.toStdString();
            }
        }
    }

    void expectOpensWithProgram(const QString &entry, const QByteArray &program, const QStringList &files)
    {
        QList<QByteArray> expected{program};
        for (const QString &file : files)
            expected.append(toLocalBytes(file));
        const QString exec = testsupport::desktopEntryKeys(entry).value(QStringLiteral("Exec"));
        const std::optional<QStringList> words = testsupport::execArguments(exec, files);
        ASSERT_TRUE(words.has_value()) << exec.toStdString();
        if (toLocalBytes(words->first()) == program) { // named as it is, not through a launcher
            QList<QByteArray> read;
            for (const QString &word : *words)
                read.append(toLocalBytes(word));
            EXPECT_EQ(shown(read), shown(expected)) << exec.toStdString();
        }

        if (QStandardPaths::findExecutable(QStringLiteral("gio")).isEmpty())
            return;
        EXPECT_EQ(shown(launch(entry, program, files)), shown(expected)) << exec.toStdString();
        EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("user/PWNED")))) << "a command was run";
    }
};

TEST_F(AssociationEndToEnd, ThePlayersTypesOpenWithThePlayerWhateverItsFolderIsCalled)
{
    int number = 0;
    for (const auto &folder : Folders) {
        SCOPED_TRACE(folder.what);
        newRun(++number);
        const Installed player = install(ZelbarProgram, folder.name);
        writeText(path(QStringLiteral("answers")), QStringLiteral("TMsgBox=1\n"));
        const QString entry = path(QStringLiteral("data/applications/zelbar.desktop"));
        runUntilRegistered(player.starter, entry, PlayersTypes);

        // The registry store keeps its own form, the program in quotes and "%1" in quotes.
        const QString store = readText(path(QStringLiteral("home/registry.ini")));
        EXPECT_TRUE(store.contains(QStringLiteral("[HKEY_CLASSES_ROOT\\Zelbar Sound File\\shell\\open\\command]")))
            << store.toStdString();
        const QStringList songs = {path(QStringLiteral("a song.mp3")), path(QStringLiteral("another's.mp3"))};
        for (const QString &song : songs)
            writeText(song, QString());
        expectDefaultFor(PlayersTypes, QFileInfo(entry).fileName());
        expectOpensWithProgram(entry, player.program, songs);
    }
}

TEST_F(AssociationEndToEnd, MasksOpenWithTheEditorWhateverItsFolderIsCalled)
{
    int number = 0;
    for (const auto &folder : Folders) {
        SCOPED_TRACE(folder.what);
        newRun(++number);
        const Installed editor = install(EditorProgram, folder.name);
        const QString entry = path(QStringLiteral("data/applications/zelbardrapel.desktop"));
        runUntilRegistered(editor.starter, entry, {MaskType});
        const QString mask = path(QStringLiteral("my mask.msk"));
        writeText(mask, QStringLiteral("[Zelbar Mask]\r\n"));
        expectDefaultFor({MaskType}, QFileInfo(entry).fileName());
        expectOpensWithProgram(entry, editor.program, {mask});
    }
}

// A program in a folder that no desktop entry can name, with a data folder that none
// can name either: the editor starts all the same and says in an error box why its
// masks cannot be opened with it.
TEST_F(AssociationEndToEnd, AnAssociationThatCannotBeMadeIsShown)
{
    newRun(1);
    const Installed editor = install(EditorProgram, Folders[2].name);
    QProcessEnvironment env = environment();
    const QString data = path(QStringLiteral("data/100%"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), data);
    const QString log = path(QStringLiteral("dialogs.log"));
    runUntil(editor.starter, env, [&] { return readText(log).contains(QStringLiteral("ErrorBox")); });
    const QString shownText = readText(log);
    EXPECT_TRUE(shownText.contains(QStringLiteral("ErrorBox"))) << shownText.toStdString();
    EXPECT_TRUE(shownText.contains(data + QStringLiteral("/Zelbar/launchers"))) << shownText.toStdString();
    EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("/applications/zelbardrapel.desktop")));
}

} // namespace
