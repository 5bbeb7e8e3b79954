// The glyphs of a mask in the layout window's placeholders and the test window's
// buttons, drawn white on magenta as a user's skin draws them: magenta, the images'
// background, is not drawn, so the back picture shows around the drawing.
#include "EditorFixture.h"

#include "widgets/TransparentButton.h"

using namespace editortest;
using namespace zelbar;
using namespace zelbar::drapel;

namespace {

struct Counts {
    int magenta = 0, back = 0, white = 0;
};

// The pixels of the window where the button stands.
Counts countAt(QWidget *window, QWidget *button)
{
    const QImage shown = window->grab(button->geometry()).toImage();
    Counts c;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb pixel = shown.pixel(x, y) & 0xFFFFFF;
            c.magenta += pixel == 0xFF00FF;
            c.back += pixel == 0x00A000;
            c.white += pixel == 0xFFFFFF;
        }
    return c;
}

using GlyphsTest = EditorTest;

TEST_F(GlyphsTest, GlyphBackgroundsShowTheBackPicture)
{
    makeBitmap(path(QStringLiteral("back.bmp")), {200, 150}, QColor(0, 160, 0));
    QImage glyph(4 * 16, 16, QImage::Format_RGB32);
    glyph.fill(QColor(255, 0, 255));
    for (int i = 0; i < 4; ++i)
        QPainter(&glyph).fillRect(QRect(i * 16 + 4, 4, 8, 8), Qt::white);
    ASSERT_TRUE(glyph.save(path(QStringLiteral("play.bmp")), "BMP"));
    const QString mask = makeMask(path(QStringLiteral("g.msk")), {
        QStringLiteral("BackImage=back.bmp"), QStringLiteral("PlayBtn=play.bmp"),
        QStringLiteral("Play Buttom-W=24"), QStringLiteral("Play Buttom-H=24"),
        QStringLiteral("Play Buttom-T=30"), QStringLiteral("Play Buttom-L=50")});

    LoadMaskForTest(Form5, mask);
    const Counts test = countAt(Form5, Form5->PlayBtn);
    EXPECT_EQ(test.magenta, 0);
    EXPECT_EQ(test.white, 64);
    EXPECT_EQ(test.back, 24 * 24 - 64);

    // The placeholder draws its light frame around the glyph.
    LoadMaskForEdit(Form2, mask);
    const Counts layout = countAt(Form2, Form2->PlayBtn);
    EXPECT_EQ(layout.magenta, 0);
    EXPECT_EQ(layout.white, 64);
    EXPECT_GT(layout.back, 0);
}

} // namespace
