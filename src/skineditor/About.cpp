// The skin editor's about box (TForm3): its two pages.
#include "About.h"

#include "components/HyperLink.h"
#include "CaptionDrag.h"
#include "platform/Application.h"
#include "platform/ScreenPlace.h"
#include "widgets/GradientCaption.h"
#include "widgets/ShakeBtn.h"

#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QTabWidget>

namespace zelbar::drapel {

namespace {

// The gradient caption's height: the window is made this much taller than its 251-pixel page
// control, which sits just below the caption, so the window is 273 pixels high.
constexpr int CaptionHeight = 22;

// The picture of the first page: the program's name over a strip of a back
// picture with its cut-out colour and three placeholders, as the editor shows a mask.
QPixmap aboutPicture()
{
    // The same 203 by 95 pixels as Image1's geometry, so the label shows the picture unscaled.
    QPixmap picture(203, 95);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 203, 95);
    sky.setColorAt(0, QColor(0x10, 0x20, 0x60));
    sky.setColorAt(1, QColor(0x40, 0x90, 0xD0));
    p.setBrush(sky);
    p.setPen(QPen(QColor(0x10, 0x10, 0x30), 2));
    // Inset 6 pixels on every side: 6 + 191 + 6 = 203 wide and 6 + 83 + 6 = 95 high.
    p.drawRoundedRect(QRectF(6, 6, 191, 83), 18, 18);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xFF, 0xFF, 0x50));
    // Three 24-pixel placeholders, 30 pixels apart, at x 22, 52 and 82, all in the lower band from
    // y 58.
    for (int i = 0; i < 3; ++i)
        p.drawRoundedRect(QRectF(22 + i * 30, 58, 24, 18), 3, 3);
    p.setBrush(QColor(0xFF, 0xC0, 0x40));
    p.drawEllipse(QRectF(150, 54, 26, 26));
    p.setPen(Qt::white);
    p.setFont(formPixelFont(QStringLiteral("Arial"), 24, true));
    // The name fills the band from y 10 to 50, above the placeholders that start at y 58.
    p.drawText(QRect(6, 10, 191, 40), Qt::AlignCenter, QStringLiteral("Zelbar Drapel"));
    return picture;
}

} // namespace

TForm3::TForm3(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("About"));
    resize(419, 251 + CaptionHeight);
    setFont(formPixelFont(QStringLiteral("MS Sans Serif"), 11));

    RxGradientCaption1 = new TRxGradientCaption(this);
    RxGradientCaption1->setCaption(QStringLiteral("About"));
    RxGradientCaption1->setFont(formPixelFont(QStringLiteral("Arial"), 14, true));
    RxGradientCaption1->setStartColor(cl::Black);
    RxGradientCaption1->setEndColor(cl::Navy);
    // The drag filter is a child of the caption, so it is deleted with it; it lets the frameless
    // window be moved by its caption.
    new CaptionDrag(RxGradientCaption1, this);

    PageControl1 = new QTabWidget(this);
    PageControl1->setGeometry(0, CaptionHeight, 419, 251);

    // The page is made without a parent; addTab gives it to the tab widget, which then owns it.
    auto *first = new QWidget;
    auto *panel = new QFrame(first);
    panel->setFrameShape(QFrame::Box);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setAutoFillBackground(true);
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    panel->setPalette(white);
    panel->setGeometry(6, 6, 401, 208);
    // The picture is drawn when the box first shows (showEvent).
    Image1 = new QLabel(panel);
    // Centred on the 401-pixel panel: (401 - 203) / 2 = 99.
    Image1->setGeometry(99, 10, 203, 95);
    auto *version = new QLabel(QStringLiteral("Version 1.4"), panel);
    version->setAlignment(Qt::AlignCenter);
    version->setFont(formPixelFont(QStringLiteral("Arial"), 16, true));
    version->setGeometry(10, 116, 381, 24);
    auto *credit = new QLabel(QStringLiteral("The skin editor of Zelbar, the MP3 player.\n"
                                             "Masks made here dress the player's skinned window."),
                              panel);
    credit->setAlignment(Qt::AlignCenter);
    credit->setGeometry(10, 146, 381, 50);
    PageControl1->addTab(first, QStringLiteral("Zelbar Drapel"));

    auto *second = new QWidget;
    auto *thanks = new QLabel(QStringLiteral("Thank you for making masks for Zelbar.\n"
                                             "Please send the masks you make to us, so others can use them too."),
                              second);
    thanks->setAlignment(Qt::AlignCenter);
    thanks->setWordWrap(true);
    thanks->setGeometry(10, 40, 393, 60);
    HyperLink1 = new THyperLink(second);
    HyperLink1->setLinkType(ltEmail);
    HyperLink1->setCaption(QStringLiteral("masks@zelbar.invalid?subject=Zelbar%20Mask"));
    HyperLink1->setAlias(QStringLiteral("Mail us the mask as ( zip ) file attach with your E-Mail"));
    HyperLink1->setToolTip(QStringLiteral("Send us your mask by E-Mail"));
    HyperLink1->move(20, 120);
    HyperLink1->Loaded();
    PageControl1->addTab(second, QStringLiteral("Thank's"));

    // The Close button lies at the right of the tab row.
    Exit = new TShakeBtn(QStringLiteral("Close"), this);
    Exit->setFocusPolicy(Qt::NoFocus);
    // x = 419 - 265 - 4 = 150, so the button ends 4 pixels from the right edge; y = 25 puts it 3
    // pixels below the caption, over the tab row. raise keeps it above the tab widget it overlaps.
    Exit->setGeometry(419 - 265 - 4, CaptionHeight + 3, 265, 15);
    Exit->setFont(formPixelFont(QStringLiteral("MS Sans Serif"), 11));
    Exit->OnClick = [this] { ExitClick(); };
    Exit->raise();

    // Made after every control so that lower() puts the border beneath them all; it takes the
    // window's size at this point and does not follow a later resize.
    frameWindow(this);
    centreOnScreen(this);
}

TForm3::~TForm3()
{
    // The global is cleared only while it still points at this box, so it is never left pointing
    // at a deleted one.
    if (Form3 == this)
        Form3 = nullptr;
}

void TForm3::showEvent(QShowEvent *event)
{
    // The box is made at start and opened in few runs: its picture costs the start
    // nothing.
    if (Image1->pixmap().isNull())
        Image1->setPixmap(aboutPicture());
    QWidget::showEvent(event);
}

void TForm3::ExitClick()
{
    // Hidden, not deleted: the box and its picture stay for the next opening, until
    // DestroyEditorWindows deletes it.
    hide();
}

} // namespace zelbar::drapel
