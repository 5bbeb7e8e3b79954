// The editor's main window driven through its handlers: the start state, the spin
// edits and the object list, the glyph, thumb and back bitmap choices, the previews,
// and SaveMask writing what the windows hold.
#include "EditorFixture.h"
#include "platform/FileSystemFixtures.h"

#include "skineditor/MaskFile.h"
#include "skineditor/View.h"
#include "components/CoolColorPickBtn.h"
#include "platform/ClassLibError.h"
#include "platform/ProgramFolder.h"
#include "platform/text/LocalText.h"
#include "support/Fixtures.h"
#include "widgets/Dialogs.h"
#include "widgets/AnotherGauge.h"
#include "widgets/FormShaper.h"
#include "widgets/Gauge.h"
#include "widgets/ShakeBtn.h"
#include "widgets/Slider.h"
#include "widgets/SpinEdit.h"
#include "widgets/TransparentButton.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>

#include <sys/stat.h>
#include <unistd.h>

using namespace editortest;
using namespace zelbar;
using namespace zelbar::drapel;

namespace {

using MainWindowTest = EditorTest;

// The fixture's first state needs no handler call: the slider is the selected object, its numbers
// stand in SW, SH, ST and SL as text, and the layout window's slider already holds the same
// rectangle, (8, 88) with size 201 x 19. Both file dialogs start in the Masks folder under the
// program folder, and no error box has been asked for.
TEST_F(MainWindowTest, StartsWithTheSliderSelectedAndItsPlaceholderBounds)
{
    EXPECT_EQ(Form1->Objects->currentText(), QStringLiteral("Slider"));
    EXPECT_EQ(Form1->SW->Text(), QStringLiteral("201"));
    EXPECT_EQ(Form1->SH->Text(), QStringLiteral("19"));
    EXPECT_EQ(Form1->ST->Text(), QStringLiteral("88"));
    EXPECT_EQ(Form1->SL->Text(), QStringLiteral("8"));
    EXPECT_EQ(Form2->Slider->geometry(), QRect(8, 88, 201, 19));
    EXPECT_EQ(Form1->SliderWay->currentText(), QStringLiteral("Horizontal"));
    EXPECT_EQ(Form1->FontSize->currentText(), QStringLiteral("12"));
    EXPECT_EQ(Form1->TitleFontSize->currentText(), QStringLiteral("10"));
    EXPECT_EQ(Form1->VUKind->currentText(), QStringLiteral("Horizontal"));
    EXPECT_TRUE(Form1->GradP->isHidden());
    EXPECT_EQ(Form1->CP1->SelectedColor(), cl::Olive);
    EXPECT_EQ(Form1->CP4->SelectedColor(), cl::Black);
    EXPECT_EQ(Form1->BCP1->SelectedColor(), cl::Blue);
    EXPECT_FALSE(Form1->Pick->Down());
    EXPECT_FALSE(Form2->isVisible());
    EXPECT_EQ(Form1->OpenDialog1->InitialDir(), ProgramFolder() + QStringLiteral("Masks"));
    EXPECT_EQ(Form4->SaveDialog1->InitialDir(), ProgramFolder() + QStringLiteral("Masks"));
    EXPECT_EQ(requestsOf(QStringLiteral("ErrorBox")), 0);
}

// Each case selects an object by its index in Objects, runs ObjectsChange and reads the numbers
// back. The cases compare SW, SH, ST and SL with the width, height, top and left of place. The
// play and rand buttons, 12 and 19, leave SW and SH disabled, while the slider and the VU meter
// keep them enabled.
TEST_F(MainWindowTest, ObjectSelectionFillsTheEditsAndLocksTheGlyphButtonsSize)
{
    struct Case {
        int object;
        QRect place;
        bool sized;
    };
    const Case cases[] = {
        {0, {8, 88, 201, 19}, true},    // Slider
        {11, {8, 144, 121, 9}, true},   // VU-Meter L
        {12, {176, 176, 33, 24}, false}, // Play Buttom
        {19, {8, 176, 33, 25}, false},  // Rand Buttom
    };
    for (const Case &c : cases) {
        Form1->Objects->setCurrentIndex(c.object);
        Form1->ObjectsChange();
        EXPECT_EQ(Form1->SW->Value(), c.place.width()) << c.object;
        EXPECT_EQ(Form1->SH->Value(), c.place.height()) << c.object;
        EXPECT_EQ(Form1->ST->Value(), c.place.top()) << c.object;
        EXPECT_EQ(Form1->SL->Value(), c.place.left()) << c.object;
        EXPECT_EQ(Form1->SW->isEnabled(), c.sized) << c.object;
        EXPECT_EQ(Form1->SH->isEnabled(), c.sized) << c.object;
    }
}

// The placeholder moves from the edits' text as it changes, without any handler call. Index 19 is
// the rand button, whose width is locked, as the previous test shows.
TEST_F(MainWindowTest, EveryKeystrokeInTheEditsMovesThePlaceholder)
{
    Form1->Objects->setCurrentIndex(19);
    Form1->ObjectsChange();
    TTransparentButton *rand = Form2->RandBtn;
    // A half-typed negative number counts as the edit's minimum until it is whole.
    Form1->ST->setText(QStringLiteral("-"));
    // "-" cannot be read as a number, so the edit's lower bound, -999, reaches the button until
    // "-5" is typed.
    EXPECT_EQ(rand->y(), -999);
    Form1->ST->setText(QStringLiteral("-5"));
    EXPECT_EQ(rand->y(), -5);
    Form1->SL->setText(QStringLiteral("40"));
    EXPECT_EQ(rand->x(), 40);
    // Width and height of a glyph button follow its glyph, never the edits.
    Form1->SW->setText(QStringLiteral("77"));
    // SW is disabled for this object, so the typed 77 never reaches the button and it keeps its
    // 33-pixel width.
    EXPECT_EQ(rand->width(), 33);

    // Index 1 is the song title, a sized object, so both typed numbers reach its placeholder.
    Form1->Objects->setCurrentIndex(1);
    Form1->ObjectsChange();
    Form1->SW->setText(QStringLiteral("150"));
    Form1->SH->setText(QStringLiteral("30"));
    EXPECT_EQ(Form2->SongTitle->size(), QSize(150, 30));
}

// The bitmap is a 64 x 16 strip, and the glyph keeps that full size. The button, though, becomes
// 18 x 18, so its size comes from one part of the strip rather than the whole. Its caption is
// cleared and the button's tooltip shows only the file name.
TEST_F(MainWindowTest, AGlyphSizesItsPlaceholderToOneImageAndNamesItselfInTheHint)
{
    const QString glyph = makeBitmap(path(QStringLiteral("play.bmp")), {64, 16}, Qt::red);
    answer(QStringLiteral("TOpenDialog"), glyph);
    Form1->PlayClick(Form1->Play);
    EXPECT_EQ(Form2->PlayBtn->size(), QSize(18, 18));
    EXPECT_TRUE(Form2->PlayBtn->Caption().isEmpty());
    EXPECT_EQ(Form2->PlayBtn->Glyph().size(), QSize(64, 16));
    EXPECT_EQ(Form1->Play->toolTip(), QStringLiteral("play.bmp"));

    // A file that is no bitmap stops the choice with the picture error; the hint keeps
    // the earlier name and the placeholder its glyph.
    writeBytes(path(QStringLiteral("fake.bmp")), QByteArray("GIF89a not a bitmap at all"));
    answer(QStringLiteral("TOpenDialog"), path(QStringLiteral("fake.bmp")));
    try {
        Form1->PlayClick(Form1->Play);
        ADD_FAILURE() << "no picture error";
    } catch (const ClassLibError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Bitmap image is not valid"));
    }
    EXPECT_EQ(Form1->Play->toolTip(), QStringLiteral("play.bmp"));
    EXPECT_EQ(Form2->PlayBtn->size(), QSize(18, 18));

    // A cancelled dialog changes nothing.
    Form1->PlayClick(Form1->Stop);
    EXPECT_TRUE(Form1->Stop->toolTip().isEmpty());
    EXPECT_EQ(Form2->StopBtn->Caption(), QStringLiteral("Stop"));
}

// A successful load names the file in BackImage, resets CP1 from red to olive, sizes the layout
// window to the picture, shows it, and gives the shaper olive as the colour to cut away.
TEST_F(MainWindowTest, ANewBackBitmapShapesTheLayoutWindowAndResetsTheMaskColour)
{
    // Red is set first so the load's reset back to olive can be seen.
    Form1->CP1->SetSelectedColor(cl::Red);
    // Olive corners are cut away; the rest stays.
    const QString back = makeBitmap(path(QStringLiteral("back.bmp")), {120, 80}, QColor(0x80, 0x80, 0x00),
                                    QRect(10, 10, 100, 60), Qt::blue);
    answer(QStringLiteral("TOpenDialog"), back);
    Form1->LoadBackImageClick();
    EXPECT_EQ(Form1->BackImage->text(), QStringLiteral("back.bmp"));
    EXPECT_EQ(Form1->CP1->SelectedColor(), cl::Olive);
    EXPECT_EQ(Form2->size(), QSize(120, 80));
    EXPECT_TRUE(Form2->isVisible());
    EXPECT_EQ(Form2->FormShaper1->MaskColor(), cl::Olive);
    // The picture is 120 x 80 olive with a blue 100 x 60 block at (10, 10), so the outline left
    // after cutting olive is exactly that block.
    EXPECT_EQ(Form2->FormShaper1->AppliedOutline().boundingRect(), QRect(10, 10, 100, 60));

    // A cancelled colour dialog on CP1 still rebuilds the outline with its colour.
    Form2->FormShaper1->setMaskColor(cl::Black);
    Form1->CP1MouseUp();
    EXPECT_EQ(Form2->FormShaper1->MaskColor(), cl::Olive);
    EXPECT_EQ(Form2->FormShaper1->AppliedOutline().boundingRect(), QRect(10, 10, 100, 60));
}

TEST_F(MainWindowTest, ANewBackBitmapPutsTheLayoutWindowBesideTheMainWindowInItsSize)
{
    // Pictures that fit beside the main window, one that fits only once the main
    // window makes room, one too wide for both, and one larger than the screen.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // 20 pixels below the Objects box is used as the height that the third picture must leave free
    // on the screen.
    const int underFields = Form1->Objects->geometry().bottom() + 20;
    const QSize sizes[] = {{91, 61},
                           {area.width() - Form1->width() - 40, 300},
                           {area.width() - 100, area.height() - underFields},
                           {2000, 1500}};
    for (const QSize size : sizes) {
        SCOPED_TRACE(size.width());
        answer(QStringLiteral("TOpenDialog"), makeBitmap(path(QStringLiteral("back.bmp")), size, Qt::blue));
        Form1->LoadBackImageClick();
        // ASSERT stops the loop at the first size that does not match, because checking the
        // window's place would mean little once its size is wrong.
        ASSERT_EQ(Form2->size(), size);
        EXPECT_TRUE(placedBesideMain(Form2, Form1));
    }
}

// Every placeholder shows a pixel of its own inside the back picture, where a press
// of the mouse reaches it rather than a placeholder above it.
::testing::AssertionResult everyPlaceholderReachable(const TForm2 *layout)
{
    // The list covers the volume and balance controls and the 20 placeholders that Placeholder
    // returns for indices 0 to 19.
    QList<QWidget *> placeholders = {layout->Volume, layout->Balance};
    for (int i = 0; i < 20; ++i)
        placeholders.append(layout->Placeholder(i));
    const QRect picture(QPoint(0, 0), layout->size());
    for (QWidget *p : placeholders) {
        // Only the part of a placeholder inside the picture counts. A placeholder wholly outside
        // gives an empty rectangle, the loops never run and the check fails.
        const QRect inside = p->geometry() & picture;
        bool reached = false;
        for (int y = inside.top(); y <= inside.bottom() && !reached; ++y)
            for (int x = inside.left(); x <= inside.right() && !reached; ++x)
                reached = layout->childAt(x, y) == p;
        // The scan stops at the first pixel where childAt returns the placeholder itself, meaning
        // nothing above it covers that pixel.
        if (!reached)
            return ::testing::AssertionFailure()
                   << "no pixel of \"" << static_cast<TTransparentButton *>(p)->Caption().toStdString()
                   << "\" at " << p->x() << "," << p->y() << " " << p->width() << "x" << p->height()
                   << " can be reached in a picture of " << picture.width() << "x" << picture.height();
    }
    return ::testing::AssertionSuccess();
}

// The sizes run from smaller than the default places down to 60 x 40, and include a wide but short
// 400 x 80. The last, 209 x 201, exactly matches how far the defaults reach.
TEST_F(MainWindowTest, ASmallBackPictureHoldsEveryPlaceholderWithinReach)
{
    // The default places reach to 209 x 201.
    for (const QSize size : {QSize(150, 100), QSize(100, 60), QSize(60, 40), QSize(400, 80), QSize(209, 201)}) {
        answer(QStringLiteral("TOpenDialog"), makeBitmap(path(QStringLiteral("back.bmp")), size, Qt::blue));
        Form1->LoadBackImageClick();
        ASSERT_EQ(Form2->size(), size);
        EXPECT_TRUE(everyPlaceholderReachable(Form2));
    }
    // A picture that holds the default places gives them back.
    answer(QStringLiteral("TOpenDialog"), makeBitmap(path(QStringLiteral("back.bmp")), {300, 250}, Qt::blue));
    // After small pictures have pushed the placeholders into reach, a 300 x 250 picture restores
    // the starting rectangles rather than keeping the squeezed ones.
    Form1->LoadBackImageClick();
    EXPECT_EQ(Form2->Slider->geometry(), QRect(8, 88, 201, 19));
    EXPECT_EQ(Form2->PlayBtn->geometry(), QRect(176, 176, 33, 24));
}

// A dragged slider, a glyph-sized play button and a typed song-title width each count as the
// user's own choice. The slider is left at (30, 40) even though 30 + 201 goes past the 150-pixel
// picture.
TEST_F(MainWindowTest, APlaceholderKeepsThePlaceAndSizeTheUserGaveIt)
{
    Form2->Slider->move(30, 40); // as a drag leaves it
    answer(QStringLiteral("TOpenDialog"), makeBitmap(path(QStringLiteral("play.bmp")), {64, 16}, Qt::red));
    Form1->PlayClick(Form1->Play);
    Form1->Objects->setCurrentIndex(1); // Song Title
    Form1->ObjectsChange();
    Form1->SW->setText(QStringLiteral("120"));

    const QRect picture(0, 0, 150, 100);
    answer(QStringLiteral("TOpenDialog"), makeBitmap(path(QStringLiteral("back.bmp")), picture.size(), Qt::blue));
    Form1->LoadBackImageClick();
    EXPECT_EQ(Form2->Slider->geometry(), QRect(30, 40, 201, 19));
    // The glyph's size and the typed width stay; their places come into the picture.
    EXPECT_EQ(Form2->PlayBtn->size(), QSize(18, 18));
    EXPECT_TRUE(picture.contains(Form2->PlayBtn->pos()));
    EXPECT_EQ(Form2->SongTitle->width(), 120);
    EXPECT_TRUE(picture.contains(Form2->SongTitle->pos()));

    // A mask's places are the user's too: the next back picture leaves them.
    makeBitmap(path(QStringLiteral("mask.bmp")), {300, 250}, Qt::green);
    // LoadMaskForEdit takes the play button's place and size from the mask, at (250, 200), well
    // outside the 150 x 100 back picture loaded next.
    LoadMaskForEdit(Form2, makeMask(path(QStringLiteral("m.msk")),
                                    {QStringLiteral("BackImage=mask.bmp"), QStringLiteral("Play Buttom-L=250"),
                                     QStringLiteral("Play Buttom-T=200"), QStringLiteral("Play Buttom-W=18"),
                                     QStringLiteral("Play Buttom-H=18")}));
    answer(QStringLiteral("TOpenDialog"), path(QStringLiteral("back.bmp")));
    Form1->LoadBackImageClick();
    EXPECT_EQ(Form2->PlayBtn->geometry(), QRect(250, 200, 18, 18));
    // The mask has no keys for About, and its empty rectangle at the origin survives the back
    // picture as well.
    EXPECT_EQ(Form2->About->geometry(), QRect(0, 0, 0, 0));
}

// Five files all fail to load as bitmaps. One is PNG data under a .bmp name, one is cut 200 bytes
// short, and one has a header claiming 30000 x 30000 pixels. The other two are 500 bytes of a
// single repeated value and an empty file.
TEST_F(MainWindowTest, BadBackBitmapsAreRefusedWithThePictureError)
{
    const QString good = makeBitmap(path(QStringLiteral("good.bmp")), {40, 30}, Qt::green);
    QByteArray truncated = readBytes(good);
    truncated.chop(200);
    QByteArray huge = readBytes(good);
    // The header claims 30000 x 30000 pixels.
    const char side[4] = {char(0x30), char(0x75), 0, 0};
    // Offsets 18 and 22 hold the width and height fields of a BMP info header, each a 4-byte
    // little-endian value.
    huge.replace(18, 4, side, 4);
    huge.replace(22, 4, side, 4);
    QImage png(10, 10, QImage::Format_RGB32);
    png.fill(Qt::red);
    png.save(path(QStringLiteral("png.bmp")), "PNG");
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"truncated.bmp", truncated},
        {"huge.bmp", huge},
        {"junk.bmp", QByteArray(500, '\x07')},
        {"empty.bmp", QByteArray()},
    };
    QStringList files = {path(QStringLiteral("png.bmp"))};
    for (const auto &c : cases) {
        writeBytes(path(QString::fromLatin1(c.name)), c.bytes);
        files.append(path(QString::fromLatin1(c.name)));
    }
    for (const QString &file : files) {
        answer(QStringLiteral("TOpenDialog"), file);
        // Each refusal throws ClassLibError after the field has already taken the file name. The
        // layout window stays hidden and keeps its starting size of 221 x 218.
        EXPECT_THROW(Form1->LoadBackImageClick(), ClassLibError) << file.toStdString();
        // The field already names the file; the layout window stays hidden.
        EXPECT_EQ(Form1->BackImage->text(), QFileInfo(file).fileName());
        EXPECT_FALSE(Form2->isVisible()) << file.toStdString();
        EXPECT_EQ(Form2->size(), QSize(221, 218)) << file.toStdString();
    }
}

TEST_F(MainWindowTest, PreviewsFollowTheirControls)
{
    // In VUKind, only index 4 shows GradP here; index 2 hides it again and sets the VU preview to
    // gkPie.
    Form1->VUKind->setCurrentIndex(4);
    Form1->VUKindChange();
    EXPECT_FALSE(Form1->GradP->isHidden());
    Form1->VUKind->setCurrentIndex(2);
    Form1->VUKindChange();
    EXPECT_TRUE(Form1->GradP->isHidden());
    EXPECT_EQ(Form1->VU->Kind(), gkPie);

    // Index 0 of SliderWay turns the preview vertical, while the start state shows "Horizontal".
    Form1->SliderWay->setCurrentIndex(0);
    Form1->SliderWayChange();
    EXPECT_EQ(Form1->Slider->Orientation(), soVertical);

    Form1->FontSize->setCurrentIndex(5); // "18"
    Form1->FontSizeChange();
    // The 18-point size reaches the layout window's play time as 24 pixels, which is 18 * 96 / 72.
    EXPECT_EQ(Form2->PlayTime->font().pixelSize(), 24); // 18 points

    const QString thumb = makeBitmap(path(QStringLiteral("thumb.bmp")), {22, 11}, Qt::yellow);
    answer(QStringLiteral("TOpenDialog"), thumb);
    Form1->LoadSliderThumbClick();
    EXPECT_EQ(Form1->ThumbName->text(), QStringLiteral("thumb.bmp"));
    // One thumb bitmap fills both the horizontal and the vertical thumb, unchanged at 22 x 11.
    EXPECT_EQ(Form1->Slider->ThumbHorizontal().size(), QSize(22, 11));
    EXPECT_EQ(Form1->Slider->ThumbVertical().size(), QSize(22, 11));
}

// G1Click uses the sender to choose the target. G1 to G4 put the picked colour into CP1 to CP4,
// and each also updates the preview tied to it: the shaper's mask colour, the slider, or the VU
// back colour together with GradP.
TEST_F(MainWindowTest, PickedColourGoesWhereEachPickButtonSays)
{
    const TColor picked = 0x123456;
    Form1->SetPickedColor(picked);
    Form1->G1Click(Form1->G1);
    EXPECT_EQ(Form1->CP1->SelectedColor(), picked);
    EXPECT_EQ(Form2->FormShaper1->MaskColor(), picked);
    Form1->G1Click(Form1->G2);
    EXPECT_EQ(Form1->CP2->SelectedColor(), picked);
    EXPECT_EQ(Form1->Slider->Color(), picked);
    Form1->G1Click(Form1->G3);
    EXPECT_EQ(Form1->CP3->SelectedColor(), picked);
    Form1->G1Click(Form1->G4);
    EXPECT_EQ(Form1->CP4->SelectedColor(), picked);
    EXPECT_EQ(Form1->VU->BackColor(), picked);
    EXPECT_EQ(Form1->GradP->Color(), picked);
}

// A save to a new file writes only the table's entries marked as written, in table order, 105 of
// them, each as key=value. The file opens with the section line ended by CRLF.
TEST_F(MainWindowTest, ANewMaskHoldsEveryKeyInTheTablesOrder)
{
    const QString mask = path(QStringLiteral("home/Masks/new.msk"));
    Form1->SaveMask(mask);
    QStringList expected;
    for (const MaskKey &key : MaskKeys())
        if (key.written)
            expected.append(key.name);
    QStringList keys;
    const QStringList lines = maskLines(mask);
    for (const QString &line : lines)
        keys.append(line.section(QLatin1Char('='), 0, 0));
    EXPECT_EQ(keys.size(), 105);
    EXPECT_EQ(keys, expected);
    // Lines are ended with "\r\n", not a bare "\n".
    EXPECT_TRUE(readBytes(mask).startsWith("[Zelbar Mask]\r\n"));
    const std::pair<const char *, const char *> values[] = {
        {"BackColor", "32896"},       {"SliderKind", "Horizontal"}, {"TimeFont", "12"},
        {"TitleFont", "10"},          {"VUColor", "0"},             {"VUKind", "Horizontal"},
        {"Slider-W", "201"},          {"Slider-T", "88"},           {"Rand Buttom-L", "8"},
        {"Volume-L", "8"},            {"Balance-T", "32"},          {"BestColor1", "16711680"},
        {"Author", "Dorin Kasvel"},   {"PlayBtn", ""},
    };
    for (const auto &[key, value] : values)
        EXPECT_EQ(valueIn(lines, QString::fromLatin1(key)), QString::fromLatin1(value)) << key;
    // The save leaves the last object selected.
    EXPECT_EQ(Form1->Objects->currentText(), QStringLiteral("Rand Buttom"));
    // SaveMask goes through the objects one by one, so afterwards the last one, the rand button,
    // stays selected with SW showing its 33.
    EXPECT_EQ(Form1->SW->Value(), 33);
}

// Lines outside the section stay as they were, and the section name matches in any letter case.
// Known keys are rewritten in place with their own spelling, and unknown keys stay.
TEST_F(MainWindowTest, SavingOverAMaskKeepsForeignLinesAndKeyPlaces)
{
    const QString mask = path(QStringLiteral("old.msk"));
    writeBytes(mask, "; made by hand\r\n[Other]\r\nx=1\r\n[zelbar mask]\r\nTimeColor=255\r\n"
                     "backcolor=7\r\nMyOwnKey=kept\r\nAuthor=Someone\r\n[Tail]\r\ny=2\r\n");
    Form4->Author->setText(QStringLiteral("New Author"));
    Form1->SaveMask(mask);
    const QStringList lines = QString::fromUtf8(readBytes(mask)).split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 10);
    EXPECT_EQ(lines.mid(0, 7), (QStringList{QStringLiteral("; made by hand"), QStringLiteral("[Other]"),
                                            QStringLiteral("x=1"), QStringLiteral("[zelbar mask]"),
                                            QStringLiteral("TimeColor=255"), QStringLiteral("backcolor=32896"),
                                            QStringLiteral("MyOwnKey=kept")}));
    EXPECT_EQ(lines[7], QStringLiteral("Author=New Author"));
    // The keys the file lacked follow in the section, before the next one.
    const qsizetype tail = lines.indexOf(QStringLiteral("[Tail]"));
    // Of the file's keys, only backcolor and Author are among the 105 written keys; TimeColor is
    // one the editor does not write. So 103 new lines fill indices 8 to 110, and the next section
    // starts at 111.
    EXPECT_EQ(tail, 8 + 105 - 2);
    EXPECT_EQ(lines[tail + 1], QStringLiteral("y=2"));
}

TEST_F(MainWindowTest, AMaskOpenedAndSavedAgainKeepsEveryByte)
{
    // A mask from another system: an author in its code page, pictures whose names
    // are no UTF-8, blanks around some "=" and a key the editor does not write.
    const QByteArray folder = toLocalBytes(path(QStringLiteral("skin")));
    ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
    const QString back = makeBitmap(path(QStringLiteral("back.bmp")), {120, 90}, Qt::blue);
    const QString glyph = makeBitmap(path(QStringLiteral("play.bmp")), {64, 16}, Qt::red);
    // The folder and file names are built from local bytes through the system calls, so the
    // picture names stay the exact bytes given here.
    ASSERT_EQ(::rename(toLocalBytes(back).constData(), (folder + "/Fond\xe9.bmp").constData()), 0);
    ASSERT_EQ(::rename(toLocalBytes(glyph).constData(), (folder + "/Jou\xe9.bmp").constData()), 0);
    const QString mask = fromLocalBytes(folder + "/skin.msk");
    Form1->SaveMask(mask);
    QByteArray bytes = readBytes(mask);
    bytes.replace("BackImage=\r\n", "BackImage=Fond\xe9.bmp\r\n");
    bytes.replace("PlayBtn=\r\n", "PlayBtn = Jou\xe9.bmp\r\n");
    bytes.replace("Author=Dorin Kasvel\r\n", "Author = Kasv\xe9l der \xc4ltere\r\nTimeColor=255\r\n");
    writeBytes(mask, bytes);

    // The load must find both pictures by the raw bytes of their names and show no error box.
    LoadMaskForEdit(Form2, mask);
    EXPECT_EQ(requestsOf(QStringLiteral("ErrorBox")), 0);
    // The pictures were found by their own bytes.
    EXPECT_EQ(Form2->size(), QSize(120, 90));
    EXPECT_EQ(Form2->PlayBtn->Glyph().size(), QSize(64, 16));
    Form1->SaveMask(mask);
    // A second save must reproduce the edited file byte for byte: the blanks around "=", the
    // author's bytes and the extra TimeColor line.
    EXPECT_EQ(readBytes(mask), bytes);
    fixtures::removeTree(folder);
}

// Placeholder bounds pass through the edits on saving, so the edits' ranges limit them. A width of
// 0 becomes 1, -1200 becomes -999, and 20000 and 12000 both become 9999.
TEST_F(MainWindowTest, BoundsAreWrittenWithinTheEditsRanges)
{
    Form2->PlayList->resize(0, 14);
    Form2->About->move(-1200, 20000);
    Form2->Slider->resize(12000, 19);
    const QString mask = path(QStringLiteral("clamped.msk"));
    Form1->SaveMask(mask);
    const QStringList lines = maskLines(mask);
    EXPECT_EQ(valueIn(lines, QStringLiteral("Play List-W")), QStringLiteral("1"));
    EXPECT_EQ(valueIn(lines, QStringLiteral("About-L")), QStringLiteral("-999"));
    EXPECT_EQ(valueIn(lines, QStringLiteral("About-T")), QStringLiteral("9999"));
    EXPECT_EQ(valueIn(lines, QStringLiteral("Slider-W")), QStringLiteral("9999"));
    // The clamped values went back to the placeholders as the edits changed.
    EXPECT_EQ(Form2->About->x(), -999);
    EXPECT_EQ(Form2->PlayList->width(), 1);
    // The blocks are written as they stand.
    Form2->Volume->move(-1500, 3);
    Form1->SaveMask(mask);
    // Volume has no entry in the edits, so its left is written as -1500 without any clamping.
    EXPECT_EQ(valueIn(maskLines(mask), QStringLiteral("Volume-L")), QStringLiteral("-1500"));
}

// A missing folder raises "Unable to write to " followed by the full path, and no file appears.
TEST_F(MainWindowTest, AnUnwritablePlaceGetsTheWriteErrorAndNothingWritten)
{
    const QString missingFolder = path(QStringLiteral("no/such/folder/m.msk"));
    try {
        Form1->SaveMask(missingFolder);
        ADD_FAILURE() << "no error";
    } catch (const ClassLibError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Unable to write to ") + missingFolder);
    }
    EXPECT_FALSE(QFileInfo::exists(missingFolder));

    // A folder without write permission, as a user who is not root: an existing mask
    // there stays whole.
    const QString locked = path(QStringLiteral("locked"));
    QDir().mkpath(locked);
    const QString old = makeMask(locked + QStringLiteral("/old.msk"), {QStringLiteral("Author=Old")});
    const QByteArray before = readBytes(old);
    ASSERT_EQ(::chmod(locked.toLocal8Bit().constData(), 0555), 0);
    // Root ignores permission bits. Under root the folder is handed to another uid, and the
    // effective group and then the effective user are switched to it. The group goes first
    // because, once the user is no longer root, setegid is no longer allowed.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(locked.toLocal8Bit().constData(), 65534, 65534), 0);
        ASSERT_EQ(::setegid(65534), 0);
        ASSERT_EQ(::seteuid(65534), 0);
    }
    const QString fresh = locked + QStringLiteral("/new.msk");
    EXPECT_THROW(Form1->SaveMask(fresh), ClassLibError);
    EXPECT_THROW(Form1->SaveMask(old), ClassLibError);
    if (root) {
        // The user is set back to 0 first, because only after that may the group be changed back.
        ASSERT_EQ(::seteuid(0), 0);
        ASSERT_EQ(::setegid(0), 0);
    }
    ::chmod(locked.toLocal8Bit().constData(), 0755);
    // With write permission back, the checks show that neither save left a new file or altered the
    // old one.
    EXPECT_FALSE(QFileInfo::exists(fresh));
    EXPECT_EQ(readBytes(old), before);
    // Hidden files are listed too, so any partial or extra file left beside old.msk would show up.
    EXPECT_EQ(QDir(locked).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("old.msk")});
}

// The test runs on a small disk that is filled up before the save. Without such a disk the test is
// skipped, and the reason is given.
TEST_F(MainWindowTest, AFullDiskLeavesTheOldMaskWhole)
{
    fsfixtures::SmallDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << disk.why();
    const QString mask = makeMask(disk.filePath(QStringLiteral("skin.msk")), {QStringLiteral("Author=Old")});
    const QByteArray before = readBytes(mask);
    ASSERT_TRUE(disk.fill());
    try {
        Form1->SaveMask(mask);
        ADD_FAILURE() << "no error";
    } catch (const ClassLibError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Unable to write to ") + mask);
    }
    EXPECT_EQ(readBytes(mask), before);
    // Only the filler and the untouched mask remain; the failed save left no other file on the
    // disk.
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("filler"), QStringLiteral("skin.msk")}));
}

} // namespace
