// LoadMaskForEdit: a mask read back into the main window, the layout window and the
// Save Skin dialog, and what the next save makes of it.
#include "EditorFixture.h"

#include "skineditor/MaskFile.h"
#include "components/CoolColorPickBtn.h"
#include "platform/ClassLibError.h"
#include "widgets/FormShaper.h"
#include "widgets/Gauge.h"
#include "widgets/AnotherGauge.h"
#include "widgets/ShakeBtn.h"
#include "widgets/Shape.h"
#include "widgets/Slider.h"
#include "widgets/SpinEdit.h"
#include "widgets/TransparentButton.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using namespace editortest;
using namespace zelbar;
using namespace zelbar::drapel;

namespace {

using LoadMaskForEditTest = EditorTest;

TEST_F(LoadMaskForEditTest, AMaskDressesTheThreeWindows)
{
    // The back bitmap is 150 x 100 with a red 20 x 20 corner. The glyph and thumb are small
    // bitmaps of their own sizes. StopBtn names a file that is never made, and Rand Buttom has
    // bounds below the edits' ranges.
    makeBitmap(path(QStringLiteral("back.bmp")), {150, 100}, Qt::blue, QRect(0, 0, 20, 20), Qt::red);
    makeBitmap(path(QStringLiteral("glyph.bmp")), {40, 12}, Qt::green);
    makeBitmap(path(QStringLiteral("thumb.bmp")), {14, 9}, Qt::yellow);
    const QString mask = makeMask(path(QStringLiteral("a.msk")), {
        QStringLiteral("BackImage=back.bmp"), QStringLiteral("BackColor=255"),
        QStringLiteral("SliderThumb=thumb.bmp"), QStringLiteral("SliderColor=65280"),
        QStringLiteral("SliderKind=Vertical"), QStringLiteral("TimeFont=16"), QStringLiteral("TitleFont=22"),
        QStringLiteral("TitleColor=4"), QStringLiteral("VUKind=Needle"), QStringLiteral("VUColor=5"),
        QStringLiteral("PlayBtn=glyph.bmp"), QStringLiteral("StopBtn=gone.bmp"),
        QStringLiteral("Volume-L=30"), QStringLiteral("Volume-T=40"), QStringLiteral("Balance-L=50"),
        QStringLiteral("Balance-T=60"), QStringLiteral("Slider-W=100"), QStringLiteral("Slider-H=10"),
        QStringLiteral("Slider-T=70"), QStringLiteral("Slider-L=5"), QStringLiteral("Play Buttom-W=12"),
        QStringLiteral("Play Buttom-H=14"), QStringLiteral("Play Buttom-T=80"), QStringLiteral("Play Buttom-L=90"),
        QStringLiteral("Rand Buttom-W=20"), QStringLiteral("Rand Buttom-H=21"), QStringLiteral("Rand Buttom-T=-5"),
        QStringLiteral("Rand Buttom-L=-1500"), QStringLiteral("BestColor1=6"), QStringLiteral("BestColor2=7"),
        QStringLiteral("Author=  Ann Other  ")});
    // One call fills the main window's controls, the layout window's placeholders and the Save
    // Skin dialog's author field.
    LoadMaskForEdit(Form2, mask);

    EXPECT_TRUE(Form2->isVisible());
    EXPECT_EQ(Form2->size(), QSize(150, 100));
    // BackColor=255 becomes both the layout window's mask colour and the colour picker's choice.
    EXPECT_EQ(Form2->FormShaper1->MaskColor(), 255);
    EXPECT_EQ(Form1->BackImage->text(), QStringLiteral("back.bmp"));
    EXPECT_EQ(Form1->CP1->SelectedColor(), 255);
    EXPECT_EQ(Form1->ThumbName->text(), QStringLiteral("thumb.bmp"));
    // The slider takes the thumb picture from the file, at the 14 x 9 size it was drawn.
    EXPECT_EQ(Form1->Slider->ThumbHorizontal().size(), QSize(14, 9));
    EXPECT_EQ(Form1->CP2->SelectedColor(), 65280);
    EXPECT_EQ(Form1->Slider->Color(), 65280);
    EXPECT_EQ(Form1->SliderWay->currentText(), QStringLiteral("Vertical"));
    EXPECT_EQ(Form1->Slider->Orientation(), soVertical);
    EXPECT_EQ(Form1->FontSize->currentText(), QStringLiteral("16"));
    EXPECT_EQ(Form2->PlayTime->font().pixelSize(), 21); // 16 points
    EXPECT_EQ(Form1->TitleFontSize->currentText(), QStringLiteral("22"));
    EXPECT_EQ(Form1->CP3->SelectedColor(), 4);
    EXPECT_EQ(Form1->VUKind->currentText(), QStringLiteral("Needle"));
    EXPECT_EQ(Form1->VU->Kind(), gkNeedle);
    EXPECT_EQ(Form1->VU->Color(), 5);
    EXPECT_TRUE(Form1->GradP->isHidden());
    // A glyph that loads puts its file name in the main window's hint and clears the placeholder's
    // caption.
    EXPECT_EQ(Form1->Play->toolTip(), QStringLiteral("glyph.bmp"));
    EXPECT_TRUE(Form2->PlayBtn->Caption().isEmpty());
    // A glyph whose file is missing keeps its name in the hint and the placeholder
    // its caption.
    EXPECT_EQ(Form1->Stop->toolTip(), QStringLiteral("gone.bmp"));
    EXPECT_EQ(Form2->StopBtn->Caption(), QStringLiteral("Stop"));
    // For each object, the -L and -T keys give the left and top, and -W and -H give the width and
    // height.
    EXPECT_EQ(Form2->Volume->pos(), QPoint(30, 40));
    EXPECT_EQ(Form2->Balance->pos(), QPoint(50, 60));
    EXPECT_EQ(Form2->Slider->geometry(), QRect(5, 70, 100, 10));
    EXPECT_EQ(Form2->PlayBtn->geometry(), QRect(90, 80, 12, 14));
    // Objects without keys shrink to nothing at the top-left corner.
    EXPECT_EQ(Form2->About->geometry(), QRect(0, 0, 0, 0));
    // The bounds are taken as read; the edits show the last object within their ranges.
    EXPECT_EQ(Form1->Objects->currentText(), QStringLiteral("Rand Buttom"));
    // Rand Buttom-L=-1500 lies below the left edit's range, so the edit shows its lower end, -999.
    EXPECT_EQ(Form1->SL->Value(), -999);
    EXPECT_EQ(Form1->ST->Value(), -5);
    EXPECT_FALSE(Form1->SW->isEnabled());
    EXPECT_FALSE(Form1->SH->isEnabled());
    EXPECT_EQ(Form1->BCP1->SelectedColor(), 6);
    EXPECT_EQ(Form1->BCP2->SelectedColor(), 7);
    // The author's surrounding blanks are trimmed.
    EXPECT_EQ(Form4->Author->text(), QStringLiteral("Ann Other"));

    // The next save writes the missing glyph's name back.
    const QString again = path(QStringLiteral("again.msk"));
    Form1->SaveMask(again);
    // maskLines reads only the key lines of the mask section, so the checks see no section line
    // and no blank line.
    const QStringList lines = maskLines(again);
    EXPECT_EQ(valueIn(lines, QStringLiteral("StopBtn")), QStringLiteral("gone.bmp"));
    // An object that was 0 wide is written 1 wide.
    EXPECT_EQ(valueIn(lines, QStringLiteral("About-W")), QStringLiteral("1"));
}

TEST_F(LoadMaskForEditTest, AMissingBackBitmapKeepsThePreviousPicture)
{
    makeBitmap(path(QStringLiteral("first.bmp")), {130, 90}, Qt::blue);
    LoadMaskForEdit(Form2, makeMask(path(QStringLiteral("first.msk")), {QStringLiteral("BackImage=first.bmp")}));
    ASSERT_EQ(Form2->size(), QSize(130, 90));
    // moved.bmp does not exist in the folder.
    LoadMaskForEdit(Form2, makeMask(path(QStringLiteral("second.msk")),
                                    {QStringLiteral("BackImage=moved.bmp"), QStringLiteral("BackColor=99")}));
    EXPECT_TRUE(Form2->isVisible());
    // The window and its picture keep the first mask's 130 x 90. The mask colour falls back to
    // cl::Olive, not BackColor=99, while the colour picker and the file name field still show what
    // the second mask says.
    EXPECT_EQ(Form2->size(), QSize(130, 90));
    EXPECT_EQ(Form2->BackBitmap().size(), QSize(130, 90));
    EXPECT_EQ(Form2->FormShaper1->MaskColor(), cl::Olive);
    EXPECT_EQ(Form1->BackImage->text(), QStringLiteral("moved.bmp"));
    EXPECT_EQ(Form1->CP1->SelectedColor(), 99);
}

TEST_F(LoadMaskForEditTest, TheLayoutWindowStandsBesideTheMainWindowOnceItTakesTheBackBitmapsSize)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The first size leaves room below the object list and size fields, with a 20-pixel margin.
    // The second is larger than any screen in use, and the third is small.
    const int underFields = Form1->Objects->geometry().bottom() + 20;
    for (const QSize size : {QSize(area.width() - 100, area.height() - underFields), QSize(2000, 1500), QSize(91, 61)}) {
        SCOPED_TRACE(size.width());
        makeBitmap(path(QStringLiteral("back.bmp")), size, Qt::blue);
        LoadMaskForEdit(Form2, makeMask(path(QStringLiteral("m.msk")), {QStringLiteral("BackImage=back.bmp")}));
        ASSERT_EQ(Form2->size(), size);
        // Each loop reloads the same mask after rewriting back.bmp, so the placement is checked
        // after every resize.
        EXPECT_TRUE(placedBesideMain(Form2, Form1));
    }
}

// The red ink of a placeholder's label as the layout window draws it: its bounds
// within the placeholder, and the columns of the first `columns` pixels.
struct Ink {
    QRect bounds;
    // A one-bit image, 1 where the label's ink is found. Two Inks with equal images have the same
    // ink pattern.
    QImage image;
};
Ink inkOf(TForm2 *layout, QWidget *placeholder)
{
    // The grab covers what the layout window shows under the placeholder, frame and back picture
    // included.
    const QImage shown = layout->grab(placeholder->geometry()).toImage();
    QImage ink(shown.size(), QImage::Format_Mono);
    ink.fill(0);
    QRect bounds;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QColor c = shown.pixelColor(x, y);
            // A pixel counts as ink only where red exceeds both green and blue by more than 60.
            // For example, (200, 80, 80) counts but (120, 80, 80) does not, so faint edges and the
            // black back are left out.
            if (c.red() - c.green() > 60 && c.red() - c.blue() > 60) {
                // The bounds grow to enclose each ink pixel and stay empty when there is no ink.
                bounds |= QRect(x, y, 1, 1);
                ink.setPixel(x, y, 1);
            }
        }
    return {bounds, ink};
}

// Placeholders that a mask makes narrow show labels that can still be read: whole and
// smaller where that fits, turned up a tall one, else from their start.
TEST_F(LoadMaskForEditTest, NarrowPlaceholdersShowTheirLabelsSoThatTheyCanBeRead)
{
    // A black back leaves the labels as the only red on the window. VU_R is 58 x 32, VU_L is a
    // tall 11 x 126, and SongTitle is a flat 121 x 10.
    makeBitmap(path(QStringLiteral("back.bmp")), {400, 200}, Qt::black);
    LoadMaskForEdit(Form2, makeMask(path(QStringLiteral("narrow.msk")), {
        QStringLiteral("BackImage=back.bmp"), QStringLiteral("BackColor=65280"),
        QStringLiteral("VU-Meter R-W=58"), QStringLiteral("VU-Meter R-H=32"),
        QStringLiteral("VU-Meter R-T=10"), QStringLiteral("VU-Meter R-L=10"),
        QStringLiteral("VU-Meter L-W=11"), QStringLiteral("VU-Meter L-H=126"),
        QStringLiteral("VU-Meter L-T=50"), QStringLiteral("VU-Meter L-L=10"),
        QStringLiteral("Song Title-W=121"), QStringLiteral("Song Title-H=10"),
        QStringLiteral("Song Title-T=10"), QStringLiteral("Song Title-L=100"),
        QStringLiteral("Slider-W=20"), QStringLiteral("Slider-H=12"),
        QStringLiteral("Slider-T=50"), QStringLiteral("Slider-L=100"),
        QStringLiteral("Play Time-W=26"), QStringLiteral("Play Time-H=12"),
        QStringLiteral("Play Time-T=80"), QStringLiteral("Play Time-L=100")}));
    ASSERT_TRUE(Form2->isVisible());

    // Whole: the ink keeps clear of the placeholder's left and right edges, and of
    // its top and bottom rows.
    struct Case {
        QWidget *placeholder;
        bool turned; // runs up the placeholder
    } whole[] = {{Form2->VU_R, false}, {Form2->VU_L, true}, {Form2->SongTitle, false}};
    for (const Case &c : whole) {
        const auto *button = static_cast<TTransparentButton *>(c.placeholder);
        SCOPED_TRACE(button->Caption().toStdString());
        const QRect ink = inkOf(Form2, c.placeholder).bounds;
        ASSERT_FALSE(ink.isEmpty());
        // The ink must lie at least one pixel in from each edge of the placeholder.
        EXPECT_GT(ink.left(), 0);
        EXPECT_LT(ink.right(), c.placeholder->width() - 1);
        EXPECT_GT(ink.top(), 0);
        EXPECT_LT(ink.bottom(), c.placeholder->height() - 1) << ink.top() << ".." << ink.bottom();
        // Turned ink runs up the placeholder, so it is taller than it is wide.
        EXPECT_EQ(ink.height() > ink.width(), c.turned);
    }

    // From its start: the label begins at the left edge, and a wider placeholder of
    // the same kind shows the same first letters (a label cut on both sides would
    // shift with the width).
    for (TTransparentButton *b : {Form2->Slider, Form2->PlayTime}) {
        // Slider (20 wide) and PlayTime (26 wide) get VU_R's caption and font, so the two differ
        // only in width and both are 12 high.
        b->setCaption(Form2->VU_R->Caption());
        b->setFont(Form2->VU_R->font());
    }
    const Ink narrow = inkOf(Form2, Form2->Slider);
    const Ink wider = inkOf(Form2, Form2->PlayTime);
    ASSERT_FALSE(narrow.bounds.isEmpty());
    EXPECT_LE(narrow.bounds.left(), 3);
    // The first 18 columns of all 12 rows must match between the narrower and the wider
    // placeholder.
    EXPECT_EQ(narrow.image.copy(0, 0, 18, 12), wider.image.copy(0, 0, 18, 12));
}

TEST_F(LoadMaskForEditTest, ALongAuthorNameIsKeptWholeAndOnlyTypingIsLimited)
{
    // Longer than the 255 characters that can be typed, with letters beyond Latin-1.
    const QString name = QStringLiteral("Ünal Çelik ") + QString(289, QChar(0x0411));
    // 11 characters of Latin letters plus 289 Cyrillic ones make 300.
    ASSERT_EQ(name.size(), 300);
    LoadMaskForEdit(Form2, makeMask(path(QStringLiteral("a.msk")), {QStringLiteral("Author=") + name}));
    EXPECT_EQ(Form4->Author->text(), name);

    // Typing cannot lengthen it, but it can shorten it, and the shorter text is then
    // the most that typing can reach.
    QLineEdit *author = Form4->Author;
    // Moves the cursor to the end without selecting, so the keys that follow act at the end.
    author->end(false);
    QTest::keyClicks(author, QStringLiteral("xy"));
    EXPECT_EQ(author->text(), name);
    QTest::keyClick(author, Qt::Key_Backspace);
    QTest::keyClicks(author, QStringLiteral("z"));
    // Backspace takes the text to 299 characters, which is still above 255, so the "z" is refused.
    EXPECT_EQ(author->text(), name.left(299));

    // The next save writes what the field holds, whole.
    Form1->SaveMask(path(QStringLiteral("saved.msk")));
    // The save is not cut to the 255 characters that typing allows.
    EXPECT_EQ(valueIn(maskLines(path(QStringLiteral("saved.msk"))), QStringLiteral("Author")), name.left(299));
}

TEST_F(LoadMaskForEditTest, FontSizesSelectTheirListEntry)
{
    // Each pair gives the number written for both font keys and the list entry expected for it.
    // For example, 13 selects "12" and 31 selects "30", and even the largest int still selects
    // "30".
    const std::pair<int, const char *> cases[] = {
        {8, "8"}, {13, "12"}, {31, "30"}, {30, "30"},
        // Outside the list the nearest end is selected, so a save still writes a size.
        {5, "8"}, {-40, "8"}, {99, "30"}, {2147483647, "30"}};
    for (const auto &[size, item] : cases) {
        LoadMaskForEdit(Form2, makeMask(path(QStringLiteral("f.msk")),
                                        {QStringLiteral("TimeFont=%1").arg(size),
                                         QStringLiteral("TitleFont=%1").arg(size)}));
        EXPECT_EQ(Form1->FontSize->currentText(), QString::fromLatin1(item)) << size;
        EXPECT_EQ(Form1->TitleFontSize->currentText(), QString::fromLatin1(item)) << size;
    }
}

TEST_F(LoadMaskForEditTest, LoadSaveLoadGivesTheSameFile)
{
    makeBitmap(path(QStringLiteral("back.bmp")), {160, 120}, Qt::darkCyan);
    makeBitmap(path(QStringLiteral("g.bmp")), {48, 20}, Qt::white);
    QStringList lines = {QStringLiteral("BackImage=back.bmp"), QStringLiteral("VUKind=Grad Vertical"),
                         QStringLiteral("PauseBtn=g.bmp"), QStringLiteral("TimeFont=14")};
    // Every object gets four distinct bounds, 3 + i*4 + b. For example, object 17's bound 3 is 74,
    // which the last check expects under "Next Buttom-L".
    for (int i = 0; i < MaskObjectCount; ++i)
        for (int b = 0; b < 4; ++b)
            lines.append(MaskObjectKey(i, MaskBound(b)) + QLatin1Char('=') + QString::number(3 + i * 4 + b));
    LoadMaskForEdit(Form2, makeMask(path(QStringLiteral("src.msk")), lines));
    const QString first = path(QStringLiteral("first.msk"));
    // The first save puts the file into the editor's own form. Loading that file and saving again
    // must then give the same bytes.
    Form1->SaveMask(first);
    LoadMaskForEdit(Form2, first);
    const QString second = path(QStringLiteral("second.msk"));
    Form1->SaveMask(second);
    EXPECT_EQ(readBytes(first), readBytes(second));
    // A kind whose name holds a blank survives the round trip.
    EXPECT_EQ(valueIn(maskLines(first), QStringLiteral("VUKind")), QStringLiteral("Grad Vertical"));
    EXPECT_EQ(valueIn(maskLines(first), QStringLiteral("Next Buttom-L")), QString::number(3 + 17 * 4 + 3));
}

TEST_F(LoadMaskForEditTest, NothingHappensWithoutAFileAndJunkReadsAsDefaults)
{
    // With no file, the layout window stays hidden and the object list stays on "Slider".
    LoadMaskForEdit(Form2, path(QStringLiteral("none.msk")));
    EXPECT_FALSE(Form2->isVisible());
    EXPECT_EQ(Form1->Objects->currentText(), QStringLiteral("Slider"));

    QByteArray junk;
    // 5000 bytes from the formula (i*131 + 7) mod 256, with no section line written. The load
    // still shows the layout window, with the default author and cl::Olive.
    for (int i = 0; i < 5000; ++i)
        junk.append(char((i * 131 + 7) % 256));
    writeBytes(path(QStringLiteral("junk.msk")), junk);
    LoadMaskForEdit(Form2, path(QStringLiteral("junk.msk")));
    EXPECT_TRUE(Form2->isVisible());
    EXPECT_EQ(Form4->Author->text(), QStringLiteral("Dorin Kasvel"));
    EXPECT_EQ(Form1->CP1->SelectedColor(), cl::Olive);
}

TEST_F(LoadMaskForEditTest, PicturesOutsideTheMaskFolderAndBadPicturesAreNotTaken)
{
    QDir().mkpath(path(QStringLiteral("skin")));
    makeBitmap(path(QStringLiteral("outside.bmp")), {70, 50}, Qt::red);
    // The back picture lies above the mask's folder, and the glyph is given by an absolute path.
    // Neither is taken, so the window keeps 221 x 218 and the placeholder keeps its "Play"
    // caption. The file name field still shows the name as written.
    LoadMaskForEdit(Form2, makeMask(path(QStringLiteral("skin/m.msk")),
                                    {QStringLiteral("BackImage=../outside.bmp"),
                                     QStringLiteral("PlayBtn=") + path(QStringLiteral("outside.bmp"))}));
    EXPECT_EQ(Form2->size(), QSize(221, 218));
    EXPECT_EQ(Form2->PlayBtn->Caption(), QStringLiteral("Play"));
    EXPECT_EQ(Form1->BackImage->text(), QStringLiteral("../outside.bmp"));

    // A picture that is no bitmap stops the load with the picture error; the window
    // stays hidden.
    writeBytes(path(QStringLiteral("skin/bad.bmp")), QByteArray("BM") + QByteArray(60, '\xff'));
    EXPECT_THROW(LoadMaskForEdit(Form2, makeMask(path(QStringLiteral("skin/bad.msk")),
                                                 {QStringLiteral("BackImage=bad.bmp")})),
                 ClassLibError);
    EXPECT_FALSE(Form2->isVisible());
}

TEST_F(LoadMaskForEditTest, ExtremeNumbersOfADamagedMaskStayWithinReach)
{
    makeBitmap(path(QStringLiteral("back.bmp")), {60, 40}, Qt::blue);
    // The bounds sit at the ends of the int range. Volume-T is written in the "$" hex form.
    const QStringList lines = {QStringLiteral("BackImage=back.bmp"), QStringLiteral("Slider-W=2147483647"),
                               QStringLiteral("Slider-H=-2147483648"), QStringLiteral("Slider-T=2147483647"),
                               QStringLiteral("Slider-L=-2147483648"), QStringLiteral("Volume-L=2147483647"),
                               QStringLiteral("Volume-T=$FFFFFFFF")};
    const QString mask = makeMask(path(QStringLiteral("wild.msk")), lines);
    LoadMaskForEdit(Form2, mask);
    // These are the bounds as loaded: a width at the int maximum gives 16777215, a height at the
    // int minimum gives 0, a top at the maximum gives 16777215, and a left at the minimum gives
    // -16777215.
    EXPECT_EQ(Form2->Slider->geometry(), QRect(-16777215, 16777215, 16777215, 0));
    // "$FFFFFFFF" comes out as -1.
    EXPECT_EQ(Form2->Volume->pos(), QPoint(16777215, -1));
    LoadMaskForTest(Form5, mask);
    EXPECT_TRUE(Form5->isVisible());
    EXPECT_EQ(Form5->Slider->pos(), QPoint(-16777215, 16777215));
    // The test window puts the volume bar 11 pixels below the Volume top it was given, so -1
    // becomes 10.
    EXPECT_EQ(Form5->VBar->pos(), QPoint(16777215, -1 + 10 + 1));
    // The next save writes the edits' ranges.
    Form1->SaveMask(path(QStringLiteral("tamed.msk")));
    const QStringList saved = maskLines(path(QStringLiteral("tamed.msk")));
    // The save writes the values the edits hold, clamped to their ranges: 9999 for the largest
    // width and -999 for the smallest left.
    EXPECT_EQ(valueIn(saved, QStringLiteral("Slider-W")), QStringLiteral("9999"));
    EXPECT_EQ(valueIn(saved, QStringLiteral("Slider-L")), QStringLiteral("-999"));
}

} // namespace
