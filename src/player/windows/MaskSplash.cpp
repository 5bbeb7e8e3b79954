// TForm10, the splash with its progress bar while a mask loads.
#include "player/windows/MaskSplash.h"

#include "components/GProgress.h"
#include "platform/Application.h"
#include "player/windows/FormSupport.h"
#include "widgets/ExplodeForm.h"

#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace zelbar {

// A frameless window that stays above the others, 351 by 190 pixels, centred on the screen once it
// is built.
TForm10::TForm10(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setWindowTitle(QStringLiteral("Zelbar Mask Loader ......."));
    resize(351, 190);
    setFont(formFont(QStringLiteral("MS Sans Serif"), 8));
    Panel1 = new QFrame(this);
    // The panel covers the whole window: a black ground inside a sunken 2-pixel box.
    Panel1->setGeometry(0, 0, 351, 190);
    Panel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Panel1->setLineWidth(2);
    Panel1->setAutoFillBackground(true);
    QPalette pal = Panel1->palette();
    pal.setColor(QPalette::Window, Qt::black);
    Panel1->setPalette(pal);
    Image1 = new QLabel(Panel1);
    // The caption strip sits under the picture. Each label's size matches the image drawn for it:
    // 333 by 18 here and 239 by 121 for the picture.
    Image1->setGeometry(7, 138, 333, 18);
    Image1->setPixmap(QPixmap::fromImage(SplashCaptionStrip()));
    Image2 = new QLabel(Panel1);
    Image2->setGeometry(58, 8, 239, 121);
    Image2->setPixmap(QPixmap::fromImage(SplashPicture()));
    PBAR = new TGProgress(Panel1);
    PBAR->setGeometry(8, 160, 329, 16);
    PBAR->SetTransparent(true);
    PBAR->SetGradientBar(true);
    PBAR->SetFrameColor1(cl::Gray);
    PBAR->SetFrameColor2(cl::Gray);
    PBAR->SetColor(cl::Gray);
    PBAR->SetMin(0);
    PBAR->SetMax(100);
    PBAR->SetStep(10);
    // The bar starts full at 100. closeSplash sets it back to 0 after each load, so every later
    // load climbs from 0 in steps of 10 as LoadMask calls StepIt.
    PBAR->SetPosition(100);
    ExplodeForm1 = new TExplodeForm(this);
    ExplodeForm1->setSteps(500);
    ExplodeForm1->setShowType(stHide);
    centreOnScreen(this);
}

TForm10::~TForm10()
{
    // The global pointer is cleared so that LoadMask builds a new splash instead of using this
    // destroyed one.
    if (Form10 == this)
        Form10 = nullptr;
}

QImage SplashPicture()
{
    // A skinned player window being cut from its back picture: a sheet of lime with
    // a rounded player on it, its wells and buttons, and a dashed cutting line around
    // it.
    QImage image(239, 121, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 200, 0));
    // The black fill stays as a border of 18 pixels at the sides and 10 at the top and bottom
    // around the lime sheet.
    p.drawRoundedRect(QRectF(18, 10, 203, 101), 6, 6);

    QPainterPath body;
    body.addRoundedRect(QRectF(40, 24, 159, 73), 14, 14);
    // The gradient runs from y 24 to y 97, the top and bottom of the body, so the body darkens
    // from its top edge to its bottom edge.
    QLinearGradient shade(0, 24, 0, 97);
    shade.setColorAt(0, QColor(70, 90, 128));
    shade.setColorAt(1, QColor(22, 30, 46));
    p.fillPath(body, shade);
    p.setPen(QPen(Qt::white, 1.5, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    // The dashed line runs 5 pixels outside the body on every side: 35 against 40 on the left, and
    // a width of 169 = 159 + 10.
    p.drawRoundedRect(QRectF(35, 19, 169, 83), 18, 18);

    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRoundedRect(QRectF(48, 34, 104, 26), 3, 3);
    p.drawRoundedRect(QRectF(160, 34, 30, 40), 3, 3);
    // Two level meters.
    for (int i = 0; i < 8; ++i) {
        // Bars lie 4.5 pixels apart: i = 0 starts at y 38 and i = 7 at 69.5, ending at 72.5,
        // inside the well from 34 to 74. The first two bars are red, the next two orange and the
        // rest green. The right meter skips the first two bars, so it reads lower than the left
        // one.
        const QColor c = i < 2 ? QColor(255, 40, 40) : (i < 4 ? QColor(255, 128, 0) : QColor(0, 230, 0));
        p.setBrush(c);
        p.drawRect(QRectF(164, 38 + i * 4.5, 9, 3));
        if (i >= 2)
            p.drawRect(QRectF(177, 38 + i * 4.5, 9, 3));
    }
    // The title's text and the seek line.
    p.setBrush(QColor(220, 230, 255));
    p.drawRect(QRectF(56, 40, 60, 3));
    p.drawRect(QRectF(56, 47, 80, 3));
    p.setBrush(QColor(120, 140, 180));
    p.drawRect(QRectF(52, 55, 96, 2));
    // Transport buttons.
    p.setBrush(QColor(230, 236, 250));
    for (int i = 0; i < 5; ++i) {
        const qreal x = 52 + i * 20;
        // The centres fall at x 57, 77, 97, 117 and 137, each circle 6 pixels in radius.
        p.drawEllipse(QPointF(x + 5, 76), 6, 6);
    }
    p.setBrush(QColor(22, 30, 46));
    QPolygonF play;
    // The play triangle sits in the second circle, centred at 77, 76.
    play << QPointF(75, 72.5) << QPointF(75, 79.5) << QPointF(80.5, 76);
    p.drawPolygon(play);
    // A silver plate along the bottom.
    p.setBrush(QColor(200, 206, 220));
    p.drawRoundedRect(QRectF(46, 84, 147, 9), 4, 4);
    return image;
}

QImage SplashCaptionStrip()
{
    QImage image(333, 18, QImage::Format_RGB32);
    QPainter p(&image);
    // The shade is black at both ends and bluish in the middle, across the strip's full width.
    QLinearGradient shade(0, 0, 333, 0);
    shade.setColorAt(0, QColor(0, 0, 0));
    shade.setColorAt(0.5, QColor(40, 56, 90));
    shade.setColorAt(1, QColor(0, 0, 0));
    p.fillRect(image.rect(), shade);
    p.setPen(QColor(230, 236, 250));
    p.setFont(formPixelFont(QStringLiteral("Arial"), 12, true));
    p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("Loading mask..."));
    return image;
}

} // namespace zelbar
