// Drawing the about box's pictures with QPainter.
#include "player/windows/AboutArt.h"

#include "platform/Application.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace zelbar {

namespace {

const QColor Lime(0, 255, 0);
const QColor Deep(8, 16, 40);

// A row of level-meter bars standing on `floor`, their heights following a wave.
void levelBars(QPainter &p, const QRect &area, int bars, double phase)
{
    // With 16 bars across 260 pixels the width is (260 - 15 * 3) / 16 = 13 after integer division,
    // so the row covers 253 pixels and the last 7 stay empty.
    const int gap = 3;
    const int width = (area.width() - (bars - 1) * gap) / bars;
    for (int b = 0; b < bars; ++b) {
        // The absolute sine keeps each level between 0.35 and 1.0, so no bar drops below about a
        // third of the area; neighbouring bars differ by 0.55 radians of phase.
        const double level = 0.35 + 0.65 * std::fabs(std::sin(phase + b * 0.55));
        const int height = static_cast<int>(area.height() * level);
        const int x = area.x() + b * (width + gap);
        // Each bar is built from 3-pixel segments every 4 pixels, leaving a 1-pixel dark line
        // between them, from the area's bottom row upwards.
        for (int y = area.bottom(); y > area.bottom() - height; y -= 4) {
            const double up = double(area.bottom() - y) / area.height();
            // The hue runs from 0.33 (green) at the bottom towards 0.16 (yellow) near the top, by
            // the segment's share of the area's height.
            p.fillRect(QRect(x, y - 2, width, 3), QColor::fromHsvF(0.33 - 0.17 * up, 1.0, 1.0));
        }
    }
}

// The player's bar as it stands at the screen's edge, in small.
void playerBar(QPainter &p, const QRect &r)
{
    QLinearGradient fill(r.topLeft(), r.topRight());
    fill.setColorAt(0, Lime);
    fill.setColorAt(1, QColor(0, 60, 90));
    p.fillRect(r, fill);
    // An 8-pixel Lime strip across the top carries the name, and a 3-pixel strip runs down the
    // right edge.
    p.fillRect(QRect(r.x(), r.y(), r.width(), 8), Lime);
    p.fillRect(QRect(r.right() - 2, r.y(), 3, r.height()), Lime);
    p.setPen(Qt::black);
    p.setFont(formPixelFont(QStringLiteral("Arial"), 7, true));
    p.drawText(QRect(r.x() + 2, r.y(), r.width(), 8), Qt::AlignVCenter, QStringLiteral("Zelbar"));
    // Time, transport buttons and the two VU gauges.
    p.setFont(formPixelFont(QStringLiteral("Arial"), 9, true));
    p.drawText(QRect(r.x(), r.y() + 14, r.width() - 4, 14), Qt::AlignCenter, QStringLiteral("[01:24]"));
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(20, 20, 20));
    p.setPen(Qt::NoPen);
    // The centre leaves out the 3-pixel edge strip plus one pixel, so the buttons sit in the
    // middle of the bar's face.
    const int cx = r.x() + (r.width() - 4) / 2;
    // The three button plates stand at offsets 34, 58 and 82; the play triangle (38 to 48), pause
    // bars (62 to 72) and stop square (86 to 96) are placed inside them.
    for (int i = 0; i < 3; ++i)
        p.drawRoundedRect(QRect(cx - 11, r.y() + 34 + i * 24, 22, 18), 3, 3);
    p.setBrush(Lime);
    QPainterPath play;
    play.moveTo(cx - 4, r.y() + 38);
    play.lineTo(cx + 6, r.y() + 43);
    play.lineTo(cx - 4, r.y() + 48);
    play.closeSubpath();
    p.drawPath(play);
    p.drawRect(QRect(cx - 5, r.y() + 62, 3, 10));
    p.drawRect(QRect(cx + 2, r.y() + 62, 3, 10));
    p.drawRect(QRect(cx - 5, r.y() + 86, 10, 10));
    // Antialiasing is switched off again so the gauge rectangles keep hard edges.
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int side = 0; side < 2; ++side) {
        // For the 64-pixel bar the gauges start at x offsets 4 and 52, and the right one ends
        // before the edge strip at 61.
        const QRect gauge(r.x() + 4 + side * (r.width() - 16), r.y() + 116, 7, 90);
        p.fillRect(gauge, QColor(10, 10, 10));
        // The left gauge is filled 74 of 90 pixels in yellow, the right one 62 in Lime.
        const int level = side ? 62 : 74;
        p.fillRect(QRect(gauge.x(), gauge.bottom() - level, gauge.width(), level), side ? Lime : QColor(255, 220, 0));
    }
}

QPixmap canvas(int w, int h)
{
    QPixmap pixmap(w, h);
    // The transparent fill lets the small pictures lie over any background; the product picture
    // needs none because its gradient covers every pixel.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

} // namespace

QPixmap productPicture()
{
    QPixmap pixmap(400, 300);
    QPainter p(&pixmap);
    QLinearGradient ground(0, 0, 0, 300);
    ground.setColorAt(0, QColor(0, 40, 70));
    ground.setColorAt(1, Qt::black);
    p.fillRect(pixmap.rect(), ground);

    // The level bars fill the lower left, and the miniature bar takes the right edge from x 316 to
    // 380.
    levelBars(p, QRect(16, 214, 260, 70), 16, 0.4);
    playerBar(p, QRect(316, 16, 64, 268));

    p.setRenderHint(QPainter::TextAntialiasing);
    QFont title = formPixelFont(QStringLiteral("Arial"), 64, true);
    p.setFont(title);
    // The title is drawn twice: a half-transparent black copy 4 pixels down and right serves as
    // its shadow, then the Lime copy over it.
    p.setPen(QColor(0, 0, 0, 160));
    p.drawText(QRect(22, 34, 290, 80), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Zelbar"));
    p.setPen(Lime);
    p.drawText(QRect(18, 30, 290, 80), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Zelbar"));

    p.setPen(Qt::white);
    p.setFont(formPixelFont(QStringLiteral("Arial"), 20, true));
    p.drawText(QRect(20, 112, 290, 28), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("MP3 player"));
    p.setFont(formPixelFont(QStringLiteral("Arial"), 13));
    p.setPen(QColor(200, 220, 230));
    p.drawText(QRect(20, 142, 290, 60), Qt::AlignLeft | Qt::TextWordWrap,
               QStringLiteral("A bar at the edge of your screen, masks for a face of your own, "
                              "and a 12-band equalizer."));
    p.setPen(QColor(120, 140, 150));
    p.setFont(formPixelFont(QStringLiteral("Arial"), 11, true));
    p.drawText(QRect(20, 196, 120, 16), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Version 1.4"));
    return pixmap;
}

QPixmap creditsPicture()
{
    QPixmap pixmap = canvas(120, 36);
    QPainter p(&pixmap);
    // Ten bars across 120 pixels come out 9 pixels wide: (120 - 27) / 10 = 9.
    levelBars(p, QRect(0, 0, 120, 36), 10, 1.3);
    return pixmap;
}

QPixmap bugsPicture(int index)
{
    QPixmap pixmap = canvas(32, 32);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(Qt::black, 1.5);
    p.setPen(pen);
    // Any index other than 0, 1 or 2, negative ones included, draws the tick.
    switch (index) {
    case 0: { // a bug
        p.setBrush(QColor(200, 40, 30));
        p.drawEllipse(QRectF(9, 9, 14, 18));
        p.setBrush(Qt::black);
        p.drawEllipse(QRectF(12, 4, 8, 7));
        // Three legs per side start at y 13, 18 and 23, and their ends move from 2 pixels up to 2
        // pixels down, so the legs fan out.
        for (int side : {-1, 1})
            for (int leg = 0; leg < 3; ++leg) {
                const double y = 13 + leg * 5;
                p.drawLine(QPointF(16 + side * 7, y), QPointF(16 + side * 13, y - 2 + leg * 2));
            }
        p.drawLine(QPointF(16, 9), QPointF(16, 27));
        break;
    }
    case 1: { // a letter
        p.setBrush(QColor(250, 245, 220));
        p.drawRect(QRectF(3, 8, 26, 17));
        // The two diagonals meet at (16, 19) and form the envelope's flap.
        p.drawLine(QPointF(3, 8), QPointF(16, 19));
        p.drawLine(QPointF(29, 8), QPointF(16, 19));
        break;
    }
    case 2: { // a note
        p.setBrush(QColor(0, 150, 0));
        p.drawEllipse(QRectF(5, 20, 9, 7));
        p.drawEllipse(QRectF(18, 17, 9, 7));
        p.drawLine(QPointF(13.5, 23), QPointF(13.5, 6));
        p.drawLine(QPointF(26.5, 20), QPointF(26.5, 3));
        // A 3-pixel pen draws the beam that joins the tops of the two stems.
        p.setPen(QPen(Qt::black, 3));
        p.drawLine(QPointF(13.5, 6), QPointF(26.5, 3));
        break;
    }
    default: { // a tick
        p.setBrush(QColor(230, 255, 230));
        p.drawEllipse(QRectF(3, 3, 26, 26));
        p.setPen(QPen(QColor(0, 130, 0), 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(9, 16), QPointF(14, 22), QPointF(23, 10)}));
        break;
    }
    }
    return pixmap;
}

} // namespace zelbar
