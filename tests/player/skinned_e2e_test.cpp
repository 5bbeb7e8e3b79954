// The skinned window's settings through a real start and exit of the player: the mask
// in use, mask mode, the window's place (by default at the right edge, by the width
// the mask gave it) and the topmost caption.
#include "MaskFixtures.h"
#include "PlayerRun.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace playertest;
using namespace maskfixtures;

TEST(SkinnedSettings, MaskAndPlaceRoundTripThroughAStartAndExit)
{
    QTemporaryDir home;
    const QString masks = home.filePath(QStringLiteral("Masks"));
    QDir().mkpath(masks);
    writeBitmap(masks, QStringLiteral("wide.bmp"), {400, 120}, QColor(20, 40, 80));
    zelbar::MaskRecord mask = placedMask();
    mask.BackImage = QStringLiteral("wide.bmp");
    const QString maskPath = writeMask(masks, QStringLiteral("wide.msk"), mask);

    struct Case {
        QStringList given; // besides MaskUsed
        QStringList expected;
    } cases[] = {
        // The offscreen screen is 800 pixels wide: the 400-pixel window stands at 400.
        {{"BackMask=1", "Nail3=T"}, {"BackMask=1", "MaskLeft=400", "MaskTop=0", "Nail3=T"}},
        {{"BackMask=0", "MaskLeft=100", "MaskTop=50", "Nail3=.."},
         {"BackMask=0", "MaskLeft=100", "MaskTop=50", "Nail3=.."}},
        // Partly off the 800 x 800 screen: the window is shown inside it, where its
        // buttons can be reached, and saved there.
        {{"BackMask=1", "MaskLeft=-30", "MaskTop=700", "Nail3=x"},
         {"BackMask=1", "MaskLeft=0", "MaskTop=680", "Nail3=x"}},
        // Off it (a screen since gone or made smaller): moved into it.
        {{"BackMask=1", "MaskLeft=-30", "MaskTop=900"}, {"MaskLeft=0", "MaskTop=680"}},
        {{"BackMask=0", "MaskLeft=2000", "MaskTop=-500"}, {"MaskLeft=400", "MaskTop=0"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.given.join(QLatin1Char(' ')).toStdString());
        writeText(home.filePath(QStringLiteral("Zelbar.cfg")),
                  QStringLiteral("[Setting]\r\nMaskUsed=") + maskPath + QStringLiteral("\r\n") +
                      c.given.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
        Player player(home.path());
        player.start();
        ASSERT_TRUE(player.waitListening());
        EXPECT_EQ(player.terminate(), 0);
        const QStringList saved = sectionLines(readText(home.filePath(QStringLiteral("Zelbar.cfg"))),
                                               QStringLiteral("Setting"));
        EXPECT_EQ(valueOf(saved, QStringLiteral("MaskUsed")), maskPath);
        for (const QString &line : c.expected)
            EXPECT_EQ(QStringLiteral("%1=%2").arg(line.section(QLatin1Char('='), 0, 0),
                                                   valueOf(saved, line.section(QLatin1Char('='), 0, 0))),
                      line);
    }
}

} // namespace
