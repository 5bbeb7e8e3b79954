// TForm1, the bar: building its controls, buttons and popup menu, FormCreate and closing.
#include "player/bar/MainBar.h"

#include "components/BalloonHint.h"
#include "components/ButtonArt.h"
#include "components/FountainFill.h"
#include "components/KTop.h"
#include "components/MsgBox.h"
#include "components/WinReboot.h"
#include "engine/XaudioPlayer.h"
#include "mpeginfo/MPEGAudio.h"
#include "mpeginfo/ThrottledDispatch.h"
#include "platform/Application.h"
#include "platform/LocalFiles.h"
#include "platform/ProgramIcons.h"
#include "platform/WindowType.h"
#include "player/bar/PlayerState.h"
#include "player/formats/PlaylistFiles.h"
#include "player/windows/About.h"
#include "player/windows/FormSupport.h"
#include "player/windows/Playlist.h"
#include "player/windows/Preferences.h"
#include "player/windows/Skinned.h"
#include "widgets/AppEvents.h"
#include "widgets/Dialogs.h"
#include "widgets/ExplodeForm.h"
#include "widgets/ExplorerButton.h"
#include "widgets/FnpListBox.h"
#include "widgets/GIFAnimator.h"
#include "widgets/Gauge.h"
#include "widgets/SecretPanel.h"
#include "widgets/Slider.h"
#include "widgets/TransparentButton.h"
#include "widgets/TrayIcon.h"
#include "widgets/Vumeter.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

namespace zelbar {

namespace {

// The volume bar marks every tenth of its range; the narrower balance bar marks its
// ends, its centre and the quarters between.
constexpr int VolumeTickInterval = 10;
constexpr int BalanceTickInterval = 25;

QFrame *strip(QWidget *parent, QRect place, bool lime)
{
    auto *f = new QFrame(parent);
    f->setGeometry(place);
    if (lime) {
        f->setAutoFillBackground(true);
        QPalette pal = f->palette();
        pal.setColor(QPalette::Window, Qt::green);
        f->setPalette(pal);
    }
    return f;
}

TExplorerButton *explorerButton(QWidget *parent, const QString &caption, const QString &hint,
                                QRect place)
{
    auto *b = new TExplorerButton(parent);
    b->setCaption(caption);
    b->setToolTip(hint);
    b->setGeometry(place);
    return b;
}

QToolButton *speedButton(QWidget *parent, QRect place, const QString &hint)
{
    auto *b = new QToolButton(parent);
    b->setGeometry(place);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    return b;
}

} // namespace

TForm1::TForm1(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("Zelbar"));
    // A dock to window managers: they leave its place alone, also off the screen's
    // edge, where the bar slides when it hides.
    setDockWindow(this, true);
    setFont(formFont(QStringLiteral("MS Sans Serif"), 8));
    // The window is stored with a client area of 104 x 386; FormCreate narrows it.
    resize(104, 386);
    const int w = 80;

    FountainFill1 = new TFountainFill(this);
    FountainFill1->setGeometry(1, 12, w - 1 - 3 - 25, 386 - 12 - 3);
    FountainFill1->SetStyle(fsVertical);
    FountainFill1->SetFromColor(cl::Lime);
    FountainFill1->SetToColor(cl::Background);
    FountainFill1->SetSteps(50);

    Panel3 = new QLabel(QStringLiteral(" Zelbar"), this);
    Panel3->setGeometry(0, 0, w, 12);
    Panel3->setAutoFillBackground(true);
    QPalette lime = Panel3->palette();
    lime.setColor(QPalette::Window, Qt::green);
    lime.setColor(QPalette::WindowText, Qt::black);
    Panel3->setPalette(lime);
    Panel3->setFont(formFont(QStringLiteral("Arial"), 8));
    ShowListBtn = explorerButton(Panel3, QStringLiteral("P"), QStringLiteral("Play List"), {44, 1, 10, 10});
    ShowListBtn->setFont(formFont(QStringLiteral("Arial"), 6));
    NailBtn = explorerButton(Panel3, QStringLiteral(".."), QStringLiteral("Auto Hide Button"), {58, 1, 10, 10});
    ExitBtn = explorerButton(Panel3, QStringLiteral("X"), QStringLiteral("Close."), {69, 1, 10, 10});

    Panel2 = strip(this, {0, 386 - 3, w, 3}, true);
    ShowPanel = strip(this, {0, 12, 1, 386 - 15}, false);
    Panel5 = strip(this, {w - 3, 12, 3, 386 - 15}, true);
    RxSlider1 = new TSlider(this);
    RxSlider1->setOrientation(soVertical);
    RxSlider1->setGeometry(w - 3 - 25, 12, 25, 386 - 15);
    RxSlider1->setMinValue(0);
    RxSlider1->setMaxValue(400);
    RxSlider1->setIncrement(1);
    RxSlider1->setSmooth(true);
    RxSlider1->setEnabled(false);

    PlayTime = new QLabel(QStringLiteral("[00:00]"), this);
    PlayTime->setGeometry(7, 23, 33, 13);
    PlayTime->setAlignment(Qt::AlignCenter);
    PlayTime->setToolTip(QStringLiteral("Zelbar Version 1.4"));
    OpenBtn = speedButton(this, {11, 46, 26, 20}, QString());
    PlayBtn = speedButton(this, {11, 72, 26, 20}, QString());
    PauseBtn = speedButton(this, {11, 72, 26, 20}, QString());
    StopBtn = speedButton(this, {11, 94, 26, 20}, QString());
    PlayBtn->hide();
    PauseBtn->hide();
    StopBtn->hide();
    PrevBtn = new TTransparentButton(this);
    PrevBtn->setGeometry(8, 125, 16, 16);
    PrevBtn->setNumGlyphs(2);
    NextBtn = new TTransparentButton(this);
    NextBtn->setGeometry(26, 125, 16, 16);
    NextBtn->setNumGlyphs(2);
    InfoBtn = explorerButton(this, QStringLiteral("i"), QString(), {17, 144, 17, 16});
    InfoBtn->setFont(formFont(QStringLiteral("Arial"), 10, true));
    InfoBtn->setFontColor(cl::White);
    InfoBtn->setUnselectedFontColor(cl::White);
    LED1 = new TTransparentButton(this);
    LED1->setGeometry(8, 170, 16, 17);
    LED1->setCaption(QStringLiteral("L"));
    LED2 = new TTransparentButton(this);
    LED2->setGeometry(26, 170, 15, 17);
    LED2->setCaption(QStringLiteral("R"));
    for (TTransparentButton *led : {LED1, LED2}) {
        led->setFont(formFont(QStringLiteral("MS Sans Serif"), 8, true));
        led->setNumGlyphs(4);
        led->setFrame(frMono);
    }

    PBarL1 = new TGauge(this);
    PBarL1->setGeometry(3, 200, 9, 89);
    PBarR1 = new TGauge(this);
    PBarR1->setGeometry(37, 200, 9, 89);
    for (TGauge *g : {PBarL1, PBarR1}) {
        g->setKind(gkVerticalBar);
        g->setShowText(false);
        g->setMaxValue(180);
    }
    Panel1 = new QFrame(this);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setGeometry(12, 195, 25, 89);
    VolTrackBar = new QSlider(Qt::Vertical, Panel1);
    VolTrackBar->setGeometry(2, 2, 21, 85);
    VolTrackBar->setRange(0, 100);
    VolTrackBar->setInvertedAppearance(true);
    // The top is loudest (position 0); the arrow keys and the wheel move the knob
    // the way they point.
    VolTrackBar->setInvertedControls(true);
    VolTrackBar->setValue(0);
    VolTrackBar->setTickPosition(QSlider::TicksLeft);
    VolTrackBar->setTickInterval(VolumeTickInterval);
    LFileName = new QLabel(this);
    LFileName->setGeometry(56, 200, 1, 1);
    LFileName->hide();
    Panel4 = new QFrame(this);
    Panel4->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel4->setGeometry(3, 289, 43, 14);
    BalTrack = new QSlider(Qt::Horizontal, Panel4);
    BalTrack->setGeometry(1, 1, 41, 12);
    BalTrack->setRange(0, 100);
    BalTrack->setValue(50);
    BalTrack->setTickPosition(QSlider::TicksBelow);
    BalTrack->setTickInterval(BalanceTickInterval);
    ConfigBtn = explorerButton(this, QString(), QString(), {8, 310, 34, 32});
    AboutBtn = explorerButton(this, QString(), QString(), {8, 345, 33, 33});
    dressButtons();

    OpenDialog1 = new TOpenDialog(this);
    OpenDialog1->SetTitle(QStringLiteral("Open file(s)"));
    OpenDialog1->SetFilter(QStringLiteral("All supported files|*.MP2;*.MP3;*M3U;*.PLS|"
                                          "Play List files|*.M3U;*.PLS|MPEG files|*MP2;*.MP3"));
    OpenDialog1->SetDefaultExt(QStringLiteral("*.MP2;*.MP3;*M3U;*.PLS"));
    OpenDialog1->SetOptions(ofAllowMultiSelect | ofPathMustExist | ofFileMustExist | ofHideReadOnly);

    TrayIcon = new TRxTrayIcon(this);
    TrayIcon->setHint(QStringLiteral("Zelbar Version 1.4"));
    // The player's own picture at rest, given before the icon is shown.
    TrayIcon->setIcon(programTrayIcon(QStringLiteral("zelbar")));
    Vumeter = new TVumeter(this);
    Vumeter->setSource([this]() -> std::pair<int, int> {
        if (!Engine)
            return {-1, -1};
        const TXaudioPlayer::Peaks peaks = Engine->OutputPeaks();
        return {peaks.left, peaks.right};
    });
    KTop = new TKTop(this);
    KTop->SetKTop(false);
    BalloonHint1 = new TBalloonHint(this);
    BalloonHint1->SetBorderColor(cl::Black);
    BalloonHint1->SetColor(cl::InfoBk);
    BalloonHint1->SetFont(formPixelFont(QStringLiteral("Arial"), 11, true));
    BalloonHint1->SetFontColor(cl::Black);
    BalloonHint1->SetMaxWidth(-4);
    BalloonHint1->SetBehavior(bbNoShowMouseDown | bbUseRegions);
    BalloonHint1->SetPosition(bpAboveRight);
    BalloonHint1->SetShadowDepth(2);
    BalloonHint1->SetShadowStyle(ssSolid);
    BalloonHint1->SetShape(bsRectangle);
    BalloonHint1->SetActive(true);
    MsgBox = new TMsgBox(this, QStringLiteral("MsgBox"));

    auto timer = [this](int interval) {
        auto *t = new QTimer(this);
        t->setInterval(interval);
        return t;
    };
    VuMeterTimer = timer(100);
    HideTimer = timer(2500);
    FadeInTime = timer(100);
    FadeOutTime = timer(100);
    ShutTimer = timer(60000);
    connect(ShutTimer, &QTimer::timeout, this, [this] { ShutTimerTimer(); });
    WinShutdown = new TWinReboot(this);
    // The auto-hide timer runs from creation; the others are started by the player.
    HideTimer->start();

    buildMenu();
    TrayIcon->setPopupMenu(PopupMenu1);
    TrayIcon->setActive(true);
    FountainFill1->PopupMenu = PopupMenu1;
    ExitBtn->OnClick = [this] { ExitBtnClick(); };
    AboutBtn->OnClick = [this] { AboutBtnClick(); };
    connectTransport();
    connectBarHandlers();
}

TForm1::~TForm1()
{
    if (MpegInfo == m_mpegInfo.get())
        MpegInfo = nullptr;
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::dressButtons()
{
    const std::pair<QToolButton *, ButtonArt> speedButtons[] = {
        {OpenBtn, ButtonArt::Open}, {PlayBtn, ButtonArt::Play},
        {PauseBtn, ButtonArt::Pause}, {StopBtn, ButtonArt::Stop}};
    for (const auto &[button, art] : speedButtons) {
        button->setIcon(buttonArtIcon(art));
        button->setIconSize(QSize(16, 14));
    }
    PrevBtn->setGlyphIcon(buttonArtIcon(ButtonArt::Previous));
    NextBtn->setGlyphIcon(buttonArtIcon(ButtonArt::Next));
    // The Loop and Random lamps carry their captions, lit while the toggle is down.
    for (TTransparentButton *led : {LED1, LED2})
        led->setGlyphIcon(buttonArtIcon(ButtonArt::Lamp, ArtTone::Dark, led->Caption(), led->font()));
    ConfigBtn->setIcon(buttonArtIcon(ButtonArt::Preferences));
    AboutBtn->setIcon(buttonArtIcon(ButtonArt::About));
}

void TForm1::buildMenu()
{
    PopupMenu1 = new TPopupMenu(this);
    PopupMenu1->SetAlignment(paCenter);
    auto item = [](QMenu *menu, const QString &caption, const QString &shortcut = QString()) {
        QAction *a = menu->addAction(caption);
        if (!shortcut.isEmpty())
            a->setShortcut(QKeySequence(shortcut));
        // The keys act through the key table on release, not through the menu.
        a->setShortcutContext(Qt::WidgetShortcut);
        return a;
    };
    Zelbar1 = item(PopupMenu1, QStringLiteral("&Zelbar"));
    PopupMenu1->addSeparator();
    OpenFile1 = item(PopupMenu1, QStringLiteral("&Open File(s)..."), QStringLiteral("L"));
    Playlist = item(PopupMenu1, QStringLiteral("&Playlist..."), QStringLiteral("T"));
    Equalizer1 = item(PopupMenu1, QStringLiteral("&Equalizer..."), QStringLiteral("E"));
    ShowFileinfo1 = item(PopupMenu1, QStringLiteral("Show File &Info..."), QStringLiteral("I"));
    Statistics = item(PopupMenu1, QStringLiteral("&Statistics..."), QStringLiteral("S"));
    PopupMenu1->addSeparator();
    PlayBack1 = PopupMenu1->addMenu(QStringLiteral("Playback"));
    Prev = item(PlayBack1, QStringLiteral("P&revious"), QStringLiteral("Z"));
    Play = item(PlayBack1, QStringLiteral("P&lay"), QStringLiteral("X"));
    Pause = item(PlayBack1, QStringLiteral("P&ause"), QStringLiteral("C"));
    Stop = item(PlayBack1, QStringLiteral("S&top"), QStringLiteral("V"));
    Next = item(PlayBack1, QStringLiteral("&Next"), QStringLiteral("B"));
    PopupMenu1->addSeparator();
    HideAll1 = item(PopupMenu1, QStringLiteral("Hide All"), QStringLiteral("F11"));
    ShowAll1 = item(PopupMenu1, QStringLiteral("Show All"), QStringLiteral("F12"));
    HideAll1->setCheckable(true);
    ShowAll1->setCheckable(true);
    ShowAll1->setChecked(true);
    PopupMenu1->addSeparator();
    Options = PopupMenu1->addMenu(QStringLiteral("Options"));
    ShowTime1 = item(Options, QStringLiteral("Pre&ference..."), QStringLiteral("P"));
    Options->addSeparator();
    Elapsed = item(Options, QStringLiteral("Show Time Elapsed"));
    Remaining = item(Options, QStringLiteral("Show Time Remaining"));
    Elapsed->setCheckable(true);
    Remaining->setCheckable(true);
    Elapsed->setChecked(true);
    Options->addSeparator();
    ChangeMask = item(Options, QStringLiteral("Change &Mask..."), QStringLiteral("N"));
    Drapel = item(Options, QStringLiteral("Zelbar Dra&pel ..."), QStringLiteral("M"));
    PopupMenu1->addSeparator();
    Exit1 = item(PopupMenu1, QStringLiteral("E&xit"));

    connect(Zelbar1, &QAction::triggered, this, [this] { AboutBtnClick(); });
    connect(ShowAll1, &QAction::triggered, this, [this] { ShowAll1Click(); });
    connect(Drapel, &QAction::triggered, this, [this] { DrapelClick(); });
    connect(Exit1, &QAction::triggered, this, [this] { ExitBtnClick(); });
}

void TForm1::FormCreate()
{
    move(x(), ScreenArea().y());
    resize(80, height());
    QCoreApplication::processEvents();
    setAcceptDrops(true);

    m_mpegInfo = std::make_unique<TMPEGAudio>();
    // The scan of a file calls back every 300 bytes; handling events only every few
    // milliseconds keeps a long scan cheap while the windows stay responsive.
    m_mpegInfo->ProcessPendingMessages =
        throttledDispatch([] { QCoreApplication::processEvents(); });
    MpegInfo = m_mpegInfo.get();

    Vumeter->Open();
    AppEvents1 = new TAppEvents(this);
    AppEvents1->setHintPause(0);
    AppEvents1->setHintHidePause(5000);
    ShiftHeld = false;
    SelectedSeconds = 0;

    Engine = std::make_unique<TXaudioPlayer>();
    connectEngineEvents();
    Engine->OutputModuleRegister(QStringLiteral("dsound_output_module_register@xoutput.dll"));
    Engine->SetPlayerEnvironmentInteger(QStringLiteral("OUTPUT.DIRECTSOUND.WINDOW"),
                                        static_cast<int>(winId()));
    Engine->SetOutputName(QStringLiteral("/dev/dsound/0"));
}

void TForm1::AboutBtnClick()
{
    // The about box is made when it is first asked for: nobody waits for its pictures
    // at start-up.
    if (!Form4)
        Form4 = new TForm4;
    Form4->PageControl1->setCurrentIndex(0);
    Form4->Credits->setActive(true);
    Form4->Halvane->setAnimate(true);
    // The animation runs only while no song plays.
    Form4->ExplodeForm1->setShowType(PlayBtn->isHidden() ? stHide : stShow);
    Form4->show();
    Form4->raise();
    Form4->activateWindow();
}

void TForm1::ExitBtnClick()
{
    close();
}

QString TForm1::CommandLineKind(const QString &fileText)
{
    const QString ending = fileText.toUpper().right(3);
    if (ending == QLatin1String("MP3") || ending == QLatin1String("M3U") ||
        ending == QLatin1String("PLS"))
        return ending;
    return QString();
}

QStringList TForm1::CommandLineNames(const QStringList &words, const QString &folder)
{
    // A relative name that names an existing file in the folder is that file, made
    // absolute, whatever it looks like: a folder named "http:" holds local files, and
    // an absolute path never reads as a stream URL further on.
    const auto located = [&folder](const QString &name) {
        if (name.isEmpty() || name.startsWith(QLatin1Char('/')))
            return name;
        const QString inFolder = QDir(folder).absoluteFilePath(name);
        if (isFile(inFolder))
            return inFolder;
        if (!CommandLineKind(name).isEmpty() && !IsStreamUrl(name))
            return inFolder;
        return name;
    };
    const QString joined = located(words.join(QLatin1Char(' ')));
    if (words.size() < 2 || IsStreamUrl(joined) || isFile(joined))
        return {joined};
    // Several names are taken as a drop of the same files is: the songs, and a
    // playlist only when it is the last name (which then loads over the songs).
    QStringList names;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString kind = CommandLineKind(words[i]);
        if (kind != QLatin1String("MP3") && (kind.isEmpty() || i != words.size() - 1))
            continue;
        const QString name = located(words[i]);
        if (IsStreamUrl(name) || isFile(name))
            names << name;
    }
    return names.isEmpty() ? QStringList{joined} : names;
}

namespace {

// No file name and no command-line word can hold a NUL character, so a value that
// holds one is a queue of names, each ended by one.
constexpr QChar NameEnd = QChar(u'\0');

} // namespace

QString TForm1::HandOverText(const QStringList &names)
{
    QStringList kept = names;
    kept.removeAll(QString());
    if (kept.size() == 1)
        return kept.first();
    QString text;
    for (const QString &name : std::as_const(kept))
        text += name + NameEnd;
    return text;
}

QString TForm1::HandOverAppended(const QString &value, const QStringList &names)
{
    return HandOverText(HandOverNames(value) + names);
}

QStringList TForm1::HandOverNames(const QString &text)
{
    if (text.isEmpty())
        return {};
    if (!text.contains(NameEnd))
        return {text};
    return text.split(NameEnd, Qt::SkipEmptyParts);
}

void TForm1::closeEvent(QCloseEvent *event)
{
    if (m_startingUp || m_takingHandOver) {
        // Start-up or the hand-over under way hurries to its end, then the entry or
        // the hand-over closes the player: the names it took are all saved.
        event->ignore();
        CloseRequested = true;
        m_closeAfterHandOver = m_takingHandOver;
        closeModalBoxes();
        return;
    }
    if (!m_closed) {
        m_closed = true;
        FormClose();
    }
    event->accept();
    // Closing the main window ends the program, also from inside a modal dialog.
    QCoreApplication::exit(0);
}

} // namespace zelbar
