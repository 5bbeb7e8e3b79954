// The skinned window's built-in look, drawn with QPainter: a dark blue body with
// rounded corners, sunken wells for the title and slider, the level meters and the
// play time, and a silver plate along the bottom for the volume and balance controls
// and the Loop and Random lamps. Pixels outside the body are lime, the colour the
// window is cut away by.
#include "player/windows/Skinned.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace zelbar {

namespace {

const QColor Lime(0, 255, 0);

void sunkenWell(QPainter &p, const QRect &r, int radius, const QColor &inside)
{
    p.setPen(Qt::NoPen);
    // A dark edge above and left, a light one below and right.
    p.setBrush(QColor(8, 12, 20));
    p.drawRoundedRect(r.adjusted(0, 0, -1, -1), radius, radius);
    p.setBrush(QColor(120, 138, 170));
    p.drawRoundedRect(r.adjusted(1, 1, 0, 0), radius, radius);
    p.setBrush(inside);
    p.drawRoundedRect(r.adjusted(1, 1, -1, -1), radius, radius);
}

} // namespace

QImage DefaultBackPicture()
{
    QImage image(288, 168, QImage::Format_RGB32);
    image.fill(Lime);
    QPainter p(&image);

    // The body: its outline is laid without antialiasing, so that every pixel is
    // either lime or body.
    QPainterPath body;
    body.addRoundedRect(QRectF(0, 0, 288, 168), 14, 14);
    p.setClipPath(body);
    QLinearGradient shade(0, 0, 0, 168);
    shade.setColorAt(0, QColor(58, 76, 108));
    shade.setColorAt(0.55, QColor(30, 40, 60));
    shade.setColorAt(1, QColor(20, 26, 40));
    p.fillRect(image.rect(), shade);

    p.setRenderHint(QPainter::Antialiasing);
    // A thin light rim just inside the outline.
    p.setPen(QPen(QColor(110, 130, 168), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(1.5, 1.5, 285, 165), 13, 13);

    // The strip of small buttons along the top, with a groove under it.
    QLinearGradient strip(0, 4, 0, 26);
    strip.setColorAt(0, QColor(84, 104, 140));
    strip.setColorAt(1, QColor(46, 60, 88));
    p.setPen(Qt::NoPen);
    p.setBrush(strip);
    p.drawRoundedRect(QRectF(4, 4, 280, 22), 9, 9);
    p.setPen(QColor(16, 22, 34));
    p.drawLine(QPointF(14, 31.5), QPointF(274, 31.5));
    p.setPen(QColor(92, 110, 146));
    p.drawLine(QPointF(14, 32.5), QPointF(274, 32.5));

    // The wells: title and slider, the two level meters, the transport row.
    sunkenWell(p, QRect(11, 39, 207, 55), 5, Qt::black);
    sunkenWell(p, QRect(220, 42, 50, 68), 5, Qt::black);
    sunkenWell(p, QRect(8, 97, 185, 27), 8, QColor(24, 32, 48));
    // Sockets behind the transport buttons.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(44, 58, 86));
    for (int x : {21, 50, 76, 103, 130, 180})
        p.drawEllipse(QPointF(x, 110.5), 12, 10.5);
    // A separator before the open button.
    p.setPen(QColor(70, 88, 122));
    p.drawLine(QPointF(155.5, 101), QPointF(155.5, 120));
    // The meters' scale: ticks beside the wells.
    p.setPen(QColor(120, 140, 176));
    for (int i = 0; i <= 6; ++i) {
        const qreal y = 48 + i * 9;
        p.drawLine(QPointF(272.5, y), QPointF(276, y));
    }

    // The silver plate along the bottom.
    QLinearGradient silver(0, 128, 0, 166);
    silver.setColorAt(0, QColor(226, 230, 238));
    silver.setColorAt(1, QColor(166, 174, 190));
    p.setPen(QPen(QColor(70, 80, 100), 1));
    p.setBrush(silver);
    p.drawRoundedRect(QRectF(4.5, 128.5, 279, 35), 9, 9);
    // The play time stands in a dark window of the plate.
    sunkenWell(p, QRect(206, 133, 73, 27), 5, QColor(16, 22, 36));
    // A faint groove between the knobs and the lamps.
    p.setPen(QColor(150, 158, 176));
    p.drawLine(QPointF(136.5, 133), QPointF(136.5, 159));
    p.setPen(QColor(244, 246, 250));
    p.drawLine(QPointF(137.5, 133), QPointF(137.5, 159));
    p.end();

    // The body's pixels, laid without antialiasing: outside them the picture is
    // lime, inside no pixel may be lime itself.
    QImage inside(image.size(), QImage::Format_Alpha8);
    inside.fill(0);
    QPainter m(&inside);
    m.fillPath(body, Qt::black);
    m.end();
    const QRgb lime = Lime.rgb();
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        const uchar *in = inside.constScanLine(y);
        for (int x = 0; x < width; ++x)
            if (in[x] == 0)
                line[x] = lime;
            else if ((line[x] & 0xFFFFFF) == (lime & 0xFFFFFF))
                line[x] = qRgb(0, 254, 0);
    }
    return image;
}

QImage DefaultSliderThumb()
{
    // Two states side by side, each 13 x 13: at rest and while dragged.
    QImage image(26, 13, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (int state = 0; state < 2; ++state) {
        const QRectF box(state * 13 + 1.5, 1.5, 10, 10);
        QRadialGradient shine(box.center() - QPointF(2, 2), 7);
        if (state == 0) {
            shine.setColorAt(0, QColor(255, 255, 255));
            shine.setColorAt(1, QColor(150, 170, 210));
        } else {
            shine.setColorAt(0, QColor(255, 244, 200));
            shine.setColorAt(1, QColor(255, 150, 40));
        }
        p.setPen(QPen(QColor(20, 26, 40), 1));
        p.setBrush(shine);
        p.drawEllipse(box);
    }
    return image;
}

QStringList DefaultTitleLines()
{
    return {QStringLiteral("Zelbar, the MP3 player"), QStringLiteral("at the edge of your screen"),
            QStringLiteral("Masks made with ZelbarDrapel"), QString()};
}

} // namespace zelbar
