// Where the data files live, and the first-use copy of the sample masks.
#include "TestSupport.h"
#include "platform/InstanceLock.h"
#include "platform/ProgramFolder.h"
#include "platform/Registry.h"
#include "support/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(ProgramFolder, ZelbarHomeWinsAndTheFolderEndsWithASlash)
{
    QTemporaryDir home;
    for (const QString &given : {home.path(), home.path() + QLatin1Char('/')}) {
        const ScopedEnv env("ZELBAR_HOME", QFile::encodeName(given));
        EXPECT_EQ(zelbar::ProgramFolder(), home.path() + QLatin1Char('/'));
        EXPECT_EQ(zelbar::programFile(QStringLiteral("Zelbar.cfg")), home.path() + QStringLiteral("/Zelbar.cfg"));
    }
    const ScopedEnv fresh("ZELBAR_HOME", QFile::encodeName(home.path() + QStringLiteral("/new/deeper")));
    EXPECT_EQ(zelbar::ProgramFolder(), home.path() + QStringLiteral("/new/deeper/"));
    EXPECT_TRUE(QFileInfo(home.path() + QStringLiteral("/new/deeper")).isDir());
}

TEST(ProgramFolder, AWritableExecutableFolderIsTheProgramFolder)
{
    const ScopedEnv env("ZELBAR_HOME", QByteArray());
    const QString exe = zelbar::executableFolder();
    EXPECT_TRUE(exe.endsWith(QLatin1Char('/')));
    EXPECT_TRUE(QFileInfo::exists(exe + QStringLiteral("platform_ProgramFolder_test")));
    EXPECT_EQ(zelbar::ProgramFolder(), exe); // the build tree is writable
}

TEST(ProgramFolder, SampleMasksAreCopiedOnceWithTheirSubFolders)
{
    QTemporaryDir dir;
    const QString source = dir.path() + QStringLiteral("/exe/Masks");
    ASSERT_TRUE(QDir().mkpath(source + QStringLiteral("/Extra")));
    fixtures::writeFile(source, QStringLiteral("Blue.msk"), "[Zelbar Mask]\r\nBackImage=Blue.bmp\r\n");
    fixtures::writeFile(source, QStringLiteral("Blue.bmp"), QByteArray("BM\x00\x01", 4));
    fixtures::writeFile(source + QStringLiteral("/Extra"), QStringLiteral("Back.bmp"), "BM");
    const QString target = dir.path() + QStringLiteral("/data/Zelbar/Masks");

    ASSERT_TRUE(zelbar::copyFolderOnce(source, target));
    EXPECT_EQ(fixtures::readFile(target + QStringLiteral("/Blue.bmp")), QByteArray("BM\x00\x01", 4));
    EXPECT_EQ(fixtures::readFile(target + QStringLiteral("/Extra/Back.bmp")), QByteArray("BM"));
    EXPECT_EQ(QDir(dir.path() + QStringLiteral("/data/Zelbar")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("Masks")}); // no half-made copy beside it

    // A mask the user changed is never copied over.
    fixtures::writeFile(target, QStringLiteral("Blue.msk"), "mine");
    EXPECT_FALSE(zelbar::copyFolderOnce(source, target));
    EXPECT_EQ(fixtures::readFile(target + QStringLiteral("/Blue.msk")), QByteArray("mine"));

    EXPECT_FALSE(zelbar::copyFolderOnce(dir.path() + QStringLiteral("/none"), dir.path() + QStringLiteral("/other")));
    EXPECT_FALSE(QFileInfo::exists(dir.path() + QStringLiteral("/other")));
}

// An install whose folder its user may not write (run as a user other than root, for
// whom every folder is writable): the data folder gets the folders that ship beside
// the programs, the sample masks and the empty folder of the equalizer presets. The
// test runs a copy of itself from such a folder as that user.
TEST(ProgramFolder, AnInstallTheUserCannotWriteGetsTheShippedFoldersInTheDataFolder)
{
    if (qEnvironmentVariableIsSet("ZELBAR_INSTALL_CHILD")) {
        const QString data = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Zelbar/");
        EXPECT_EQ(zelbar::ProgramFolder(), data);
        EXPECT_EQ(fixtures::readFile(data + QStringLiteral("Masks/Blue.msk")), QByteArray("[Zelbar Mask]\r\n"));
        EXPECT_TRUE(QFileInfo(data + QStringLiteral("Equalizer")).isDir());
        return;
    }
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    QTemporaryDir install, data;
    ASSERT_EQ(::chmod(QFile::encodeName(install.path()).constData(), 0755), 0);
    ASSERT_EQ(::chown(QFile::encodeName(data.path()).constData(), 65534, 65534), 0);
    const QString copy = install.filePath(QStringLiteral("program_folder_test"));
    ASSERT_TRUE(QFile::copy(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")), copy));
    ASSERT_TRUE(QFile::setPermissions(copy, QFile::permissions(copy) | QFileDevice::ExeOther | QFileDevice::ReadOther));
    ASSERT_TRUE(QDir().mkpath(install.filePath(QStringLiteral("Masks"))));
    ASSERT_TRUE(QDir().mkpath(install.filePath(QStringLiteral("Equalizer"))));
    fixtures::writeFile(install.filePath(QStringLiteral("Masks")), QStringLiteral("Blue.msk"), "[Zelbar Mask]\r\n");

    const ScopedEnv child("ZELBAR_INSTALL_CHILD", "1");
    const ScopedEnv home("ZELBAR_HOME", QByteArray());
    const ScopedEnv dataHome("XDG_DATA_HOME", QFile::encodeName(data.path()));
    QByteArray output;
    const int rc = fixtures::run(
        QStringLiteral("setpriv"),
        {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"), copy,
         QStringLiteral("--gtest_filter=ProgramFolder.AnInstallTheUserCannotWriteGetsTheShippedFoldersInTheDataFolder")},
        60000, &output);
    EXPECT_EQ(rc, 0) << output.constData();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.constData();
    EXPECT_TRUE(QFileInfo(data.filePath(QStringLiteral("Zelbar/Equalizer"))).isDir());
    EXPECT_EQ(QDir(install.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("Equalizer"), QStringLiteral("Masks"), QStringLiteral("program_folder_test")}))
        << "nothing written beside the programs";
}

TEST(ProgramFolder, ARelativeHomeIsFixedOnceAgainstTheFolderOfTheStart)
{
    QTemporaryDir start, later;
    struct BackToCurrent {
        QString folder = QDir::currentPath();
        ~BackToCurrent() { QDir::setCurrent(folder); }
    } back;
    ASSERT_TRUE(QDir::setCurrent(start.path()));
    const QString home = QDir::currentPath() + QStringLiteral("/data/home");
    const ScopedEnv env("ZELBAR_HOME", "./data/../data//home/");
    zelbar::resolveProgramHome();
    EXPECT_EQ(qgetenv("ZELBAR_HOME"), QFile::encodeName(home));

    // The player changes its current folder; every data file stays where it was.
    ASSERT_TRUE(QDir::setCurrent(later.path()));
    EXPECT_EQ(zelbar::ProgramFolder(), home + QLatin1Char('/'));
    EXPECT_EQ(zelbar::Registry::defaultStorePath(), home + QStringLiteral("/registry.ini"));
    EXPECT_EQ(zelbar::instanceRuntimeFolder(), home);
    EXPECT_TRUE(QFileInfo(home).isDir());
    EXPECT_FALSE(QFileInfo::exists(later.path() + QStringLiteral("/data")));

    // An absolute value, or none, is left as it is.
    for (const QByteArray &value : {QByteArray("/some/home/"), QByteArray()}) {
        const ScopedEnv other("ZELBAR_HOME", value);
        zelbar::resolveProgramHome();
        EXPECT_EQ(qgetenv("ZELBAR_HOME"), value);
        EXPECT_EQ(qEnvironmentVariableIsSet("ZELBAR_HOME"), !value.isNull());
    }
}

// Run by the test below from a copy of this program in a folder of its own: prints the
// folder where the mask dialogs open.
TEST(MasksFolder, Probe)
{
    if (qEnvironmentVariableIsEmpty("ZELBAR_MASKS_PROBE"))
        GTEST_SKIP() << "run by MasksFolder.TheDataFoldersOwnWhenItHoldsAMaskElseTheSamplesBesideThePrograms";
    std::printf("masks=%s\n", zelbar::MasksFolder().toUtf8().constData());
}

TEST(MasksFolder, TheDataFoldersOwnWhenItHoldsAMaskElseTheSamplesBesideThePrograms)
{
    QTemporaryDir dir;
    const QString bin = dir.path() + QStringLiteral("/bin");
    const QString home = dir.path() + QStringLiteral("/home");
    ASSERT_TRUE(QDir().mkpath(bin + QStringLiteral("/Masks")));
    ASSERT_TRUE(QFile::copy(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")), bin + QStringLiteral("/probe")));
    ASSERT_TRUE(QFile::setPermissions(bin + QStringLiteral("/probe"), QFile::ReadOwner | QFile::ExeOwner));
    fixtures::writeFile(bin + QStringLiteral("/Masks"), QStringLiteral("Sample.msk"), "[Zelbar Mask]\r\n");
    const auto masksFolder = [&] {
        QProcess probe;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZELBAR_HOME"), home);
        env.insert(QStringLiteral("ZELBAR_MASKS_PROBE"), QStringLiteral("1"));
        probe.setProcessEnvironment(env);
        probe.start(bin + QStringLiteral("/probe"), {QStringLiteral("--gtest_filter=MasksFolder.Probe")});
        EXPECT_TRUE(probe.waitForFinished(30000));
        const QString out = QString::fromUtf8(probe.readAllStandardOutput());
        const qsizetype at = out.indexOf(QStringLiteral("masks="));
        return at < 0 ? out : out.mid(at + 6).section(QLatin1Char('\n'), 0, 0);
    };
    // A fresh data folder: the samples beside the programs.
    EXPECT_EQ(masksFolder(), bin + QStringLiteral("/Masks"));
    // A "Masks" there without a mask in it changes nothing; one with a mask wins.
    ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("/Masks")));
    fixtures::writeFile(home + QStringLiteral("/Masks"), QStringLiteral("notes.txt"), "x");
    EXPECT_EQ(masksFolder(), bin + QStringLiteral("/Masks"));
    fixtures::writeFile(home + QStringLiteral("/Masks"), QStringLiteral("Mine.MSK"), "[Zelbar Mask]\r\n");
    EXPECT_EQ(masksFolder(), home + QStringLiteral("/Masks"));
    // No samples anywhere: the data folder's own, where a saved mask goes.
    QFile::remove(bin + QStringLiteral("/Masks/Sample.msk"));
    QFile::remove(home + QStringLiteral("/Masks/Mine.MSK"));
    EXPECT_EQ(masksFolder(), home + QStringLiteral("/Masks"));
}

} // namespace
