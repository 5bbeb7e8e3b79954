/*
 * Builds the skinned player window in its built-in look, together with the calls that manage its
 * stacking. The constructor lays out a 288 by 168 window with a dark back picture, a title box, a
 * disabled position slider, small captioned buttons, transport buttons with drawn glyphs, two sets
 * of level gauges and the volume and balance tracks. Whether the window stays on top is kept as
 * OnTop's caption, "T" or "..": OnTopClick flips it, and showEvent reapplies it through
 * SetDockTopmost. Closing the window closes the main window, and a double click on its back
 * picture hands control back to the main bar.
 */
#include "Skinned.h"

#include "MainBar.h"
#include "Preferences.h"
#include "components/ButtonArt.h"
#include "components/KTop.h"
#include "platform/Application.h"
#include "skineditor/MaskFile.h"
#include "widgets/AnotherGauge.h"
#include "widgets/ExplorerButton.h"
#include "widgets/Gauge.h"
#include "widgets/Slider.h"
#include "widgets/TransparentButton.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

namespace zelbar {

namespace {

// A borderless button with four glyph states, placed in the given rectangle. The transport buttons
// get no caption and show only drawn art.
TTransparentButton *smallButton(QWidget *parent, const QString &caption, const QString &hint,
                                QRect place)
{
    auto *b = new TTransparentButton(parent);
    b->setCaption(caption);
    b->setToolTip(hint);
    b->setFrame(frNone);
    b->setNumGlyphs(4);
    b->setGeometry(place);
    return b;
}

// A plain rectangle filled with one colour, used for the volume and balance tracks and their
// knobs.
QFrame *shape(QWidget *parent, QRect place, Qt::GlobalColor brush)
{
    auto *f = new QFrame(parent);
    f->setGeometry(place);
    f->setAutoFillBackground(true);
    QPalette pal = f->palette();
    pal.setColor(QPalette::Window, brush);
    f->setPalette(pal);
    return f;
}

// A label whose back shows the picture beneath it.
QLabel *transparentLabel(QWidget *parent, const QString &caption, QRect place)
{
    auto *l = new QLabel(caption, parent);
    l->setGeometry(place);
    l->setAttribute(Qt::WA_TranslucentBackground);
    return l;
}

} // namespace

TForm8::TForm8(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setWindowTitle(QStringLiteral("Zelbar"));
    resize(288, 168);
    setFont(formPixelFont(QStringLiteral("MS Sans Serif"), 11));

    BackImage = new QLabel(this);
    BackImage->setGeometry(0, 0, 288, 168);
    QPixmap back(288, 168);
    back.fill(QColor(0x20, 0x30, 0x48));
    BackImage->setPixmap(back);
    SliderThumb = new QLabel(this);
    SliderThumb->setGeometry(208, 8, 25, 25);
    SliderThumb->hide();

    Title = new QLabel(this);
    Title->setGeometry(15, 43, 198, 28);
    Title->setAlignment(Qt::AlignCenter);
    Title->setFont(formPixelFont(QStringLiteral("Arial"), 11, true));
    Title->setStyleSheet(QStringLiteral("background: black; color: white;"));
    // Four lines are stored; only the first, "Zelbar 1.4", appears in Title.
    setTitleLines({QStringLiteral("Zelbar 1.4"), QStringLiteral("MP3 player for Linux"),
                   QStringLiteral("Masks by ZelbarDrapel"), QString()});

    Slider = new TSlider(this);
    Slider->setGeometry(15, 70, 198, 19);
    Slider->setMinValue(0);
    // The position slider spans 0 to 400 and starts disabled, taking no input from the user.
    Slider->setMaxValue(400);
    Slider->setIncrement(1);
    Slider->setSmooth(true);
    Slider->setNumThumbStates(2);
    Slider->setColor(cl::Black);
    Slider->setEnabled(false);

    PlayList = smallButton(this, QStringLiteral("P"), QStringLiteral("Play List"), {120, 8, 17, 14});
    Information = smallButton(this, QStringLiteral("i"), QStringLiteral("Information"), {149, 8, 17, 14});
    Configration = smallButton(this, QStringLiteral("C"), QStringLiteral("Preferences"), {167, 8, 17, 14});
    OnTop = smallButton(this, QStringLiteral("T"), QStringLiteral("On The Top"), {185, 8, 17, 14});
    Minimize = smallButton(this, QStringLiteral("-"), QStringLiteral("Hide All"), {234, 8, 13, 13});
    ExitBtn = new TExplorerButton(this);
    ExitBtn->setCaption(QStringLiteral("x"));
    ExitBtn->setToolTip(QStringLiteral("Close."));
    ExitBtn->setGeometry(251, 8, 13, 11);
    About = smallButton(this, QString(), QStringLiteral("About"), {5, 6, 60, 17});
    PrevBtn = smallButton(this, QString(), QString(), {13, 102, 16, 17});
    PlayBtn = smallButton(this, QString(), QString(), {43, 102, 14, 17});
    PauseBtn = smallButton(this, QString(), QString(), {69, 102, 14, 17});
    StopBtn = smallButton(this, QString(), QString(), {96, 102, 14, 17});
    NextBtn = smallButton(this, QString(), QString(), {122, 102, 16, 17});
    OpenBtn = smallButton(this, QString(), QString(), {173, 102, 14, 17});
    RandBtn = smallButton(this, QString(), QString(), {149, 136, 22, 23});
    LoopBtn = smallButton(this, QString(), QString(), {175, 140, 12, 16});
    // The built-in glyphs, light on the dark back picture; a mask's glyphs replace them.
    const std::pair<TTransparentButton *, ButtonArt> glyphButtons[] = {
        {PrevBtn, ButtonArt::Previous}, {PlayBtn, ButtonArt::Play}, {PauseBtn, ButtonArt::Pause},
        {StopBtn, ButtonArt::Stop},     {NextBtn, ButtonArt::Next}, {OpenBtn, ButtonArt::Open}};
    // Each transport button and About get the light variant of their art.
    for (const auto &[button, art] : glyphButtons)
        button->setGlyphIcon(buttonArtIcon(art, ArtTone::Light));
    About->setGlyphIcon(buttonArtIcon(ButtonArt::About, ArtTone::Light));
    // The captions of the small buttons stand light on the dark back picture.
    const TColor captionColour = 0xFFE4D8; // $BBGGRR: a pale blue
    for (TTransparentButton *b : {PlayList, Information, Configration, OnTop, Minimize})
        b->setFontColor(captionColour);
    ExitBtn->setFontColor(cl::White);
    ExitBtn->setUnselectedFontColor(captionColour);
    const QFont lampFont = formPixelFont(QStringLiteral("MS Sans Serif"), 11, true);
    // The Loop and Random lamps share one lamp picture, told apart by the letters L and R in a
    // bold font.
    LoopBtn->setGlyphIcon(buttonArtIcon(ButtonArt::Lamp, ArtTone::Light, QStringLiteral("L"), lampFont));
    RandBtn->setGlyphIcon(buttonArtIcon(ButtonArt::Lamp, ArtTone::Light, QStringLiteral("R"), lampFont));

    VU_R = new TGauge(this);
    VU_L = new TGauge(this);
    VU_R->setGeometry(242, 46, 18, 60);
    VU_L->setGeometry(223, 46, 18, 60);
    for (TGauge *g : {VU_R, VU_L}) {
        // The plain bar gauges start hidden. The block gauges made below stand almost in the same
        // places and stay visible.
        g->setKind(gkVerticalBar);
        g->setShowText(false);
        g->setBorderStyle(bsNone);
        g->setForeColor(cl::Black);
        g->setBackColor(cl::Black);
        g->setMaxValue(180);
        g->hide();
    }
    GVU_R = new TAnotherGauge(this);
    GVU_L = new TAnotherGauge(this);
    GVU_R->setGeometry(246, 48, 20, 54);
    GVU_L->setGeometry(224, 48, 20, 54);
    for (TAnotherGauge *g : {GVU_R, GVU_L}) {
        g->setBlockHeight(3);
        g->setMinValue(0);
        g->setMaxValue(180);
        g->setLowValue(30);
        g->setHighValue(150);
        g->setForeColor(0xFF8000);
    }

    VBar = shape(this, {10, 144, 62, 3}, Qt::darkBlue);
    BBar = shape(this, {81, 144, 45, 3}, Qt::darkBlue);
    // Each knob starts at the left end of its track, just above it: the knob covers rows 133 to
    // 142, the track rows 144 to 146.
    VShape = shape(this, {10, 133, 12, 10}, Qt::white);
    BShape = shape(this, {81, 133, 12, 10}, Qt::white);
    // The labels are as wide as their widest texts ("100% V", "100% R"), which the
    // knobs write into them while dragged.
    Volume = transparentLabel(this, QStringLiteral("Volume"), {10, 147, 44, 14});
    Volume->setFont(formPixelFont(QStringLiteral("Arial"), 11));
    Balance = transparentLabel(this, QStringLiteral("Balance"), {81, 147, 44, 13});
    PlayTime = transparentLabel(this, QStringLiteral("[00:00]"), {210, 136, 65, 23});
    PlayTime->setAlignment(Qt::AlignCenter);
    PlayTime->setFont(formPixelFont(QStringLiteral("Arial"), 16, true));
    QPalette white = PlayTime->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    PlayTime->setPalette(white);

    Objects = new QComboBox(this);
    // The hidden combo box lists the names of mask objects, one per item.
    Objects->addItems(MaskObjectNames());
    Objects->hide();

    OnTop->OnClick = [this] { OnTopClick(); };
    ExitBtn->OnClick = [this] { ExitBtnClick(); };
    setAcceptDrops(true);
}

TForm8::~TForm8()
{
    if (Form8 == this)
        Form8 = nullptr;
}

QStringList TForm8::TitleLines() const
{
    return m_titleLines;
}

void TForm8::setTitleLines(const QStringList &lines)
{
    // The whole list is kept for TitleLines, but Title shows only its first line, or nothing for
    // an empty list.
    m_titleLines = lines;
    Title->setText(lines.value(0));
}

void TForm8::OnTopClick()
{
    // ".." means not pinned, so a click pins the window and shows "T"; any other caption unpins it
    // and shows "..".
    if (OnTop->Caption() == QLatin1String("..")) {
        OnTop->setCaption(QStringLiteral("T"));
        SetDockTopmost(true);
    } else {
        OnTop->setCaption(QStringLiteral(".."));
        SetDockTopmost(false);
    }
}

void TForm8::ExitBtnClick()
{
    close();
}

void TForm8::closeEvent(QCloseEvent *event)
{
    // Closing the skinned window closes the main window, which ends the program.
    QWidget::closeEvent(event);
    if (Form1)
        Form1->close();
}

void TForm8::BackImageDblClick()
{
    // Unchecks UseMask in Form2, hides this window and shows the main bar, whose HideTimer starts
    // at once.
    if (Form2)
        Form2->UseMask->setChecked(false);
    hide();
    if (Form1) {
        Form1->show();
        Form1->HideTimer->start();
    }
}

// Only a double click of the left button returns to the main bar; other buttons are ignored.
void TForm8::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The back picture fills the window and passes its mouse events on to it.
    if (event->button() == Qt::LeftButton)
        BackImageDblClick();
}

// Reapplies the pinning each time the window appears. It runs from a zero-delay timer, so OnTop's
// caption is read when the queued call runs, not when the event arrives.
void TForm8::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The stacking is set once the window has been mapped, so that the window manager
    // sees it on a window it manages.
    QTimer::singleShot(0, this, [this] { SetDockTopmost(OnTop->Caption() == QLatin1String("T")); });
}

void SetDockTopmost(bool topmost)
{
    // Without the skinned window nothing happens, not even the KTop call.
    if (!Form8)
        return;
    setStaysOnTop(Form8, topmost);
    // The main window's KTop is told true whatever the topmost value is.
    if (Form1)
        Form1->KTop->SetKTop(true);
}

void LoadMask(TForm8 *form, const QString &path)
{
    // A null form, a missing path or a path that names a folder returns at once.
    if (!form || !QFileInfo(path).isFile())
        return;
    // Dressing the window with the mask's pictures, places and colours is not done
    // yet; the window keeps its built-in look.
}

} // namespace zelbar
