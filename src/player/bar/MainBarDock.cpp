// The bar's place on the screen (docking, sliding off, coming back, pinning), Hide All
// and Show All, the tray icon's clicks, the VU meter, drops from the playlist and the
// commands that open the other windows.
//
// The bar stands at top 0 of the primary screen, at its right or left edge. Slid off,
// one pixel column stays on the screen: the ShowPanel strip when docked right, the
// last column of Panel5 when docked left; the mouse over either brings it back.
#include "player/bar/MainBar.h"

#include "components/CoolColorPickBtn.h"
#include "components/FountainFill.h"
#include "components/KTop.h"
#include "platform/Application.h"
#include "platform/ProgramFolder.h"
#include "platform/VirtualKey.h"
#include "player/bar/PlayerState.h"
#include "player/bar/Volume.h"
#include "player/windows/About.h"
#include "player/windows/AddFiles.h"
#include "player/windows/Equalizer.h"
#include "player/windows/FileInfo.h"
#include "player/windows/FormSupport.h"
#include "player/windows/Playlist.h"
#include "player/windows/Preferences.h"
#include "player/windows/Skinned.h"
#include "player/windows/Statistics.h"
#include "player/windows/TagEditor.h"
#include "widgets/AnotherGauge.h"
#include "widgets/Dialogs.h"
#include "widgets/ExplorerButton.h"
#include "widgets/FnpListBox.h"
#include "widgets/Gauge.h"
#include "widgets/Slider.h"
#include "widgets/TransparentButton.h"
#include "widgets/TrayIcon.h"
#include "widgets/Vumeter.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QDragEnterEvent>
#include <QFrame>
#include <QIconEngine>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>

namespace zelbar {

namespace {

// The tray icon's animation: frame n of the player's picture (three level bars on
// its dark tile) with the bars moved as a meter moves them while a song plays. It is
// drawn on a 16-pixel grid at twice that size, so that a notification area scales
// it as it scales the picture at rest.
QIcon trayPicture(int frame)
{
    static constexpr int heights[4][3] = {{6, 10, 4}, {10, 5, 8}, {4, 12, 10}, {8, 7, 13}};
    const int *bars = heights[frame % 4];
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.scale(2, 2);
    painter.setRenderHint(QPainter::Antialiasing);
    // The tile and the bars stand where the player's picture has them.
    QLinearGradient tile(0, 0.65, 0, 15.35);
    tile.setColorAt(0, QColor(52, 58, 66));
    tile.setColorAt(1, QColor(14, 16, 20));
    painter.setPen(QPen(Qt::black, 0.5));
    painter.setBrush(tile);
    painter.drawRoundedRect(QRectF(0.9, 0.9, 14.2, 14.2), 2.6, 2.6);
    painter.setPen(Qt::NoPen);
    QLinearGradient level(0, 12.8, 0, 3.2);
    level.setColorAt(0, QColor(40, 230, 40));
    level.setColorAt(1, QColor(250, 235, 40));
    painter.setBrush(level);
    for (int i = 0; i < 3; ++i) {
        const qreal height = 9.6 * bars[i] / 13;
        painter.drawRect(QRectF(3.2 + i * 3.55, 12.8 - height, 2.5, height));
    }
    return QIcon(picture);
}

// A frame of the tray animation, drawn when it is first asked for: the frames show
// only while a song plays, and the start-up does not wait for them.
class TrayFrameEngine : public QIconEngine {
public:
    explicit TrayFrameEngine(int frame) : m_frame(frame) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        drawn().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return drawn().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return drawn().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return drawn().availableSizes(mode, state);
    }
    QIconEngine *clone() const override { return new TrayFrameEngine(m_frame); }
    QString key() const override { return QStringLiteral("TrayFrameEngine"); }
    bool isNull() override { return false; }

private:
    const QIcon &drawn()
    {
        if (m_drawn.isNull())
            m_drawn = trayPicture(m_frame);
        return m_drawn;
    }

    int m_frame;
    QIcon m_drawn;
};

QIcon trayFrame(int frame)
{
    return QIcon(new TrayFrameEngine(frame));
}

// Shows a window in front with the keys, as a newly shown window stands; one that is
// open already behind another window comes to the front the same way.
void showInFront(QWidget *window)
{
    if (!window)
        return;
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

bool TForm1::dockedRight() const
{
    // Until the Preferences are made, the side the face was shown at.
    return Form2 ? Form2->RightDock->isChecked() : !m_faceDockedLeft;
}

bool TForm1::maskMode() const
{
    return Form2 ? Form2->UseMask->isChecked() : m_faceMaskMode;
}

QRect TForm1::barScreenArea() const
{
    if (ScreenWidthSource)
        return QRect(0, 0, ScreenWidthSource(), ScreenHeight());
    return ScreenArea();
}

int TForm1::shownLeft() const
{
    const QRect area = barScreenArea();
    return dockedRight() ? area.x() + area.width() - width() : area.x();
}

QPoint TForm1::barCursor() const
{
    return CursorSource ? CursorSource() : QCursor::pos();
}

void TForm1::connectBarHandlers()
{
    NailBtn->OnClick = [this] { NailBtnClick(); };
    ShowListBtn->OnClick = [this] { ShowListBtnClick(); };
    ConfigBtn->OnClick = [this] { ConfigBtnClick(); };
    InfoBtn->OnClick = [this] { InfoBtnClick(); };
    connect(Playlist, &QAction::triggered, this, [this] { ShowListBtnClick(); });
    connect(Equalizer1, &QAction::triggered, this, [this] { EqualizerClick(); });
    connect(Statistics, &QAction::triggered, this, [this] { StatisticsClick(); });
    connect(ShowFileinfo1, &QAction::triggered, this, [this] { InfoBtnClick(); });
    connect(HideAll1, &QAction::triggered, this, [this] { HideAll1Click(); });
    connect(ShowTime1, &QAction::triggered, this, [this] { ConfigBtnClick(); });
    connect(ChangeMask, &QAction::triggered, this, [this] { ChangeMaskClick(); });

    TrayIcon->setIcons({trayFrame(0), trayFrame(1), trayFrame(2), trayFrame(3)});
    TrayIcon->OnClick = [this] { TrayIconClick(); };
    TrayIcon->OnDblClick = [this] { TrayIconDblClick(); };

    connect(HideTimer, &QTimer::timeout, this, [this] { HideTimerTimer(); });
    connect(VuMeterTimer, &QTimer::timeout, this, [this] { VuMeterTimerTimer(); });
    connect(FadeInTime, &QTimer::timeout, this, [this] { FadeInTimeTimer(); });
    connect(FadeOutTime, &QTimer::timeout, this, [this] { FadeOutTimeTimer(); });

    // A track bar's change event runs for the user's moves only: every such move goes
    // through an action of the bar, which names the bar for the value change that
    // follows; a position given from code comes without an action.
    for (QSlider *bar : {VolTrackBar, BalTrack}) {
        connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar](int) {
            m_trackBarMoving = bar->sliderPosition() != bar->value() ? bar : nullptr;
        });
        connect(bar, &QAbstractSlider::valueChanged, this, [this, bar](int) {
            if (m_trackBarMoving != bar)
                return;
            m_trackBarMoving = nullptr;
            VolTrackBarChange(bar);
        });
    }

    FountainFill1->OnDblClick = [this] { FountainFill1DblClick(); };
    // The bar's background and its seek slider take the same drops.
    const TDragOverEvent dragOver = [](const QMimeData *mime, int, int, bool &accept) {
        accept = FountainFill1DragOver(mime);
    };
    const TDragDropEvent dragDrop = [this](const QMimeData *, int, int) { FountainFill1DragDrop(); };
    FountainFill1->OnDragOver = dragOver;
    FountainFill1->OnDragDrop = dragDrop;
    RxSlider1->OnDragOver = dragOver;
    RxSlider1->OnDragDrop = dragDrop;
    ShowPanel->setMouseTracking(true);
    Panel5->setMouseTracking(true);

    // Key preview, activation and the edge strips, through one filter of the
    // application.
    qApp->installEventFilter(this);
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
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
    case QEvent::WindowActivate:
        if (watched == this)
            ZelbarApplication::runHandler([this] { FormActivate(); });
        break;
    case QEvent::MouseMove:
        if (watched == ShowPanel || watched == Panel5)
            ShowPanelMouseMove();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::FormActivate()
{
    move(shownLeft(), y());
    KTop->SetKTop(false);
}

void TForm1::HideTimerTimer()
{
    if (maskMode() || NailBtn->Caption() == QLatin1String("T"))
        return;
    // Hidden, one column of the bar stays at the screen's edge.
    const QRect area = barScreenArea();
    const int hiddenRight = area.x() + area.width() - 1;
    const int hiddenLeft = area.x() + 1 - width();
    if (x() == hiddenRight || x() == hiddenLeft)
        return;
    const QPoint cursor = barCursor();
    if (cursor.y() <= y() + height() && cursor.x() >= x() && cursor.x() <= x() + width())
        return;
    move(dockedRight() ? hiddenRight : hiddenLeft, y());
    KTop->SetKTop(true);
}

void TForm1::ShowPanelMouseMove()
{
    const QRect area = barScreenArea();
    if (x() == area.x() + area.width() - width() || x() == area.x())
        return;
    move(shownLeft(), y());
    KTop->SetKTop(false);
}

void TForm1::NailBtnClick()
{
    if (NailBtn->Caption() == QLatin1String("..")) {
        NailBtn->setCaption(QStringLiteral("T"));
        KTop->SetKTop(false);
    } else {
        NailBtn->setCaption(QStringLiteral(".."));
        KTop->SetKTop(true);
    }
}

void TForm1::ShowListBtnClick()
{
    if (!Form3)
        return;
    const bool docked = Form2 && Form2->DockPlayList->isChecked();
    const int top = barScreenArea().y();
    if (docked)
        Form3->move(Form3->x(), Form3->y() != top ? top : top + 3 - height());
    if (!Form3->isVisible()) {
        if (docked)
            Form3->move(Form3->x(), top);
        Form3->show();
    }
}

void TForm1::ConfigBtnClick()
{
    if (!Form2)
        return;
    Form2->CP1->SetSelectedColor(FountainFill1->FromColor());
    Form2->CP2->SetSelectedColor(FountainFill1->ToColor());
    Form2->exec();
}

void TForm1::InfoBtnClick()
{
    showInFront(Form5);
}

void TForm1::EqualizerClick()
{
    showInFront(Form11);
}

void TForm1::StatisticsClick()
{
    showInFront(Form9);
}

void TForm1::HideAll1Click()
{
    hide();
    if (Form3) {
        // The skinned window's playlist button remembers an open playlist for Show
        // All; it is set after the hide, which raises it as a close does.
        const bool playlistOpen = Form3->isVisible();
        Form3->hide();
        if (playlistOpen && Form8)
            Form8->PlayList->setDown(true);
    }
    for (QWidget *window : std::initializer_list<QWidget *>{Form4, Form5, Form6, Form7, Form8, Form9, Form11})
        if (window)
            window->hide();
    ShowAll1->setChecked(false);
    HideAll1->setChecked(true);
    FollowPosition = false;
    VuMeterTimer->stop();
    HideTimer->stop();
}

void TForm1::ShowAll1Click()
{
    if (maskMode()) {
        if (Form8)
            Form8->show();
    } else {
        move(shownLeft(), y());
        show();
    }
    if (Form8 && Form3 && Form8->PlayList->Down())
        Form3->show();
    ShowAll1->setChecked(true);
    HideAll1->setChecked(false);
    FollowPosition = true;
    VuMeterTimer->start();
    HideTimer->start();
    raise();
    activateWindow();
    if (Form8)
        SetDockTopmost(Form8->OnTop->Caption() == QLatin1String("T"));
}

void TForm1::TrayIconClick()
{
    raise();
    activateWindow();
}

void TForm1::TrayIconDblClick()
{
    if (ShowAll1->isChecked())
        HideAll1Click();
    else
        ShowAll1Click();
}

void TForm1::VuMeterTimerTimer()
{
    Vumeter->Read();
    const int left = Vumeter->LeftPeak();
    const int right = Vumeter->RightPeak();
    if (maskMode() && Form8) {
        Form8->VU_R->setProgress(VuFall(Form8->VU_R->Progress(), right));
        Form8->VU_L->setProgress(VuFall(Form8->VU_L->Progress(), left));
        if (Form8->GVU_R->isVisibleTo(Form8)) {
            Form8->GVU_R->setValue(Form8->VU_R->Progress());
            Form8->GVU_L->setValue(Form8->VU_L->Progress());
        }
    } else {
        PBarR1->setProgress(VuFall(PBarR1->Progress(), right));
        PBarL1->setProgress(VuFall(PBarL1->Progress(), left));
    }
}

void TForm1::FountainFill1DblClick()
{
    if (!Form2 || !Form8)
        return;
    Form2->UseMask->setChecked(true);
    hide();
    Form8->show();
    HideTimer->stop();
}

bool TForm1::FountainFill1DragOver(const QMimeData *mime)
{
    // Neither the background nor the slider starts a drag of its own, so every drag
    // from inside the program comes from another control: rows of the playlist.
    // Files from a file manager are left to the window's own drop.
    return mime && mime->hasFormat(TFnpListBox::RowsMimeType);
}

void TForm1::FountainFill1DragDrop()
{
    if (Form3)
        Form3->FnpListBox1DblClick();
}

void TForm1::ChangeMaskClick()
{
    if (!Form2)
        return;
    TOpenDialog *dialog = Form2->OpenDialog1;
    dialog->SetFilter(QStringLiteral("Zelbar mask files.|*.msk"));
    dialog->SetInitialDir(MasksFolder());
    if (!dialog->Execute(this))
        return;
    Form2->LoadBtn->setToolTip(dialog->FileName());
    LoadMask(Form8, dialog->FileName());
    ShowAll1Click();
}

} // namespace zelbar
