// Loading masks into the skinned window: the progress steps, the back picture and its
// outline, pictures that are missing or damaged, the placement of the volume and
// balance controls and the 20 layout objects, the level meters, the theme colours,
// the author lines and the splash window, with masks the tests write.
#include "PlaylistWindowFixture.h"

#include "MaskFixtures.h"
#include "components/CoolColorPickBtn.h"
#include "components/GProgress.h"
#include "platform/ClassLibError.h"
#include "widgets/AnotherGauge.h"
#include "widgets/BitmapFile.h"
#include "widgets/ExplodeForm.h"
#include "widgets/FormShaper.h"
#include "widgets/Gauge.h"
#include "widgets/SecretPanel.h"
#include "widgets/Shape.h"
#include "player/windows/FormSupport.h"
#include "widgets/Slider.h"

#include <QFile>
#include <QPainter>
#include <QToolButton>

using namespace zelbar;
using namespace maskfixtures;

void PrintTo(const QPoint &p, std::ostream *out)
{
    *out << "(" << p.x() << ", " << p.y() << ")";
}

namespace {

// Notes where the progress bar stands when the splash closes: with its steps of 10
// from 0 or from 100, wrapping to 10 after 100, n steps leave it at
// ((n - 1) mod 10 + 1) x 10.
class SplashWatch : public QObject {
public:
    int positionAtClose = -1;
    int closes = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Hide) {
            positionAtClose = Form10->PBAR->Position();
            ++closes;
        }
        return false;
    }
};

class MaskLoad : public plwintest::PlaylistWindow {
protected:
    TForm8 *skin = nullptr;
    SplashWatch watch;

    void SetUp() override
    {
        PlaylistWindow::SetUp();
        skin = Form8;
        // The window as its definition leaves it.
        delete Form8;
        Form8 = skin = new TForm8;
        Form10->installEventFilter(&watch);
        Form10->hide();
        Form1->hide();
        Form1->PlayBtn->show();
    }

    void TearDown() override
    {
        Form10->removeEventFilter(&watch);
        PlaylistWindow::TearDown();
    }

    QString bitmap(const QString &name, QSize size, QColor fill = Qt::darkBlue, QRect hole = {})
    {
        return writeBitmap(dir.path(), name, size, fill, hole);
    }
};

TEST_F(MaskLoad, TheBackPictureSizesAndCutsTheWindowAndTakesTwoMoreSteps)
{
    bitmap(QStringLiteral("back.bmp"), {200, 100}, Qt::darkBlue, QRect(0, 0, 20, 10));
    MaskRecord withBack = placedMask();
    withBack.BackImage = QStringLiteral("back.bmp");
    withBack.BackColor = 0xFF00FF; // magenta
    MaskRecord without = placedMask();
    without.BackImage = QStringLiteral("gone.bmp");

    // Shown once with its built-in picture, then dressed by the mask: 28 steps.
    skin->show();
    LoadMask(skin, writeMask(dir.path(), QStringLiteral("a.msk"), withBack));
    EXPECT_EQ(watch.positionAtClose, 80);
    EXPECT_EQ(Form10->PBAR->Position(), 0);
    EXPECT_FALSE(skin->isVisible());
    EXPECT_FALSE(Form10->isVisible());
    EXPECT_EQ(skin->size(), QSize(200, 100));
    EXPECT_EQ(skin->BackImage->size(), QSize(200, 100));
    EXPECT_TRUE(skin->FormShaper1->Active());
    const QRegion outline = skin->FormShaper1->AppliedOutline();
    EXPECT_FALSE(outline.contains(QPoint(5, 5)));
    EXPECT_TRUE(outline.contains(QPoint(25, 5)));
    EXPECT_TRUE(outline.contains(QPoint(5, 15)));
    EXPECT_TRUE(outline.xored(QRegion(0, 0, 200, 100).subtracted(QRegion(0, 0, 20, 10))).isEmpty());

    // A missing back picture: 26 steps, the size and picture stay, the window is no
    // longer cut.
    const QImage before = skin->BackImage->pixmap().toImage();
    LoadMask(skin, writeMask(dir.path(), QStringLiteral("b.msk"), without));
    EXPECT_EQ(watch.positionAtClose, 60);
    EXPECT_EQ(skin->size(), QSize(200, 100));
    EXPECT_EQ(skin->BackImage->pixmap().toImage(), before);
    EXPECT_FALSE(skin->FormShaper1->Active());
    EXPECT_TRUE(skin->FormShaper1->AppliedOutline().isEmpty());

    // A mask file that is not there changes nothing and shows no splash.
    watch.closes = 0;
    LoadMask(skin, dir.filePath(QStringLiteral("none.msk")));
    EXPECT_EQ(watch.closes, 0);
}

TEST_F(MaskLoad, AWindowNeverShownIsCutAtItsFirstShowingEvenWithoutABackPicture)
{
    MaskRecord mask = placedMask();
    LoadMask(skin, writeMask(dir.path(), QStringLiteral("m.msk"), mask));
    EXPECT_FALSE(skin->FormShaper1->Active());
    skin->show();
    EXPECT_TRUE(skin->FormShaper1->Active());
    EXPECT_FALSE(skin->FormShaper1->AppliedOutline().contains(QPoint(0, 0)));
    skin->hide();
}

TEST_F(MaskLoad, MissingGlyphsAndThumbsLeaveTheEarlierPictures)
{
    writeGlyph(dir.path(), QStringLiteral("play.bmp"), {14, 17}, 200);
    bitmap(QStringLiteral("thumb.bmp"), {26, 13}, Qt::yellow);
    MaskRecord first = placedMask();
    first.PlayBtn = QStringLiteral("play.bmp");
    first.SliderThumb = QStringLiteral("thumb.bmp");
    LoadMask(skin, writeMask(dir.path(), QStringLiteral("first.msk"), first));
    ASSERT_EQ(skin->PlayBtn->Glyph().size(), QSize(56, 17));
    ASSERT_EQ(skin->Slider->ThumbHorizontal().size(), QSize(26, 13));
    EXPECT_EQ(skin->Slider->ThumbVertical().size(), QSize(26, 13));
    const QImage glyph = skin->PlayBtn->Glyph().toImage();
    const QImage thumb = skin->Slider->ThumbHorizontal();

    MaskRecord second = placedMask();
    second.PlayBtn = QStringLiteral("nothing.bmp");
    second.SliderThumb = QStringLiteral("../thumb.bmp");
    LoadMask(skin, writeMask(dir.path(), QStringLiteral("second.msk"), second));
    EXPECT_EQ(skin->PlayBtn->Glyph().toImage(), glyph);
    EXPECT_EQ(skin->Slider->ThumbHorizontal(), thumb);
}

// A glyph drawn white on magenta, as a user's skin draws it: the magenta, its
// images' background, is not drawn, so the back picture shows around the drawing.
TEST_F(MaskLoad, GlyphBackgroundsShowTheBackPicture)
{
    bitmap(QStringLiteral("back.bmp"), {200, 100}, QColor(0, 160, 0));
    QImage glyph(4 * 16, 16, QImage::Format_RGB32);
    glyph.fill(QColor(255, 0, 255));
    for (int i = 0; i < 4; ++i)
        QPainter(&glyph).fillRect(QRect(i * 16 + 4, 4, 8, 8), Qt::white);
    ASSERT_TRUE(glyph.save(dir.filePath(QStringLiteral("play.bmp")), "BMP"));
    MaskRecord mask = placedMask();
    mask.BackImage = QStringLiteral("back.bmp");
    mask.PlayBtn = QStringLiteral("play.bmp");
    mask.Objects[12] = {24, 24, 60, 150}; // "Play Buttom": 24 x 24 at 150,60, clear of the others
    LoadMask(skin, writeMask(dir.path(), QStringLiteral("glyph.msk"), mask));

    const QImage shown = skin->grab(skin->PlayBtn->geometry()).toImage();
    ASSERT_EQ(shown.size(), QSize(24, 24));
    int magenta = 0, green = 0, white = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb pixel = shown.pixel(x, y) & 0xFFFFFF;
            magenta += pixel == 0xFF00FF;
            green += pixel == 0x00A000;
            white += pixel == 0xFFFFFF;
        }
    EXPECT_EQ(magenta, 0);
    EXPECT_EQ(white, 64);
    EXPECT_EQ(green, 24 * 24 - 64);
}

// A skin whose Loop and Random glyphs leave their fourth image blank, as many do:
// Loop, on at every start, shows the third image (white), and Random, off, the
// first (grey); neither shows only the back picture.
TEST_F(MaskLoad, AToggleThatIsOnShowsItsPressedImageNotTheFourth)
{
    bitmap(QStringLiteral("back.bmp"), {200, 100}, QColor(0, 160, 0));
    QImage glyph(4 * 16, 16, QImage::Format_RGB32);
    glyph.fill(QColor(255, 0, 255));
    QPainter(&glyph).fillRect(QRect(4, 4, 8, 8), Qt::gray);
    QPainter(&glyph).fillRect(QRect(2 * 16 + 4, 4, 8, 8), Qt::white);
    ASSERT_TRUE(glyph.save(dir.filePath(QStringLiteral("toggle.bmp")), "BMP"));
    MaskRecord mask = placedMask();
    mask.BackImage = QStringLiteral("back.bmp");
    mask.LoopBtn = QStringLiteral("toggle.bmp");
    mask.RandBtn = QStringLiteral("toggle.bmp");
    mask.Objects[18] = {18, 18, 60, 150}; // "Loop Buttom", clear of the others
    mask.Objects[19] = {18, 18, 60, 175}; // "Rand Buttom"
    LoadMask(skin, writeMask(dir.path(), QStringLiteral("toggles.msk"), mask));
    Form1->LED1Click(Form1->LED1); // Loop on, Random off
    ASSERT_TRUE(skin->LoopBtn->Down());
    ASSERT_FALSE(skin->RandBtn->Down());

    const auto count = [&](TTransparentButton *button, QRgb colour) {
        const QImage shown = skin->grab(button->geometry()).toImage();
        int n = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                n += (shown.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
        return n;
    };
    EXPECT_EQ(count(skin->LoopBtn, QColor(Qt::white).rgb()), 64);
    EXPECT_EQ(count(skin->RandBtn, QColor(Qt::gray).rgb()), 64);
    EXPECT_EQ(count(skin->RandBtn, QColor(Qt::white).rgb()), 0);
}

TEST_F(MaskLoad, KnobsBarsAndLabelsArePlacedFromTheKnobTopAndTheBarLeft)
{
    // The knobs' places along their bars before the load.
    Form1->VolTrackBar->setValue(60);
    Form1->BalTrack->setValue(30);
    Form1->VolTrackBarChange(Form1->BalTrack);
    const int volumeOffset = skin->VShape->x() - skin->VBar->x();
    const int balanceOffset = skin->BShape->x() - skin->BBar->x();
    ASSERT_EQ(volumeOffset, 20);
    ASSERT_EQ(balanceOffset, 10);

    MaskRecord mask = placedMask();
    mask.VolumeT = 100;
    mask.VolumeL = 20;
    mask.BalanceT = 7;
    mask.BalanceL = 150;
    LoadMask(skin, writeMask(dir.path(), QStringLiteral("m.msk"), mask));
    EXPECT_EQ(skin->VShape->geometry(), QRect(20 + volumeOffset, 100, 12, 10));
    EXPECT_EQ(skin->VBar->geometry(), QRect(20, 100 + 10 + 1, 62, 3));
    EXPECT_EQ(skin->Volume->pos(), QPoint(20, 100 + 10 + 3 + 1));
    EXPECT_EQ(skin->BShape->geometry(), QRect(150 + balanceOffset, 7, 12, 10));
    EXPECT_EQ(skin->BBar->geometry(), QRect(150, 18, 45, 3));
    EXPECT_EQ(skin->Balance->pos(), QPoint(150, 21));
}

TEST_F(MaskLoad, TheTwentyObjectsTakeTheirBoundsAndTheBlockGaugesThoseOfTheMeters)
{
    MaskRecord mask = placedMask();
    mask.VUKind = QStringLiteral("Grad Vertical");
    mask.VUColor = 0x00FFFF;
    LoadMask(skin, writeMask(dir.path(), QStringLiteral("m.msk"), mask));
    for (int i = 0; i < MaskObjectCount; ++i) {
        SCOPED_TRACE(MaskObjectNames()[i].toStdString());
        EXPECT_EQ(skin->LayoutObject(i)->geometry(), QRect(3 * i, 2 * i, 10 + i, 5 + i));
    }
    EXPECT_EQ(skin->GVU_R->geometry(), skin->VU_R->geometry());
    EXPECT_EQ(skin->GVU_L->geometry(), skin->VU_L->geometry());
    EXPECT_FALSE(skin->GVU_R->isHidden());
    EXPECT_FALSE(skin->GVU_L->isHidden());
    EXPECT_TRUE(skin->VU_R->isHidden());
    EXPECT_TRUE(skin->VU_L->isHidden());
    // Black behind the block gauges, whatever the meters' colour says; the hidden
    // meters still take it.
    EXPECT_EQ(skin->GVU_R->Color(), cl::Black);
    EXPECT_EQ(skin->GVU_L->Color(), cl::Black);
    EXPECT_EQ(skin->VU_R->BackColor(), 0x00FFFFu);
    EXPECT_EQ(skin->VU_L->BackColor(), 0x00FFFFu);
}

TEST_F(MaskLoad, KindWordsCompareExactly)
{
    struct Case {
        QString sliderKind, vuKind;
        TSliderOrientation orientation;
        TGaugeKind gauge; // after a load from gkVerticalBar
        bool blocks;
    } cases[] = {
        {QStringLiteral("Horizontal"), QStringLiteral("Needle"), soHorizontal, gkNeedle, false},
        {QStringLiteral("horizontal"), QStringLiteral("Pie"), soVertical, gkPie, false},
        {QStringLiteral("Vertical"), QStringLiteral("Horizontal"), soVertical, gkHorizontalBar, false},
        {QStringLiteral("Horizontal"), QStringLiteral("grad vertical"), soHorizontal, gkVerticalBar, false},
        {QStringLiteral("Horizontal"), QStringLiteral("Grad Vertical"), soHorizontal, gkVerticalBar, true},
        {QStringLiteral(""), QStringLiteral("bars"), soVertical, gkVerticalBar, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.sliderKind + " / " + c.vuKind).toStdString());
        skin->VU_R->setKind(gkVerticalBar);
        skin->VU_L->setKind(gkVerticalBar);
        MaskRecord mask = placedMask();
        mask.SliderKind = c.sliderKind;
        mask.VUKind = c.vuKind;
        LoadMask(skin, writeMask(dir.path(), QStringLiteral("k.msk"), mask));
        EXPECT_EQ(skin->Slider->Orientation(), c.orientation);
        EXPECT_EQ(skin->VU_R->Kind(), c.gauge);
        EXPECT_EQ(skin->VU_L->Kind(), c.gauge);
        EXPECT_EQ(skin->VU_R->isHidden(), c.blocks);
        EXPECT_EQ(skin->GVU_R->isHidden(), !c.blocks);
    }
}

TEST_F(MaskLoad, ColoursFontsAndAuthorLinesPerLoad)
{
    MaskRecord mask = placedMask();
    mask.BestColor1 = 0x0000FF;
    mask.BestColor2 = 0x00FF00;
    mask.TitleColor = 0x123456;
    mask.SliderColor = 0x654321;
    mask.TitleFont = 9;
    mask.TimeFont = 18;
    mask.Author = QStringLiteral("Ana Pop");
    const QString path = writeMask(dir.path(), QStringLiteral("c.msk"), mask);
    skin->setTitleLines({QStringLiteral("song")});
    LoadMask(skin, path);
    EXPECT_EQ(Form2->CP1->SelectedColor(), 0x0000FFu);
    EXPECT_EQ(Form2->CP2->SelectedColor(), 0x00FF00u);
    EXPECT_EQ(skin->Title->Color(), 0x123456u);
    EXPECT_EQ(skin->Slider->Color(), 0x654321u);
    EXPECT_EQ(skin->Title->font().pixelSize(), 12);
    EXPECT_EQ(skin->PlayTime->font().pixelSize(), 24);
    const QStringList once = {QStringLiteral("song"), QString(), QStringLiteral("Mask Author: Ana Pop"), QString()};
    EXPECT_EQ(skin->TitleLines(), once);
    LoadMask(skin, path);
    EXPECT_EQ(skin->TitleLines(), once + once.mid(1));
}

TEST_F(MaskLoad, TheSplashGoesAtOnceWhileASongPlays)
{
    const QString path = writeMask(dir.path(), QStringLiteral("s.msk"), placedMask());
    Form1->PlayBtn->show();
    LoadMask(skin, path);
    EXPECT_EQ(Form10->ExplodeForm1->ShowType(), stHide);
    Form1->PlayBtn->hide(); // playing: the bar shows no Play button
    LoadMask(skin, path);
    EXPECT_EQ(Form10->ExplodeForm1->ShowType(), stShow);
    EXPECT_FALSE(Form10->ExplodeForm1->LastAnimated());
    EXPECT_FALSE(Form10->isVisible());
    Form1->PlayBtn->show();
}

TEST_F(MaskLoad, DamagedPicturesStopTheLoadWithThePictureError)
{
    // A header that claims 20000 x 20000 pixels, a bitmap cut short, and text.
    QByteArray huge(54, '\0');
    huge[0] = 'B';
    huge[1] = 'M';
    auto put32 = [&](int at, qint32 v) {
        for (int i = 0; i < 4; ++i)
            huge[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    put32(10, 54);
    put32(14, 40);
    put32(18, 20000);
    put32(22, 20000);
    huge[26] = 1;
    huge[28] = 24;
    auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write(QStringLiteral("huge.bmp"), huge);
    const QString whole = bitmap(QStringLiteral("whole.bmp"), {64, 64});
    QFile wholeFile(whole);
    ASSERT_TRUE(wholeFile.open(QIODevice::ReadOnly));
    write(QStringLiteral("cut.bmp"), wholeFile.readAll().left(54 + 64 * 3 * 10));
    write(QStringLiteral("text.bmp"), "this is no picture\n");

    for (const char *name : {"huge.bmp", "cut.bmp", "text.bmp"}) {
        SCOPED_TRACE(name);
        for (bool asBack : {true, false}) {
            MaskRecord mask = placedMask();
            (asBack ? mask.BackImage : mask.PlayBtn) = QString::fromLatin1(name);
            const QString path = writeMask(dir.path(), QStringLiteral("bad.msk"), mask);
            Form2->UseMask->setChecked(true);
            skin->show();
            const QSize size = skin->size();
            try {
                LoadMask(skin, path);
                ADD_FAILURE() << "no picture error";
            } catch (const ClassLibError &e) {
                EXPECT_EQ(e.message(), QStringLiteral("Bitmap image is not valid"));
            }
            // The splash is gone and the face that was shown is shown again.
            EXPECT_FALSE(Form10->isVisible());
            EXPECT_EQ(Form10->PBAR->Position(), 0);
            EXPECT_TRUE(skin->isVisible());
            if (asBack) {
                EXPECT_EQ(skin->size(), size);
            }
        }
    }
    skin->hide();
}

TEST_F(MaskLoad, OutOfRangeBoundsAndJunkMasksLoadWithoutHarm)
{
    MaskRecord extreme = placedMask();
    for (int i = 0; i < MaskObjectCount; ++i)
        extreme.Objects[static_cast<std::size_t>(i)] =
            i % 2 ? MaskObjectBounds{1000000000, 1000000000, 1000000000, 1000000000}
                  : MaskObjectBounds{INT_MIN, INT_MIN, INT_MIN, INT_MIN};
    extreme.VolumeT = INT_MIN;
    extreme.BalanceL = 1000000000;
    extreme.TitleFont = 1000000000;
    extreme.TimeFont = INT_MIN;
    LoadMask(skin, writeMask(dir.path(), QStringLiteral("x.msk"), extreme));
    skin->show();
    skin->repaint();
    for (int i = 0; i < MaskObjectCount; ++i) {
        const QRect r = skin->LayoutObject(i)->geometry();
        EXPECT_LE(std::abs(r.left()), BitmapSideLimit);
        EXPECT_LE(r.width(), BitmapSideLimit);
    }
    skin->hide();

    // Binary junk and 10 MB of text read as a mask of defaults.
    QByteArray junk;
    for (int i = 0; i < 4096; ++i)
        junk.append(char((i * 7919) & 0xFF));
    QByteArray text;
    while (text.size() < 10 * 1024 * 1024)
        text.append("[Zelbar Mask]\r\nBackImage=../../etc/passwd\r\nSlider-W=12abc\r\n");
    for (const QByteArray &bytes : {junk, text}) {
        QFile f(dir.filePath(QStringLiteral("junk.msk")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        EXPECT_NO_THROW(LoadMask(skin, f.fileName()));
        EXPECT_EQ(skin->Slider->geometry(), QRect(0, 0, 0, 0));
    }
    // Mask mode stays reachable: the back picture still fills the window.
    skin->show();
    Form2->UseMask->setChecked(true);
    skin->BackImageDblClick();
    EXPECT_FALSE(Form2->UseMask->isChecked());
    EXPECT_TRUE(Form1->isVisible());
    Form1->HideTimer->stop();
    Form1->hide();
}

TEST_F(MaskLoad, ABackPictureOfTheMaskColourAloneLeavesTheWindowWhole)
{
    bitmap(QStringLiteral("flat.bmp"), {120, 80}, QColor(255, 0, 255));
    MaskRecord mask = placedMask();
    mask.BackImage = QStringLiteral("flat.bmp");
    mask.BackColor = 0xFF00FF;
    LoadMask(skin, writeMask(dir.path(), QStringLiteral("f.msk"), mask));
    skin->show();
    EXPECT_EQ(skin->size(), QSize(120, 80));
    EXPECT_TRUE(skin->FormShaper1->AppliedOutline().isEmpty());
    EXPECT_TRUE(skin->mask().isEmpty());
    skin->hide();
}

} // namespace

// A back picture larger than the last one keeps the whole window on the screen: the
// window moves left or up as far as its right or bottom edge went off (the offscreen
// screen is 800 x 800). A load without a back picture keeps the place.
TEST_F(MaskLoad, ALargerBackPictureKeepsTheWindowOnTheScreen)
{
    ASSERT_EQ(AreaAround(QRect(0, 0, 1, 1)), QRect(0, 0, 800, 800));
    struct Case {
        QPoint place;
        QSize picture; // empty: the mask names a missing picture
        QPoint expected;
    } cases[] = {
        {{300, 100}, {400, 120}, {300, 100}}, // fits
        {{600, 100}, {400, 120}, {400, 100}}, // over the right edge
        {{100, 700}, {150, 330}, {100, 470}}, // over the bottom edge
        {{700, 750}, {400, 120}, {400, 680}}, // over both
        {{100, 100}, {900, 900}, {0, 0}},     // larger than the screen: its top-left corner shows
        {{-50, -20}, {150, 330}, {0, 0}},     // off the left and top edges
        {{600, 100}, {}, {600, 100}},         // the size stays, and so does the place
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << n);
        MaskRecord mask = placedMask();
        mask.BackImage = QStringLiteral("back%1.bmp").arg(n);
        if (!c.picture.isEmpty())
            bitmap(mask.BackImage, c.picture);
        skin->move(c.place);
        LoadMask(skin, writeMask(dir.path(), QStringLiteral("m%1.msk").arg(n++), mask));
        EXPECT_EQ(skin->pos(), c.expected);
    }
}
