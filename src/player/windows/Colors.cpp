// The theme colours of the Preferences window (CP1, CP2): ApplyColors paints them
// onto the player's windows, and the named pairs of "ZBColors.mnu" load, add and
// remove them.
#include "player/windows/Preferences.h"

#include "components/CoolColorPickBtn.h"
#include "components/CoolLabel.h"
#include "components/FountainFill.h"
#include "player/bar/MainBar.h"
#include "player/bar/PlayerState.h"
#include "player/formats/BestColors.h"
#include "player/windows/AddFiles.h"
#include "player/windows/Equalizer.h"
#include "player/windows/FormSupport.h"
#include "player/windows/GradientFrame.h"
#include "player/windows/Playlist.h"
#include "player/windows/Skinned.h"
#include "player/windows/Statistics.h"
#include "widgets/AnotherGauge.h"
#include "widgets/ExplorerButton.h"
#include "widgets/FnpListBox.h"
#include "widgets/Gauge.h"
#include "widgets/SecretPanel.h"
#include "widgets/Shape.h"
#include "widgets/Slider.h"
#include "widgets/TransparentButton.h"

#include "platform/ProgramFolder.h"
#include "platform/LocalFiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

namespace zelbar {

namespace {

// A label's or strip's text colour.
void setFontColor(QWidget *w, TColor color)
{
    // Both roles are set because labels draw their text with WindowText, while edit and list
    // widgets draw theirs with Text.
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, toQColor(color));
    pal.setColor(QPalette::Text, toQColor(color));
    w->setPalette(pal);
}

// A panel's background colour.
void setPanelColor(QWidget *w, TColor color)
{
    // Child widgets do not paint their Window colour unless auto-fill is on, so without this line
    // the new colour would not show.
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, toQColor(color));
    w->setPalette(pal);
}

} // namespace

// Paints the bar (Form1) and Form8 with the pair: c1 mostly for grounds and bars, c2 mostly for
// text. Each window is skipped while its global pointer is null.
void ApplyFaceColors(TColor c1, TColor c2)
{
    if (Form1) {
        Form1->RxSlider1->setColor(c2);
        setPanelColor(Form1->ShowPanel, c1);
        Form1->FountainFill1->SetFromColor(c1);
        Form1->FountainFill1->SetToColor(c2);
        setPanelColor(Form1->Panel2, c1);
        setPanelColor(Form1->Panel3, c1);
        setPanelColor(Form1->Panel5, c1);
        setFontColor(Form1->Panel3, c2);
        setFontColor(Form1->PlayTime, c2);
        Form1->PBarR1->setForeColor(c1);
        Form1->PBarL1->setForeColor(c2);
        Form1->ShowListBtn->setUnselectedFontColor(c2);
        Form1->NailBtn->setUnselectedFontColor(c2);
        Form1->ExitBtn->setUnselectedFontColor(c2);
        // ApplyColors may turn this colour red again afterwards, so a later call here does not
        // clear the shutdown look by itself.
        Form1->ExitBtn->setFontColor(c2);
    }
    if (Form8) {
        Form8->VU_R->setForeColor(c1);
        Form8->VU_L->setForeColor(c1);
        Form8->GVU_R->setForeColor(c1);
        Form8->GVU_L->setForeColor(c1);
        Form8->GVU_R->setLowColor(c2);
        Form8->GVU_L->setLowColor(c2);
        Form8->Title->setFontColor(c1);
        setFontColor(Form8->PlayTime, c1);
        Form8->PlayList->setFontColor(c2);
        Form8->Configration->setFontColor(c2);
        Form8->OnTop->setFontColor(c2);
        Form8->Minimize->setFontColor(c2);
        Form8->Information->setFontColor(c2);
        Form8->ExitBtn->setUnselectedFontColor(c2);
        Form8->ExitBtn->setFontColor(c1);
        Form8->VShape->setBrushColor(c1);
        Form8->BShape->setBrushColor(c1);
        Form8->VBar->setBrushColor(c2);
        Form8->BBar->setBrushColor(c2);
        setFontColor(Form8->Volume, c1);
        setFontColor(Form8->Balance, c1);
    }
}

// Reads the pair from the two pickers and paints every window whose pointer is set. This window's
// own preview gradient is painted too. The red exit-button step runs last so that it wins over
// ApplyFaceColors.
void TForm2::ApplyColors()
{
    const TColor c1 = CP1->SelectedColor();
    const TColor c2 = CP2->SelectedColor();
    ApplyFaceColors(c1, c2);

    if (Form3) {
        setPanelColor(Form3->M, c1);
        setFontColor(Form3->Label1, c1);
        setFontColor(Form3->Label2, c1);
        setFontColor(Form3->Label3, c1);
        setFontColor(Form3->Label4, c1);
        setFontColor(Form3->Label5, c2);
        setFontColor(Form3->SongTime, c2);
        Form3->EditTag->setFontColor(c1);
        Form3->ExitBtn->setFontColor(c2);
        Form3->NailBtn->setFontColor(c2);
        // Form3's gradient runs from c2 to c1, the reverse of the bar's and of this window's
        // preview.
        Form3->FountainFill2->SetToColor(c1);
        Form3->FountainFill2->SetFromColor(c2);
        Form3->FnpListBox1->setFontColor(c1);
        Form3->FnpListBox1->setColor(c2);
        setPanelColor(Form3->Panel1, c1);
        setPanelColor(Form3->Panel2, c1);
        setPanelColor(Form3->Panel3, c1);
        setPanelColor(Form3->Panel4, c1);
        setFontColor(Form3->Panel3, c2);
    }

    if (Form7) {
        Form7->Frame->SetOuterColor(c1);
        Form7->TitleLabel->SetFontColor(c2);
    }

    if (Form9) {
        Form9->Frame->SetOuterColor(c1);
        Form9->TitleLabel->SetFontColor(c2);
    }

    FountainFill1->SetFromColor(c1);
    FountainFill1->SetToColor(c2);

    if (Form11) {
        Form11->Frame->SetOuterColor(c1);
        Form11->CoolLabel1->SetFontColor(c2);
    }

    // An armed shutdown shows in red exit buttons.
    if (ShutdownMode != 3) {
        // This must follow ApplyFaceColors, which has just set these buttons' unselected colour to
        // c2. Any ShutdownMode other than 3 turns them red.
        if (Form1)
            Form1->ExitBtn->setUnselectedFontColor(cl::Red);
        if (Form8)
            Form8->ExitBtn->setUnselectedFontColor(cl::Red);
    }
}

QString TForm2::BestColorsPath()
{
    // The pair file lives in the program folder, and every load, append and remove goes through
    // this one path.
    return programFile(QStringLiteral("ZBColors.mnu"));
}

void TForm2::LoadBestColorNames()
{
    const std::optional<QStringList> names = ReadBestColorNames(BestColorsPath());
    // When there is nothing to read, the combo keeps its items. For that reason CRemoveBtnClick
    // clears the list itself once the file is gone.
    if (!names)
        return;
    BestColor->clear();
    BestColor->addItems(*names);
    // After a reload no pair is shown as chosen until the user or RandomBestColors picks one.
    BestColor->setCurrentIndex(-1);
}

void TForm2::SelectBestColors(int index)
{
    // An index of -1 is the combo's "nothing chosen" and loads nothing.
    if (index < 0)
        return;
    const BestColorPair pair = ReadBestColorPair(BestColorsPath(), index);
    CP1->SetSelectedColor(pair.color1);
    CP2->SetSelectedColor(pair.color2);
    // Only the preview is repainted here; the other windows change only when ApplyColors runs.
    CP1MouseUp();
}

void TForm2::BestColorChange()
{
    SelectBestColors(BestColor->currentIndex());
}

void TForm2::CAddBtnClick()
{
    QString name = ColorName->text();
    if (name.isEmpty())
        name = DefaultBestColorName(BestColor->count());
    // When the append fails, neither the file nor the list changes.
    if (!AppendBestColor(BestColorsPath(), name, CP1->SelectedColor(), CP2->SelectedColor()))
        return;
    // The list takes the name as the file holds it: on one line.
    name.replace(QLatin1Char('\r'), QLatin1Char(' '));
    name.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Adding the first item to an empty combo makes it current. Restoring the saved index (-1
    // here) keeps the new pair from being shown as chosen.
    const int chosen = BestColor->currentIndex();
    BestColor->addItem(name);
    BestColor->setCurrentIndex(chosen);
}

void TForm2::CRemoveBtnClick()
{
    const int index = BestColor->currentIndex();
    if (index < 0)
        return;
    // A pair's place in the combo is taken as its place in the file, so both must stay in the same
    // order.
    RemoveBestColor(BestColorsPath(), index);
    // Removing the last pair deletes the file, and a missing file would leave the
    // list as it is: the removed name must not stay behind.
    if (!pathExists(BestColorsPath()))
        BestColor->clear();
    LoadBestColorNames();
    BestColor->setCurrentIndex(-1);
}

void TForm2::CP1MouseUp()
{
    // The preview runs from the first picker's colour to the second's, as ApplyColors draws it.
    FountainFill1->SetFromColor(CP1->SelectedColor());
    FountainFill1->SetToColor(CP2->SelectedColor());
}

void TForm2::RandomBestColors()
{
    const int names = BestColor->count();
    // Nothing is picked unless RandColor is checked and at least two pairs exist.
    if (!RandColor->isChecked() || names <= 1)
        return;
    // The index is drawn from 0 to names - 1; for example, with 5 names it lies in 0..4.
    const int index = randomIndex(names);
    SelectBestColors(index);
    // SelectBestColors leaves the combo alone, so the chosen name is shown here.
    BestColor->setCurrentIndex(index);
    ApplyColors();
}

} // namespace zelbar
