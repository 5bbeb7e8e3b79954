// LoadMaskForTest: the test window dressed from a saved mask as the player's skinned
// window would be.
#include "EditorFixture.h"

#include "components/CoolColorPickBtn.h"
#include "platform/ClassLibError.h"
#include "widgets/AnotherGauge.h"
#include "widgets/FormShaper.h"
#include "widgets/Gauge.h"
#include "widgets/SecretPanel.h"
#include "widgets/Shape.h"
#include "widgets/Slider.h"
#include "widgets/TransparentButton.h"

#include <QLabel>

using namespace editortest;
using namespace zelbar;
using namespace zelbar::drapel;

namespace {

class TestWindowTest : public EditorTest {
protected:
    // The menu item "Test Mask" as the user chooses it: the mask dialog answered with
    // the file, the item's handler run by the event loop, so that an error it raises
    // shows in an error box as in the program. (The handler is called, not the action
    // triggered: an exception leaves the action's own bookkeeping unfinished.)
    void testMaskFromMenu(const QString &mask)
    {
        answer(QStringLiteral("TOpenDialog"), mask);
        runFromEventLoop([] { Form1->TestMask1Click(); });
    }
};

TEST_F(TestWindowTest, AMaskIsShownAsThePlayerWouldShowIt)
{
    makeBitmap(path(QStringLiteral("back.bmp")), {200, 150}, Qt::darkBlue, QRect(0, 0, 10, 10),
               QColor(0x00, 0x80, 0x80));
    makeBitmap(path(QStringLiteral("play.bmp")), {64, 16}, Qt::red);
    const QString mask = makeMask(path(QStringLiteral("t.msk")), {
        QStringLiteral("BackImage=back.bmp"), QStringLiteral("BackColor=8421376"), // $808000
        QStringLiteral("VUKind=Grad Vertical"), QStringLiteral("VUColor=255"),
        QStringLiteral("SliderKind=horizontal"), QStringLiteral("SliderColor=4"),
        QStringLiteral("TitleColor=9"), QStringLiteral("TimeFont=20"),
        QStringLiteral("PlayBtn=play.bmp"), QStringLiteral("Volume-L=30"), QStringLiteral("Volume-T=50"),
        QStringLiteral("Balance-L=100"), QStringLiteral("Balance-T=60"),
        QStringLiteral("VU-Meter R-W=80"), QStringLiteral("VU-Meter R-H=10"), QStringLiteral("VU-Meter R-T=100"),
        QStringLiteral("VU-Meter R-L=20"), QStringLiteral("VU-Meter L-W=80"), QStringLiteral("VU-Meter L-H=10"),
        QStringLiteral("VU-Meter L-T=115"), QStringLiteral("VU-Meter L-L=20"),
        QStringLiteral("Play Buttom-W=18"), QStringLiteral("Play Buttom-H=18"),
        QStringLiteral("Play Buttom-T=120"), QStringLiteral("Play Buttom-L=150"),
        QStringLiteral("BestColor1=65280"), QStringLiteral("BestColor2=16711935"),
        QStringLiteral("Author=Tess")});
    LoadMaskForTest(Form5, mask);

    EXPECT_TRUE(Form5->isVisible());
    EXPECT_EQ(Form5->size(), QSize(200, 150));
    EXPECT_EQ(Form5->FormShaper1->MaskColor(), 0x808000);
    EXPECT_EQ(Form5->FormShaper1->MaskedPicture().Picture().size(), QSize(200, 150));
    // The block gauges stand at the level meters' places, showing 100 of 180.
    EXPECT_FALSE(Form5->GVU_R->isHidden());
    EXPECT_FALSE(Form5->GVU_L->isHidden());
    EXPECT_FALSE(Form5->VU_R->isHidden());
    EXPECT_EQ(Form5->GVU_R->geometry(), QRect(20, 100, 80, 10));
    EXPECT_EQ(Form5->GVU_L->geometry(), QRect(20, 115, 80, 10));
    EXPECT_EQ(Form5->GVU_R->Value(), 100);
    EXPECT_EQ(Form5->GVU_R->MaxValue(), 180);
    EXPECT_EQ(Form5->GVU_R->Color(), 255);
    EXPECT_EQ(Form5->VU_L->Color(), 255);
    // The knob at "Volume-L", its bar and label starting at the knob's left.
    EXPECT_EQ(Form5->VShape->pos(), QPoint(30, 50));
    EXPECT_EQ(Form5->VBar->pos(), QPoint(30, 50 + 10 + 1));
    EXPECT_EQ(Form5->Volume->pos(), QPoint(30, 50 + 10 + 3 + 1));
    EXPECT_EQ(Form5->BShape->pos(), QPoint(100, 60));
    EXPECT_EQ(Form5->BBar->pos(), QPoint(100, 71));
    EXPECT_EQ(Form5->Balance->x(), 100);
    // Only "Horizontal" exactly is horizontal.
    EXPECT_EQ(Form5->Slider->Orientation(), soVertical);
    EXPECT_EQ(Form5->Slider->Color(), 4);
    EXPECT_EQ(Form5->Title->Color(), 9);
    EXPECT_EQ(Form5->PlayTime->font().pixelSize(), 27); // 20 points
    EXPECT_EQ(Form5->PlayBtn->geometry(), QRect(150, 120, 18, 18));
    EXPECT_EQ(Form5->PlayBtn->Glyph().size(), QSize(64, 16));
    // Objects without keys shrink to nothing.
    EXPECT_EQ(Form5->About->size(), QSize(0, 0));
    // The best colours.
    EXPECT_EQ(Form5->VU_R->ForeColor(), 65280);
    EXPECT_EQ(Form5->GVU_L->ForeColor(), 65280);
    EXPECT_EQ(Form5->Title->FontColor(), 65280);
    EXPECT_EQ(Form5->VShape->BrushColor(), 65280);
    EXPECT_EQ(Form5->VBar->BrushColor(), 16711935);
    EXPECT_EQ(Form5->PlayList->FontColor(), 16711935);
    EXPECT_EQ(Form5->Title->Lines(), (QStringList{QStringLiteral("ZelbarDrapel Test"), QStringLiteral("Author: Tess")}));

    // A second test keeps what the next mask does not set, and adds its author line.
    const QString plain = makeMask(path(QStringLiteral("plain.msk")),
                                   {QStringLiteral("BackImage=back.bmp"), QStringLiteral("VUKind=Needle")});
    LoadMaskForTest(Form5, plain);
    EXPECT_EQ(Form5->Title->Lines(), (QStringList{QStringLiteral("ZelbarDrapel Test"), QStringLiteral("Author: Tess"),
                                                  QStringLiteral("Author: Dorin Kasvel")}));
    EXPECT_TRUE(Form5->GVU_R->isHidden());
    EXPECT_EQ(Form5->VU_R->Kind(), gkNeedle);
    EXPECT_EQ(Form5->VU_L->Kind(), gkNeedle);
    EXPECT_EQ(Form5->VU_R->Progress(), 0);
    EXPECT_EQ(Form5->PlayBtn->Glyph().size(), QSize(64, 16));

    Form5->ExitBtnClick();
    EXPECT_FALSE(Form5->isVisible());
}

TEST_F(TestWindowTest, TheWindowIsCentredOnceItTakesThePicturesSize)
{
    // Pictures smaller than the screen, and one larger than it.
    for (const QSize size : {QSize(600, 400), QSize(2000, 1500), QSize(91, 61)}) {
        makeBitmap(path(QStringLiteral("back.bmp")), size, Qt::blue);
        LoadMaskForTest(Form5, makeMask(path(QStringLiteral("m.msk")), {QStringLiteral("BackImage=back.bmp")}));
        ASSERT_EQ(Form5->size(), size);
        EXPECT_TRUE(centredOnScreen(Form5));
    }
}

TEST_F(TestWindowTest, AMovedAwayBackPictureShowsNothingAndNoMessage)
{
    makeBitmap(path(QStringLiteral("back.bmp")), {90, 60}, Qt::blue);
    const QString mask = makeMask(path(QStringLiteral("m.msk")),
                                  {QStringLiteral("BackImage=back.bmp"), QStringLiteral("Author=A")});
    testMaskFromMenu(mask);
    ASSERT_TRUE(Form5->isVisible());
    QFile::remove(path(QStringLiteral("back.bmp")));
    testMaskFromMenu(mask);
    EXPECT_FALSE(Form5->isVisible());
    EXPECT_EQ(Form5->Title->Lines().size(), 2);
    testMaskFromMenu(path(QStringLiteral("none.msk")));
    EXPECT_FALSE(Form5->isVisible());
    // The three mask dialogs and nothing else: no error box, no message.
    EXPECT_EQ(requestKinds(), "TOpenDialog, TOpenDialog, TOpenDialog") << requestLog();
}

TEST_F(TestWindowTest, ABadPictureStopsTheTestWithTheWindowHidden)
{
    makeBitmap(path(QStringLiteral("back.bmp")), {90, 60}, Qt::blue);
    writeBytes(path(QStringLiteral("glyph.bmp")), QByteArray(300, 'x'));
    const QString mask = makeMask(path(QStringLiteral("m.msk")),
                                  {QStringLiteral("BackImage=back.bmp"), QStringLiteral("StopBtn=glyph.bmp"),
                                   QStringLiteral("TitleFont=2000000000"), QStringLiteral("Author=Bad")});
    EXPECT_THROW(LoadMaskForTest(Form5, mask), ClassLibError);
    EXPECT_FALSE(Form5->isVisible());
    EXPECT_EQ(Form5->Title->Lines().size(), 1);

    // From the menu the error box shows the picture error, and the program goes on.
    testMaskFromMenu(mask);
    EXPECT_FALSE(Form5->isVisible());
    EXPECT_EQ(requestKinds(), "TOpenDialog, ErrorBox") << requestLog();
    EXPECT_EQ(requests.back().text, QStringLiteral("Bitmap image is not valid"));
}

// A back picture whose outline has more rectangles than a window shape may have (a
// checkerboard): the test window shows it whole with the picture error; a second test
// of it, once the shaper is on, stops with the window hidden and the same error.
TEST_F(TestWindowTest, ACheckerboardShowsWholeWithThePictureError)
{
    QImage checker(200, 200, QImage::Format_RGB32);
    for (int y = 0; y < checker.height(); ++y)
        for (int x = 0; x < checker.width(); ++x)
            checker.setPixel(x, y, (x + y) % 2 ? qRgb(0x80, 0x80, 0x00) : qRgb(0, 0, 200));
    ASSERT_TRUE(checker.save(path(QStringLiteral("checker.bmp")), "BMP"));
    const QString mask = makeMask(path(QStringLiteral("m.msk")), {QStringLiteral("BackImage=checker.bmp")});

    testMaskFromMenu(mask);
    EXPECT_TRUE(Form5->isVisible());
    EXPECT_EQ(Form5->size(), QSize(200, 200));
    EXPECT_TRUE(Form5->mask().isEmpty()) << "the window stands whole";
    EXPECT_EQ(requestKinds(), "TOpenDialog, ErrorBox") << requestLog();
    EXPECT_EQ(requests.back().text, QStringLiteral("Bitmap image is not valid"));

    testMaskFromMenu(mask);
    EXPECT_TRUE(Form5->mask().isEmpty());
    EXPECT_EQ(requestKinds(), "TOpenDialog, ErrorBox, TOpenDialog, ErrorBox") << requestLog();
}

} // namespace
