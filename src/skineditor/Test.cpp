// The skin editor's test window (TForm5): a saved mask shown as the player shows it.
#include "Test.h"

#include "widgets/BitmapFile.h"
#include "MaskFile.h"
#include "View.h"
#include "components/CoolColorPickBtn.h"
#include "platform/Application.h"
#include "platform/ScreenPlace.h"
#include "widgets/AnotherGauge.h"
#include "widgets/FormShaper.h"
#include "widgets/Gauge.h"
#include "widgets/SecretPanel.h"
#include "widgets/Shape.h"
#include "widgets/Slider.h"
#include "widgets/TransparentButton.h"

#include <QComboBox>
#include <QLabel>
#include <algorithm>

namespace zelbar::drapel {

namespace {

// Frameless buttons that take four glyph images side by side, the layout of a mask's glyph
// bitmaps.
TTransparentButton *button(QWidget *parent, const QString &caption, QRect place)
{
    auto *b = new TTransparentButton(parent);
    b->setCaption(caption);
    b->setFrame(frNone);
    b->setNumGlyphs(4);
    b->setGeometry(place);
    return b;
}

QLabel *transparentLabel(QWidget *parent, const QString &caption, QRect place)
{
    auto *l = new QLabel(caption, parent);
    l->setGeometry(place);
    l->setAttribute(Qt::WA_TranslucentBackground);
    return l;
}

TShape *shape(QWidget *parent, TShapeType kind, QRect place)
{
    auto *s = new TShape(parent);
    s->setShape(kind);
    s->setGeometry(place);
    return s;
}

// Sets the palette's text colour; the labels and the play time are coloured through this.
void setTextColour(QWidget *w, TColor colour)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, toQColor(colour));
    w->setPalette(pal);
}

} // namespace

// For example, 0 or a negative size gives 1, 1000 gives 400, and 12 stays 12.
int maskFontPoints(int size)
{
    // A damaged mask may name any number; a font of a few hundred points is the most
    // any window of a skin can show.
    return std::clamp(size, 1, 400);
}

// Builds a default 221 by 218 layout. LoadMaskForTest then resizes the window to the back bitmap
// and places every object from the mask.
TForm5::TForm5(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("Zelbar"));
    resize(221, 218);
    setFont(formPixelFont(QStringLiteral("MS Sans Serif"), 11));

    BackImage = new QLabel(this);
    BackImage->setGeometry(0, 0, 221, 218);
    BackImage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SliderThumb = new QLabel(this);
    SliderThumb->setGeometry(184, 32, 25, 25);
    // Kept hidden; it only holds the thumb picture of the last load.
    SliderThumb->hide();

    Title = new TSecretPanel(this);
    Title->setGeometry(16, 72, 185, 17);
    Title->setCycled(true);
    Title->setInterval(200);
    Title->setFont(formPixelFont(QStringLiteral("Arial"), 11, true));
    Title->setFontColor(cl::Black);
    Title->setLines({QStringLiteral("ZelbarDrapel Test")});
    Title->setActive(true);

    Slider = new TSlider(this);
    Slider->setGeometry(8, 104, 201, 25);
    Slider->setMinValue(0);
    Slider->setMaxValue(100);
    Slider->setIncrement(10);
    Slider->setValue(0);
    // Two thumb states, which the thumb bitmap of a mask supplies for both orientations.
    Slider->setNumThumbStates(2);

    About = button(this, QString(), {8, 8, 73, 17});
    PlayList = button(this, QStringLiteral("P"), {88, 8, 17, 14});
    Information = button(this, QStringLiteral("i"), {104, 8, 17, 14});
    Configration = button(this, QStringLiteral("C"), {120, 8, 17, 14});
    OnTop = button(this, QStringLiteral("T"), {136, 8, 17, 14});
    Minimize = button(this, QStringLiteral("-"), {152, 8, 17, 14});
    ExitBtn = button(this, QStringLiteral("x"), {176, 8, 17, 14});
    RandBtn = button(this, QString(), {8, 184, 33, 25});
    LoopBtn = button(this, QString(), {48, 184, 32, 25});
    StopBtn = button(this, QString(), {96, 184, 32, 25});
    PauseBtn = button(this, QString(), {136, 184, 32, 25});
    PlayBtn = button(this, QString(), {176, 184, 33, 24});
    PrevBtn = button(this, QString(), {136, 160, 19, 17});
    NextBtn = button(this, QString(), {160, 160, 19, 17});
    OpenBtn = button(this, QString(), {184, 160, 20, 17});
    // Only the exit button is given a handler here, and it hides the window.
    ExitBtn->OnClick = [this] { ExitBtnClick(); };

    VU_R = new TGauge(this);
    VU_L = new TGauge(this);
    VU_R->setGeometry(8, 144, 121, 9);
    VU_L->setGeometry(8, 160, 121, 9);
    for (TGauge *g : {VU_R, VU_L}) {
        g->setKind(gkHorizontalBar);
        g->setShowText(false);
        g->setProgress(0);
    }
    GVU_R = new TAnotherGauge(this);
    GVU_L = new TAnotherGauge(this);
    GVU_R->setGeometry(VU_R->geometry());
    GVU_L->setGeometry(VU_L->geometry());
    for (TAnotherGauge *g : {GVU_R, GVU_L}) {
        g->setBlockHeight(3);
        g->setMinValue(0);
        // Values run from 0 to 180. The low and high thresholds of 30 and 150 switch the block
        // colour to lime and red at the ends.
        g->setMaxValue(180);
        g->setValue(100);
        g->setLowValue(30);
        g->setHighValue(150);
        g->setForeColor(cl::White);
        g->setLowColor(cl::Lime);
        g->setHighColor(cl::Red);
        g->setColor(cl::Black);
    }

    VBar = shape(this, stRectangle, {8, 43, 62, 3});
    BBar = shape(this, stRectangle, {80, 43, 45, 3});
    VBar->setBrushColor(cl::Black);
    BBar->setBrushColor(cl::Black);
    VShape = shape(this, stEllipse, {24, 32, 12, 10});
    BShape = shape(this, stEllipse, {96, 32, 12, 10});
    Volume = transparentLabel(this, QStringLiteral("Volume"), {8, 47, 36, 14});
    Balance = transparentLabel(this, QStringLiteral("Balance"), {80, 48, 39, 13});
    PlayTime = transparentLabel(this, QStringLiteral("[00:00]"), {128, 32, 52, 19});
    PlayTime->setAlignment(Qt::AlignCenter);
    PlayTime->setFont(formPixelFont(QStringLiteral("Arial"), 16, true));
    setTextColour(PlayTime, cl::Black);

    // The hidden list and pickers hold values rather than show them. BCP1 and BCP2 keep the theme
    // colours that ApplyBestColors reads.
    Objects = new QComboBox(this);
    Objects->addItems(MaskObjectNames());
    Objects->hide();
    BCP1 = new TCoolColorPickBtn(this);
    BCP2 = new TCoolColorPickBtn(this);
    BCP1->hide();
    BCP2->hide();

    FormShaper1 = new TFormShaper(this);
    // Black is only the starting mask colour; a load replaces it with the mask's BackColor.
    FormShaper1->setMaskColor(cl::Black);
    FormShaper1->setActive(false);
    FormShaper1->setMoveMode(fmFullMove);

    // The order must equal MaskObjectNames: index i is placed from mask.Objects[i]. Indices 12 to
    // 19 are the glyph buttons, Play to Rand, which GlyphButton relies on.
    m_objects = {Slider,  Title,   About,    PlayList, Information, Configration, OnTop,
                 Minimize, ExitBtn, PlayTime, VU_R,     VU_L,        PlayBtn,      PauseBtn,
                 StopBtn, OpenBtn, PrevBtn,  NextBtn,  LoopBtn,     RandBtn};

    centreOnScreen(this);
}

TForm5::~TForm5()
{
    if (Form5 == this)
        Form5 = nullptr;
}

QWidget *TForm5::ObjectControl(int object) const
{
    // at() throws std::out_of_range for an index outside 0 to 19.
    return m_objects.at(static_cast<std::size_t>(object));
}

TTransparentButton *TForm5::GlyphButton(int i) const
{
    // The cast holds because entries 12 to 19 are TTransparentButtons. i runs from 0 (Play) to 7
    // (Rand), the same order as the glyph array in LoadMaskForTest.
    return static_cast<TTransparentButton *>(ObjectControl(12 + i));
}

void TForm5::FormCreate()
{
    // Hands the back-image label to the shaper as its background.
    FormShaper1->setBackground(BackImage);
}

void TForm5::ExitBtnClick()
{
    hide();
}

// The first theme colour goes to the gauges, the title text, the three labels and both knobs. The
// second goes to the five small caption buttons and the two bars.
void ApplyBestColors(TForm5 *window)
{
    const TColor first = window->BCP1->SelectedColor();
    const TColor second = window->BCP2->SelectedColor();
    for (TGauge *g : {window->VU_R, window->VU_L})
        g->setForeColor(first);
    for (TAnotherGauge *g : {window->GVU_R, window->GVU_L})
        g->setForeColor(first);
    window->Title->setFontColor(first);
    for (QLabel *l : {window->PlayTime, window->Volume, window->Balance})
        setTextColour(l, first);
    window->VShape->setBrushColor(first);
    window->BShape->setBrushColor(first);
    for (TTransparentButton *b : {window->PlayList, window->Configration, window->OnTop,
                                  window->Minimize, window->Information})
        b->setFontColor(second);
    window->VBar->setBrushColor(second);
    window->BBar->setBrushColor(second);
}

void LoadMaskForTest(TForm5 *window, const QString &path)
{
    // Without a window or a mask file, nothing changes, not even the window's visibility.
    if (!window || !MaskFileExists(path))
        return;
    // Hidden while it is rebuilt. If the back bitmap cannot be found below, it stays hidden and
    // keeps its old settings.
    window->hide();
    const MaskRecord mask = ReadMask(path);
    const QString back = MaskBitmapPath(path, mask.BackImage);
    if (back.isEmpty())
        return;

    const QImage picture = ReadBitmapFile(back);
    // The mask colour is set before the picture reaches the shaper.
    window->FormShaper1->setMaskColor(mask.BackColor);
    window->BackImage->setPixmap(QPixmap::fromImage(picture));
    window->BackImage->resize(picture.size());
    // The window takes the back bitmap's size, which is the skinned window's client area.
    window->resize(picture.size());
    window->FormShaper1->setPicture(picture);
    centreOnScreen(window);

    const QString thumb = MaskBitmapPath(path, mask.SliderThumb);
    // A missing thumb bitmap keeps the thumb of the previous load.
    if (!thumb.isEmpty()) {
        const QImage image = ReadBitmapFile(thumb);
        window->SliderThumb->setPixmap(QPixmap::fromImage(image));
        window->Slider->setThumbHorizontal(image);
        window->Slider->setThumbVertical(image);
    }
    window->Slider->setColor(mask.SliderColor);
    // Only the exact word "Horizontal" gives a horizontal slider (see SliderKindOf).
    window->Slider->setOrientation(SliderKindOf(mask.SliderKind) == MaskSliderKind::Horizontal
                                       ? soHorizontal
                                       : soVertical);

    window->PlayTime->setFont(formFont(QStringLiteral("Arial"), maskFontPoints(mask.TimeFont), true));
    // The label is transparent: its colour is kept, not painted.
    QPalette timePalette = window->PlayTime->palette();
    timePalette.setColor(QPalette::Window, toQColor(mask.TimeColor));
    window->PlayTime->setPalette(timePalette);
    window->Title->setFont(formFont(QStringLiteral("Arial"), maskFontPoints(mask.TitleFont), true));
    window->Title->setColor(mask.TitleColor);

    // Hidden first, so that block gauges shown by an earlier load do not stay when this mask names
    // another kind.
    window->GVU_R->hide();
    window->GVU_L->hide();
    window->VU_R->setColor(mask.VUColor);
    // All four gauges take the one VU colour.
    window->VU_L->setColor(window->VU_R->Color());
    window->GVU_R->setColor(window->VU_R->Color());
    window->GVU_L->setColor(window->VU_R->Color());
    // An unknown word leaves VU_R's kind as it was. "Grad Vertical" shows the block gauges and
    // also keeps that kind. The four-entry table covers only the first four enumerators.
    if (const auto kind = VuKindOf(mask.VUKind)) {
        static const TGaugeKind kinds[] = {gkHorizontalBar, gkVerticalBar, gkPie, gkNeedle};
        if (*kind == MaskVuKind::GradVertical) {
            window->GVU_R->show();
            window->GVU_L->show();
        } else {
            window->VU_R->setKind(kinds[static_cast<int>(*kind)]);
        }
    }
    // VU_L follows VU_R's kind in every case.
    window->VU_L->setKind(window->VU_R->Kind());

    const QString glyphs[8] = {mask.PlayBtn, mask.PauseBtn, mask.StopBtn, mask.OpenBtn,
                               mask.PrevBtn, mask.NextBtn,  mask.LoopBtn, mask.RandBtn};
    for (int i = 0; i < 8; ++i) {
        // An empty, escaping or missing glyph name leaves that button's glyph as it was.
        const QString glyph = MaskBitmapPath(path, glyphs[i]);
        if (!glyph.isEmpty())
            window->GlyphButton(i)->setGlyph(QPixmap::fromImage(ReadBitmapFile(glyph)));
    }

    // The knob stands at the left end of its bar; bar and label start at its left.
    MoveControl(window->VShape, mask.VolumeL, mask.VolumeT);
    MoveControl(window->BShape, mask.BalanceL, mask.BalanceT);
    // For a knob at (24, 32) that is 10 high, the bar goes to (24, 43) and the label, under the
    // 3-high bar, to (24, 46).
    const auto underKnob = [](TShape *knob, TShape *bar, QLabel *label) {
        bar->move(knob->x(), knob->y() + knob->height() + 1);
        label->move(knob->x(), knob->y() + knob->height() + bar->height() + 1);
    };
    underKnob(window->VShape, window->VBar, window->Volume);
    underKnob(window->BShape, window->BBar, window->Balance);

    for (int i = 0; i < MaskObjectCount; ++i) {
        const MaskObjectBounds &b = mask.Objects[static_cast<std::size_t>(i)];
        // Each object takes the file's four values as they stand; a missing key gives 0.
        PlaceControl(window->ObjectControl(i), b.Left, b.Top, b.Width, b.Height);
    }
    // The block gauges follow the level meters after these have been placed.
    window->GVU_R->setGeometry(window->VU_R->geometry());
    window->GVU_L->setGeometry(window->VU_L->geometry());
    // The block gauges lie above the level meters, whatever moved.
    window->GVU_R->raise();
    window->GVU_L->raise();

    // The theme colours are stored in the hidden pickers, then spread over the controls by
    // ApplyBestColors.
    window->BCP1->SetSelectedColor(mask.BestColor1);
    window->BCP2->SetSelectedColor(mask.BestColor2);
    ApplyBestColors(window);

    // The author line is added to the scrolling title's lines.
    window->Title->AddLine(QStringLiteral("Author: ") + mask.Author);
    // Shown and raised only when a back bitmap was found and everything above has been applied.
    window->show();
    window->raise();
}

} // namespace zelbar::drapel
