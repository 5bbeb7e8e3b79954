// TForm2, the Preferences window: building its pages, its buttons' handlers and
// ApplyPreferences.
#include "player/windows/Preferences.h"

#include "components/CoolColorPickBtn.h"
#include "components/FountainFill.h"
#include "components/HyperLink.h"
#include "engine/XaudioPlayer.h"
#include "platform/Application.h"
#include "platform/ClassLibError.h"
#include "platform/FileAssociation.h"
#include "platform/ProgramFolder.h"
#include "platform/Registry.h"
#include "platform/WindowType.h"
#include "player/bar/MainBar.h"
#include "player/bar/PlayerState.h"
#include "player/formats/BestColors.h"
#include "player/windows/Equalizer.h"
#include "player/windows/FormSupport.h"
#include "player/windows/Playlist.h"
#include "player/windows/PreferencesArt.h"
#include "player/windows/Skinned.h"
#include "widgets/Dialogs.h"
#include "widgets/ExplorerButton.h"
#include "widgets/FnpListBox.h"
#include "widgets/GradientCaption.h"
#include "widgets/ShakeBtn.h"
#include "widgets/SpinEdit.h"
#include "widgets/TransparentButton.h"
#include "widgets/TrayIcon.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zelbar {

namespace {

// Makes an empty page owned by the tab widget and appends it as a tab, so the tabs appear in the
// order the constructor calls this: Interface, MP3 Engine, Play List, Zelbar, Timer Shutdown,
// Masks.
QWidget *page(QTabWidget *pages, const QString &caption)
{
    auto *w = new QWidget(pages);
    pages->addTab(w, caption);
    return w;
}

// The box gets an absolute place in its page's coordinates; no layout moves it, so the numbers
// given are where it shows.
QCheckBox *checkBox(QWidget *parent, const QString &caption, bool checked, QRect place)
{
    auto *c = new QCheckBox(caption, parent);
    c->setChecked(checked);
    c->setGeometry(place);
    return c;
}

QPushButton *button(QWidget *parent, const QString &caption, QRect place)
{
    auto *b = new QPushButton(caption, parent);
    b->setGeometry(place);
    return b;
}

// Both shutdown spin edits share this setup: values 1 to 999, starting at 5, and a length of three
// characters, which is enough for 999.
TSpinEdit *spinEdit(QWidget *parent, QRect place)
{
    auto *s = new TSpinEdit(parent);
    s->setMinValue(1);
    s->setMaxValue(999);
    s->setValue(5);
    s->setMaxLength(3);
    s->setEditorEnabled(false);
    s->setGeometry(place);
    return s;
}

} // namespace

// The constructor builds the pages in tab order, wires the handlers and centres the window, and
// only then calls FormCreate, so the colour box and OpenDialog1 that FormCreate uses exist by
// then.
TForm2::TForm2(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setWindowTitle(QStringLiteral("Preferences"));
    setFont(formFont(QStringLiteral("Arial"), 8, true));
    // The extra pixel on each axis is where paintEvent's rectangle, drawn at rect() shrunk by one,
    // puts its right and bottom edges.
    setFixedSize(ClientLeft + 481 + 1, ClientTop + 270 + 1);

    RxGradientCaption1 = new TRxGradientCaption(this);
    RxGradientCaption1->setCaption(QStringLiteral("Preferences"));
    RxGradientCaption1->setFont(formFont(QStringLiteral("Arial"), 9, true));
    RxGradientCaption1->setStartColor(cl::Navy);
    RxGradientCaption1->setEndColor(cl::Aqua);
    RxGradientCaption1->setMovesWindow(true);

    // The controls stand in the client area as the window's places give them.
    const QPoint client(ClientLeft, ClientTop);
    PageControl1 = new QTabWidget(this);
    // The page control spans x 4 to 477 and y 4 to 230, which leaves 4 px on the right of the 481
    // px client width. The buttons below run from 238 to 263, with Ok at 300 to 380 and Cancel at
    // 390 to 470.
    PageControl1->setGeometry(QRect(client + QPoint(4, 4), QSize(473, 226)));
    OkBtn = new TShakeBtn(QStringLiteral("Ok"), this);
    OkBtn->setGeometry(QRect(client + QPoint(300, 238), QSize(80, 25)));
    CancelBtn = new TShakeBtn(QStringLiteral("Cancel"), this);
    CancelBtn->setGeometry(QRect(client + QPoint(390, 238), QSize(80, 25)));

    QWidget *colours = page(PageControl1, QStringLiteral("Interface"));
    // The preview fills the whole page, under every other control of it.
    FountainFill1 = new TFountainFill(colours);
    FountainFill1->SetFromColor(cl::Lime);
    FountainFill1->SetToColor(cl::Background);
    FountainFill1->SetStyle(fsHorizontal);
    FountainFill1->SetSteps(50);
    // Only FountainFill1 is in this zero-margin layout, so it stretches over the page. The labels
    // and buttons made after it are outside the layout, which keeps the places setGeometry gives
    // them, and being made later they stack above the fill.
    auto *fill = new QVBoxLayout(colours);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(FountainFill1);
    auto *gradient = new QLabel(QStringLiteral("Gradient"), colours);
    gradient->setGeometry(10, 86, 80, 16);
    auto *from = new QLabel(QStringLiteral("From.."), colours);
    from->setGeometry(10, 110, 50, 16);
    CP1 = new TCoolColorPickBtn(colours);
    CP1->setGeometry(60, 106, 40, 24);
    auto *to = new QLabel(QStringLiteral("To......."), colours);
    to->setGeometry(10, 140, 50, 16);
    CP2 = new TCoolColorPickBtn(colours);
    CP2->setGeometry(60, 136, 40, 24);
    auto *best = new QLabel(QStringLiteral("My Best Colors"), colours);
    best->setGeometry(200, 10, 150, 16);
    BestColor = new QComboBox(colours);
    BestColor->setGeometry(200, 28, 200, 22);
    auto *newName = new QLabel(QStringLiteral("New Color Name"), colours);
    newName->setGeometry(200, 60, 150, 16);
    ColorName = new QLineEdit(colours);
    ColorName->setMaxLength(30);
    ColorName->setGeometry(200, 78, 200, 22);
    CAddBtn = button(colours, QStringLiteral("ADD"), {200, 108, 90, 25});
    CRemoveBtn = button(colours, QStringLiteral("REMOVE"), {300, 108, 90, 25});
    HyperLink1 = new THyperLink(colours);
    HyperLink1->setLinkType(ltEmail);
    HyperLink1->setCaption(QStringLiteral("colors@zelbar.invalid?subject=Zelbar%20Best%20Colors"));
    HyperLink1->setAlias(QStringLiteral("Don't forget to mail us your Best Colors File."));
    HyperLink1->move(200, 150);
    // Called once the link type, caption, alias and place are all set.
    HyperLink1->Loaded();

    QWidget *engine = page(PageControl1, QStringLiteral("MP3 Engine"));
    // ChannelsRadioGroupClick passes ItemIndex straight to SetOutputChannels, so the item order is
    // the number the engine gets: 0 Stereo, 1 Mono Left, 2 Mono Right, 3 Mono Mix. The items lie
    // in two columns.
    ChannelsRadioGroup = new TRadioGroup(
        QStringLiteral("Output Control"),
        {QStringLiteral("Stereo"), QStringLiteral("Mono Left"), QStringLiteral("Mono Right"),
         QStringLiteral("Mono Mix")},
        2, engine);
    ChannelsRadioGroup->setGeometry(10, 10, 440, 80);
    ChannelsRadioGroup->setItemIndex(0);
    // The item order matches ModuleClick's switch: 0 selects the DirectSound output and 1 the wave
    // driver.
    Module = new TRadioGroup(QStringLiteral("Output Module"),
                             {QStringLiteral("Use DirectSound"), QStringLiteral("Use Wave Driver")},
                             2, engine);
    Module->setGeometry(10, 100, 440, 60);
    Module->setItemIndex(0);

    QWidget *list = page(PageControl1, QStringLiteral("Play List"));
    auto *alignment = new QLabel(QStringLiteral("Play List Alignment"), list);
    alignment->setGeometry(10, 10, 150, 16);
    // The item order is the rule that ApplyPreferences and TForm3::MMouseUp use: index 0 aligns
    // the list right, 1 centres it, and any other index, here Left Justify, aligns it left.
    AlignmentBox = new QComboBox(list);
    AlignmentBox->addItems({QStringLiteral("Right Justify"), QStringLiteral("Center"),
                            QStringLiteral("Left Justify")});
    AlignmentBox->setGeometry(10, 28, 150, 22);
    PlayListFont = button(list, QStringLiteral("Play List Font"), {10, 62, 150, 25});
    // Starts checked. TForm3::docked reads this box each time it is asked, so the playlist's hide
    // timer and title drag follow its current state, while the move to the docked place waits for
    // ApplyPreferences.
    DockPlayList = checkBox(list, QStringLiteral("Dock Form Play List"), true, {10, 100, 200, 20});

    QWidget *zelbar = page(PageControl1, QStringLiteral("Zelbar"));
    Registre = button(zelbar, QStringLiteral("Associate Zelbar"), {10, 10, 150, 25});
    auto *types = new QLabel(QStringLiteral("File Types   ( *.MP?, *.M3U, *.PLS )"), zelbar);
    types->setGeometry(170, 14, 280, 16);
    Multi = checkBox(zelbar, QStringLiteral("Allow Multiple Instances"), false, {10, 44, 250, 20});
    AutoPlay = checkBox(zelbar, QStringLiteral("Auto Play Songs After Load"), true, {10, 66, 250, 20});
    AniTray = checkBox(zelbar, QStringLiteral("Show animated tray icon"), true, {10, 88, 250, 20});
    RandColor = checkBox(zelbar, QStringLiteral("Random my Best Colors"), false, {10, 110, 250, 20});
    auto *dock = new QLabel(QStringLiteral("Dock Mode Postion."), zelbar);
    dock->setGeometry(300, 44, 150, 16);
    // Both radio buttons share the page as parent, so Qt's auto-exclusivity lets only one be
    // checked. ApplyPreferences reads only RightDock, so an unchecked RightDock means left
    // docking.
    LeftDock = new QRadioButton(QStringLiteral("Left Dock"), zelbar);
    LeftDock->setGeometry(300, 64, 150, 20);
    LeftDock->setChecked(true);
    RightDock = new QRadioButton(QStringLiteral("Right Dock"), zelbar);
    RightDock->setGeometry(300, 86, 150, 20);

    QWidget *shutdown = page(PageControl1, QStringLiteral("Timer Shutdown"));
    // This group has a single column. ApplyPreferences copies ItemIndex into ShutdownMode, and
    // only index 0 (Time) starts the shutdown timer. The default is item 3.
    ShutDownGroup = new TRadioGroup(
        QStringLiteral("Shutdown after..."),
        {QStringLiteral("Time."), QStringLiteral("PlayList ends."), QStringLiteral("Number of songs."),
         QStringLiteral("Windows Shutdown :)")},
        1, shutdown);
    ShutDownGroup->setGeometry(10, 10, 200, 150);
    ShutDownGroup->setItemIndex(3);
    auto *time = new QLabel(QStringLiteral("Time"), shutdown);
    time->setGeometry(230, 30, 40, 16);
    // STime holds the minutes that ApplyPreferences copies into ShutdownMinutesLeft when mode 0 is
    // armed.
    STime = spinEdit(shutdown, {270, 26, 60, 22});
    auto *minutes = new QLabel(QStringLiteral("Min"), shutdown);
    minutes->setGeometry(336, 30, 40, 16);
    // NSongs holds the song count that ApplyPreferences copies into ShutdownSongs.
    NSongs = spinEdit(shutdown, {270, 60, 60, 22});
    auto *songs = new QLabel(QStringLiteral("Songs"), shutdown);
    songs->setGeometry(336, 64, 40, 16);

    QWidget *masks = page(PageControl1, QStringLiteral("Masks"));
    // The picture is drawn when the window first shows (showEvent).
    Image1 = new QLabel(masks);
    Image1->setGeometry(302, 8, MaskPictureWidth, MaskPictureHeight);
    UseMask = checkBox(masks, QStringLiteral("Active Mask Mode"), true, {10, 10, 250, 20});
    LoadBtn = button(masks, QStringLiteral("Load Mask"), {10, 40, 150, 25});
    ClearMask = button(masks, QStringLiteral("Clear mask, and use the orginal"), {10, 74, 260, 25});
    auto *restart = new QLabel(
        QStringLiteral("you must close Zelbar and restart it, to use the orginal mask."), masks);
    restart->setGeometry(10, 108, 450, 16);
    HyperLink2 = new THyperLink(masks);
    HyperLink2->setLinkType(ltHttp);
    HyperLink2->setCaption(QStringLiteral("www.zelbar.invalid/masks"));
    HyperLink2->setAlias(QStringLiteral("Download new masks."));
    HyperLink2->move(10, 140);
    HyperLink2->Loaded();

    // The dialog limits sizes to 8 to 13 points. ApplyPreferences makes the list's item height
    // pointSize * 2 - 2, so 8 pt gives 14 px rows and 13 pt gives 24 px.
    FontDialog1 = new TFontDialog(this);
    QFont listFont(QStringLiteral("MS Sans Serif"));
    listFont.setPointSize(8);
    FontDialog1->SetFont(listFont);
    FontDialog1->SetMinFontSize(8);
    FontDialog1->SetMaxFontSize(13);
    OpenDialog1 = new TOpenDialog(this);
    OpenDialog1->SetTitle(QStringLiteral("Select Zelbar mask file."));
    // The filter is a "description|pattern" pair, so the dialog lists only .msk files.
    OpenDialog1->SetFilter(QStringLiteral("Zelbar mask files.|*.msk"));
    OpenDialog1->SetDefaultExt(QStringLiteral("*.msk"));
    OpenDialog1->SetOptions(ofHideReadOnly | ofPathMustExist | ofFileMustExist);

    // Each lambda has this form as its context object, so the connection ends when the form is
    // destroyed.
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    connect(PlayListFont, &QPushButton::clicked, this, [this] { PlayListFontClick(); });
    connect(Registre, &QPushButton::clicked, this, [this] { RegistreClick(); });
    connect(ClearMask, &QPushButton::clicked, this, [this] { ClearMaskClick(); });
    connect(LoadBtn, &QPushButton::clicked, this, [this] { LoadBtnClick(); });
    // activated fires only on a user's choice, not on programmatic changes of the index, so
    // filling the box does not run BestColorChange.
    connect(BestColor, &QComboBox::activated, this, [this] { BestColorChange(); });
    connect(CAddBtn, &QPushButton::clicked, this, [this] { CAddBtnClick(); });
    connect(CRemoveBtn, &QPushButton::clicked, this, [this] { CRemoveBtnClick(); });
    CP1->OnMouseUp = [this](Qt::MouseButton, Qt::KeyboardModifiers, int, int) { CP1MouseUp(); };
    // CP2 shares CP1's handler. That handler receives neither button, so CP1MouseUp serves both
    // pickers alike.
    CP2->OnMouseUp = CP1->OnMouseUp;
    ChannelsRadioGroup->OnClick = [this] { ChannelsRadioGroupClick(); };
    Module->OnClick = [this] { ModuleClick(); };

    centreOnScreen(this);
    FormCreate();
}

void TForm2::paintEvent(QPaintEvent *)
{
    // The border round the client area; the caption is the top edge.
    QPainter p(this);
    // The rectangle is shrunk by one because a one-pixel pen draws on the far edge. For a window W
    // px wide, the frame lies on columns 0 and W-1, inside the widget.
    p.setPen(toQColor(cl::BtnShadow));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TForm2::showEvent(QShowEvent *event)
{
    // The window is made at start but shown in few runs, and then later: its
    // picture costs the start nothing.
    if (Image1->pixmap().isNull())
        Image1->setPixmap(maskPagePicture());
    QDialog::showEvent(event);
}

void TForm2::FormCreate()
{
    LoadBestColorNames();
    // This is only the start folder. LoadBtnClick sets MasksFolder() again before each open.
    OpenDialog1->SetInitialDir(programFile(QStringLiteral("Masks/")));
}

void TForm2::OkBtnClick()
{
    // Closes first, then applies. The registry write comes last in ApplyPreferences, so if it
    // throws, every other setting has already been applied and the window is already closed.
    close();
    ApplyPreferences();
}

void TForm2::CancelBtnClick()
{
    close();
}

void TForm2::PlayListFontClick()
{
    FontDialog1->Execute(this);
}

void TForm2::ChannelsRadioGroupClick()
{
    // With no engine the choice stays only in the radio group and is not sent; ApplyPreferences
    // does not send it either.
    if (TXaudioPlayer *engine = Form1->engine())
        engine->SetOutputChannels(ChannelsRadioGroup->ItemIndex());
}

void TForm2::ModuleClick()
{
    TXaudioPlayer *engine = Form1->engine();
    // The pitch bar is enabled only for DirectSound. Choosing the wave driver resets the bar to
    // 1000, greys it out and restores its label, even when there is no engine to switch.
    switch (Module->ItemIndex()) {
    case 0:
        if (engine)
            engine->SetOutputName(QStringLiteral("/dev/dsound/0"));
        Form11->PitchBar->setEnabled(true);
        break;
    case 1:
        if (engine)
            engine->SetOutputName(QStringLiteral("/dev/wave/0"));
        Form11->PitchBar->setValue(1000);
        Form11->PitchBar->setEnabled(false);
        Form11->PitchLabel->setText(QStringLiteral("Pitch"));
        break;
    default:
        break;
    }
}

void TForm2::RegistreClick()
{
    // The player opens its three audio and two playlist types, all the files chosen
    // together in one start; the playlists show the program's second icon. The
    // program's path stays one argument of the open command, whatever bytes it holds.
    const QString program = programFilePath();
    // One command serves all five registrations: three audio types in the first loop and two
    // playlist types in the second.
    const OpenCommand command{program, true};
    for (const char *ext : {"MP1", "MP2", "MP3"})
        RegisterFileType(QString::fromLatin1(ext), QStringLiteral("Zelbar Sound File"),
                         QStringLiteral("MPEG Sound File"), program, command);
    for (const char *ext : {"M3U", "PLS"})
        RegisterFileType(QString::fromLatin1(ext), QStringLiteral("Zelbar PlayList File"),
                         QStringLiteral("Music Album List"), program + QStringLiteral(",1"), command);
}

void TForm2::ClearMaskClick()
{
    // LoadBtnClick keeps the path of the loaded mask as LoadBtn's tool tip; this empties it. The
    // page's label tells the user that the original mask needs a restart.
    LoadBtn->setToolTip(QString());
}

void TForm2::ApplyPreferences()
{
    // The screen area gives both the docked playlist's place and the bar's side.
    const QRect area = ScreenArea();

    // Playlist docking. Docked, the playlist slides off the screen's top as the bar
    // slides off its side, so window managers must leave its place alone too.
    setDockWindow(Form3, DockPlayList->isChecked());
    if (DockPlayList->isChecked()) {
        // While docked the resize grip is hidden and the playlist takes the bar's height. For a
        // right dock, its left edge is the area's right edge minus both widths: with the area at 0
        // and 1024 wide, a 400 px playlist and a 60 px bar, the playlist's left edge is 564 and
        // the bar's is 964.
        Form3->M->hide();
        Form3->resize(Form3->width(), Form1->height());
        Form3->HideTimer->start();
        Form3->NailBtn->show();
        const int left = RightDock->isChecked() ? area.x() + area.width() - Form3->width() - Form1->width()
                                                : area.x() + Form1->width();
        Form3->move(left, area.y());
    } else {
        Form3->M->show();
        Form3->HideTimer->stop();
        // When undocked, a playlist that was slid up above the screen's top is brought back down
        // to the top, so its title strip can be reached again.
        if (Form3->y() <= area.y())
            Form3->move(Form3->x(), area.y());
        Form3->NailBtn->hide();
    }

    // Bar side.
    Form1->move(RightDock->isChecked() ? area.x() + area.width() - Form1->width() : area.x(), Form1->y());

    // The playlist's corner controls.
    Form3->M->move(Form3->Panel1->width() - 10, Form3->Panel1->height() - 10);
    Form3->ExitBtn->move(Form3->Panel3->width() - Form3->ExitBtn->width() - 2, Form3->ExitBtn->y());
    Form3->Label5->move(Form3->Panel1->width() - Form3->Label5->width() - Form3->SongTime->width() - 20,
                        Form3->Label5->y());
    Form3->SongTime->move(Form3->Panel1->width() - Form3->SongTime->width() - 15, Form3->SongTime->y());
    Form3->NailBtn->move(Form3->ExitBtn->x() - Form3->NailBtn->width() - 2, Form3->NailBtn->y());

    // List font and column.
    TFnpListBox *list = Form3->FnpListBox1;
    QFont listFont = FontDialog1->Font();
    // Only the family and size come from the dialog; every style flag is cleared.
    listFont.setBold(false);
    listFont.setItalic(false);
    listFont.setUnderline(false);
    listFont.setStrikeOut(false);
    list->setFont(listFont);
    list->setItemHeight(listFont.pointSize() * 2 - 2);
    // The old column is dropped and a new one is added at the list's width minus 30, so applying
    // twice still leaves one column.
    if (!list->Columns().empty())
        list->DeleteColumn(0);
    Qt::Alignment alignment = Qt::AlignLeft;
    if (AlignmentBox->currentIndex() == 0)
        alignment = Qt::AlignRight;
    else if (AlignmentBox->currentIndex() == 1)
        alignment = Qt::AlignHCenter;
    list->AddColumn(list->width() - 30, alignment);

    // Shutdown arming.
    ShutdownMode = ShutDownGroup->ItemIndex();
    ShutdownMinutesLeft = STime->Value();
    ShutdownSongs = NSongs->Value();
    PlayedCount = 0;
    Form3->Label4->setText(QStringLiteral("0"));
    if (ShutdownMode == 0) {
        // QTimer::start restarts a running timer, so the check leaves a countdown already under
        // way in its current phase.
        if (!Form1->ShutTimer->isActive())
            Form1->ShutTimer->start();
        // With STime at 5, both exit buttons show "Shutdown after 5 min." as their hint.
        const QString hint = QStringLiteral("Shutdown after %1 min.").arg(ShutdownMinutesLeft);
        Form1->ExitBtn->setToolTip(hint);
        Form8->ExitBtn->setToolTip(hint);
    } else {
        Form1->ShutTimer->stop();
        Form1->ExitBtn->setToolTip(QString());
        Form8->ExitBtn->setToolTip(QString());
    }

    // Tray animation: switched on only while a song plays (Stop and Pause shown).
    if (AniTray->isChecked()) {
        // With AniTray checked but no song playing, the animation is left as it was and is not
        // switched on here.
        if (!Form1->StopBtn->isHidden() && !Form1->PauseBtn->isHidden())
            Form1->TrayIcon->setAnimated(true);
    } else {
        Form1->TrayIcon->setAnimated(false);
    }

    // ApplyColors runs after the playlist's font and layout are set, and before mask mode switches
    // which window is shown.
    ApplyColors();

    // Mask mode: the skinned window or the bar is the player's face.
    if (UseMask->isChecked()) {
        // In mask mode the skinned window replaces the bar, and the bar's hide timer stops. The
        // playlist's HideTimerTimer also returns early in this mode.
        Form1->hide();
        Form8->show();
        // Also when it was shown already at the place the settings gave it.
        Form8->bringInsideScreen();
        Form1->HideTimer->stop();
    } else {
        Form8->hide();
        Form1->show();
        Form1->HideTimer->start();
    }

    // The key is under LocalMachine and is opened with creation allowed, so a missing key is made
    // on first use.
    Registry reg;
    reg.Root = RootKey::LocalMachine;
    // A key that cannot be made is a value that cannot be written.
    if (!reg.OpenKey(QStringLiteral("\\SOFTWARE\\Zelbar\\Multi Instance"), true))
        throw ClassLibError::registrySetFailed(QStringLiteral("Allow"));
    reg.WriteBool(QStringLiteral("Allow"), Multi->isChecked());
    reg.CloseKey();
}

void TForm2::LoadBtnClick()
{
    OpenDialog1->SetInitialDir(MasksFolder());
    // A cancelled dialog changes nothing: the window stays open and no mask loads.
    if (!OpenDialog1->Execute(this))
        return;
    // The window is hidden before the mask loads and closed afterwards. Then ShowAll1Click runs on
    // the bar.
    hide();
    LoadBtn->setToolTip(OpenDialog1->FileName());
    LoadMask(Form8, OpenDialog1->FileName());
    close();
    Form1->ShowAll1Click();
}

} // namespace zelbar
