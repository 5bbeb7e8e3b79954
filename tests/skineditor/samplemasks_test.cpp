// The sample masks of masks/ are exactly what their generator writes, and each of
// them is a mask the player can use whole: every bitmap it names lies beside it, every
// layout object has a size and stands inside the back picture, and the outline of the
// back picture is far inside what a window's shape may have.
#include "skineditor/MaskFile.h"
#include "support/EndWithTest.h"
#include "widgets/MaskedPicture.h"
#include "widgets/WindowShape.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>

namespace {

using namespace zelbar;

const QStringList ShippedKinds = {QStringLiteral("*.msk"), QStringLiteral("*.bmp")};

QDir shippedFolder()
{
    return QDir(QStringLiteral(ZELBAR_SOURCE_DIR "/masks"));
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

TEST(SampleMasks, ShippedFilesAreWhatTheGeneratorWrites)
{
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    QProcess generator;
    testsupport::endWithTest(generator);
    generator.start(QStringLiteral(ZELBAR_MAKEMASKS), {out.path()});
    ASSERT_TRUE(generator.waitForFinished(-1));
    ASSERT_EQ(generator.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(generator.exitCode(), 0) << generator.readAllStandardError().toStdString();

    const QStringList written = QDir(out.path()).entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(written.isEmpty());
    // masks/ holds the generator's files and nothing else that would ship.
    EXPECT_EQ(shippedFolder().entryList(ShippedKinds, QDir::Files, QDir::Name), written);
    for (const QString &name : written)
        EXPECT_TRUE(contents(shippedFolder().filePath(name)) == contents(QDir(out.path()).filePath(name)))
            << name.toStdString() << " differs: run zelbar_makemasks on masks/";
}

TEST(SampleMasks, EachMaskIsWholeAndFitsItsBackPicture)
{
    const QDir folder = shippedFolder();
    const QStringList masks = folder.entryList({QStringLiteral("*.msk")}, QDir::Files, QDir::Name);
    ASSERT_EQ(masks.size(), 2);
    const auto bitmapKeys = std::count_if(MaskKeys().begin(), MaskKeys().end(), [](const MaskKey &k) {
        return k.form == MaskForm::BitmapName;
    });
    for (const QString &name : masks) {
        SCOPED_TRACE(name.toStdString());
        const QString path = folder.filePath(name);
        const MaskRecord mask = ReadMask(path);
        const QStringList bitmaps = {mask.BackImage, mask.SliderThumb, mask.PlayBtn, mask.PauseBtn,
                                     mask.StopBtn,   mask.OpenBtn,     mask.PrevBtn, mask.NextBtn,
                                     mask.LoopBtn,   mask.RandBtn};
        ASSERT_EQ(bitmaps.size(), bitmapKeys);
        for (const QString &bitmap : bitmaps)
            EXPECT_FALSE(MaskBitmapPath(path, bitmap).isEmpty()) << "missing " << bitmap.toStdString();

        const QImage back(MaskBitmapPath(path, mask.BackImage));
        ASSERT_FALSE(back.isNull());
        // The window's outline is cut by the mask colour, which the picture must use.
        EXPECT_EQ(back.pixelColor(0, 0), toQColor(mask.BackColor));
        const qint64 rectangles = shapeRectangleCount(TMaskedPicture(back, mask.BackColor).OutlineBitmap());
        EXPECT_GT(rectangles, 0);
        EXPECT_LE(rectangles, ShapeRectangleLimit / 8);
        for (int i = 0; i < MaskObjectCount; ++i) {
            const MaskObjectBounds &b = mask.Objects[static_cast<std::size_t>(i)];
            const QRect bounds(b.Left, b.Top, b.Width, b.Height);
            EXPECT_TRUE(!bounds.isEmpty() && back.rect().contains(bounds))
                << MaskObjectNames().at(i).toStdString();
        }
        // The level controls: the knob at the top, the bar under it, the label under
        // the bar (62 and 45 pixels wide, 10 + 1 + 3 + 14 high) all inside.
        EXPECT_TRUE(back.rect().contains(QRect(mask.VolumeL, mask.VolumeT, 62, 28)));
        EXPECT_TRUE(back.rect().contains(QRect(mask.BalanceL, mask.BalanceT, 45, 28)));
    }
}

} // namespace
