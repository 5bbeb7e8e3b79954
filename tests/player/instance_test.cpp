// Two real players in one program folder: the second hands its command line over and
// ends, unless several players are allowed.
#include "PlayerRun.h"
#include "support/Fixtures.h"

#include "platform/InstanceLock.h"
#include "platform/Registry.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

using namespace playertest;

namespace {

class InstanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The registry store and the instance lock of this process are those of the
        // players under test.
        qputenv("ZELBAR_HOME", m_dir.path().toUtf8());
    }
    void TearDown() override { qunsetenv("ZELBAR_HOME"); }

    QString home() const { return m_dir.path(); }

    static QString handOverValue()
    {
        zelbar::Registry reg;
        reg.Root = zelbar::RootKey::LocalMachine;
        if (!reg.OpenKey(QStringLiteral("\\SOFTWARE\\Zelbar\\"), false))
            return QStringLiteral("<no key>");
        return reg.ReadString(QStringLiteral("Zelbar Param"), QStringLiteral("<no value>"));
    }

    QTemporaryDir m_dir;
};

TEST_F(InstanceTest, SecondPlayerWritesItsParametersAndEndsWithoutAWindow)
{
    // This process holds the instance lock, as a running player would, but does not
    // take the message: the value stays for the test to read.
    zelbar::InstanceLock lock(QStringLiteral("Zelbar"));
    ASSERT_TRUE(lock.acquire());

    Player second(home(), QStringLiteral("second"));
    second.start({QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_EQ(second.finish(), 0);
    EXPECT_EQ(handOverValue(), QStringLiteral("a b"));
    // A player that built its windows would have asked the first-run question and
    // written its files at exit.
    EXPECT_EQ(second.dialogs(), QString());
    EXPECT_FALSE(QFileInfo::exists(home() + QStringLiteral("/Zelbar.cfg")));
    // The missing key was made with "Allow" false.
    zelbar::Registry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\SOFTWARE\\Zelbar\\Multi Instance"), false));
    EXPECT_TRUE(reg.ValueExists(QStringLiteral("Allow")));
    EXPECT_FALSE(reg.ReadBool(QStringLiteral("Allow"), true));
}

TEST_F(InstanceTest, ASecondPlayerThatCannotLeaveItsNamesSaysSoAndFails)
{
    zelbar::InstanceLock lock(QStringLiteral("Zelbar"));
    ASSERT_TRUE(lock.acquire());
    // A registry store that cannot be used: a folder where the file belongs.
    ASSERT_TRUE(QDir().mkpath(home() + QStringLiteral("/registry.ini")));

    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZELBAR_HOME"), home());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QString log = home() + QStringLiteral("/dialogs.log");
    env.insert(QStringLiteral("ZELBAR_DIALOG_LOG"), log);
    env.insert(QStringLiteral("ZELBAR_DIALOG_ANSWERS"), home() + QStringLiteral("/answers.txt"));
    second.setProcessEnvironment(env);
    second.setWorkingDirectory(home());
    testsupport::endWithTest(second);
    second.start(ZelbarProgram, {QStringLiteral("a.mp3")});
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 1);
    const QString said = QString::fromLocal8Bit(second.readAllStandardError());
    EXPECT_TRUE(said.contains(QStringLiteral("could not be handed")) && said.contains(QStringLiteral("registry.ini")))
        << said.toStdString();
    // The user is told too, with the name that did not go over.
    const QString box = readText(log);
    EXPECT_TRUE(box.startsWith(QStringLiteral("ErrorBox\t")) && box.contains(QStringLiteral("could not be handed")) &&
                box.contains(home() + QStringLiteral("/a.mp3")))
        << box.toStdString();
}

TEST_F(InstanceTest, RunningPlayerTakesTheHandedOverSongAndEmptiesTheValue)
{
    fixtures::ToneSpec tone;
    tone.seconds = 1.0;
    const QString first = fixtures::makeMp3(home(), QStringLiteral("first.mp3"), tone);
    const QString handed = fixtures::makeMp3(home(), QStringLiteral("handed.mp3"), tone);
    writeText(home() + QStringLiteral("/Zelbar.cfg"), QStringLiteral("[Setting]\r\nAutoPlay=0\r\n"));

    Player running(home());
    running.start({first});
    ASSERT_TRUE(running.waitListening());

    Player second(home(), QStringLiteral("second"));
    second.start({handed});
    EXPECT_EQ(second.finish(), 0);
    EXPECT_TRUE(waitFor([] { return handOverValue().isEmpty(); }));
    EXPECT_TRUE(running.running());

    EXPECT_EQ(running.terminate(), 0);
    // The handed-over song was appended to the playlist, which was not emptied.
    QStringList saved = readText(home() + QStringLiteral("/Zelbar.M3U")).split(QStringLiteral("\r\n"));
    saved.removeAll(QString());
    EXPECT_EQ(saved, QStringList({QStringLiteral("first.mp3"), QStringLiteral("handed.mp3")}));
}

TEST_F(InstanceTest, WithAllowBothPlayersRun)
{
    {
        zelbar::Registry reg;
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\SOFTWARE\\Zelbar\\Multi Instance"), true));
        reg.WriteBool(QStringLiteral("Allow"), true);
    }
    Player one(home(), QStringLiteral("one"));
    Player two(home(), QStringLiteral("two"));
    one.answer(QStringLiteral("TMsgBox=2\n"));
    two.answer(QStringLiteral("TMsgBox=2\n"));
    one.start();
    ASSERT_TRUE(one.waitDialog(QStringLiteral("TMsgBox")));
    two.start({QStringLiteral("x.mp3")});
    // Each is a full player: each asks the first-run question.
    ASSERT_TRUE(two.waitDialog(QStringLiteral("TMsgBox")));
    EXPECT_TRUE(one.running());
    EXPECT_TRUE(two.running());
    // Neither took the lock, so neither listens for a hand-over.
    EXPECT_FALSE(QFileInfo::exists(home() + QStringLiteral("/Zelbar.socket")));
    EXPECT_EQ(two.terminate(), 0);
    EXPECT_EQ(one.terminate(), 0);
    EXPECT_FALSE(handOverValue().contains(QStringLiteral("x.mp3")));
}

} // namespace
