// The outline of a masked picture, and the form shaper that cuts a window to it.
#include "widgets/FormShaper.h"

#include "WidgetTestApp.h"

#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>

using namespace zelbar;

namespace {

// A 6 x 3 picture: lime is the mask colour; the rest forms the outline.
//   row 0: L X X L L X
//   row 1: X X X X X X
//   row 2: L L L L L L
QImage sample()
{
    QImage image(6, 3, QImage::Format_RGB32);
    image.fill(QColor(0, 255, 0));
    for (int x : {1, 2, 5})
        image.setPixelColor(x, 0, Qt::black);
    for (int x = 0; x < 6; ++x)
        image.setPixelColor(x, 1, QColor(0, 128, 128));
    return image;
}

TEST(MaskedPicture, OutlineIsThePixelsThatDifferFromTheMaskColour)
{
    widgettest::app();
    const TMaskedPicture picture(sample(), cl::Lime);
    const QRegion outline = picture.Outline();
    QRegion expected;
    expected += QRect(1, 0, 2, 1);
    expected += QRect(5, 0, 1, 1);
    expected += QRect(0, 1, 6, 1);
    EXPECT_EQ(outline, expected);

    // Olive ($008080, red in the lowest byte) as the mask colour cuts row 1 instead.
    const TMaskedPicture olive(sample(), 0x808000);
    QRegion oliveExpected;
    oliveExpected += QRect(0, 0, 6, 1);
    oliveExpected += QRect(0, 2, 6, 1);
    EXPECT_EQ(olive.Outline(), oliveExpected);
    EXPECT_TRUE(TMaskedPicture().Outline().isEmpty());
}

struct ShaperTest : ::testing::Test {
    widgettest::AppFirst first;
    QWidget form;
    QLabel *back = new QLabel(&form);
    TFormShaper shaper{&form};
    ShaperTest()
    {
        form.setWindowFlags(Qt::FramelessWindowHint);
        form.resize(50, 50);
        shaper.setBackground(back);
        shaper.setMaskColor(cl::Lime);
    }
};

// A new picture goes into the background and sizes the window; the outline follows
// once the shaper is on.
TEST_F(ShaperTest, PictureSizesTheWindowAndCutsItWhenActive)
{
    shaper.setPicture(sample());
    EXPECT_EQ(form.size(), QSize(6, 3));
    EXPECT_EQ(back->pixmap().size(), QSize(6, 3));
    EXPECT_TRUE(form.mask().isEmpty());
    shaper.setActive(true);
    EXPECT_EQ(form.mask(), TMaskedPicture(sample(), cl::Lime).Outline());
    shaper.setMaskColor(0x808000);
    EXPECT_EQ(form.mask(), TMaskedPicture(sample(), 0x808000).Outline());
    shaper.setActive(false);
    EXPECT_TRUE(form.mask().isEmpty());
}

// At the first showing the shaper switches itself on and cuts the window, even when
// it was off; after that, off stays off at later showings.
TEST_F(ShaperTest, FirstShowingCutsTheWindow)
{
    shaper.setPicture(sample());
    EXPECT_FALSE(shaper.Active());
    form.show();
    EXPECT_TRUE(shaper.Active());
    EXPECT_FALSE(form.mask().isEmpty());
    form.hide();
    shaper.setActive(false);
    form.show();
    EXPECT_TRUE(form.mask().isEmpty());
}

// A picture all of the mask colour leaves the window as a rectangle rather than
// making it vanish.
TEST_F(ShaperTest, PictureWithoutPixelsKeepsTheRectangle)
{
    QImage lime(4, 4, QImage::Format_RGB32);
    lime.fill(QColor(0, 255, 0));
    shaper.setPicture(lime);
    shaper.setActive(true);
    EXPECT_TRUE(form.mask().isEmpty());
}

} // namespace
