// The player's transport: Play, Pause and Stop, the open dialog and file drops that
// make a new playlist, LoadSong, which hands one song to the engine, Next and
// Previous (with Random), the seek slider, the Loop and Random toggles, the time
// mode and the reset of the play display after a stop or the end of a song.
#include "player/bar/MainBar.h"
#include "player/windows/FormSupport.h"

#include "engine/XaudioPlayer.h"
#include "mpeginfo/MPEGAudio.h"
#include "player/bar/PlayerState.h"
#include "player/formats/PlaylistFiles.h"
#include "player/windows/Playlist.h"
#include "player/windows/Preferences.h"
#include "player/windows/Skinned.h"
#include "widgets/AnotherGauge.h"
#include "widgets/Dialogs.h"
#include "widgets/FnpListBox.h"
#include "widgets/Gauge.h"
#include "widgets/Slider.h"
#include "widgets/TransparentButton.h"
#include "widgets/TrayIcon.h"
#include "platform/text/LocalText.h"
#include "platform/LocalFiles.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <cmath>
#include <optional>
#include <utility>

namespace zelbar {

namespace {

// The part of LoadSong that starts a song that is there.
void startSong(const QString &path);

// A song is being started: its file scan may let engine events run meanwhile.
bool startingSong = false;

// The last three characters of a name, upper-cased: how the bar tells songs from
// playlist files.
QString ending3(const QString &name)
{
    return name.right(3).toUpper();
}

// Clicks on the bar's time label switch the time mode.
class TimeLabelClicks : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && Form1 &&
            watched == Form1->PlayTime)
            Form1->ElapsedClick();
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void TForm1::connectTransport()
{
    connect(PlayBtn, &QToolButton::clicked, this, [this] { PlayBtnClick(); });
    connect(PauseBtn, &QToolButton::clicked, this, [this] { PauseBtnClick(); });
    connect(StopBtn, &QToolButton::clicked, this, [this] { StopBtnClick(); });
    connect(OpenBtn, &QToolButton::clicked, this, [this] { OpenBtnClick(); });
    NextBtn->OnClick = [this] { NextBtnClick(); };
    PrevBtn->OnClick = [this] { PrevBtnClick(); };
    LED1->OnClick = [this] { LED1Click(LED1); };
    LED2->OnClick = [this] { LED1Click(LED2); };

    connect(OpenFile1, &QAction::triggered, this, [this] { OpenBtnClick(); });
    connect(Play, &QAction::triggered, this, [this] { PlayBtnClick(); });
    connect(Pause, &QAction::triggered, this, [this] { PauseBtnClick(); });
    connect(Stop, &QAction::triggered, this, [this] { StopBtnClick(); });
    connect(Next, &QAction::triggered, this, [this] { NextBtnClick(); });
    connect(Prev, &QAction::triggered, this, [this] { PrevBtnClick(); });
    // A checkable item flips its own mark when chosen; ElapsedClick flips both marks,
    // so the item's own flip is taken back first.
    for (QAction *item : {Elapsed, Remaining}) {
        connect(item, &QAction::triggered, this, [this, item](bool checked) {
            item->setChecked(!checked);
            ElapsedClick();
        });
    }
    PlayTime->installEventFilter(new TimeLabelClicks(this));

    RxSlider1->OnMouseDown = [this](Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        RxSlider1MouseDown();
    };
    RxSlider1->OnStartTracking = [this] { RxSlider1StartTracking(); };
    RxSlider1->OnChange = [this] { RxSlider1Change(); };
    RxSlider1->OnStopTracking = [this] { RxSlider1StopTracking(); };
    RxSlider1->OnMouseUp = [this](Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        RxSlider1MouseUp();
    };
}

void TForm1::PlayBtnClick()
{
    Engine->Play();
}

void TForm1::openInput(const QString &path)
{
    m_openRefused = false;
    m_playWithOpen = false;
    ++m_inputsOpened;
    if (!m_passingOver)
        m_refusedInRow = 0;
    Engine->InputOpen(path);
}

void TForm1::playOpenedInput()
{
    m_playWithOpen = true;
    PlayBtnClick();
}

void TForm1::passOverRefusedSong(unsigned input)
{
    // Only the song the refusal was about is passed over: a box that returns after
    // another song was handed to the engine changes nothing.
    if (!LED1->Down() || input != m_inputsOpened)
        return;
    // Once every row has been refused one after another, the round ends: the player
    // rests instead of showing the same boxes again and again.
    if (++m_refusedInRow >= Form3->FnpListBox1->Count()) {
        m_refusedInRow = 0;
        TrayIcon->setAnimated(false);
        return;
    }
    stepOverRefusedSong(input);
}

void TForm1::stepOverRefusedSong(unsigned input)
{
    // The step runs from the event loop, after the refusal's handler: a refusal that
    // came while a song was being started (its file scan lets events run) waits for
    // that start to end, so that one refused song after another never nests.
    QMetaObject::invokeMethod(
        this,
        [this, input] {
            if (input != m_inputsOpened)
                return;
            if (startingSong) {
                stepOverRefusedSong(input);
                return;
            }
            m_passingOver = true;
            const auto done = qScopeGuard([this] { m_passingOver = false; });
            NextBtnClick();
        },
        Qt::QueuedConnection);
}

void TForm1::PauseBtnClick()
{
    Engine->Pause();
}

void TForm1::StopBtnClick()
{
    Engine->OutputReset();
    Engine->Stop();
}

void LoadSong(const QString &path)
{
    // A song that is gone leaves the playlist without a message, and with Loop on the
    // next row is tried. Many gone songs in a row are walked in this loop: the step to
    // the next row calls LoadSong again, which then only hands its path back here, so
    // the walk never nests deeper than one call.
    static bool walking = false;
    static std::optional<QString> handedBack;
    if (walking) {
        handedBack = path;
        return;
    }
    QString song = path;
    if (!isFile(song) && !IsStreamUrl(song)) {
        walking = true;
        const auto done = qScopeGuard([] { walking = false; });
        for (;;) {
            Form1->TrayIcon->setAnimated(false);
            Form3->REMOVEClick();
            handedBack.reset();
            if (Form1->LED1->Down())
                Form1->NextBtnClick();
            if (!handedBack)
                return;
            song = *handedBack;
            if (isFile(song) || IsStreamUrl(song))
                break;
        }
    }
    startSong(song);
}

namespace {

void startSong(const QString &path)
{
    const bool outer = std::exchange(startingSong, true);
    const auto done = qScopeGuard([outer] { startingSong = outer; });
    Form2->RandomBestColors();
    Form1->LFileName->setText(path);
    FollowPosition = true;
    // The engine opens any "scheme://" text as a stream; an existing local file goes
    // to it as an absolute path, so that a file in a folder named "http:" is played as
    // the file it is.
    const bool relativeFile = !path.startsWith(QLatin1Char('/')) && isFile(path);
    Form1->openInput(relativeFile ? QDir::current().absoluteFilePath(path) : path);
    if (MpegInfo)
        MpegInfo->SetFileName(toLocalBytes(path).toStdString());
    if (Form2->AutoPlay->isChecked())
        Form1->playOpenedInput();
}

} // namespace

void TForm1::OpenBtnClick()
{
    if (!OpenDialog1->Execute(this))
        return;
    TFnpListBox *list = Form3->FnpListBox1;
    // The count and the selected time read the empty list at once, also when no row
    // follows (another kind of file).
    Form3->CLEARClick();
    const QString first = OpenDialog1->FileName();
    const QString extension = QFileInfo(first).suffix().toUpper();
    if (extension == QLatin1String("M3U")) {
        Form3->LoadM3U(first);
        return;
    }
    if (extension == QLatin1String("PLS")) {
        Form3->LoadPLS(first);
        return;
    }
    if (extension != QLatin1String("MP3"))
        return;
    QStringList rows;
    const QStringList files = OpenDialog1->Files().isEmpty() ? QStringList{first}
                                                             : OpenDialog1->Files();
    for (const QString &file : files)
        rows << PlaylistRow(MpegInfo ? SongDisplayName(*MpegInfo, file) : file, file);
    list->setItems(rows);
    CurrentIndex = 0;
    PlayedCount = 0;
    list->setSelected(0, true);
    Form3->ShowRowCount();
    LoadSong(first);
}

void TForm1::WMDropFiles(const QStringList &names)
{
    // Names are taken whole: a long path cut short would name another file or none.
    TFnpListBox *list = Form3->FnpListBox1;
    Form3->CLEARClick();
    QStringList rows;
    for (const QString &name : names)
        if (ending3(name) == QLatin1String("MP3"))
            rows << PlaylistRow(MpegInfo ? SongDisplayName(*MpegInfo, name) : name, name);
    list->setItems(rows);
    Form3->ShowRowCount();
    CurrentIndex = -1;
    PlayedCount = 0;
    NextBtnClick();
    if (names.isEmpty())
        return;
    const QString last = names.last();
    if (ending3(last) == QLatin1String("M3U"))
        Form3->LoadM3U(last);
    else if (ending3(last) == QLatin1String("PLS"))
        Form3->LoadPLS(last);
}

void TForm1::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TForm1::dropEvent(QDropEvent *event)
{
    event->acceptProposedAction();
    WMDropFiles(droppedFileNames(event->mimeData()));
}

// Next and Previous share everything but the step from the current row.
void TForm1::stepSong(bool forward)
{
    TFnpListBox *list = Form3->FnpListBox1;
    const int n = list->Count();
    if (n == 0)
        return;
    list->UnselectAll();
    if (forward) {
        if (CurrentIndex >= n - 1)
            CurrentIndex = -1;
        ++CurrentIndex;
    } else {
        if (CurrentIndex < 1 || CurrentIndex > n - 1)
            CurrentIndex = n;
        --CurrentIndex;
    }
    if (LED2->Down())
        CurrentIndex = randomIndex(n);
    SelectedSeconds = 0;
    list->setSelected(CurrentIndex, true);
    Form3->FnpListBox1DblClick();
}

void TForm1::NextBtnClick()
{
    stepSong(true);
}

void TForm1::PrevBtnClick()
{
    stepSong(false);
}

void TForm1::RxSlider1MouseDown()
{
    StartFadeDown();
}

void TForm1::RxSlider1StartTracking()
{
    FollowPosition = false;
}

void TForm1::RxSlider1Change()
{
    if (FollowPosition)
        return;
    const int value = RxSlider1->Value();
    const int maximum = RxSlider1->MaxValue();
    if (ShiftHeld) {
        Engine->InputSeek(static_cast<unsigned>(value), static_cast<unsigned>(maximum));
        return;
    }
    const long percent = maximum > 0 ? std::lround(value * 100.0 / maximum) : 0;
    PlayTime->setText(QStringLiteral("%1 %").arg(percent, 2, 10, QLatin1Char('0')));
}

void TForm1::RxSlider1StopTracking()
{
    Engine->InputSeek(static_cast<unsigned>(RxSlider1->Value()), 400);
    FollowPosition = true;
}

void TForm1::RxSlider1MouseUp()
{
    StartFadeUp();
}

void TForm1::LED1Click(TTransparentButton *sender)
{
    TTransparentButton *led = sender == LED1 ? LED1 : LED2;
    led->setDown(!led->Down());
    Form8->LoopBtn->setDown(LED1->Down());
    Form8->RandBtn->setDown(LED2->Down());
    auto hint = [](bool down, const QString &what) {
        return what + (down ? QStringLiteral(" : On") : QStringLiteral(" : Off"));
    };
    LED1->setToolTip(hint(LED1->Down(), QStringLiteral("Loop")));
    LED2->setToolTip(hint(LED2->Down(), QStringLiteral("Random")));
    Form8->LoopBtn->setToolTip(hint(Form8->LoopBtn->Down(), QStringLiteral("Loop")));
    Form8->RandBtn->setToolTip(hint(Form8->RandBtn->Down(), QStringLiteral("Random")));
}

void TForm1::ElapsedClick()
{
    Elapsed->setChecked(!Elapsed->isChecked());
    Remaining->setChecked(!Remaining->isChecked());
    if (PlayTime->text() != QLatin1String("[00:00]"))
        ShowPlayTime();
}

void TForm1::ResetPlayDisplay()
{
    TrayIcon->setAnimated(false);
    RxSlider1->setEnabled(false);
    Form8->Slider->setEnabled(false);
    FollowPosition = false;
    VuMeterTimer->stop();
    RxSlider1->setValue(0);
    Form8->Slider->setValue(0);
    PBarR1->setProgress(0);
    PBarL1->setProgress(0);
    Form8->VU_R->setProgress(0);
    Form8->VU_L->setProgress(0);
    for (TAnotherGauge *gauge : {Form8->GVU_R, Form8->GVU_L}) {
        gauge->setValue(0);
        gauge->setMaxValue(180);
    }
    Engine->InputSeek(0, 0);
    PlayTime->setText(QStringLiteral("[00:00]"));
    Form8->PlayTime->setText(PlayTime->text());
}

} // namespace zelbar
