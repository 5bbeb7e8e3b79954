// The real Zelbar and ZelbarDrapel, installed in a folder whose name holds quotes,
// "$", backquotes, a backslash and blanks, register their file types (the player at
// its first-run question answered Yes, the editor at its start). Each desktop
// entry's Exec line starts exactly the program with the file as its one argument,
// both as the desktop entry rules read it and as a real launcher (gio) runs it, and
// nothing else is run: the folder's name is built to turn into a shell command if
// the path were split at its quotes. (A "%" in the path is left to the platform
// tests: GLib looks for the program under its Exec form, "%" still doubled, and
// refuses the entry, however it is written.)
#include "PlayerRun.h"
#include "support/DesktopEntry.h"

#include <QStandardPaths>
#include <QTemporaryDir>

#include <unistd.h>

using namespace playertest;

namespace {

const QString EditorProgram = QStringLiteral(ZELBAR_BIN_DIR "/ZelbarDrapel");

// The folder's two levels: split at its quotes, the path would start "<base>/sh" with
// the words -c and "touch $HOME/PWNED".
const QString Installed = QStringLiteral("sh\" -c \"touch $HOME/PWNED\" \" `id` \\z");

std::string shown(const QStringList &words)
{
    return (QLatin1Char('[') + words.join(QStringLiteral("] [")) + QLatin1Char(']')).toStdString();
}

class AssociationEndToEnd : public ::testing::Test {
protected:
    // Beside the build's programs, so that they can be linked rather than copied.
    QTemporaryDir base{QStringLiteral(ZELBAR_BIN_DIR "/../association-XXXXXX")};
    QString folder;

    void SetUp() override
    {
        ASSERT_TRUE(base.isValid());
        folder = base.filePath(Installed);
        for (const char *sub : {"home", "data", "config", "user"})
            ASSERT_TRUE(QDir().mkpath(base.filePath(QString::fromLatin1(sub))));
        ASSERT_TRUE(QDir().mkpath(folder));
        // What a split path would run.
        ASSERT_TRUE(QFile::link(QStringLiteral("/bin/sh"), base.filePath(QStringLiteral("sh"))));
    }

    QString path(const QString &name) const { return base.filePath(name); }

    // The program installed in the folder, as a second name of the built one.
    QString install(const QString &built)
    {
        const QString target = folder + QLatin1Char('/') + QFileInfo(built).fileName();
        if (::link(QFile::encodeName(built).constData(), QFile::encodeName(target).constData()) != 0) {
            EXPECT_TRUE(QFile::copy(built, target)) << target.toStdString();
        }
        return target;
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
        return env;
    }

    // Runs the installed program until its desktop entry is there, then ends it.
    void runUntilRegistered(const QString &program, const QString &entry)
    {
        QProcess run;
        run.setProcessEnvironment(environment());
        run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        run.setWorkingDirectory(path(QStringLiteral("home")));
        run.start(program, {});
        ASSERT_TRUE(run.waitForStarted(10000));
        EXPECT_TRUE(waitFor([&] { return QFileInfo::exists(entry); }, 30000)) << entry.toStdString();
        run.terminate();
        if (!run.waitForFinished(30000))
            run.kill();
        run.waitForFinished(5000);
        EXPECT_FALSE(readText(path(QStringLiteral("dialogs.log"))).contains(QStringLiteral("ErrorBox")))
            << readText(path(QStringLiteral("dialogs.log"))).toStdString();
    }

    // Opens the file with the entry through gio, as a file manager would, the program
    // replaced by a script that writes down what it was started with. Empty without gio.
    QStringList launch(const QString &entry, const QString &program, const QString &file)
    {
        const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
        if (gio.isEmpty())
            return {};
        const QString log = path(QStringLiteral("launched"));
        QFile::remove(log);
        QFile::remove(program);
        writeText(program, QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > '%1'\n").arg(log));
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcess run;
        run.setProcessEnvironment(environment());
        run.setProcessChannelMode(QProcess::ForwardedChannels);
        run.start(gio, {QStringLiteral("launch"), entry, file});
        EXPECT_TRUE(run.waitForFinished(20000));
        // The program starts apart from gio; what a split path runs instead makes no log.
        waitFor([&] { return QFileInfo::exists(log) || QFileInfo::exists(path(QStringLiteral("user/PWNED"))); });
        QTest::qWait(200);
        return readText(log).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    void expectOpensWithProgram(const QString &entry, const QString &program, const QString &file)
    {
        const QString exec = testsupport::desktopEntryKeys(entry).value(QStringLiteral("Exec"));
        const std::optional<QStringList> words = testsupport::execArguments(exec, file);
        ASSERT_TRUE(words.has_value()) << exec.toStdString();
        EXPECT_EQ(shown(*words), shown({program, file})) << exec.toStdString();

        if (QStandardPaths::findExecutable(QStringLiteral("gio")).isEmpty())
            return;
        EXPECT_EQ(shown(launch(entry, program, file)), shown({program, file}));
        EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("user/PWNED")))) << "a command was run";
    }
};

TEST_F(AssociationEndToEnd, ThePlayersTypesOpenWithThePlayerWhateverItsFolderIsCalled)
{
    const QString player = install(ZelbarProgram);
    writeText(path(QStringLiteral("answers")), QStringLiteral("TMsgBox=1\n"));
    const QString entry = path(QStringLiteral("data/applications/zelbar.desktop"));
    runUntilRegistered(player, entry);

    // The registry store keeps its own form, the program in quotes and "%1" in quotes.
    const QString store = readText(path(QStringLiteral("home/registry.ini")));
    EXPECT_TRUE(store.contains(QStringLiteral("[HKEY_CLASSES_ROOT\\Zelbar Sound File\\shell\\open\\command]")))
        << store.toStdString();
    const QString song = path(QStringLiteral("a song.mp3"));
    writeText(song, QString());
    expectOpensWithProgram(entry, player, song);
}

TEST_F(AssociationEndToEnd, MasksOpenWithTheEditorWhateverItsFolderIsCalled)
{
    const QString editor = install(EditorProgram);
    const QString entry = path(QStringLiteral("data/applications/zelbardrapel.desktop"));
    runUntilRegistered(editor, entry);
    const QString mask = path(QStringLiteral("my mask.msk"));
    writeText(mask, QStringLiteral("[Zelbar Mask]\r\n"));
    expectOpensWithProgram(entry, editor, mask);
}

} // namespace
