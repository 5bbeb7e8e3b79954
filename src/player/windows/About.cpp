// TForm4, the about box: its pages, the credits scroller and the animated picture.
#include "player/windows/About.h"

#include "components/HyperLink.h"
#include "platform/Application.h"
#include "platform/TitleButtons.h"
#include "player/bar/MainBar.h"
#include "player/windows/AboutArt.h"
#include "player/windows/FormSupport.h"
#include "widgets/ExplodeForm.h"
#include "widgets/GIFAnimator.h"
#include "widgets/SecretPanel.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QToolButton>

// The resources of a static library are made known by name, outside any namespace.
static void initAboutResources()
{
    // Called at the start of TForm4's constructor, before any widget of the window is built.
    Q_INIT_RESOURCE(About);
}

namespace zelbar {

namespace {

// The lines of the credits scroller, top to bottom; each empty string is a blank line, and the two
// at the end leave a gap before the text comes round again, since the panel is set to cycle.
const char *const CreditLines[] = {
    "Zelbar 1.4",
    "",
    "Made by",
    "Dorin Kasvel",
    "",
    "Decoding",
    "libmpg123",
    "",
    "Sound output",
    "libout123",
    "",
    "Streams",
    "libcurl",
    "",
    "Windows and controls",
    "Qt 6",
    "",
    "Letters",
    "Liberation Sans",
    "",
    "Thanks to everyone who sent",
    "masks, colours and reports.",
    "",
    "",
};

// One tip per entry, numbered from 1 in this order by the constructor, so adding one in the middle
// renumbers the rest; adjacent literals join into one string, so a tip split over several source
// lines is still one list row.
const char *const Hints[] = {
    "Hold the seek slider: the sound fades out while you look for a place and fades back in when you let go.",
    "Choose the player's two colours on the Interface page of the Preferences (key P).",
    "The R lamp picks the next song at random; Shuffle in the playlist puts the rows themselves in a random order.",
    "Rest the pointer on the time display to see the name of the playing song; the tray icon shows it too.",
    "Drop files from your file manager on the bar or on the playlist to play them.",
    "Keys: L open, X play, C pause, V stop, Z previous, B next, T playlist, E equalizer, I file info, "
    "S statistics, P preferences, N change mask, M Zelbar Drapel, F11 hide all, F12 show all.",
    "Timer shutdown: rest the pointer on the X button to read the minutes left; press Ok in the Preferences "
    "again to start the count anew.",
    "Edit ID3 in the playlist changes the tag of the selected song.",
    "Hold Shift while you drag the seek slider to hear the place as you go.",
    "In the playlist, Insert adds files, Delete removes the selected rows, and numpad + and - play the "
    "next and the previous song.",
    "Your best colour pairs are kept in the file ZBColors.mnu beside the player: pass it on to your friends.",
    "The statistics window (key S) counts how often each song was played.",
    "The equalizer (key E) has 12 bands for each channel and a pitch control.",
    "Double click the bar's background to switch to the mask; double click the mask's picture to go back "
    "to the bar.",
    "Add URL in the playlist plays streams whose address begins with http://, ftp:// or udp://.",
    "On the MP3 Engine page, Use DirectSound plays through PulseAudio and Use Wave Driver through ALSA; "
    "the pitch control needs the first.",
    "Allow Multiple Instances lets you start more than one player; otherwise a second start hands its files "
    "to the running one.",
    "Auto Play Songs After Load starts a song as soon as it is loaded.",
};

// Builds a word-wrapped label at a fixed place with its text at the top left; an invalid colour
// (the default) leaves the palette alone, so the label keeps the text colour it gets from its
// parent, and only a valid colour such as Qt::white overrides it.
QLabel *textLabel(QWidget *parent, const QString &text, const QRect &place, const QColor &colour = QColor())
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(place);
    if (colour.isValid()) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colour);
        label->setPalette(palette);
    }
    return label;
}

// Builds a link showing the alias, or the target when the alias is empty, sized to that text in
// the underlined font: with no alias the width is the target plus the link type's prefix plus 10
// pixels, otherwise the alias plus 8; the height is that of "xY" plus 4.
THyperLink *link(QWidget *parent, TLinkType type, const QString &target, const QString &alias,
                 const QPoint &place)
{
    auto *hyper = new THyperLink(parent);
    hyper->setLinkType(type);
    hyper->setCaption(target);
    hyper->setAlias(alias);
    // The size the label's text needs, as the window's description keeps it.
    QFont underlined = hyper->font();
    underlined.setUnderline(true);
    const QFontMetrics metrics(underlined);
    const int width = alias.isEmpty()
                          ? metrics.horizontalAdvance(target + THyperLink::LinkPrefix(type)) + 10
                          : metrics.horizontalAdvance(alias) + 8;
    hyper->setGeometry(QRect(place, QSize(width, metrics.boundingRect(QStringLiteral("xY")).height() + 4)));
    // Called last, once type, caption, alias and geometry are all set.
    hyper->Loaded();
    return hyper;
}

// A label exactly the size of the pixmap, placed by its top-left corner, so moving a picture needs
// only the point.
QLabel *picture(QWidget *parent, const QPixmap &pixmap, const QPoint &place)
{
    auto *label = new QLabel(parent);
    label->setPixmap(pixmap);
    label->setGeometry(QRect(place, pixmap.size()));
    return label;
}

} // namespace

// Builds all seven pages at fixed pixel places inside a window of fixed size, then centres it; the
// widgets kept in members are the ones FormClose and the closing effect reach later.
TForm4::TForm4(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
{
    initAboutResources();
    setWindowTitle(QStringLiteral("Zelbar"));
    // A tool window's frame: the title and the close button, not resized.
    setFixedSize(434, 363);
    withoutMinMaxButtons(this);
    setFont(formFont(QStringLiteral("MS Sans Serif"), 8));
    // The tab widget covers the whole window, so each page's geometry below is relative to a page,
    // not to the window.
    PageControl1 = new QTabWidget(this);
    PageControl1->setGeometry(0, 0, 434, 363);
    // Seven captions share the window's width: narrow tab padding lets all of them show.
    PageControl1->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 6px; }"));
    // Filled in caption order, so pages[0] is "Zelbar" and pages[6] is "Links"; the blocks below
    // depend on these indexes matching the captions.
    QWidget *pages[7];
    int n = 0;
    for (const char *caption : {"Zelbar", "Credits", "Halvane TEam..", "Halvane Ware",
                                "Hints and Tips", "Bugs", "Links"}) {
        pages[n] = new QWidget(PageControl1);
        PageControl1->addTab(pages[n++], QString::fromLatin1(caption));
    }

    // "Zelbar": the product picture in a lowered panel, and the maker.
    auto *panel = new QFrame(pages[0]);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setGeometry(13, 6, 404, 304);
    // Placed at 2,2 inside the sunken panel, just inside its frame.
    Image1 = picture(panel, productPicture(), {2, 2});
    Label1 = new QLabel(QStringLiteral("Version 1.4,                Zelbar By :"), pages[0]);
    Label1->setGeometry(14, 314, 220, 16);
    // The e-mail link sits right of Label1 on the same line, at the y of 314, with the maker's
    // name shown in place of the address.
    HyperLink1 = link(pages[0], ltEmail, MakerMail, MakerName, {236, 314});

    // "Credits": the scrolling credits and a small picture.
    Credits = new TSecretPanel(pages[1]);
    Credits->setGeometry(13, 8, 404, 270);
    // Cycled, the credits start again from the top after the last line instead of stopping.
    Credits->setCycled(true);
    Credits->setTextStyle(bvRaised);
    Credits->setFont(formPixelFont(QStringLiteral("Arial"), 16, true));
    QStringList credits;
    for (const char *line : CreditLines)
        credits << QString::fromUtf8(line);
    Credits->setLines(credits);
    Image2 = picture(pages[1], creditsPicture(), {155, 290});

    // "Halvane TEam..": the makers, on black, with the animated picture.
    GroupBox1 = new QGroupBox(pages[2]);
    GroupBox1->setGeometry(13, 6, 404, 324);
    GroupBox1->setAutoFillBackground(true);
    QPalette black = GroupBox1->palette();
    black.setColor(QPalette::Window, Qt::black);
    GroupBox1->setPalette(black);
    QFont teamFont = formPixelFont(QStringLiteral("Arial"), 13, true);
    Label2 = textLabel(GroupBox1,
                       QStringLiteral("Halvane is the small team behind Zelbar and its mask editor, "
                                      "Zelbar Drapel."),
                       {16, 20, 372, 50}, QColor(0, 255, 0));
    Label3 = textLabel(GroupBox1,
                       QStringLiteral("We make the programs we want to use ourselves: small, quick to "
                                      "start, playing without a glitch, and easy to dress in your own "
                                      "colours and masks."),
                       {16, 80, 372, 90}, Qt::white);
    // The fonts are set after textLabel returns because textLabel takes no font.
    Label2->setFont(teamFont);
    Label3->setFont(teamFont);
    // Its animation is switched off by FormClose whenever the window closes.
    Halvane = new TRxGIFAnimator(GroupBox1);
    Halvane->setGeometry(16, 190, 372, 120);
    Halvane->setCenter(true);
    Halvane->setFileName(HalvaneAnimation);

    // "Halvane Ware": the terms of use.
    GroupBox2 = new QGroupBox(QStringLiteral("Halvane Ware Means..."), pages[3]);
    GroupBox2->setGeometry(13, 6, 404, 324);
    QFont wareFont = formPixelFont(QStringLiteral("Arial"), 13);
    Label4 = textLabel(GroupBox2,
                       QStringLiteral("You may use Zelbar at home and at work, copy it and give it to your "
                                      "friends, free of charge, as long as it stays whole and unchanged."),
                       {16, 28, 372, 90});
    Label5 = textLabel(GroupBox2,
                       QStringLiteral("Zelbar comes as it is, without a warranty of any kind. If you like "
                                      "it, tell us, send us your masks and your best colours, and report "
                                      "the faults you find."),
                       {16, 130, 372, 110});
    Label4->setFont(wareFont);
    Label5->setFont(wareFont);

    // "Hints and Tips": numbered tips on the player's use.
    ListBox1 = new QListWidget(pages[4]);
    ListBox1->setGeometry(8, 6, 414, 324);
    ListBox1->setWordWrap(true);
    ListBox1->setTextElideMode(Qt::ElideNone);
    ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Counts up with each tip, so the first row reads "1. Hold the seek slider: ..." and the last
    // takes the number of entries in Hints.
    int number = 1;
    for (const char *tip : Hints)
        ListBox1->addItem(QStringLiteral("%1. %2").arg(number++).arg(QString::fromUtf8(tip)));

    // "Bugs": how to report a fault.
    Label6 = textLabel(pages[5],
                       QStringLiteral("Found a fault? Tell us what you did, what you expected, and what "
                                      "Zelbar did instead, with the version you use (Zelbar 1.4) and the "
                                      "mask, if one was loaded. A playlist or a song that shows the fault "
                                      "helps most.\n\nSend it to:"),
                       {20, 16, 390, 108});
    Label6->setFont(wareFont);
    // Shown with no alias, so the link is sized for the address itself plus its prefix.
    HyperLink2 = link(pages[5], ltEmail, MakerMail, QString(), {20, 128});
    // Four bug pictures in a row, 56 pixels apart: left edges at 110, 166, 222 and 278, all at the
    // y of 200.
    for (int i = 0; i < 4; ++i)
        BugImages[i] = picture(pages[5], bugsPicture(i), {110 + i * 56, 200});

    // "Links".
    GroupBox3 = new QGroupBox(QStringLiteral("Link List"), pages[6]);
    GroupBox3->setGeometry(13, 6, 404, 200);
    HyperLink3 = link(GroupBox3, ltHttp, QStringLiteral("www.mpg123.de"),
                      QStringLiteral("mpg123: the decoder that plays your songs"), {20, 40});
    HyperLink4 = link(GroupBox3, ltHttp, QStringLiteral("curl.se"),
                      QStringLiteral("curl: the library that brings the streams"), {20, 80});
    HyperLink5 = link(GroupBox3, ltHttp, QStringLiteral("www.qt.io"),
                      QStringLiteral("Qt: the windows, controls and pictures"), {20, 120});

    // The closing effect runs in 50 steps; FormClose picks whether it hides or shows before each
    // close.
    ExplodeForm1 = new TExplodeForm(this);
    ExplodeForm1->setSteps(50);
    centreOnScreen(this);
}

// Clears the global Form4 only when it names this window, so destroying another TForm4 leaves the
// global pointer alone.
TForm4::~TForm4()
{
    if (Form4 == this)
        Form4 = nullptr;
}

// Stops the animated picture and the credits scroller, so neither runs while the window is closed.
void TForm4::FormClose()
{
    Halvane->setAnimate(false);
    Credits->setActive(false);
    // Idle means the main bar exists and its play button is visible; then the effect is stHide,
    // and with no main bar or a hidden play button it is stShow.
    const bool idle = Form1 && !Form1->PlayBtn->isHidden();
    ExplodeForm1->setShowType(idle ? stHide : stShow);
}

// Every close goes through FormClose first and is then accepted, so the window can always be
// closed.
void TForm4::closeEvent(QCloseEvent *event)
{
    FormClose();
    event->accept();
}

} // namespace zelbar
