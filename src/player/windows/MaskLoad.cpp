// LoadMask: dresses the skinned window with a mask file while the splash window shows
// its progress. Each step of the progress bar follows a fixed part of the load, so a
// mask with a back picture advances it 28 times and one without 26 times.
#include "player/windows/Skinned.h"

#include "components/CoolColorPickBtn.h"
#include "components/GProgress.h"
#include "platform/Application.h"
#include "platform/ClassLibError.h"
#include "player/bar/MainBar.h"
#include "player/windows/FormSupport.h"
#include "player/windows/MaskSplash.h"
#include "player/windows/Preferences.h"
#include "skineditor/MaskFile.h"
#include "widgets/AnotherGauge.h"
#include "widgets/BitmapFile.h"
#include "widgets/ExplodeForm.h"
#include "widgets/FormShaper.h"
#include "widgets/Gauge.h"
#include "widgets/SecretPanel.h"
#include "widgets/Shape.h"
#include "widgets/Slider.h"
#include "widgets/TransparentButton.h"

#include <QCheckBox>
#include <QLabel>
#include <QToolButton>
#include <algorithm>

namespace zelbar {

namespace {

void stepIt()
{
    if (Form10)
        Form10->PBAR->StepIt();
}

// A font size in points, as the window system turns it into pixels. Sizes beyond what
// a window of the player could show are held at a size that still can.
void setFontPoints(QWidget *control, int points)
{
    QFont font = control->font();
    font.setPixelSize(pointsToPixels(std::clamp(points, 1, 300)));
    control->setFont(font);
}

// Object bounds from a mask are kept within the largest window a back picture can
// give, so that no control asks for more than the screen could ever show of it.
int boundSize(int value)
{
    return std::clamp(value, 0, BitmapSideLimit);
}

int boundPlace(int value)
{
    return std::clamp(value, -BitmapSideLimit, BitmapSideLimit);
}

std::optional<TGaugeKind> gaugeKind(std::optional<MaskVuKind> kind)
{
    if (!kind)
        return std::nullopt;
    switch (*kind) {
    case MaskVuKind::Horizontal: return gkHorizontalBar;
    case MaskVuKind::Vertical: return gkVerticalBar;
    case MaskVuKind::Pie: return gkPie;
    case MaskVuKind::Needle: return gkNeedle;
    case MaskVuKind::GradVertical: return std::nullopt;
    }
    return std::nullopt;
}

void loadGlyph(TTransparentButton *button, const QString &maskPath, const QString &name)
{
    const QString file = MaskBitmapPath(maskPath, name);
    if (!file.isEmpty())
        button->LoadGlyph(file);
}

// The knob lies at its top, the bar one pixel under it from the bar's left, and the
// label directly under the bar; the knob keeps its place along the bar.
void placeLevelControl(TShape *knob, TShape *bar, QLabel *label, int knobTop, int barLeft)
{
    const int offset = knob->x() - bar->x();
    knob->move(knob->x(), boundPlace(knobTop));
    bar->move(boundPlace(barLeft), bar->y());
    knob->move(bar->x() + offset, knob->y());
    label->move(bar->x(), label->y());
    bar->move(bar->x(), knob->y() + knob->height() + 1);
    label->move(label->x(), knob->y() + knob->height() + bar->height() + 1);
}

void applyMask(TForm8 *form, const QString &path)
{
    const MaskRecord mask = ReadMask(path);
    stepIt();
    form->FormShaper1->setActive(false);

    // The back picture gives the window its size and outline.
    const QString back = MaskBitmapPath(path, mask.BackImage);
    if (!back.isEmpty()) {
        const QImage picture = ReadBitmapFile(back);
        form->BackImage->setPixmap(QPixmap::fromImage(picture));
        form->BackImage->resize(picture.size());
        form->resize(picture.size());
        stepIt();
        form->FormShaper1->setPicture(picture);
        form->FormShaper1->setMaskColor(mask.BackColor);
        stepIt();
        form->FormShaper1->setActive(true);
        // A larger picture keeps the whole window on the screen it stands on: its right
        // or bottom part would otherwise go off that screen's edge.
        const QRect place = form->frameGeometry();
        form->move(PlaceInside(AreaAround(place), place.topLeft(), place.size()));
    }

    const QString thumb = MaskBitmapPath(path, mask.SliderThumb);
    if (!thumb.isEmpty()) {
        const QImage picture = ReadBitmapFile(thumb);
        form->SliderThumb->setPixmap(QPixmap::fromImage(picture));
        form->SliderThumb->resize(picture.size());
        form->Slider->setThumbHorizontal(picture);
        form->Slider->setThumbVertical(picture);
    }
    form->Slider->setColor(mask.SliderColor);
    form->Slider->setOrientation(SliderKindOf(mask.SliderKind) == MaskSliderKind::Horizontal
                                     ? soHorizontal
                                     : soVertical);
    setFontPoints(form->PlayTime, mask.TimeFont);
    stepIt();
    setFontPoints(form->Title, mask.TitleFont);
    form->Title->setColor(mask.TitleColor);
    stepIt();

    for (QWidget *gauge : std::initializer_list<QWidget *>{form->GVU_R, form->GVU_L, form->VU_R, form->VU_L})
        gauge->hide();
    form->VU_R->setBackColor(mask.VUColor);
    form->VU_L->setBackColor(form->VU_R->BackColor());
    form->GVU_R->setColor(form->VU_R->Color());
    form->GVU_L->setColor(form->VU_R->Color());
    const std::optional<MaskVuKind> vuKind = VuKindOf(mask.VUKind);
    if (const std::optional<TGaugeKind> kind = gaugeKind(vuKind))
        form->VU_R->setKind(*kind);
    form->VU_L->setKind(form->VU_R->Kind());
    stepIt();
    if (vuKind == MaskVuKind::GradVertical) {
        form->GVU_R->show();
        form->GVU_L->show();
    } else {
        form->VU_R->show();
        form->VU_L->show();
    }

    loadGlyph(form->PlayBtn, path, mask.PlayBtn);
    loadGlyph(form->PauseBtn, path, mask.PauseBtn);
    loadGlyph(form->StopBtn, path, mask.StopBtn);
    stepIt();
    loadGlyph(form->OpenBtn, path, mask.OpenBtn);
    loadGlyph(form->PrevBtn, path, mask.PrevBtn);
    loadGlyph(form->NextBtn, path, mask.NextBtn);
    loadGlyph(form->LoopBtn, path, mask.LoopBtn);
    loadGlyph(form->RandBtn, path, mask.RandBtn);

    placeLevelControl(form->VShape, form->VBar, form->Volume, mask.VolumeT, mask.VolumeL);
    placeLevelControl(form->BShape, form->BBar, form->Balance, mask.BalanceT, mask.BalanceL);
    stepIt();

    for (int i = 0; i < MaskObjectCount; ++i) {
        const MaskObjectBounds &b = mask.Objects[static_cast<std::size_t>(i)];
        stepIt();
        QWidget *control = form->LayoutObject(i);
        control->resize(boundSize(b.Width), control->height());
        control->resize(control->width(), boundSize(b.Height));
        control->move(boundPlace(b.Left), control->y());
        control->move(control->x(), boundPlace(b.Top));
    }
    form->GVU_R->setGeometry(form->VU_R->geometry());
    form->GVU_L->setGeometry(form->VU_L->geometry());

    if (Form2) {
        Form2->CP1->SetSelectedColor(mask.BestColor1);
        Form2->CP2->SetSelectedColor(mask.BestColor2);
        Form2->ApplyColors();
    }
    form->Title->AddLine(QString());
    form->Title->AddLine(QStringLiteral("Mask Author: ") + mask.Author);
    form->Title->AddLine(QString());
}

void closeSplash()
{
    if (!Form10)
        return;
    // While a song plays the splash goes at once; otherwise it fades out.
    if (Form1 && Form1->PlayBtn->isHidden())
        Form10->ExplodeForm1->setShowType(stShow);
    Form10->hide();
    Form10->PBAR->SetPosition(0);
}

} // namespace

void LoadMask(TForm8 *form, const QString &path)
{
    if (!form || !MaskFileExists(path))
        return;
    const bool faceShown = form->isVisible() || (Form1 && Form1->isVisible());
    form->hide();
    // The splash is made for the first load: a player without masks never needs it.
    if (!Form10)
        Form10 = new TForm10;
    Form10->ExplodeForm1->setShowType(stHide);
    Form10->show();
    Form10->raise();
    Form10->repaint();
    try {
        applyMask(form, path);
    } catch (const ClassLibError &) {
        // A picture that cannot be read ends the load where it stands: what was applied
        // stays, the splash goes, and the face the player showed is shown again.
        closeSplash();
        if (faceShown) {
            if (Form2 && Form2->UseMask->isChecked())
                form->show();
            else if (Form1)
                Form1->show();
        }
        throw;
    }
    closeSplash();
}

} // namespace zelbar
