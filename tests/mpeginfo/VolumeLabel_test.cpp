// The volume label lookup over made-up udev and mount tables.
#include "mpeginfo/FileFacts.h"
#include "support/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace zelbar;

namespace {

// Builds a by-label folder of symlinks into a dev folder, as udev lays out labels. It records the
// temporary folder's own device so that a mount table line can name it.
class Labels : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkpath("by-label"));
        ASSERT_TRUE(QDir(dir.path()).mkpath("dev"));
        // A stand-in for the block device, with a blank in its name.
        fixtures::writeFile(dir.filePath("dev"), "fake sda1", "x");
        fixtures::writeFile(dir.filePath("dev"), "other", "y");
        // The link name carries udev's \x20 escape for the blank, which the lookup must turn back
        // into My Music.
        link("../dev/fake sda1", "My\\x20Music");
        link("../dev/other", "Other");
        struct stat st;
        ASSERT_EQ(stat(dir.path().toLocal8Bit().constData(), &st), 0);
        // The temporary folder's st_dev gives device numbers that are real for this filesystem.
        device = st.st_dev;
    }
    void link(const QString &target, const QString &name)
    {
        ASSERT_EQ(symlink(target.toLocal8Bit().constData(),
                          dir.filePath("by-label/" + name).toLocal8Bit().constData()),
                  0);
    }
    std::string mountInfo(const QString &lines)
    {
        return fixtures::writeFile(dir.path(), "mountinfo", lines.toLocal8Bit()).toStdString();
    }
    std::string numbers(dev_t d) const
    {
        // Formats the device as major:minor, the form of the mount table's third field.
        return std::to_string(major(d)) + ":" + std::to_string(minor(d));
    }
    std::string byLabel() const { return dir.filePath("by-label").toStdString(); }

    QTemporaryDir dir;
    dev_t device = 0;
};

} // namespace

TEST_F(Labels, MountSourceThatIsALabelledDeviceGivesItsLabel)
{
    const QString devFolder = dir.filePath("dev");
    // Only the second line carries this device. Its source writes the blank as \040, the octal
    // escape that mount tables use, and must lead to the link named My\x20Music.
    const std::string table =
        "22 27 0:21 / /sys rw,relatime - sysfs sysfs rw\n"
        "40 27 " + numbers(device) + " / /media/music rw,relatime shared:1 master:2 - ext4 " +
        devFolder.toStdString() + "/fake\\040sda1 rw\n";
    EXPECT_EQ(filefacts::volumeLabelOfDevice(device, byLabel(), mountInfo(QString::fromStdString(table))),
              "My Music");
}

// Four ways to fail, each giving an empty label: no mount of the device, a mount whose source no
// link points at, a missing by-label folder, and a missing mount table.
TEST_F(Labels, NoMatchingMountOrNoTablesGiveNoLabel)
{
    const std::string unrelated = mountInfo("22 27 0:21 / /sys rw,relatime - sysfs sysfs rw\n");
    EXPECT_EQ(filefacts::volumeLabelOfDevice(device, byLabel(), unrelated), "");
    // A mount of this device from a source that has no label.
    const std::string unlabelled = mountInfo(QString::fromStdString(
        "40 27 " + numbers(device) + " / /x rw - tmpfs tmpfs rw\n"));
    EXPECT_EQ(filefacts::volumeLabelOfDevice(device, byLabel(), unlabelled), "");
    EXPECT_EQ(filefacts::volumeLabelOfDevice(device, dir.filePath("none").toStdString(), unrelated), "");
    EXPECT_EQ(filefacts::volumeLabelOfDevice(device, byLabel(), dir.filePath("none").toStdString()), "");
}

TEST_F(Labels, BrokenLinksAndOtherDevicesAreSkipped)
{
    // A dangling link beside the others must not stop the lookup from finding Other.
    link("../dev/missing", "Broken");
    const std::string table = mountInfo(QString::fromStdString(
        "40 27 " + numbers(device) + " / /y rw - ext4 " + dir.filePath("dev").toStdString() +
        "/other rw\n"));
    EXPECT_EQ(filefacts::volumeLabelOfDevice(device, byLabel(), table), "Other");
    // A device absent from the table gets no label even though the links exist.
    EXPECT_EQ(filefacts::volumeLabelOfDevice(makedev(250, 250), byLabel(), table), "");
}

TEST(DriveVolumeLabel, MissingPathHasNoLabel)
{
    // A path that does not exist gives an empty label.
    EXPECT_EQ(DriveVolumeLabel("/no/such/path/at/all"), "");
}
