// The theme colours: ApplyColors paints CP1 and CP2 onto the seven windows, read
// back here from the real controls, and an armed shutdown shows in red exit buttons.
#include "PlaylistWindowFixture.h"

#include "components/CoolColorPickBtn.h"
#include "components/CoolLabel.h"
#include "widgets/AnotherGauge.h"
#include "widgets/Gauge.h"
#include "widgets/SecretPanel.h"
#include "widgets/Shape.h"
#include "widgets/Slider.h"

#include <QFrame>
#include <functional>

namespace {

using namespace zelbar;

// Two distinct theme colours, so every row can tell which one it got and the swap test can map
// each to the other.
constexpr TColor C1 = 0x123456;
constexpr TColor C2 = 0x0A9B8C;

TColor textColor(QWidget *w)
{
    // fromQColor turns the palette's text colour into a TColor for comparison with C1 and C2.
    return fromQColor(w->palette().color(QPalette::WindowText));
}

// A panel's colour counts only when the panel paints its background.
TColor panelColor(QWidget *w)
{
    // -1 equals neither theme colour, so a panel that does not fill its background fails its row
    // instead of passing on a palette it never paints.
    return w->autoFillBackground() ? fromQColor(w->palette().color(QPalette::Window)) : -1;
}

// control and property only name the row in the trace; read is called after ApplyColors, and
// expected is C1, C2 or a fixed colour such as cl::White.
struct Row {
    const char *control;
    const char *property;
    std::function<TColor()> read;
    TColor expected;
};

// The lambdas capture nothing and look up the global forms Form1, Form3 and so on only when
// called. The table must therefore be read after the fixture has set those forms up.
std::vector<Row> colourTable()
{
    std::vector<Row> rows = {
        // main bar
        {"Form1.RxSlider1", "colour", [] { return Form1->RxSlider1->Color(); }, C2},
        {"Form1.ShowPanel", "colour", [] { return panelColor(Form1->ShowPanel); }, C1},
        {"Form1.FountainFill1", "from", [] { return Form1->FountainFill1->FromColor(); }, C1},
        {"Form1.FountainFill1", "to", [] { return Form1->FountainFill1->ToColor(); }, C2},
        {"Form1.Panel2", "colour", [] { return panelColor(Form1->Panel2); }, C1},
        {"Form1.Panel3", "colour", [] { return panelColor(Form1->Panel3); }, C1},
        {"Form1.Panel5", "colour", [] { return panelColor(Form1->Panel5); }, C1},
        {"Form1.Panel3", "font", [] { return textColor(Form1->Panel3); }, C2},
        {"Form1.PlayTime", "font", [] { return textColor(Form1->PlayTime); }, C2},
        {"Form1.PBarR1", "fore", [] { return Form1->PBarR1->ForeColor(); }, C1},
        {"Form1.PBarL1", "fore", [] { return Form1->PBarL1->ForeColor(); }, C2},
        {"Form1.ShowListBtn", "unselected font", [] { return Form1->ShowListBtn->UnselectedFontColor(); }, C2},
        {"Form1.NailBtn", "unselected font", [] { return Form1->NailBtn->UnselectedFontColor(); }, C2},
        {"Form1.ExitBtn", "unselected font", [] { return Form1->ExitBtn->UnselectedFontColor(); }, C2},
        {"Form1.ExitBtn", "font", [] { return Form1->ExitBtn->FontColor(); }, C2},
        // playlist
        {"Form3.M", "brush", [] { return panelColor(Form3->M); }, C1},
        {"Form3.Label1", "font", [] { return textColor(Form3->Label1); }, C1},
        {"Form3.Label2", "font", [] { return textColor(Form3->Label2); }, C1},
        {"Form3.Label3", "font", [] { return textColor(Form3->Label3); }, C1},
        {"Form3.Label4", "font", [] { return textColor(Form3->Label4); }, C1},
        {"Form3.Label5", "font", [] { return textColor(Form3->Label5); }, C2},
        {"Form3.SongTime", "font", [] { return textColor(Form3->SongTime); }, C2},
        {"Form3.EditTag", "font", [] { return Form3->EditTag->FontColor(); }, C1},
        {"Form3.ExitBtn", "font", [] { return Form3->ExitBtn->FontColor(); }, C2},
        {"Form3.NailBtn", "font", [] { return Form3->NailBtn->FontColor(); }, C2},
        {"Form3.FountainFill2", "to", [] { return Form3->FountainFill2->ToColor(); }, C1},
        {"Form3.FountainFill2", "from", [] { return Form3->FountainFill2->FromColor(); }, C2},
        {"Form3.FnpListBox1", "font", [] { return Form3->FnpListBox1->FontColor(); }, C1},
        {"Form3.FnpListBox1", "colour", [] { return Form3->FnpListBox1->Color(); }, C2},
        {"Form3.Panel1", "colour", [] { return panelColor(Form3->Panel1); }, C1},
        {"Form3.Panel2", "colour", [] { return panelColor(Form3->Panel2); }, C1},
        {"Form3.Panel3", "colour", [] { return panelColor(Form3->Panel3); }, C1},
        {"Form3.Panel4", "colour", [] { return panelColor(Form3->Panel4); }, C1},
        {"Form3.Panel3", "font", [] { return textColor(Form3->Panel3); }, C2},
        // add files: the inner ends of the frame stay white
        {"Form7.FountainFill1", "from", [] { return Form7->FountainFill1->FromColor(); }, C1},
        {"Form7.FountainFill1", "to", [] { return Form7->FountainFill1->ToColor(); }, cl::White},
        {"Form7.FountainFill2", "from", [] { return Form7->FountainFill2->FromColor(); }, C1},
        {"Form7.FountainFill2", "to", [] { return Form7->FountainFill2->ToColor(); }, cl::White},
        {"Form7.FountainFill3", "to", [] { return Form7->FountainFill3->ToColor(); }, C1},
        {"Form7.FountainFill3", "from", [] { return Form7->FountainFill3->FromColor(); }, cl::White},
        {"Form7.FountainFill4", "to", [] { return Form7->FountainFill4->ToColor(); }, C1},
        {"Form7.FountainFill4", "from", [] { return Form7->FountainFill4->FromColor(); }, cl::White},
        {"Form7.title", "font", [] { return Form7->TitleLabel->FontColor(); }, C2},
        // skinned window
        {"Form8.VU_R", "fore", [] { return Form8->VU_R->ForeColor(); }, C1},
        {"Form8.VU_L", "fore", [] { return Form8->VU_L->ForeColor(); }, C1},
        {"Form8.GVU_R", "fore", [] { return Form8->GVU_R->ForeColor(); }, C1},
        {"Form8.GVU_L", "fore", [] { return Form8->GVU_L->ForeColor(); }, C1},
        {"Form8.GVU_R", "low", [] { return Form8->GVU_R->LowColor(); }, C2},
        {"Form8.GVU_L", "low", [] { return Form8->GVU_L->LowColor(); }, C2},
        {"Form8.Title", "font", [] { return Form8->Title->FontColor(); }, C1},
        {"Form8.PlayTime", "font", [] { return textColor(Form8->PlayTime); }, C1},
        {"Form8.PlayList", "font", [] { return Form8->PlayList->FontColor(); }, C2},
        {"Form8.Configration", "font", [] { return Form8->Configration->FontColor(); }, C2},
        {"Form8.OnTop", "font", [] { return Form8->OnTop->FontColor(); }, C2},
        {"Form8.Minimize", "font", [] { return Form8->Minimize->FontColor(); }, C2},
        {"Form8.Information", "font", [] { return Form8->Information->FontColor(); }, C2},
        {"Form8.ExitBtn", "unselected font", [] { return Form8->ExitBtn->UnselectedFontColor(); }, C2},
        {"Form8.ExitBtn", "font", [] { return Form8->ExitBtn->FontColor(); }, C1},
        {"Form8.VShape", "brush", [] { return Form8->VShape->BrushColor(); }, C1},
        {"Form8.BShape", "brush", [] { return Form8->BShape->BrushColor(); }, C1},
        {"Form8.VBar", "brush", [] { return Form8->VBar->BrushColor(); }, C2},
        {"Form8.BBar", "brush", [] { return Form8->BBar->BrushColor(); }, C2},
        {"Form8.Volume", "font", [] { return textColor(Form8->Volume); }, C1},
        {"Form8.Balance", "font", [] { return textColor(Form8->Balance); }, C1},
        // statistics
        {"Form9.FountainFill1", "from", [] { return Form9->FountainFill1->FromColor(); }, C1},
        {"Form9.FountainFill1", "to", [] { return Form9->FountainFill1->ToColor(); }, cl::White},
        {"Form9.FountainFill2", "from", [] { return Form9->FountainFill2->FromColor(); }, C1},
        {"Form9.FountainFill3", "to", [] { return Form9->FountainFill3->ToColor(); }, C1},
        {"Form9.FountainFill3", "from", [] { return Form9->FountainFill3->FromColor(); }, cl::White},
        {"Form9.FountainFill4", "to", [] { return Form9->FountainFill4->ToColor(); }, C1},
        {"Form9.title", "font", [] { return Form9->TitleLabel->FontColor(); }, C2},
        // Preferences
        {"Form2.FountainFill1", "from", [] { return Form2->FountainFill1->FromColor(); }, C1},
        {"Form2.FountainFill1", "to", [] { return Form2->FountainFill1->ToColor(); }, C2},
        // equalizer
        {"Form11.FountainFill1", "from", [] { return Form11->FountainFill1->FromColor(); }, C1},
        {"Form11.FountainFill1", "to", [] { return Form11->FountainFill1->ToColor(); }, cl::White},
        {"Form11.FountainFill2", "from", [] { return Form11->FountainFill2->FromColor(); }, C1},
        {"Form11.FountainFill3", "to", [] { return Form11->FountainFill3->ToColor(); }, C1},
        {"Form11.FountainFill3", "from", [] { return Form11->FountainFill3->FromColor(); }, cl::White},
        {"Form11.FountainFill4", "to", [] { return Form11->FountainFill4->ToColor(); }, C1},
        {"Form11.CoolLabel1", "font", [] { return Form11->CoolLabel1->FontColor(); }, C2},
    };
    // The table is built afresh on each call, so both tests that walk it read the controls'
    // current state.
    return rows;
}

// The fixture builds on the playlist window setup and then sets the two colour pickers of Form2
// that ApplyColors reads.
class Colors : public plwintest::PlaylistWindow {
protected:
    void SetUp() override
    {
        PlaylistWindow::SetUp();
        // Mode 3 is the one with no shutdown armed (the last test sets it through item 3), so the
        // exit buttons take the theme colour as the table expects.
        ShutdownMode = 3;
        Form2->CP1->SetSelectedColor(C1);
        Form2->CP2->SetSelectedColor(C2);
    }
};

TEST_F(Colors, EveryRowOfTheTableTakesItsThemeColour)
{
    // One paint with CP1 = C1 and CP2 = C2, then every row is read back from its control.
    Form2->ApplyColors();
    for (const Row &row : colourTable()) {
        SCOPED_TRACE(std::string(row.control) + " " + row.property);
        EXPECT_EQ(row.read(), row.expected);
    }
}

TEST_F(Colors, APaintWithTheColoursSwappedRepaintsEveryRow)
{
    // A control that ignored the call would keep the first paint's colour.
    Form2->ApplyColors();
    // The pickers are swapped after a first paint, so each row must change from the first paint's
    // colour to the other one.
    Form2->CP1->SetSelectedColor(C2);
    Form2->CP2->SetSelectedColor(C1);
    Form2->ApplyColors();
    for (const Row &row : colourTable()) {
        SCOPED_TRACE(std::string(row.control) + " " + row.property);
        // A row expecting C1 now expects C2 and the reverse. Fixed colours such as cl::White on
        // the frames' inner ends stay as they are.
        const TColor swapped = row.expected == C1 ? C2 : row.expected == C2 ? C1 : row.expected;
        EXPECT_EQ(row.read(), swapped);
    }
}

TEST_F(Colors, AnArmedShutdownKeepsTheExitButtonsRedUntilAnOkWithoutOne)
{
    // Modes 0, 1 and 2 each arm a shutdown. Under each, ApplyColors paints the unselected font of
    // both exit buttons red, while the other colours follow the theme.
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        ShutdownMode = mode;
        Form2->ApplyColors();
        EXPECT_EQ(Form1->ExitBtn->UnselectedFontColor(), cl::Red);
        EXPECT_EQ(Form8->ExitBtn->UnselectedFontColor(), cl::Red);
        // The rest of the table is painted all the same.
        EXPECT_EQ(Form1->ExitBtn->FontColor(), C2);
        EXPECT_EQ(Form8->ExitBtn->FontColor(), C1);
        EXPECT_EQ(Form1->NailBtn->UnselectedFontColor(), C2);
    }
    Form2->ShutDownGroup->setItemIndex(3); // "Windows Shutdown :)"
    // ApplyPreferences stores the chosen mode and repaints. With mode 3 the exit buttons'
    // unselected font goes back to C2 on both windows.
    Form2->ApplyPreferences();
    EXPECT_EQ(ShutdownMode, 3);
    EXPECT_EQ(Form1->ExitBtn->UnselectedFontColor(), C2);
    EXPECT_EQ(Form8->ExitBtn->UnselectedFontColor(), C2);
}

TEST_F(Colors, TheFramesRunFromTheirOuterColourToWhite)
{
    // Before any theme: aqua frames on add files and statistics, silver on the
    // equalizer; top and bottom strips in horizontal bands, the sides in vertical ones.
    struct Frame {
        const char *window;
        QWidget *form;
        TFountainFill *top, *left, *bottom, *right;
    };
    // A fresh window shows the look it is made with.
    TForm7 addFiles;
    TForm9 statistics;
    TForm11 equalizer;
    const Frame frames[] = {
        {"add files", &addFiles, addFiles.FountainFill1, addFiles.FountainFill2,
         addFiles.FountainFill3, addFiles.FountainFill4},
        {"statistics", &statistics, statistics.FountainFill1, statistics.FountainFill2,
         statistics.FountainFill3, statistics.FountainFill4},
        {"equalizer", &equalizer, equalizer.FountainFill1, equalizer.FountainFill2,
         equalizer.FountainFill3, equalizer.FountainFill4},
    };
    for (const Frame &f : frames) {
        SCOPED_TRACE(f.window);
        // The equalizer's frame is silver and the other two are aqua; the forms are told apart by
        // address.
        const TColor outer = f.form == &equalizer ? cl::Silver : cl::Aqua;
        const int w = f.form->width();
        const int h = f.form->height();
        // The top strip is 20 high and the bottom one 8 high. Each side is 8 wide and fills the
        // height between them, h - 20 - 8; a window 200 high gives sides 172 high starting at y =
        // 20.
        EXPECT_EQ(f.top->geometry(), QRect(0, 0, w, 20));
        EXPECT_EQ(f.left->geometry(), QRect(0, 20, 8, h - 28));
        EXPECT_EQ(f.bottom->geometry(), QRect(0, h - 8, w, 8));
        EXPECT_EQ(f.right->geometry(), QRect(w - 8, 20, 8, h - 28));
        // Top and left run from the outer colour to white, and bottom and right from white to the
        // outer colour, so white always lies toward the window's inside. This matches the white
        // inner ends in the colour table.
        for (TFountainFill *strip : {f.top, f.left})
            EXPECT_EQ(std::pair(strip->FromColor(), strip->ToColor()), std::pair(outer, cl::White));
        for (TFountainFill *strip : {f.bottom, f.right})
            EXPECT_EQ(std::pair(strip->FromColor(), strip->ToColor()), std::pair(cl::White, outer));
        EXPECT_EQ(f.top->Style(), fsHorizontal);
        EXPECT_EQ(f.bottom->Style(), fsHorizontal);
        EXPECT_EQ(f.left->Style(), fsVertical);
        EXPECT_EQ(f.right->Style(), fsVertical);
        // Only the top strip's step count is checked here.
        EXPECT_EQ(f.top->Steps(), 20);
    }
}

} // namespace
