// RegisterFileType: the Windows form in the registry store and its mirror on the
// desktop (desktop entry, default application, MIME type of our own), in temporary
// folders named by ZELBAR_HOME, XDG_DATA_HOME and XDG_CONFIG_HOME.
#include "FileSystemFixtures.h"
#include "TestSupport.h"

#include "platform/ClassLibError.h"
#include "platform/FileAssociation.h"
#include "platform/ProgramIcons.h"
#include "platform/Registry.h"
#include "platform/text/LocalText.h"
#include "support/DesktopDefaults.h"
#include "support/DesktopEntry.h"
#include "support/EndWithTest.h"
#include "support/Fixtures.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zelbar;

namespace {

// Reads a whole file and gives an empty array when the file cannot be opened, so a missing file
// compares the same as an empty one.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each test gets a temporary folder of its own, with home, data and config folders inside. For the
// length of the test these are named by ZELBAR_HOME, XDG_DATA_HOME and XDG_CONFIG_HOME, so every
// registration writes below that folder.
class FileAssociationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Fails the test before anything is written when the temporary folder could not be made.
        ASSERT_TRUE(m_dir.isValid());
        for (const char *folder : {"home", "data", "config"})
            QDir(m_dir.path()).mkpath(QString::fromLatin1(folder));
    }

    // The toolkit's own removal skips names that are not UTF-8.
    void TearDown() override { fixtures::removeTree(toLocalBytes(m_dir.path())); }

    // A path below the temporary folder, such as "config/mimeapps.list".
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // The default value of a key of HKEY_CLASSES_ROOT, or "<none>".
    QString defaultOf(const QString &key) const
    {
        Registry registry;
        registry.Root = RootKey::ClassesRoot;
        if (!registry.OpenKey(QLatin1Char('\\') + key, false) || !registry.ValueExists(QString()))
            return QStringLiteral("<none>");
        return registry.ReadString(QString());
    }

    // Every file below the temporary folder with its content.
    std::map<QString, QByteArray> snapshot() const
    {
        std::map<QString, QByteArray> files;
        // Walks every file in all subfolders, hidden ones included. Folders themselves are not
        // listed, so the three empty folders made in SetUp give an empty snapshot.
        QDirIterator it(m_dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            // Files whose names end in ".lock" are left out of the snapshot.
            if (!file.endsWith(QLatin1String(".lock")))
                files[file] = readAll(file);
        }
        return files;
    }

    QString mimeappsDefault(const QString &mime) const
    {
        // Takes the first line of the whole list that starts with the type and "=", whatever its
        // section. It returns what follows, trailing ";" included, for example "zelbar.desktop;".
        for (const QString &line : QString::fromUtf8(readAll(path(QStringLiteral("config/mimeapps.list")))).split(QLatin1Char('\n')))
            if (line.startsWith(mime + QLatin1Char('=')))
                return line.mid(mime.size() + 1);
        // When there is no such line, or no list at all, the result is an empty string.
        return QString();
    }

    // Declared before the three ScopedEnv members, so the folder exists when they read its paths.
    // It is destroyed only after they have put the variables back.
    QTemporaryDir m_dir;
    ScopedEnv m_home{"ZELBAR_HOME", m_dir.filePath(QStringLiteral("home")).toUtf8()};
    ScopedEnv m_data{"XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")).toUtf8()};
    ScopedEnv m_config{"XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toUtf8()};
};

// A program path with a blank in it. Without a second argument the command opens one file per
// start and its Exec line ends in "%f"; with true it ends in "%F".
const OpenCommand Command{QStringLiteral("/opt/zel bar/Zelbar")};

TEST_F(FileAssociationTest, TheExtensionLosesItsDotsAndKeepsItsCase)
{
    // Every case registers the same type. "m.p.3" becomes ".mp3": every dot is removed and one is
    // put in front. "MP3" keeps its capitals and becomes ".MP3".
    const struct {
        const char *ext;
        const char *key;
    } cases[] = {{".mp3", ".mp3"}, {"mp3", ".mp3"}, {"m.p.3", ".mp3"}, {"MP3", ".MP3"}};
    for (const auto &c : cases) {
        RegisterFileType(QString::fromLatin1(c.ext), QStringLiteral("Zelbar Sound File"),
                         QStringLiteral("MPEG Sound File"), QStringLiteral("/opt/Zelbar"), Command);
        EXPECT_EQ(defaultOf(QString::fromLatin1(c.key)), QStringLiteral("Zelbar Sound File")) << c.ext;
    }
    // The type's key holds the description, its DefaultIcon holds the icon text, and its open
    // command holds the program in quotes followed by "%1" in quotes.
    EXPECT_EQ(defaultOf(QStringLiteral("Zelbar Sound File")), QStringLiteral("MPEG Sound File"));
    EXPECT_EQ(defaultOf(QStringLiteral("Zelbar Sound File\\DefaultIcon")), QStringLiteral("/opt/Zelbar"));
    EXPECT_EQ(defaultOf(QStringLiteral("Zelbar Sound File\\shell\\open\\command")),
              QStringLiteral("\"/opt/zel bar/Zelbar\" \"%1\""));
    // On the desktop side, the MPEG type defaults to the entry named after the program,
    // lower-cased.
    EXPECT_EQ(mimeappsDefault(QStringLiteral("audio/mpeg")), QStringLiteral("zelbar.desktop;"));
}

TEST_F(FileAssociationTest, AnEmptyTypeNameIsMadeFromTheExtension)
{
    // With no type name, "XYZ" gives the type "XYZ_auto_file", whose MIME type is
    // "application/x-xyz-auto-file".
    RegisterFileType(QStringLiteral("XYZ"), QString(), QStringLiteral("Some File"), QString(), Command);
    EXPECT_EQ(defaultOf(QStringLiteral(".XYZ")), QStringLiteral("XYZ_auto_file"));
    EXPECT_EQ(defaultOf(QStringLiteral("XYZ_auto_file")), QStringLiteral("Some File"));
    EXPECT_EQ(association::MimeTypeFor(QStringLiteral("XYZ"), QStringLiteral("XYZ_auto_file")),
              QStringLiteral("application/x-xyz-auto-file"));
}

TEST_F(FileAssociationTest, AnEmptyIconLeavesTheIconKeyAlone)
{
    RegisterFileType(QStringLiteral("M3U"), QStringLiteral("Zelbar PlayList File"),
                     QStringLiteral("Music Album List"), QString(), Command);
    // No DefaultIcon value is written when the icon is empty.
    EXPECT_EQ(defaultOf(QStringLiteral("Zelbar PlayList File\\DefaultIcon")), QStringLiteral("<none>"));
    RegisterFileType(QStringLiteral("M3U"), QStringLiteral("Zelbar PlayList File"),
                     QStringLiteral("Music Album List"), QStringLiteral("/opt/Zelbar,1"), Command);
    // PLS shares the type and brings no icon, so the icon set by the second M3U registration
    // stays.
    RegisterFileType(QStringLiteral("PLS"), QStringLiteral("Zelbar PlayList File"),
                     QStringLiteral("Music Album List"), QString(), Command);
    EXPECT_EQ(defaultOf(QStringLiteral("Zelbar PlayList File\\DefaultIcon")), QStringLiteral("/opt/Zelbar,1"));
}

TEST_F(FileAssociationTest, AnEmptyCommandOrExtensionWritesNothing)
{
    // An empty command, an extension made only of dots, and an empty extension each return without
    // writing any file.
    RegisterFileType(QStringLiteral("MP3"), QStringLiteral("T"), QStringLiteral("D"), QStringLiteral("I"), OpenCommand{});
    RegisterFileType(QStringLiteral("..."), QStringLiteral("T"), QStringLiteral("D"), QStringLiteral("I"), Command);
    RegisterFileType(QString(), QStringLiteral("T"), QStringLiteral("D"), QStringLiteral("I"), Command);
    EXPECT_TRUE(snapshot().empty());
}

TEST_F(FileAssociationTest, RegisteringTwiceLeavesTheSameFilesAsOnce)
{
    // The full set of the two programs' types, registered the same way both times.
    const auto registerAll = [] {
        const QString player = QStringLiteral("/opt/zel bar/Zelbar");
        // With true, the player takes all the chosen files in one start.
        const OpenCommand takesSeveral{player, true};
        for (const char *ext : {"MP1", "MP2", "MP3"})
            RegisterFileType(QString::fromLatin1(ext), QStringLiteral("Zelbar Sound File"),
                             QStringLiteral("MPEG Sound File"), player, takesSeveral);
        for (const char *ext : {"M3U", "PLS"})
            RegisterFileType(QString::fromLatin1(ext), QStringLiteral("Zelbar PlayList File"),
                             QStringLiteral("Music Album List"), player + QStringLiteral(",1"), takesSeveral);
        RegisterFileType(QStringLiteral("MSK"), QStringLiteral("Zelbar Mask"), QStringLiteral("Zelbar Mask File"),
                         QStringLiteral("/opt/zel bar/ZelbarDrapel"),
                         OpenCommand{QStringLiteral("/opt/zel bar/ZelbarDrapel")});
    };
    registerAll();
    const auto once = snapshot();
    // The second run must leave every file with the same bytes and add no file.
    registerAll();
    EXPECT_EQ(snapshot(), once);

    // One desktop entry per program, listing every type registered for it; the player
    // takes all the files chosen in one start, the editor one mask a start.
    // The programs' folder has a blank, so the entries name the programs' launchers.
    const QString player = QString::fromUtf8(readAll(path(QStringLiteral("data/applications/zelbar.desktop"))));
    // Because the programs' folder has a blank, the Exec line names the launcher under
    // data/Zelbar/launchers rather than the program itself.
    EXPECT_TRUE(player.contains(QStringLiteral("\nExec=") +
                                association::DesktopExec(path(QStringLiteral("data/Zelbar/launchers/zelbar")), true) +
                                QLatin1Char('\n')))
        << player.toStdString();
    const QString editor = QString::fromUtf8(readAll(path(QStringLiteral("data/applications/zelbardrapel.desktop"))));
    EXPECT_TRUE(editor.contains(QStringLiteral("\nExec=") +
                                association::DesktopExec(path(QStringLiteral("data/Zelbar/launchers/zelbardrapel")), false) +
                                QLatin1Char('\n')))
        << editor.toStdString();
    // MP1 and MP3 share audio/mpeg, which is listed once. The types follow the order in which they
    // were registered.
    EXPECT_TRUE(player.contains(QStringLiteral("\nMimeType=audio/mpeg;audio/mp2;audio/x-mpegurl;audio/x-scpls;\n")))
        << player.toStdString();
    EXPECT_EQ(mimeappsDefault(QStringLiteral("audio/x-scpls")), QStringLiteral("zelbar.desktop;"));
    EXPECT_EQ(mimeappsDefault(QStringLiteral("application/x-zelbar-mask")), QStringLiteral("zelbardrapel.desktop;"));
    // Each extension gets a package of its own, named by the lower-cased extension.
    const QString package = QString::fromUtf8(readAll(path(QStringLiteral("data/mime/packages/zelbar-msk.xml"))));
    EXPECT_TRUE(package.contains(QStringLiteral("<mime-type type=\"application/x-zelbar-mask\">")));
    EXPECT_TRUE(package.contains(QStringLiteral("<glob pattern=\"*.msk\"/>")));
    EXPECT_TRUE(package.contains(QStringLiteral("<comment>Zelbar Mask File</comment>")));
    // globs2 is checked only where update-mime-database exists, because that tool builds it from
    // the packages.
    if (!QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty()) {
        const QString globs = QString::fromUtf8(readAll(path(QStringLiteral("data/mime/globs2"))));
        EXPECT_TRUE(globs.contains(QStringLiteral("application/x-zelbar-mask:*.msk")));
        EXPECT_TRUE(globs.contains(QStringLiteral("audio/mpeg:*.mp1")));
    }
}

// With another player installed that claims the same types (its entry listed by the
// desktop database and named by the system's defaults), the desktop's own tools name
// our programs once they are registered, whether the programs' folder can be named
// in a desktop entry as it is or only through the launcher.
TEST_F(FileAssociationTest, TheDesktopToolsFindTheDefaultApplication)
{
    // Another player is set up under "system" and claims both the MPEG type and the mask type.
    const QString other = path(QStringLiteral("system"));
    ASSERT_TRUE(testsupport::installOtherPlayer(other, {QStringLiteral("audio/mpeg"), QStringLiteral("application/x-zelbar-mask")}));
    const QProcessEnvironment env = testsupport::besideOtherPlayer(QProcessEnvironment::systemEnvironment(), other);
    // Until the test ends, this process gets the same XDG_DATA_DIRS and XDG_CONFIG_DIRS as the
    // tools run with env.
    ScopedEnv dataDirs{"XDG_DATA_DIRS", env.value(QStringLiteral("XDG_DATA_DIRS")).toUtf8()};
    ScopedEnv configDirs{"XDG_CONFIG_DIRS", env.value(QStringLiteral("XDG_CONFIG_DIRS")).toUtf8()};
    // The plain folder can be named on the Exec line as it is; the one with a blank needs the
    // launcher.
    for (const char *folder : {"plain", "zel bar"}) {
        SCOPED_TRACE(folder);
        const QString programs = path(QStringLiteral("programs/") + QLatin1String(folder));
        ASSERT_TRUE(QDir().mkpath(programs));
        const QString player = programs + QStringLiteral("/Zelbar");
        const QString editor = programs + QStringLiteral("/ZelbarDrapel");
        for (const QString &program : {player, editor}) {
            // Each program is a stub shell script that only its owner may run, which is enough for
            // the tools to take it as a program.
            QFile f(program);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\n");
            f.close();
            ASSERT_TRUE(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
        RegisterFileType(QStringLiteral("MSK"), QStringLiteral("Zelbar Mask"), QStringLiteral("Zelbar Mask File"),
                         QString(), OpenCommand{editor});
        RegisterFileType(QStringLiteral("MP3"), QStringLiteral("Zelbar Sound File"), QStringLiteral("MPEG Sound File"),
                         QString(), OpenCommand{player, true});
        for (const char *tool : {"xdg-mime", "gio"}) {
            SCOPED_TRACE(tool);
            const QString name = QString::fromLatin1(tool);
            // With value_or and the expected name, a tool that gives no answer passes; only a
            // different answer fails.
            EXPECT_EQ(testsupport::desktopDefault(name, QStringLiteral("application/x-zelbar-mask"), env)
                          .value_or(QStringLiteral("zelbardrapel.desktop")),
                      QStringLiteral("zelbardrapel.desktop"));
            EXPECT_EQ(testsupport::desktopDefault(name, QStringLiteral("audio/mpeg"), env)
                          .value_or(QStringLiteral("zelbar.desktop")),
                      QStringLiteral("zelbar.desktop"));
        }
    }
}

TEST_F(FileAssociationTest, OtherLinesOfTheDefaultsListStay)
{
    // An existing list: a default for another type, another program as the MPEG default, and an
    // added association.
    const QString list = path(QStringLiteral("config/mimeapps.list"));
    QFile f(list);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Default Applications]\ntext/plain=editor.desktop;\naudio/mpeg=other.desktop;\n\n"
            "[Added Associations]\naudio/mpeg=other.desktop;\n");
    f.close();
    RegisterFileType(QStringLiteral("MP3"), QStringLiteral("Zelbar Sound File"), QStringLiteral("MPEG Sound File"),
                     QString(), Command);
    // The other type's line stays and the MPEG default is replaced. Our entry goes first among the
    // added associations, with the other program kept after it.
    EXPECT_EQ(QString::fromUtf8(readAll(list)),
              QStringLiteral("[Default Applications]\ntext/plain=editor.desktop;\naudio/mpeg=zelbar.desktop;\n\n"
                             "[Added Associations]\naudio/mpeg=zelbar.desktop;other.desktop;\n"));
}

// Whatever the program's folder is called, the desktop entry starts exactly that
// program with the files chosen (all together for the player), both read by the
// desktop entry rules and run by a real launcher (gio, as the file managers built on
// GLib run it); the registry keeps its own form of the command. A folder that an Exec
// line could hold only in quotes (a blank, a quote mark) or cannot hold at all (a
// "%", a line break, bytes that are not UTF-8) is reached through the launcher
// script, which must not let the name run anything either.
TEST_F(FileAssociationTest, TheDesktopStartsTheProgramWhateverItsFolderIsCalled)
{
    // Folder names with quotes, shell characters, field codes, line breaks and bytes that are not
    // UTF-8. Any of them that ran a command would create PWNED.
    const QByteArray folders[] = {
        "plain",
        "a b",
        "sh\" -c \"touch PWNED\" \"",
        "$HOME`touch PWNED`\\z",
        "pct%f%u%%",
        "it's 'quoted' '\\''",
        "line\nbreak\ttab",
        "Caf\xe9",
        "all\"`$\\%'\n\xff;rm -rf ~|&<>*?#()",
    };
    // The temporary folder as raw bytes, so that names that are not valid UTF-8 can be joined and
    // handed to POSIX calls as they are.
    const QByteArray base = toLocalBytes(m_dir.path());
    const QByteArray log = base + "/launched";
    // The file names carry a quote, "$1" and "%f", so the quoting and field expansion of the files
    // themselves are tested too.
    const QStringList files = {path(QStringLiteral("a \"song\" $1 %f.mp3")), path(QStringLiteral("b's.mp3"))};
    for (const QString &file : files) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Made with mkdir on raw bytes; a result of 0 means the folder was made.
    ASSERT_EQ(::mkdir((base + "/programs").constData(), 0755), 0);
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    int index = 0;
    for (const QByteArray &folder : folders) {
        SCOPED_TRACE(folder.toStdString());
        // The program: a script that writes down what it was started with.
        const QByteArray dir = base + "/programs/" + QByteArray::number(++index) + folder;
        ASSERT_EQ(::mkdir(dir.constData(), 0755), 0);
        const QByteArray programBytes = dir + "/Zelbar";
        // The script writes its own path and each argument, each followed by a NUL byte, into a
        // ".part" file and then renames that file. The log therefore appears only when complete,
        // and the wait below never reads half of it.
        const QByteArray script = "#!/bin/sh\nprintf '%s\\0' \"$0\" \"$@\" > '" + log + ".part' && mv '" + log +
                                  ".part' '" + log + "'\n";
        // O_EXCL makes the open fail if a file of that name is already there.
        const int fd = ::open(programBytes.constData(), O_WRONLY | O_CREAT | O_EXCL, 0755);
        ASSERT_GE(fd, 0);
        // The whole script must go out in one write call.
        ASSERT_EQ(::write(fd, script.constData(), size_t(script.size())), script.size());
        ::close(fd);
        const QString program = fromLocalBytes(programBytes);
        RegisterFileType(QStringLiteral("MP3"), QStringLiteral("Zelbar Sound File"), QStringLiteral("MPEG Sound File"),
                         program, OpenCommand{program, true});
        // The registry form is the program in double quotes followed by "%1", whatever the folder
        // holds.
        EXPECT_EQ(defaultOf(QStringLiteral("Zelbar Sound File\\shell\\open\\command")),
                  QLatin1Char('"') + program + QStringLiteral("\" \"%1\""));

        // The script's $0 is its own path, so the log holds the program and then the two files in
        // order, each ending in NUL.
        const QByteArray expected = programBytes + '\0' + toLocalBytes(files[0]) + '\0' + toLocalBytes(files[1]) + '\0';
        // Waits up to 20 seconds in 10 ms steps for the log, then reads and deletes it, so the
        // next start is waited for afresh.
        const auto launched = [&] {
            QElapsedTimer waited;
            waited.start();
            while (!QFileInfo::exists(fromLocalBytes(log)) && waited.elapsed() < 20000)
                QThread::msleep(10);
            const QByteArray started = readAll(fromLocalBytes(log));
            QFile::remove(fromLocalBytes(log));
            return started;
        };
        const QString entry = path(QStringLiteral("data/applications/zelbar.desktop"));
        // Reads the entry's Exec key and expands it with the two files as the desktop entry rules
        // do. No value means those rules could not read the line.
        const QString exec = testsupport::desktopEntryKeys(entry).value(QStringLiteral("Exec"));
        const std::optional<QStringList> words = testsupport::execArguments(exec, files);
        ASSERT_TRUE(words.has_value()) << exec.toStdString();
        ASSERT_GE(words->size(), 1);
        QProcess run;
        testsupport::endWithTest(run);
        // The words are run directly, with no shell between.
        run.start(words->first(), words->mid(1));
        ASSERT_TRUE(run.waitForFinished(20000)) << exec.toStdString();
        EXPECT_EQ(launched(), expected) << exec.toStdString();

        // gio is tried only where it is installed.
        if (!gio.isEmpty()) {
            QProcess launch;
            testsupport::endWithTest(launch);
            launch.setProcessChannelMode(QProcess::ForwardedChannels);
            // gio launch reads the entry itself and starts it with the files.
            launch.start(gio, QStringList{QStringLiteral("launch"), entry} + files);
            ASSERT_TRUE(launch.waitForFinished(20000));
            EXPECT_EQ(launch.exitCode(), 0);
            EXPECT_EQ(launched(), expected) << "through gio: " << exec.toStdString();
        }
        // PWNED must appear neither in the temporary folder nor in the current folder.
        EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("PWNED"))));
        EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath(QStringLiteral("PWNED"))));
    }
    // The entry's name comes from the program's file name, lower-cased, whatever the folder is
    // called.
    EXPECT_EQ(association::DesktopFileName(QStringLiteral("/a \" b/ZelbarDrapel")),
              QStringLiteral("zelbardrapel.desktop"));

    // Back in a folder that the Exec line holds, the program is named there again and
    // the launcher goes.
    RegisterFileType(QStringLiteral("MP3"), QStringLiteral("Zelbar Sound File"), QStringLiteral("MPEG Sound File"),
                     QString(), OpenCommand{QStringLiteral("/opt/Zelbar"), true});
    // A plain path puts the program itself back on the Exec line, with "%F".
    EXPECT_EQ(testsupport::desktopEntryKeys(path(QStringLiteral("data/applications/zelbar.desktop"))).value(QStringLiteral("Exec")),
              QStringLiteral("/opt/Zelbar %F"));
    // The launcher script is removed.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("data/Zelbar/launchers/zelbar"))));
}

// A program that needs the launcher, with a data folder that no Exec line can hold
// either: the registration fails with a message that says why, and no desktop entry
// names a program that cannot be started.
TEST_F(FileAssociationTest, AnAssociationThatCannotBeMadeSaysWhy)
{
    // A data folder whose name contains "%". It replaces the fixture's value until this test ends.
    ScopedEnv data{"XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data/100%")).toUtf8()};
    // The program's path also contains "%", so it needs the launcher, and the launcher would have
    // to live in that data folder.
    const QString program = QStringLiteral("/opt/50%/ZelbarDrapel");
    try {
        RegisterFileType(QStringLiteral("MSK"), QStringLiteral("Zelbar Mask"), QStringLiteral("Zelbar Mask File"),
                         QString(), OpenCommand{program});
        // Reached only when no error was thrown.
        ADD_FAILURE() << "no error";
    } catch (const ClassLibError &e) {
        // The message names both the program and the launchers folder.
        EXPECT_TRUE(e.message().contains(QStringLiteral("ZelbarDrapel"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(m_dir.filePath(QStringLiteral("data/100%/Zelbar/launchers"))))
            << e.message().toStdString();
    }
    // No desktop entry was written for the program.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("data/100%/applications/zelbardrapel.desktop"))));
    // A program whose own path the Exec line holds needs no launcher there.
    RegisterFileType(QStringLiteral("MSK"), QStringLiteral("Zelbar Mask"), QStringLiteral("Zelbar Mask File"),
                     QString(), OpenCommand{QStringLiteral("/opt/ZelbarDrapel")});
    // "/opt/ZelbarDrapel" can stand on the Exec line as it is, so the "%" data folder does not
    // matter. The line ends in "%f" because this command takes one file.
    EXPECT_EQ(testsupport::desktopEntryKeys(path(QStringLiteral("data/100%/applications/zelbardrapel.desktop")))
                  .value(QStringLiteral("Exec")),
              QStringLiteral("/opt/ZelbarDrapel %f"));
}

// The programs' icons are installed in the user's icon theme at every size drawn, and
// named by the desktop entries (the program's icon) and the MIME types (the icon the
// registration gives: the player's second one for its playlists).
TEST_F(FileAssociationTest, TheIconsAreInstalledAndNamed)
{
    // A comma in the folder name, which the icon text must not read as an index.
    const QString player = QStringLiteral("/opt/Zel,bar/Zelbar");
    RegisterFileType(QStringLiteral("MP3"), QStringLiteral("Zelbar Sound File"), QStringLiteral("MPEG Sound File"),
                     player, OpenCommand{player});
    // ",1" asks for the player's second icon.
    RegisterFileType(QStringLiteral("M3U"), QStringLiteral("Zelbar PlayList File"), QStringLiteral("Music Album List"),
                     player + QStringLiteral(",1"), OpenCommand{player});
    const QString editor = QStringLiteral("/opt/ZelbarDrapel");
    RegisterFileType(QStringLiteral("MSK"), QStringLiteral("Zelbar Mask"), QStringLiteral("Zelbar Mask File"), editor,
                     OpenCommand{editor});

    // "zelbar-1" is the name that the ",1" icon text gives.
    for (const char *name : {"zelbar", "zelbar-1", "zelbardrapel"}) {
        // Gives each size drawn for that name: at least four sizes, with 16 and 48 among them.
        const QList<int> sizes = programIconSizes(QString::fromLatin1(name));
        EXPECT_GE(sizes.size(), 4) << name;
        EXPECT_TRUE(sizes.contains(16) && sizes.contains(48)) << name;
        for (int size : sizes) {
            // Each size sits in the hicolor theme as NxN/apps/name.png, for example
            // "16x16/apps/zelbar.png". It must be square at that size and have alpha.
            const QString file = path(QStringLiteral("data/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(QLatin1String(name)));
            const QImage picture(file);
            EXPECT_EQ(picture.size(), QSize(size, size)) << file.toStdString();
            EXPECT_TRUE(picture.hasAlphaChannel()) << file.toStdString();
        }
    }
    EXPECT_EQ(testsupport::desktopEntryKeys(path(QStringLiteral("data/applications/zelbar.desktop"))).value(QStringLiteral("Icon")),
              QStringLiteral("zelbar"));
    EXPECT_EQ(testsupport::desktopEntryKeys(path(QStringLiteral("data/applications/zelbardrapel.desktop"))).value(QStringLiteral("Icon")),
              QStringLiteral("zelbardrapel"));
    const auto packageIcon = [&](const char *ext) {
        const QString xml = QString::fromUtf8(readAll(path(QStringLiteral("data/mime/packages/zelbar-%1.xml").arg(QLatin1String(ext)))));
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("<icon name=\"([^\"]*)\"/>")).match(xml);
        return m.hasMatch() ? m.captured(1) : QStringLiteral("<none>");
    };
    EXPECT_EQ(packageIcon("mp3"), QStringLiteral("zelbar"));
    EXPECT_EQ(packageIcon("m3u"), QStringLiteral("zelbar-1"));
    EXPECT_EQ(packageIcon("msk"), QStringLiteral("zelbardrapel"));
    // A registration without an icon leaves the type's icon as it was.
    RegisterFileType(QStringLiteral("M3U"), QStringLiteral("Zelbar PlayList File"), QStringLiteral("Music Album List"),
                     QString(), OpenCommand{player});
    // The name stays "zelbar-1" after the registration without an icon.
    EXPECT_EQ(packageIcon("m3u"), QStringLiteral("zelbar-1"));

    // The desktop's own tools find the types' icons.
    if (QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty())
        return;
    // This file is built by update-mime-database, which the early return above requires. Each of
    // its lines reads type, colon, icon name.
    const QString icons = QString::fromUtf8(readAll(path(QStringLiteral("data/mime/icons"))));
    EXPECT_TRUE(icons.contains(QStringLiteral("audio/x-mpegurl:zelbar-1\n"))) << icons.toStdString();
    EXPECT_TRUE(icons.contains(QStringLiteral("application/x-zelbar-mask:zelbardrapel\n"))) << icons.toStdString();
    // The gio checks below also need gio.
    if (QStandardPaths::findExecutable(QStringLiteral("gio")).isEmpty())
        return;
    // Writes a file with the given content and asks gio for its icon. The answer is the text after
    // "standard::icon: " (16 characters) up to the first comma, which is the first name in gio's
    // list.
    const auto iconsOf = [&](const QString &name, const QByteArray &content) {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        QProcess gio;
        gio.start(QStringLiteral("gio"), {QStringLiteral("info"), QStringLiteral("-a"), QStringLiteral("standard::icon"),
                                          path(name)});
        gio.waitForFinished(20000);
        const QString out = QString::fromUtf8(gio.readAllStandardOutput());
        return out.mid(out.indexOf(QStringLiteral("standard::icon: ")) + 16).section(QLatin1Char(','), 0, 0);
    };
    // Each file has its type's extension, and the first icon gio names must be the one that was
    // registered for that type.
    EXPECT_EQ(iconsOf(QStringLiteral("list.m3u"), "#EXTM3U\n/music/a.mp3\n"), QStringLiteral("zelbar-1"));
    EXPECT_EQ(iconsOf(QStringLiteral("song.mp3"), QByteArray("ID3\3\0\0\0\0\0\0", 10) + "0123456789"),
              QStringLiteral("zelbar"));
    EXPECT_EQ(iconsOf(QStringLiteral("skin.msk"), "[Zelbar Mask]\r\nBackImage=b.bmp\r\n"), QStringLiteral("zelbardrapel"));
}

// The icon text becomes a theme name: the program's file name lower-cased, plus "-N" for an index
// above 0, while ",0" names the same icon as no index. A comma inside the folder is no index. An
// index with no picture, an index that is not a number, a program with no icons and empty text all
// give "".
TEST(FileAssociationIconTest, TheIconTextNamesAnIconOfTheProgram)
{
    const struct {
        const char *icon;
        const char *name;
    } cases[] = {
        {"/opt/zel bar/Zelbar", "zelbar"},
        {"/opt/zel bar/Zelbar,1", "zelbar-1"},
        {"/opt/zel bar/Zelbar,0", "zelbar"},
        {"/opt/a,1/ZelbarDrapel", "zelbardrapel"}, // a comma of the path is no index
        {"/opt/Zelbar,7", ""},                     // no such picture
        {"/opt/Zelbar,x", ""},
        {"/opt/Other", ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(association::IconName(QString::fromUtf8(c.icon)), QString::fromUtf8(c.name)) << c.icon;
}

TEST_F(FileAssociationTest, AReadOnlyDataFolderIsReportedAfterTheStoreWasWritten)
{
    // Gives an empty path when folders cannot be handed to nobody, and then the test is skipped.
    const QString mine = fsfixtures::nobodysFolder(m_dir);
    if (mine.isEmpty())
        GTEST_SKIP() << "needs root to hand a folder to nobody";
    for (const char *folder : {"home", "data", "config"})
        QDir(mine).mkpath(QString::fromLatin1(folder));
    // The folder itself (the "" entry) and the three folders inside it go to nobody. The data
    // folder is then set to 0555, so nothing can be created in it.
    for (const char *folder : {"", "/home", "/data", "/config"})
        ASSERT_EQ(::chown(QFile::encodeName(mine + QString::fromLatin1(folder)).constData(), fsfixtures::NobodyId,
                          fsfixtures::NobodyId), 0);
    ::chmod(QFile::encodeName(mine + QStringLiteral("/data")).constData(), 0555);
    // The body runs as nobody, and the test fails when no result comes back.
    const auto result = fsfixtures::runAsNobody([&] {
        // The variables point at nobody's folders for this run.
        qputenv("ZELBAR_HOME", (mine + QStringLiteral("/home")).toUtf8());
        qputenv("XDG_DATA_HOME", (mine + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (mine + QStringLiteral("/config")).toUtf8());
        QByteArray out;
        try {
            RegisterFileType(QStringLiteral("MSK"), QStringLiteral("Zelbar Mask"), QStringLiteral("Zelbar Mask File"),
                             QString(), OpenCommand{QStringLiteral("/opt/ZelbarDrapel")});
            out = "no error";
        } catch (const ClassLibError &e) {
            out = e.message().toUtf8();
        }
        Registry registry;
        registry.Root = RootKey::ClassesRoot;
        registry.OpenKey(QStringLiteral("\\.MSK"), false);
        // Joins the error text, "|" and the default of ".MSK" in the store, so both can be checked
        // from one value.
        return out + '|' + registry.ReadString(QString()).toUtf8();
    });
    ASSERT_TRUE(result.has_value());
    // The error names the data folder that could not be written.
    EXPECT_TRUE(result->startsWith("Unable to write to " + (mine + QStringLiteral("/data/")).toUtf8())) << result->toStdString();
    // The store already holds the type name, so it was written before the data folder failed.
    EXPECT_TRUE(result->endsWith("|Zelbar Mask")) << result->toStdString();
}

} // namespace
