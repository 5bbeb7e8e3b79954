// The real ZelbarDrapel program started with a command line, on the suite's X server:
// a mask it names is loaded for editing (the layout window shows, sized to the mask's
// back bitmap) or nothing is loaded (only the main window shows).
#include "EditorFixture.h"
#include "support/EndWithTest.h"
#include "support/XServerWindows.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace editortest;
using testsupport::outputOf;

namespace {

const QString EditorProgram = QStringLiteral(ZELBAR_BIN_DIR "/ZelbarDrapel");

// Runs the editor as a child process for the object's lifetime: the constructor starts it and the
// destructor stops it. The queries ask the X server, through xdotool, about the windows that
// belong to the process's id.
class Editor {
public:
    // A uid of -1 runs the editor as the test's own user on the xcb platform. Any uid of 0 or more
    // runs it through setpriv under that user and group id, on the offscreen platform.
    Editor(const QString &dir, const QStringList &args, int uid = -1)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Every folder the editor writes to lies inside the test's temporary folder. The dialog
        // log named below is the file the read-only test later reads for the error box line.
        env.insert(QStringLiteral("ZELBAR_HOME"), dir + QStringLiteral("/home"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir + QStringLiteral("/data"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir + QStringLiteral("/config"));
        env.insert(QStringLiteral("ZELBAR_DIALOG_LOG"), dir + QStringLiteral("/dialogs.log"));
        env.insert(QStringLiteral("ZELBAR_DIALOG_ANSWERS"), dir + QStringLiteral("/answers"));
        // Another user cannot reach the suite's X server (its authority file is
        // root's), so an editor run as another user shows its windows offscreen.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), uid >= 0 ? QStringLiteral("offscreen") : QStringLiteral("xcb"));
        m_process.setProcessEnvironment(env);
        // The editor's error output goes straight to the test's own error output, so its messages
        // show in the test log.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        testsupport::endWithTest(m_process);
        if (uid >= 0) {
            const QString id = QString::number(uid);
            // setpriv sets both the real and effective user and group to the id and drops root's
            // supplementary groups. "--pdeathsig=keep" leaves any parent-death signal already set
            // on the process as it is, rather than clearing it.
            m_process.start(QStringLiteral("setpriv"),
                            QStringList{QStringLiteral("--reuid=") + id, QStringLiteral("--regid=") + id,
                                        QStringLiteral("--clear-groups"), QStringLiteral("--pdeathsig=keep"),
                                        EditorProgram} + args);
        } else {
            m_process.start(EditorProgram, args);
        }
        // Only an expectation, so a failed start is reported and the test body still runs, finding
        // no windows.
        EXPECT_TRUE(m_process.waitForStarted(10000));
    }
    bool running() const { return m_process.state() == QProcess::Running; }
    ~Editor()
    {
        // A polite terminate first, then a kill if the editor is still running after 5 seconds, so
        // no editor outlives its test case.
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    // The process's shown windows of the caption.
    QStringList shown(const QString &caption) const
    {
        // The name pattern is anchored at both ends, so "Zelbar" matches the layout window but not
        // "Zelbar Drapel". "--all" makes the pid, visibility and name conditions all have to hold.
        const QString out = outputOf(QStringLiteral("xdotool"),
                                     {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--pid"),
                                      QString::number(m_process.processId()), QStringLiteral("--onlyvisible"),
                                      QStringLiteral("--name"), QLatin1Char('^') + caption + QLatin1Char('$')})
                                .trimmed();
        // xdotool prints one window id per line, and nothing when no window matches.
        return out.isEmpty() ? QStringList() : out.split(QLatin1Char('\n'));
    }
    bool waitShown(const QString &caption) const
    {
        QElapsedTimer clock;
        clock.start();
        // Polls every 100 ms for up to 15 seconds. qWait keeps this process's own event loop
        // turning between the polls.
        while (shown(caption).isEmpty()) {
            if (clock.elapsed() > 15000)
                return false;
            QTest::qWait(100);
        }
        return true;
    }
    QSize size(const QString &window) const
    {
        const QString out = outputOf(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), window});
        const qsizetype at = out.indexOf(QStringLiteral("Geometry: "));
        // The geometry line reads "Geometry: WxH", and the 10 skipped characters are "Geometry: ".
        // For example, "Geometry: 150x110" gives QSize(150, 110). Anything that does not split
        // into exactly two parts gives an invalid QSize.
        const QStringList wh = out.mid(at + 10).section(QLatin1Char('\n'), 0, 0).split(QLatin1Char('x'));
        return wh.size() == 2 ? QSize(wh[0].toInt(), wh[1].toInt()) : QSize();
    }

private:
    QProcess m_process;
};

class EntryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app();
        // app() comes first so that QTest::qWait has an application to run. Without a display or
        // xdotool, the windows cannot be found.
        if (qEnvironmentVariableIsEmpty("DISPLAY") ||
            QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            GTEST_SKIP() << "needs an X server (xvfb-run) and xdotool";
        ASSERT_TRUE(m_dir.isValid());
        QDir(m_dir.path()).mkpath(QStringLiteral("home/Masks"));
        // "My Skins" holds a blank, so a mask path under it contains one.
        QDir(m_dir.path()).mkpath(QStringLiteral("My Skins"));
    }
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // A mask in "My Skins" with a back bitmap of its own size.
    QString mask(const QString &name, QSize size)
    {
        const QString bmp = name + QStringLiteral(".bmp");
        // The back bitmap sits beside the mask, and the mask names it by its bare file name.
        makeBitmap(path(QStringLiteral("My Skins/") + bmp), size, Qt::darkGreen);
        return makeMask(path(QStringLiteral("My Skins/") + name), {QStringLiteral("BackImage=") + bmp});
    }

    QTemporaryDir m_dir;
};

TEST_F(EntryTest, AnUnquotedPathWithABlankLoadsTheMask)
{
    const QString file = mask(QStringLiteral("Skin One.msk"), {150, 110});
    // Splitting at the blanks hands the editor separate arguments for one path, here ".../My",
    // "Skins/Skin" and "One.msk". The mask only loads if the editor puts them together again.
    Editor editor(m_dir.path(), file.split(QLatin1Char(' ')));
    ASSERT_TRUE(editor.waitShown(QStringLiteral("Zelbar Drapel")));
    // Waits for the main window, then for the layout window, which must take the 150 x 110 size of
    // the back bitmap.
    ASSERT_TRUE(editor.waitShown(QStringLiteral("Zelbar")));
    const QStringList layout = editor.shown(QStringLiteral("Zelbar"));
    ASSERT_EQ(layout.size(), 1);
    EXPECT_EQ(editor.size(layout.first()), QSize(150, 110));
}

TEST_F(EntryTest, TheEndingDecidesWhatIsLoaded)
{
    const struct {
        const char *name;
        bool loads;
    } cases[] = {{"small.msk", true}, {"backup.MSK.BAK", false}};
    for (const auto &c : cases) {
        const QString file = mask(QString::fromLatin1(c.name), {120, 90});
        // Each case gets its own editor, stopped when the iteration's scope ends.
        Editor editor(m_dir.path(), {file});
        ASSERT_TRUE(editor.waitShown(QStringLiteral("Zelbar Drapel"))) << c.name;
        if (c.loads)
            EXPECT_TRUE(editor.waitShown(QStringLiteral("Zelbar"))) << c.name;
        else {
            // An absence cannot be waited for, so the check waits a fixed 1.5 seconds and then
            // expects no layout window.
            QTest::qWait(1500);
            EXPECT_TRUE(editor.shown(QStringLiteral("Zelbar")).isEmpty()) << c.name;
        }
    }
}

TEST_F(EntryTest, TwoMaskPathsLoadNothing)
{
    const QString a = mask(QStringLiteral("a.msk"), {120, 90});
    const QString b = mask(QStringLiteral("b.msk"), {130, 90});
    // Two mask paths on the command line load neither mask.
    Editor editor(m_dir.path(), {a, b});
    ASSERT_TRUE(editor.waitShown(QStringLiteral("Zelbar Drapel")));
    QTest::qWait(1500);
    EXPECT_TRUE(editor.shown(QStringLiteral("Zelbar")).isEmpty());
}

TEST_F(EntryTest, AReadOnlyDataFolderIsReportedAndTheEditorStillStarts)
{
    // Running the editor as user 65534 (nobody) needs root.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run the editor as nobody";
    // Everything the editor writes belongs to nobody, but the data folder is read-only.
    for (const char *sub : {"home", "home/Masks", "data", "config"}) {
        QDir(m_dir.path()).mkpath(QString::fromLatin1(sub));
        // Each folder the editor writes to is handed to user and group 65534. The temporary folder
        // is opened to everyone so that this user can enter it and create the dialog log. The data
        // folder then loses its write bits.
        ASSERT_EQ(::chown(QFile::encodeName(path(QString::fromLatin1(sub))).constData(), 65534, 65534), 0);
    }
    ::chmod(QFile::encodeName(m_dir.path()).constData(), 0777);
    ::chmod(QFile::encodeName(path(QStringLiteral("data"))).constData(), 0555);
    const QString file = mask(QStringLiteral("ro.msk"), {110, 80});
    ::chmod(QFile::encodeName(path(QStringLiteral("My Skins"))).constData(), 0755);
    Editor editor(m_dir.path(), {file}, 65534);
    QElapsedTimer clock;
    clock.start();
    // Waits up to 15 seconds for the first dialog request to reach the log. It then waits one more
    // second, so that a crash after the report would show in the running check.
    while (readBytes(path(QStringLiteral("dialogs.log"))).isEmpty() && clock.elapsed() < 15000)
        QTest::qWait(100);
    QTest::qWait(1000);
    EXPECT_TRUE(editor.running());
    const QString log = QString::fromUtf8(readBytes(path(QStringLiteral("dialogs.log"))));
    // The log's first line must be the error box, whose tab-separated text names the data folder.
    EXPECT_TRUE(log.startsWith(QStringLiteral("ErrorBox\t")) && log.contains(QStringLiteral("\tUnable to write to ") + path(QStringLiteral("data/"))))
        << log.toStdString();
    // The store got the association; the desktop did not.
    EXPECT_TRUE(QString::fromUtf8(readBytes(path(QStringLiteral("home/registry.ini")))).contains(QStringLiteral("Zelbar Mask")));
    // The data folder stays empty, since nothing could be written there.
    EXPECT_TRUE(QDir(path(QStringLiteral("data"))).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

} // namespace
