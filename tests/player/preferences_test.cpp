// The Preferences window: ApplyPreferences step by step over the controls' states,
// Cancel, the output module and the pitch bar, the registry value "Allow", and the
// named colour pairs of "ZBColors.mnu" through the window's own handlers.
#include "PlaylistWindowFixture.h"

#include "components/CoolColorPickBtn.h"
#include "platform/ClassLibError.h"
#include "platform/ProgramFolder.h"
#include "platform/Registry.h"
#include "player/windows/FormSupport.h"
#include "player/windows/PreferencesArt.h"
#include "support/Fixtures.h"
#include "widgets/Dialogs.h"
#include "widgets/GradientCaption.h"
#include "widgets/ShakeBtn.h"
#include "widgets/Slider.h"
#include "widgets/SpinEdit.h"
#include "widgets/TrayIcon.h"

#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QTabWidget>
#include <QTest>
#include <QSet>
#include <QToolButton>

namespace {

using namespace zelbar;

// Each test starts from the playlist window fixture, with these preference controls set to a known
// state and with no colour file and no registry store on disk. A value stored by one test
// therefore cannot reach the next.
class Preferences : public plwintest::PlaylistWindow {
protected:
    void SetUp() override
    {
        PlaylistWindow::SetUp();
        Form2->ShutDownGroup->setItemIndex(3);
        Form2->AniTray->setChecked(false);
        Form2->Multi->setChecked(false);
        Form2->RandColor->setChecked(false);
        Form2->BestColor->clear();
        Form2->ColorName->clear();
        QFile::remove(Form2->BestColorsPath());
        // The store path is removed both as a folder and as a file, because one test makes it a
        // folder and the normal writes make it a file.
        QDir(Registry::defaultStorePath()).removeRecursively();
        QFile::remove(Registry::defaultStorePath());
    }

    // Gives false both when the key cannot be opened and when "Allow" reads false, so an absent
    // store counts as not allowed.
    static bool allowStored()
    {
        Registry reg;
        reg.Root = RootKey::LocalMachine;
        return reg.OpenKey(QStringLiteral("\\SOFTWARE\\Zelbar\\Multi Instance"), false) &&
               reg.ReadBool(QStringLiteral("Allow"), false);
    }

    static QByteArray colourFile()
    {
        QFile f(Form2->BestColorsPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    static void writeColourFile(const QByteArray &bytes)
    {
        QFile f(Form2->BestColorsPath());
        // A failed ASSERT here returns only from this helper, not from the calling test, which
        // then goes on with the old file.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    static QStringList names()
    {
        QStringList result;
        for (int i = 0; i < Form2->BestColor->count(); ++i)
            result << Form2->BestColor->itemText(i);
        return result;
    }
};

TEST_F(Preferences, DockingPlacesTheBarAndThePlaylist)
{
    // Each of the four dock and side combinations is checked. Before each one, the playlist is
    // moved to a fixed floating place, so docking has to move it and floating has to leave it
    // there.
    const QRect area = ScreenArea();
    struct Case {
        bool docked;
        bool right;
    };
    for (const Case c : {Case{true, false}, Case{true, true}, Case{false, false}, Case{false, true}}) {
        SCOPED_TRACE(std::string(c.docked ? "docked " : "floating ") + (c.right ? "right" : "left"));
        Form3->move(area.x() + 200, area.y() + 100);
        Form2->DockPlayList->setChecked(c.docked);
        (c.right ? Form2->RightDock : Form2->LeftDock)->setChecked(true);
        Form2->ApplyPreferences();
        // With the bar on the right, its left edge is the area's right edge less the bar width.
        // For example, an area from 0 that is 1920 wide, with a bar 80 wide, gives 1840.
        const int barLeft = c.right ? area.x() + area.width() - Form1->width() : area.x();
        EXPECT_EQ(Form1->x(), barLeft);
        if (c.docked) {
            // At the bar's right edge when the bar is at the left, left of it otherwise.
            const int listLeft = c.right ? barLeft - Form3->width() : barLeft + Form1->width();
            // A docked playlist sits at the area's top with the bar's height; its M is hidden, its
            // NailBtn is shown and its HideTimer runs. Floating reverses all three.
            EXPECT_EQ(Form3->pos(), QPoint(listLeft, area.y()));
            EXPECT_EQ(Form3->height(), Form1->height());
            EXPECT_TRUE(Form3->M->isHidden());
            EXPECT_FALSE(Form3->NailBtn->isHidden());
            EXPECT_TRUE(Form3->HideTimer->isActive());
        } else {
            EXPECT_EQ(Form3->pos(), QPoint(area.x() + 200, area.y() + 100));
            EXPECT_FALSE(Form3->M->isHidden());
            EXPECT_TRUE(Form3->NailBtn->isHidden());
            EXPECT_FALSE(Form3->HideTimer->isActive());
        }
    }
    // A floating playlist above the top edge comes back to it.
    Form2->DockPlayList->setChecked(false);
    // This is 120 pixels above the area. ApplyPreferences must bring y to the area's top and keep
    // x at area.x() + 50.
    Form3->move(area.x() + 50, area.y() - 120);
    Form2->ApplyPreferences();
    EXPECT_EQ(Form3->pos(), QPoint(area.x() + 50, area.y()));
}

TEST_F(Preferences, ListFontAndColumn)
{
    // The dialog's font carries all four styles, and the list box must take only its family and
    // size from it.
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(13);
    font.setBold(true);
    font.setItalic(true);
    font.setUnderline(true);
    font.setStrikeOut(true);
    Form2->FontDialog1->SetFont(font);
    const std::pair<int, Qt::Alignment> alignments[] = {
        {0, Qt::AlignRight}, {1, Qt::AlignHCenter}, {2, Qt::AlignLeft}, {-1, Qt::AlignLeft}};
    for (const auto &[item, alignment] : alignments) {
        SCOPED_TRACE(item);
        Form2->AlignmentBox->setCurrentIndex(item);
        Form2->ApplyPreferences();
        TFnpListBox *box = Form3->FnpListBox1;
        EXPECT_EQ(box->font().pointSize(), 13);
        EXPECT_EQ(box->font().family(), QStringLiteral("Arial"));
        EXPECT_FALSE(box->font().bold() || box->font().italic() || box->font().underline() ||
                     box->font().strikeOut());
        // The row height follows the point size: 13 points give 24 here, and 8 points give 14
        // below.
        EXPECT_EQ(box->ItemHeight(), 24);
        ASSERT_EQ(box->Columns().size(), 1u);
        EXPECT_EQ(box->Columns()[0].Alignment, alignment);
        // The single column spans the box's width less 30 pixels.
        EXPECT_EQ(box->Columns()[0].Width, box->width() - 30);
    }
    // A font that does not exist keeps its size rule and does not stop the steps.
    QFont missing(QStringLiteral("No Such Font Zelbar"));
    missing.setPointSize(8);
    Form2->FontDialog1->SetFont(missing);
    // UseMask is checked so that a later step of ApplyPreferences has a visible result. The hidden
    // bar shows that the steps went on past the font that does not exist.
    Form2->UseMask->setChecked(true);
    Form2->ApplyPreferences();
    EXPECT_EQ(Form3->FnpListBox1->ItemHeight(), 14);
    EXPECT_TRUE(Form1->isHidden());
}

TEST_F(Preferences, TheTrayAnimatesOnlyWhileASongPlays)
{
    struct Case {
        bool aniTray;
        bool playing;
        bool before;
        bool after;
    };
    // With AniTray off, animation always ends. With it on, animation starts only while a song
    // plays, and one already running stays on when nothing plays.
    const Case cases[] = {{true, true, false, true},   {true, false, false, false},
                          {true, false, true, true},   {false, true, true, false},
                          {false, false, true, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.aniTray << c.playing << c.before);
        Form2->AniTray->setChecked(c.aniTray);
        // A playing song is shown by the Stop and Pause buttons being visible, so setting both
        // stands for playing.
        Form1->StopBtn->setVisible(c.playing);
        Form1->PauseBtn->setVisible(c.playing);
        Form1->TrayIcon->setAnimated(c.before);
        Form2->ApplyPreferences();
        EXPECT_EQ(Form1->TrayIcon->Animated(), c.after);
    }
    // The animation is turned off so that it does not carry into later tests.
    Form1->TrayIcon->setAnimated(false);
}

TEST_F(Preferences, MaskModeChoosesTheFaceAndAllowIsStored)
{
    // True, false, true checks both switches of the face and that "Allow" is written again after
    // being cleared. Multi follows mask, so the stored value must follow the box each time.
    for (bool mask : {true, false, true}) {
        SCOPED_TRACE(mask);
        Form2->UseMask->setChecked(mask);
        Form2->Multi->setChecked(mask);
        Form2->ApplyPreferences();
        EXPECT_EQ(Form8->isHidden(), !mask);
        EXPECT_EQ(Form1->isHidden(), mask);
        EXPECT_EQ(Form1->HideTimer->isActive(), !mask);
        EXPECT_EQ(allowStored(), mask);
    }
    // The test ends in bar mode, as SetUp expects the next test to begin.
    Form2->UseMask->setChecked(false);
    Form2->ApplyPreferences();
}

TEST_F(Preferences, CancelKeepsTheChangeForTheNextOk)
{
    Form2->UseMask->setChecked(true);
    Form2->ApplyPreferences();
    ASSERT_FALSE(Form8->isHidden());
    // exec() blocks in its own event loop, so the change and the Cancel click are queued with a
    // zero timer to run inside that loop.
    QTimer::singleShot(0, [] {
        Form2->UseMask->setChecked(false);
        QTest::mouseClick(Form2->CancelBtn, Qt::LeftButton);
    });
    Form2->exec();
    // After Cancel, the box keeps the unchecked state, but the face is not changed until the next
    // Ok applies it.
    EXPECT_FALSE(Form8->isHidden()) << "Cancel changed the face";
    EXPECT_FALSE(Form2->UseMask->isChecked());
    QTimer::singleShot(0, [] { QTest::mouseClick(Form2->OkBtn, Qt::LeftButton); });
    Form2->exec();
    EXPECT_TRUE(Form8->isHidden());
    EXPECT_FALSE(Form1->isHidden());
    // The exit stores the unchecked box.
    Form1->SaveSettings();
    // SaveSettings writes lines ended by CR LF, and the unchecked UseMask box is stored as
    // BackMask=0.
    QFile cfg(programFile(QStringLiteral("Zelbar.cfg")));
    ASSERT_TRUE(cfg.open(QIODevice::ReadOnly));
    EXPECT_TRUE(cfg.readAll().contains("BackMask=0\r\n"));
}

TEST_F(Preferences, TheWaveDriverResetsAndLocksThePitch)
{
    // ModuleClick reads the chosen item. Index 0 first makes sure that the later change to index 1
    // is a real switch.
    Form2->Module->setItemIndex(0);
    Form2->ModuleClick();
    Form11->PitchBar->setValue(1500);
    Form2->Module->setItemIndex(1);
    Form2->ModuleClick();
    // Choosing item 1 sets the pitch back to 1000 from 1500 and disables the bar. Going back to
    // item 0 enables it without restoring 1500.
    EXPECT_EQ(Form11->PitchBar->Value(), 1000);
    EXPECT_FALSE(Form11->PitchBar->isEnabled());
    EXPECT_EQ(Form11->PitchLabel->text(), QStringLiteral("Pitch"));
    Form2->Module->setItemIndex(0);
    Form2->ModuleClick();
    EXPECT_TRUE(Form11->PitchBar->isEnabled());
    EXPECT_EQ(Form11->PitchBar->Value(), 1000);
}

TEST_F(Preferences, AnUnusableRegistryStoreFailsTheLastStepOnly)
{
    // A store that is a folder is never written, also for root.
    ASSERT_TRUE(QDir().mkpath(Registry::defaultStorePath()));
    const QRect area = ScreenArea();
    Form2->DockPlayList->setChecked(false);
    Form2->LeftDock->setChecked(true);
    Form2->UseMask->setChecked(true);
    Form2->CP1->SetSelectedColor(0x112233);
    // A call that returns without throwing is a failure. The expected ClassLibError names the
    // value it could not write.
    try {
        Form2->ApplyPreferences();
        ADD_FAILURE() << "no error";
    } catch (const ClassLibError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Failed to set data for 'Allow'"));
    }
    // The earlier steps, dock side, gradient colour and mask face, took effect before the failing
    // write.
    EXPECT_EQ(Form1->x(), area.x());
    EXPECT_EQ(Form1->FountainFill1->FromColor(), 0x112233);
    EXPECT_FALSE(Form8->isHidden());
    EXPECT_TRUE(QFileInfo(Registry::defaultStorePath()).isDir());
    // The folder is removed and bar mode restored, so the write succeeds again for later tests.
    QDir(Registry::defaultStorePath()).removeRecursively();
    Form2->UseMask->setChecked(false);
    Form2->ApplyPreferences();
}

TEST_F(Preferences, NamedColourPairsThroughTheWindow)
{
    // Each entry is three CR LF lines: a name, then the from colour and the to colour as decimal
    // integers. Here there are two entries with the same name.
    writeColourFile("Sea\r\n12632064\r\n16777215\r\nSea\r\n255\r\n65280\r\n");
    Form2->FormCreate();
    EXPECT_EQ(names(), QStringList({"Sea", "Sea"}));
    EXPECT_EQ(Form2->BestColor->currentIndex(), -1);

    // Same names stay apart by their place.
    Form2->BestColor->setCurrentIndex(1);
    // Choosing index 1 takes the second "Sea" pair, 255 and 65280, into both pickers and into this
    // window's preview.
    Form2->BestColorChange();
    EXPECT_EQ(Form2->CP1->SelectedColor(), 255);
    EXPECT_EQ(Form2->CP2->SelectedColor(), 65280);
    EXPECT_EQ(Form2->FountainFill1->FromColor(), 255);
    EXPECT_EQ(Form2->FountainFill1->ToColor(), 65280);
    // Only the preview changes until the next ApplyColors.
    Form1->FountainFill1->SetFromColor(cl::Lime);
    // Form1's fill is Lime before the change, and staying Lime after it shows that BestColorChange
    // touches only the preview.
    Form2->BestColor->setCurrentIndex(0);
    Form2->BestColorChange();
    EXPECT_EQ(Form1->FountainFill1->FromColor(), cl::Lime);

    // Add with an empty name to a list of two.
    Form2->CP1->SetSelectedColor(-2147483647 - 1);
    Form2->CP2->SetSelectedColor(7);
    // With an empty name, the new entry is called "Zelbar Color" plus the new count, 3 for a list
    // of two. The entry is appended to the file, and the chosen index stays 0.
    Form2->CAddBtnClick();
    EXPECT_EQ(names(), QStringList({"Sea", "Sea", "Zelbar Color 3"}));
    EXPECT_EQ(Form2->BestColor->currentIndex(), 0);
    EXPECT_EQ(colourFile(), QByteArray("Sea\r\n12632064\r\n16777215\r\nSea\r\n255\r\n65280\r\n"
                                       "Zelbar Color 3\r\n-2147483648\r\n7\r\n"));
    // A given name is used as it stands, and the name field is not cleared afterwards.
    Form2->ColorName->setText(QStringLiteral("Mine"));
    Form2->CAddBtnClick();
    EXPECT_EQ(Form2->ColorName->text(), QStringLiteral("Mine"));
    EXPECT_EQ(names().last(), QStringLiteral("Mine"));

    // Remove: nothing chosen does nothing; the chosen one goes, and nothing is chosen.
    Form2->BestColor->setCurrentIndex(-1);
    // With nothing chosen, Remove leaves all four entries.
    Form2->CRemoveBtnClick();
    EXPECT_EQ(names().size(), 4);
    Form2->BestColor->setCurrentIndex(0);
    // Removing the chosen first entry drops only that entry and leaves nothing chosen.
    Form2->CRemoveBtnClick();
    EXPECT_EQ(names(), QStringList({"Sea", "Zelbar Color 3", "Mine"}));
    EXPECT_EQ(Form2->BestColor->currentIndex(), -1);
    // The first entry is chosen and removed three times, which empties the list.
    for (int left = 3; left > 0; --left) {
        Form2->BestColor->setCurrentIndex(0);
        Form2->CRemoveBtnClick();
    }
    // The last one removed deletes the file, and the list is empty, also at the next start.
    EXPECT_TRUE(names().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Form2->BestColorsPath()));
    // A window made afresh reads no file and so lists nothing.
    TForm2 next;
    EXPECT_EQ(next.BestColor->count(), 0);
}

TEST_F(Preferences, ALastEntryWithoutColoursLoadsWhiteAndBlack)
{
    // The last entry, "B", has a name but no colour lines.
    writeColourFile("A\r\n1\r\n2\r\nB\r\n");
    Form2->LoadBestColorNames();
    EXPECT_EQ(names(), QStringList({"A", "B"}));
    Form2->SelectBestColors(1);
    // An entry without colours selects white for the first picker and black for the second.
    EXPECT_EQ(Form2->CP1->SelectedColor(), 0xFFFFFF);
    EXPECT_EQ(Form2->CP2->SelectedColor(), 0);
    // The file vanished meanwhile: white and black, and the list stays.
    QFile::remove(Form2->BestColorsPath());
    // When the file is absent, selecting an entry also gives white and black. A later
    // LoadBestColorNames keeps the names already listed.
    Form2->SelectBestColors(0);
    EXPECT_EQ(Form2->CP1->SelectedColor(), 0xFFFFFF);
    Form2->LoadBestColorNames();
    EXPECT_EQ(names(), QStringList({"A", "B"}));
}

TEST_F(Preferences, AColourFileThatIsAFolderIsLeftAlone)
{
    // With the colour path as a folder, loading keeps the listed "kept", and adding neither lists
    // a name nor replaces the folder.
    ASSERT_TRUE(QDir().mkpath(Form2->BestColorsPath()));
    Form2->BestColor->addItem(QStringLiteral("kept"));
    Form2->LoadBestColorNames();
    EXPECT_EQ(names(), QStringList({"kept"}));
    Form2->CAddBtnClick();
    EXPECT_EQ(names(), QStringList({"kept"})) << "a failed add listed a name";
    EXPECT_TRUE(QFileInfo(Form2->BestColorsPath()).isDir());
    QDir(Form2->BestColorsPath()).removeRecursively();
}

TEST_F(Preferences, RandomColoursPickAPairPerSong)
{
    writeColourFile("Only\r\n255\r\n65280\r\n");
    Form2->LoadBestColorNames();
    Form2->RandColor->setChecked(true);
    Form2->CP1->SetSelectedColor(0x010203);
    Form2->CP2->SetSelectedColor(0x040506);
    // With one pair nothing changes.
    for (int i = 0; i < 5; ++i)
        Form2->RandomBestColors();
    EXPECT_EQ(Form2->CP1->SelectedColor(), 0x010203);
    EXPECT_EQ(Form2->BestColor->currentIndex(), -1);

    // Entry i holds the colours 1 + 2i and 2 + 2i. For example, C at index 2 gives 5 and 6.
    writeColourFile("A\r\n1\r\n2\r\nB\r\n3\r\n4\r\nC\r\n5\r\n6\r\n");
    Form2->LoadBestColorNames();
    QSet<int> seen;
    // The choice is random, so calls repeat until all three indexes are seen, bounded at 200.
    for (int i = 0; i < 200 && seen.size() < 3; ++i) {
        Form2->RandomBestColors();
        const int index = Form2->BestColor->currentIndex();
        ASSERT_GE(index, 0);
        seen.insert(index);
        EXPECT_EQ(Form2->CP1->SelectedColor(), 1 + 2 * index);
        EXPECT_EQ(Form2->CP2->SelectedColor(), 2 + 2 * index);
        // Applied at once.
        EXPECT_EQ(Form1->FountainFill1->FromColor(), 1 + 2 * index);
    }
    EXPECT_EQ(seen.size(), 3);
    // Off, or in a song load with the option off: nothing.
    Form2->RandColor->setChecked(false);
    // Once RandColor is unchecked, RandomBestColors leaves the pickers as they are.
    Form2->CP1->SetSelectedColor(0x010203);
    Form2->RandomBestColors();
    EXPECT_EQ(Form2->CP1->SelectedColor(), 0x010203);
}

TEST_F(Preferences, LoadingASongPicksRandomColoursWhenAsked)
{
    writeColourFile("A\r\n1\r\n2\r\nB\r\n3\r\n4\r\n");
    Form2->LoadBestColorNames();
    fixtures::ToneSpec spec;
    spec.seconds = 0.2;
    // A 0.2 second tone made in the fixture's folder gives LoadSong a real file to load.
    const QString song = fixtures::makeMp3(dir.path(), QStringLiteral("song.mp3"), spec);
    Form2->RandColor->setChecked(false);
    LoadSong(song);
    // With RandColor off, loading a song chooses no pair.
    EXPECT_EQ(Form2->BestColor->currentIndex(), -1);
    Form2->RandColor->setChecked(true);
    LoadSong(song);
    const int index = Form2->BestColor->currentIndex();
    ASSERT_GE(index, 0);
    EXPECT_EQ(Form1->FountainFill1->FromColor(), 1 + 2 * index);
    EXPECT_EQ(Form1->LFileName->text(), song);
    // Playback is stopped so that it does not run into later tests.
    Form1->StopBtnClick();
}

TEST_F(Preferences, ACancelledMaskChoiceChangesNothingAndClearForgetsTheMask)
{
    // The tooltip holds the mask path. The fixture's answerer cancels the open dialog, so the path
    // must stay.
    Form2->LoadBtn->setToolTip(QStringLiteral("/masks/kept.msk"));
    Form2->LoadBtnClick();
    EXPECT_EQ(answers.count(QStringLiteral("TOpenDialog")), 1);
    // The dialog starts in the program's Masks folder.
    EXPECT_EQ(Form2->OpenDialog1->InitialDir(), programFile(QStringLiteral("Masks")));
    EXPECT_EQ(Form2->LoadBtn->toolTip(), QStringLiteral("/masks/kept.msk"));
    // ClearMask empties the path held in the tooltip.
    QTest::mouseClick(Form2->ClearMask, Qt::LeftButton);
    EXPECT_TRUE(Form2->LoadBtn->toolTip().isEmpty());
}

// The window has no frame of the window manager's: its gradient caption, across the
// top, is its title bar, the client area of 481 x 270 stands below it, and dragging the
// caption moves the window.
TEST_F(Preferences, TheGradientCaptionIsTheTitleBar)
{
    auto *caption = Form2->findChild<TRxGradientCaption *>();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->Caption(), QStringLiteral("Preferences"));
    // The caption spans the full width at the very top, at least one text line high.
    EXPECT_EQ(caption->geometry(), QRect(0, 0, Form2->width(), caption->height()));
    EXPECT_GE(caption->height(), QFontMetrics(caption->font()).height());
    // Every control must start below the caption, with at least 481 by 270 left for the client
    // area.
    const int clientTop = caption->height();
    EXPECT_GE(Form2->height() - clientTop, 270);
    EXPECT_GE(Form2->width(), 481);
    for (QWidget *control : std::initializer_list<QWidget *>{Form2->PageControl1, Form2->OkBtn, Form2->CancelBtn})
        EXPECT_GE(control->y(), clientTop) << control->metaObject()->className();

    Form2->move(100, 100);
    Form2->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form2));
    // The press at (10,5) and the release at (60,25) make a drag of (50,20), so the window moves
    // from (100,100) to (150,120).
    QTest::mousePress(caption, Qt::LeftButton, {}, QPoint(10, 5));
    QTest::mouseMove(caption, QPoint(60, 25));
    QTest::mouseRelease(caption, Qt::LeftButton, {}, QPoint(60, 25));
    EXPECT_EQ(Form2->pos(), QPoint(150, 120));
    Form2->hide();
}

// The "Masks" page shows its picture beside its controls, none of them covered.
TEST_F(Preferences, TheMasksPageShowsItsPicture)
{
    // Page 5 is checked by its tab text before its contents are trusted.
    QWidget *masks = Form2->PageControl1->widget(5);
    ASSERT_EQ(Form2->PageControl1->tabText(5), QStringLiteral("Masks"));
    Form2->PageControl1->setCurrentIndex(5);
    Form2->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form2));
    const QLabel *picture = nullptr;
    // The last label on the page holding a pixmap is taken as the picture.
    for (const QLabel *label : masks->findChildren<QLabel *>())
        if (!label->pixmap().isNull())
            picture = label;
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(masks->rect().contains(picture->geometry())) << "inside the page";
    // A drawing, not a plain patch: many colours.
    const QImage image = picture->pixmap().toImage();
    QSet<QRgb> colours;
    // Every second pixel in both directions is sampled, and more than 20 distinct colours must be
    // found.
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 20);
    // Only visible direct children of the page are checked for overlap with the picture.
    for (const QWidget *control : masks->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (control == picture || !control->isVisible())
            continue;
        EXPECT_FALSE(control->geometry().intersects(picture->geometry())) << control->metaObject()->className();
    }
    Form2->hide();
    // The first tab is restored so that later tests see the usual page.
    Form2->PageControl1->setCurrentIndex(0);
}

// The window is made at start and hidden: its picture is drawn when it first shows,
// not before, and then once for all later showings.
TEST_F(Preferences, TheMasksPictureIsDrawnAtTheFirstShowing)
{
    // A window made and never shown must not have drawn its picture yet.
    TForm2 fresh;
    EXPECT_TRUE(fresh.Image1->pixmap().isNull()) << "drawn while the window is hidden";
    fresh.PageControl1->setCurrentIndex(5);
    fresh.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fresh));
    const QPixmap drawn = fresh.Image1->pixmap();
    ASSERT_FALSE(drawn.isNull());
    // The drawn pixmap must equal maskPagePicture() and match the label's size.
    EXPECT_EQ(drawn.toImage(), maskPagePicture().toImage());
    EXPECT_EQ(drawn.size(), fresh.Image1->size());
    // What the page shows in the picture's place is the picture.
    QImage page(fresh.Image1->size(), QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::transparent);
    fresh.Image1->render(&page, QPoint(), QRegion(), QWidget::DrawChildren);
    QImage expected = page;
    expected.fill(Qt::transparent);
    {
        QPainter p(&expected);
        p.drawPixmap(0, 0, drawn);
    }
    EXPECT_EQ(page, expected);
    fresh.hide();
    fresh.show();
    // The same cache key after hiding and showing again means the pixmap was kept rather than
    // drawn again.
    EXPECT_EQ(fresh.Image1->pixmap().cacheKey(), drawn.cacheKey()) << "drawn anew at a later showing";
    fresh.hide();
}

} // namespace
