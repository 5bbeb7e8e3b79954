// TForm8, the skinned window: building its controls and forwarding their clicks and keys
// to the bar's handlers.
#include "player/windows/Skinned.h"

#include "components/ButtonArt.h"
#include "components/CoolColorPickBtn.h"
#include "components/KTop.h"
#include "engine/XaudioPlayer.h"
#include "platform/Application.h"
#include "platform/VirtualKey.h"
#include "platform/WindowPlace.h"
#include "player/bar/MainBar.h"
#include "player/bar/PlayerState.h"
#include "player/bar/Volume.h"
#include "player/windows/FileInfo.h"
#include "player/windows/FormSupport.h"
#include "player/windows/Playlist.h"
#include "player/windows/Preferences.h"
#include "skineditor/MaskFile.h"
#include "widgets/AnotherGauge.h"
#include "widgets/ExplorerButton.h"
#include "widgets/FnpListBox.h"
#include "widgets/FormShaper.h"
#include "widgets/Gauge.h"
#include "widgets/SecretPanel.h"
#include "widgets/Shape.h"
#include "widgets/Slider.h"
#include "widgets/TransparentButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <cmath>

namespace zelbar {

namespace {

TTransparentButton *glyphButton(QWidget *parent, const QString &caption, const QString &hint,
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

TShape *shape(QWidget *parent, QRect place, TShapeType kind, TColor brush)
{
    auto *s = new TShape(parent);
    s->setGeometry(place);
    s->setShape(kind);
    s->setBrushColor(brush);
    return s;
}

QLabel *transparentLabel(QWidget *parent, const QString &caption, QRect place, const QFont &font,
                         TColor colour)
{
    auto *l = new QLabel(caption, parent);
    l->setGeometry(place);
    l->setAttribute(Qt::WA_TranslucentBackground);
    l->setFont(font);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, toQColor(colour));
    l->setPalette(pal);
    return l;
}

// A number rounded half away from zero, written with at least two digits.
QString twoDigits(double value)
{
    return QStringLiteral("%1").arg(std::lround(value), 2, 10, QLatin1Char('0'));
}

} // namespace

TForm8::TForm8(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setWindowTitle(QStringLiteral("Zelbar"));
    resize(288, 168);
    setFont(formPixelFont(QStringLiteral("MS Sans Serif"), 11));
    buildControls();
    connectHandlers();
    // The window is hidden and shown again for every mask load and switch of faces;
    // its place must stay the one the screen shows.
    followServerPlace(this);
    // The knobs stand where the bar's volume and balance are.
    if (Form1) {
        PlaceVolumeKnob(this, 100 - Form1->VolTrackBar->value());
        PlaceBalanceKnob(this, Form1->BalTrack->value());
    }
}

TForm8::~TForm8()
{
    if (Form8 == this)
        Form8 = nullptr;
}

void TForm8::buildControls()
{
    BackImage = new QLabel(this);
    BackImage->setGeometry(0, 0, 288, 168);
    SliderThumb = new QLabel(this);
    SliderThumb->setGeometry(208, 8, 25, 25);
    SliderThumb->hide();

    Title = new TSecretPanel(this);
    Title->setGeometry(15, 43, 198, 28);
    Title->setFont(formPixelFont(QStringLiteral("Arial"), 11, true));
    Title->setColor(cl::Black);
    Title->setFontColor(cl::White);
    Title->setCycled(true);
    Title->setInterval(200);
    Title->setLines(DefaultTitleLines());
    Title->setActive(true);

    Slider = new TSlider(this);
    Slider->setGeometry(15, 70, 198, 19);
    Slider->setMinValue(0);
    Slider->setMaxValue(400);
    Slider->setIncrement(1);
    Slider->setValue(0);
    Slider->setSmooth(true);
    Slider->setNumThumbStates(2);
    Slider->setColor(cl::Black);
    const QImage thumb = DefaultSliderThumb();
    SliderThumb->setPixmap(QPixmap::fromImage(thumb));
    SliderThumb->resize(thumb.size());
    Slider->setThumbHorizontal(thumb);
    Slider->setThumbVertical(thumb);
    Slider->setEnabled(false);

    PlayList = glyphButton(this, QStringLiteral("P"), QStringLiteral("Play List"), {120, 8, 17, 14});
    Information = glyphButton(this, QStringLiteral("i"), QStringLiteral("Information"), {149, 8, 17, 14});
    Configration = glyphButton(this, QStringLiteral("C"), QStringLiteral("Preferences"), {167, 8, 17, 14});
    OnTop = glyphButton(this, QStringLiteral("T"), QStringLiteral("On The Top"), {185, 8, 17, 14});
    Minimize = glyphButton(this, QStringLiteral("-"), QStringLiteral("Hide All"), {234, 8, 13, 13});
    ExitBtn = new TExplorerButton(this);
    ExitBtn->setCaption(QStringLiteral("x"));
    ExitBtn->setToolTip(QStringLiteral("Close."));
    ExitBtn->setGeometry(251, 8, 13, 11);
    About = glyphButton(this, QString(), QStringLiteral("About"), {5, 6, 60, 17});
    PrevBtn = glyphButton(this, QString(), QString(), {13, 102, 16, 17});
    PlayBtn = glyphButton(this, QString(), QString(), {43, 102, 14, 17});
    PauseBtn = glyphButton(this, QString(), QString(), {69, 102, 14, 17});
    StopBtn = glyphButton(this, QString(), QString(), {96, 102, 14, 17});
    NextBtn = glyphButton(this, QString(), QString(), {122, 102, 16, 17});
    OpenBtn = glyphButton(this, QString(), QString(), {173, 102, 14, 17});
    RandBtn = glyphButton(this, QString(), QString(), {149, 136, 22, 23});
    LoopBtn = glyphButton(this, QString(), QString(), {175, 140, 12, 16});
    // The built-in glyphs: light on the dark middle of the back picture, dark on its
    // silver bottom plate; a mask's glyph pictures take their place.
    const std::pair<TTransparentButton *, ButtonArt> transport[] = {
        {PrevBtn, ButtonArt::Previous}, {PlayBtn, ButtonArt::Play}, {PauseBtn, ButtonArt::Pause},
        {StopBtn, ButtonArt::Stop},     {NextBtn, ButtonArt::Next}, {OpenBtn, ButtonArt::Open}};
    for (const auto &[button, art] : transport)
        button->setGlyphIcon(buttonArtIcon(art, ArtTone::Light));
    About->setGlyphIcon(buttonArtIcon(ButtonArt::About, ArtTone::Light));
    const QFont lampFont = formPixelFont(QStringLiteral("MS Sans Serif"), 11, true);
    RandBtn->setGlyphIcon(buttonArtIcon(ButtonArt::Lamp, ArtTone::Dark, QStringLiteral("R"), lampFont));
    LoopBtn->setGlyphIcon(buttonArtIcon(ButtonArt::Lamp, ArtTone::Dark, QStringLiteral("L"), lampFont));
    for (TTransparentButton *b : {PlayList, Information, Configration, OnTop, Minimize})
        b->setFontColor(cl::White);
    ExitBtn->setFontColor(0x0000FF);
    ExitBtn->setUnselectedFontColor(cl::White);

    VU_R = new TGauge(this);
    VU_L = new TGauge(this);
    VU_R->setGeometry(242, 46, 18, 60);
    VU_L->setGeometry(223, 46, 18, 60);
    for (TGauge *g : {VU_R, VU_L}) {
        g->setKind(gkVerticalBar);
        g->setShowText(false);
        g->setBorderStyle(bsNone);
        g->setForeColor(cl::Black);
        g->setBackColor(cl::Black);
        g->setColor(cl::Black);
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
        g->setLowColor(0x00FF00);
        g->setHighColor(0x0000FF);
        g->setColor(cl::Black);
    }

    VBar = shape(this, {10, 144, 62, 3}, stRectangle, 0x800000);
    BBar = shape(this, {81, 144, 45, 3}, stRectangle, 0x800000);
    VShape = shape(this, {10, 133, 12, 10}, stEllipse, cl::White);
    BShape = shape(this, {81, 133, 12, 10}, stEllipse, cl::White);
    // The labels are as wide as their widest texts ("100% V", "100% R"), which the
    // knobs write into them while dragged.
    Volume = transparentLabel(this, QStringLiteral("Volume"), {10, 147, 44, 14},
                              formPixelFont(QStringLiteral("Arial"), 11), cl::Black);
    Balance = transparentLabel(this, QStringLiteral("Balance"), {81, 147, 44, 13}, font(), cl::Black);
    PlayTime = transparentLabel(this, QStringLiteral("[00:00]"), {210, 136, 65, 23},
                                formPixelFont(QStringLiteral("Arial"), 16, true), cl::White);
    PlayTime->setAlignment(Qt::AlignCenter);

    Objects = new QComboBox(this);
    Objects->addItems(MaskObjectNames());
    Objects->hide();

    // The shaper cuts the window to its back picture and moves it by that picture.
    FormShaper1 = new TFormShaper(this);
    FormShaper1->setBackground(BackImage);
    FormShaper1->setMoveMode(fmFullMove);
    FormShaper1->setMaskColor(DefaultMaskColor);
    QImage back = DefaultBackPictureSource ? DefaultBackPictureSource() : QImage();
    FormShaper1->setPicture(back.isNull() ? DefaultBackPicture() : back);
    FormShaper1->setActive(true);
    BackImage->lower();
}

void TForm8::connectHandlers()
{
    PlayBtn->OnClick = [this] { PlayBtnClick(); };
    PauseBtn->OnClick = [this] { PauseBtnClick(); };
    StopBtn->OnClick = [this] { StopBtnClick(); };
    NextBtn->OnClick = [this] { NextBtnClick(); };
    PrevBtn->OnClick = [this] { PrevBtnClick(); };
    OpenBtn->OnClick = [this] { OpenBtnClick(); };
    About->OnClick = [this] { AboutBtnClick(); };
    Minimize->OnClick = [this] { HideAllBtnClick(); };
    Information->OnClick = [this] { InfoBtnClick(); };
    Configration->OnClick = [this] { ConfigBtnClick(); };
    PlayList->OnClick = [this] { ShowListBtnClick(); };
    LoopBtn->OnClick = [this] { LoopBtnClick(LoopBtn); };
    RandBtn->OnClick = [this] { LoopBtnClick(RandBtn); };
    OnTop->OnClick = [this] { OnTopClick(); };
    ExitBtn->OnClick = [this] { ExitBtnClick(); };
    Title->OnClick = [this] { TitleClick(); };

    Slider->OnStartTracking = [this] { SliderStartTracking(); };
    Slider->OnChange = [this] { SliderChange(); };
    Slider->OnStopTracking = [this] { SliderStopTracking(); };
    Slider->OnMouseDown = [](Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        if (Form1)
            Form1->StartFadeDown();
    };
    Slider->OnMouseUp = [](Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        if (Form1)
            Form1->StartFadeUp();
    };
    // Rows of the playlist may be dropped on the seek slider as on the back picture.
    Slider->OnDragOver = [](const QMimeData *mime, int, int, bool &accept) {
        accept = mime && mime->hasFormat(TFnpListBox::RowsMimeType);
    };
    Slider->OnDragDrop = [](const QMimeData *, int, int) {
        if (Form3)
            Form3->FnpListBox1DblClick();
    };

    for (TShape *knob : {VShape, BShape}) {
        knob->OnMouseDown = [this, knob](Qt::MouseButton button, Qt::KeyboardModifiers, int, int) {
            VShapeMouseDown(knob, button);
        };
        knob->OnMouseUp = [this](Qt::MouseButton button, Qt::KeyboardModifiers, int, int) {
            VShapeMouseUp(button);
        };
        knob->OnMouseMove = [this, knob](Qt::KeyboardModifiers, int x, int) { KnobMouseMove(knob, x); };
    }

    // The back picture carries the bar's popup menu (see eventFilter).
    // Keys are seen by the window before its controls; the filter also takes the
    // double click on the back picture and the click on the time label.
    qApp->installEventFilter(this);
    // The window takes files dropped from a file manager.
    setAcceptDrops(true);
}

QStringList TForm8::TitleLines() const
{
    return Title->Lines();
}

void TForm8::setTitleLines(const QStringList &lines)
{
    Title->setLines(lines);
}

QWidget *TForm8::LayoutObject(int index) const
{
    QWidget *const objects[MaskObjectCount] = {
        Slider,  Title,   About,    PlayList, Information, Configration, OnTop,
        Minimize, ExitBtn, PlayTime, VU_R,    VU_L,        PlayBtn,      PauseBtn,
        StopBtn, OpenBtn, PrevBtn,  NextBtn,  LoopBtn,     RandBtn};
    return index >= 0 && index < MaskObjectCount ? objects[index] : nullptr;
}

// Play, Pause and Stop act only while the bar shows the button of the same name: the
// bar shows only those that fit the player's state.
void TForm8::PlayBtnClick()
{
    if (Form1 && !Form1->PlayBtn->isHidden())
        Form1->PlayBtnClick();
}

void TForm8::PauseBtnClick()
{
    if (Form1 && !Form1->PauseBtn->isHidden())
        Form1->PauseBtnClick();
}

void TForm8::StopBtnClick()
{
    if (Form1 && !Form1->StopBtn->isHidden())
        Form1->StopBtnClick();
}

void TForm8::NextBtnClick()
{
    if (Form1)
        Form1->NextBtnClick();
}

void TForm8::PrevBtnClick()
{
    if (Form1)
        Form1->PrevBtnClick();
}

void TForm8::OpenBtnClick()
{
    if (Form1)
        Form1->OpenBtnClick();
}

void TForm8::AboutBtnClick()
{
    if (Form1)
        Form1->AboutBtnClick();
}

void TForm8::HideAllBtnClick()
{
    if (Form1)
        Form1->HideAll1Click();
}

void TForm8::PlayTimeClick()
{
    if (Form1)
        Form1->ElapsedClick();
}

void TForm8::InfoBtnClick()
{
    if (!Form5)
        return;
    Form5->show();
    Form5->raise();
    Form5->activateWindow();
}

void TForm8::ConfigBtnClick()
{
    if (Form1)
        Form1->ConfigBtnClick();
}

void TForm8::ShowListBtnClick()
{
    if (!Form3)
        return;
    if (Form3->isVisible()) {
        Form3->hide();
        return;
    }
    // A docked playlist may have slid off the screen's top while hidden; shown, it
    // stands at its docked place, where the user sees it.
    if (Form2 && Form2->DockPlayList->isChecked())
        Form3->move(Form3->x(), ScreenArea().y());
    Form3->show();
}

void TForm8::LoopBtnClick(TTransparentButton *sender)
{
    sender->setDown(!sender->Down());
    if (Form1)
        Form1->LED1Click(sender == LoopBtn ? Form1->LED1 : Form1->LED2);
}

void TForm8::TitleClick()
{
    Title->setActive(!Title->Active());
}

void TForm8::OnTopClick()
{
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
    if (Form2)
        Form2->UseMask->setChecked(false);
    hide();
    if (Form1) {
        Form1->show();
        Form1->HideTimer->start();
    }
}

void TForm8::FormKeyDown(int key)
{
    if (key == VK_SHIFT)
        ShiftHeld = true;
}

void TForm8::FormKeyUp(int key)
{
    switch (key) {
    case 'X': PlayBtnClick(); break;
    case 'C': PauseBtnClick(); break;
    case 'V': StopBtnClick(); break;
    case 'T': ShowListBtnClick(); break;
    default:
        // Every other key acts as on the bar; its table also clears ShiftHeld.
        if (Form1)
            Form1->FormKeyUp(key);
        else if (key == VK_SHIFT)
            ShiftHeld = false;
        break;
    }
}

void TForm8::SliderStartTracking()
{
    FollowPosition = false;
}

void TForm8::SliderChange()
{
    if (FollowPosition)
        return;
    const int value = Slider->Value();
    const int maximum = Slider->MaxValue();
    if (ShiftHeld) {
        if (Form1)
            Form1->engine()->InputSeek(static_cast<unsigned>(value), static_cast<unsigned>(maximum));
        return;
    }
    PlayTime->setText(twoDigits(maximum > 0 ? value * 100.0 / maximum : 0) + QStringLiteral(" %"));
}

void TForm8::SliderStopTracking()
{
    if (Form1)
        Form1->engine()->InputSeek(static_cast<unsigned>(Slider->Value()),
                                   static_cast<unsigned>(Slider->MaxValue()));
    FollowPosition = true;
}

void TForm8::VShapeMouseDown(TShape *knob, Qt::MouseButton button)
{
    if (button != Qt::LeftButton)
        return;
    KnobDragging = true;
    if (Form2)
        knob->setBrushColor(Form2->CP2->SelectedColor());
}

void TForm8::VShapeMouseUp(Qt::MouseButton button)
{
    if (button != Qt::LeftButton)
        return;
    KnobDragging = false;
    if (Form2) {
        VShape->setBrushColor(Form2->CP1->SelectedColor());
        BShape->setBrushColor(Form2->CP1->SelectedColor());
    }
    Balance->setText(QStringLiteral("Balance"));
    Volume->setText(QStringLiteral("Volume"));
}

void TForm8::KnobMouseMove(TShape *knob, int x)
{
    if (!KnobDragging)
        return;
    const TShape *bar = knob == VShape ? VBar : BBar;
    int left = knob->x() + x - knob->width() / 2;
    left = std::min(left, bar->x() + bar->width() - knob->width());
    left = std::max(left, bar->x());
    knob->move(left, knob->y());
    DockKnobMoved(knob);
}

void TForm8::DockKnobMoved(TShape *knob)
{
    // The knob's place along its bar, in percent of its travel.
    auto place = [](const TShape *k, const TShape *bar) {
        const int range = bar->width() - k->width();
        return range != 0 ? 100.0 / range * (k->x() - bar->x()) : 0.0;
    };
    if (knob == BShape) {
        double p = place(BShape, BBar);
        if (p > 40 && p < 60) {
            BShape->move(BBar->x() + (BBar->width() - BShape->width()) / 2, BShape->y());
            Balance->setText(QStringLiteral("Center"));
        }
        p = place(BShape, BBar);
        if (p > 60)
            Balance->setText(twoDigits((p - 50) * 2) + QStringLiteral("% R"));
        p = place(BShape, BBar);
        if (p < 40)
            Balance->setText(twoDigits((50 - p) * 2) + QStringLiteral("% L"));
    } else {
        Volume->setText(twoDigits(place(VShape, VBar)) + QStringLiteral("% V"));
    }
    if (!Form1)
        return;
    // The track bars take the knobs' places; a travel of more than 100 pixels gives
    // a step of 0, which leaves them at their ends.
    auto step = [](const TShape *bar, const TShape *k) {
        const int travel = bar->width() - k->width();
        return travel != 0 ? 100 / travel : 0;
    };
    Form1->VolTrackBar->setValue(100 - step(VBar, VShape) * (VShape->x() - VBar->x()));
    if (Balance->text() == QLatin1String("Center"))
        Form1->BalTrack->setValue(50);
    else
        Form1->BalTrack->setValue(step(BBar, BShape) * (BShape->x() - BBar->x()));
    Form1->VolTrackBarChange(Form1->BalTrack);
}

void TForm8::bringInsideScreen()
{
    // The window has no frame: its place and size are all it takes on the screen.
    const QPoint inside = PlaceInside(AreaAround(geometry()), pos(), size());
    if (inside != pos())
        move(inside);
}

void TForm8::showEvent(QShowEvent *event)
{
    // A place partly off the screen or under a panel, saved or given by a screen
    // that has changed since, would put the window's buttons out of reach.
    bringInsideScreen();
    QWidget::showEvent(event);
    // The stacking is set once the window has been mapped, so that the window manager
    // sees it on a window it manages.
    QTimer::singleShot(0, this, [this] { SetDockTopmost(OnTop->Caption() == QLatin1String("T")); });
}

void TForm8::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isVisible())
        SetDockTopmost(OnTop->Caption() == QLatin1String("T"));
}

void TForm8::dragEnterEvent(QDragEnterEvent *event)
{
    // Rows dragged from the playlist and files from a file manager are taken; the
    // back picture itself starts no drag.
    const QMimeData *mime = event->mimeData();
    if (mime->hasFormat(TFnpListBox::RowsMimeType) || mime->hasUrls())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TForm8::dragMoveEvent(QDragMoveEvent *event)
{
    event->acceptProposedAction();
}

void TForm8::dropEvent(QDropEvent *event)
{
    event->acceptProposedAction();
    const QMimeData *mime = event->mimeData();
    if (mime->hasFormat(TFnpListBox::RowsMimeType)) {
        if (Form3)
            Form3->FnpListBox1DblClick();
        return;
    }
    if (Form1)
        Form1->WMDropFiles(droppedFileNames(mime));
}

bool TForm8::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (const int key = previewedKey(this, watched, event)) {
            ZelbarApplication::runHandler([&] {
                if (event->type() == QEvent::KeyPress)
                    FormKeyDown(key);
                else
                    FormKeyUp(key);
            });
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (watched == BackImage && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            ZelbarApplication::runHandler([this] { BackImageDblClick(); });
            return true;
        }
        break;
    case QEvent::ContextMenu:
        // The menu opens where the server says the pointer is: while a window manager
        // frames the window anew, the toolkit may hold it at the screen's corner for
        // a moment, and the click's place mapped through that would be wrong.
        if (watched == BackImage && Form1 && Form1->PopupMenu1) {
            Form1->PopupMenu1->Popup(static_cast<QContextMenuEvent *>(event)->globalPos());
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
        // The time label takes the press, so that the release comes back to it.
        if (watched == PlayTime && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            return true;
        break;
    case QEvent::MouseButtonRelease:
        // A drag of the window by its back picture ends here: what was dragged off
        // the screen or under a panel comes back inside.
        if ((watched == this || watched == BackImage) &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            bringInsideScreen();
        if (watched == PlayTime && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton &&
            PlayTime->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint()))
            ZelbarApplication::runHandler([this] { PlayTimeClick(); });
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void SetDockTopmost(bool topmost)
{
    if (!Form8)
        return;
    setStaysOnTop(Form8, topmost);
    if (Form1)
        Form1->KTop->SetKTop(true);
}

} // namespace zelbar
