// Drawing the picture of the Preferences window's "Masks" page.
#include "player/windows/PreferencesArt.h"

#include "platform/Application.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace zelbar {

namespace {

// The bar's bright green, shared by the bar's gradient, its gauge levels and the time text on the
// face's lit panel.
const QColor Lime(0, 255, 0);

// The bar in small, as it stands at the screen's edge without a mask.
void smallBar(QPainter &p, const QRectF &r)
{
    // The gradient runs across the bar's width, from lime at its left edge to dark blue-green at
    // its right.
    QLinearGradient fill(r.topLeft(), r.topRight());
    fill.setColorAt(0, Lime);
    fill.setColorAt(1, QColor(0, 70, 100));
    p.setPen(QPen(QColor(0, 60, 0), 1));
    p.setBrush(fill);
    p.drawRect(r);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 20, 20));
    // Three dark slots, 8 px high and 11 px apart, the first 12 px below the top; with the bar at
    // y 4.5 they start at 16.5, 27.5 and 38.5.
    for (int i = 0; i < 3; ++i)
        p.drawRoundedRect(QRectF(r.x() + 4, r.y() + 12 + i * 11, r.width() - 8, 8), 2, 2);
    for (int side = 0; side < 2; ++side) {
        // Side 0 stands 3 px in from the left; side 1 at 3 + (width - 9), which for the 18-px bar
        // is 12, so it also ends 3 px from the right. Both end 6 px above the bottom: 83 high
        // gives gauges 29 px tall.
        const QRectF gauge(r.x() + 3 + side * (r.width() - 9), r.y() + 48, 3, r.height() - 54);
        p.fillRect(gauge, QColor(10, 10, 10));
        // The lit part rises from the gauge's bottom: 70% on the left, 55% on the right.
        const double level = gauge.height() * (side ? 0.55 : 0.7);
        p.fillRect(QRectF(gauge.x(), gauge.bottom() - level, gauge.width(), level), Lime);
    }
}

// A knob: a disc with the mark of its level.
void knob(QPainter &p, QPointF centre, double radius, double angle)
{
    // The gradient's centre is shifted up and left by a third of the radius, so the light falls
    // from the upper left.
    QRadialGradient shine(centre - QPointF(radius / 3, radius / 3), radius * 1.4);
    shine.setColorAt(0, QColor(230, 230, 240));
    shine.setColorAt(1, QColor(90, 90, 110));
    p.setPen(QPen(QColor(30, 30, 40), 1));
    p.setBrush(shine);
    p.drawEllipse(centre, radius, radius);
    p.setPen(QPen(QColor(200, 0, 0), 1.6, Qt::SolidLine, Qt::RoundCap));
    // The angle is in radians, counter-clockwise from pointing right; sine is negated because
    // screen y grows downward, so 1.57 points straight up. The mark stops 1.5 px short of the rim.
    p.drawLine(centre, centre + QPointF(std::cos(angle), -std::sin(angle)) * (radius - 1.5));
}

// The skinned window: a face cut to an odd outline, as a mask cuts it.
void skinnedFace(QPainter &p, const QRectF &r)
{
    QPainterPath outline;
    // A rounded body 18 px in from the left and 8 px in from top and bottom, overlapped by a
    // full-height ellipse 0.8 of the height wide.
    outline.addRoundedRect(QRectF(r.x() + 18, r.y() + 8, r.width() - 18, r.height() - 16), 12, 12);
    outline.addEllipse(QRectF(r.x(), r.y(), r.height() * 0.8, r.height()));
    outline.setFillRule(Qt::WindingFill);
    // The winding fill and simplified() merge the two shapes into one outline, so the pen draws
    // only the outer edge and no seam where they overlap.
    outline = outline.simplified();

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    // The shadow is the same outline shifted 2.5 px down and right, drawn first so the face covers
    // all but its offset edge.
    p.drawPath(outline.translated(2.5, 2.5));
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0, QColor(70, 40, 150));
    fill.setColorAt(1, QColor(15, 10, 50));
    p.setPen(QPen(QColor(10, 5, 30), 1.2));
    p.setBrush(fill);
    p.drawPath(outline);

    // The round end holds the two knobs.
    const double round = r.height() * 0.4;
    // round is half the ellipse's width, its centre line: for a height of 80 both knobs sit 32 px
    // in, at 26.4 and 56 px down.
    knob(p, QPointF(r.x() + round, r.y() + r.height() * 0.33), 8, 2.2);
    knob(p, QPointF(r.x() + round, r.y() + r.height() * 0.7), 7, 1.57);

    // The time and the title line on a lit panel.
    const QRectF panel(r.x() + 40, r.y() + 14, r.width() - 48, 24);
    p.setPen(QPen(QColor(0, 60, 0), 1));
    p.setBrush(QColor(0, 30, 10));
    p.drawRoundedRect(panel, 3, 3);
    p.setPen(Lime);
    p.setFont(formPixelFont(QStringLiteral("Arial"), 11, true));
    // The 24-px panel is split: the time takes a 12-px band at the top, the title the band from 12
    // px down to the bottom.
    p.drawText(panel.adjusted(4, 1, -2, -11), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("02:41"));
    p.setPen(QColor(150, 255, 150));
    p.setFont(formPixelFont(QStringLiteral("Arial"), 8));
    p.drawText(panel.adjusted(4, 12, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("My own face"));

    // The seek slider.
    const double slideY = panel.bottom() + 7;
    p.setPen(QPen(QColor(140, 120, 220), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(panel.left(), slideY), QPointF(panel.right(), slideY));
    p.setPen(QPen(QColor(20, 20, 20), 1));
    p.setBrush(QColor(255, 220, 0));
    // The thumb stands 38% along the line, 7 px tall and centred on it.
    p.drawRoundedRect(QRectF(panel.left() + panel.width() * 0.38, slideY - 3.5, 6, 7), 1.5, 1.5);

    // Play, pause, stop and eject.
    const double buttonY = slideY + 7;
    for (int i = 0; i < 4; ++i) {
        // Each button takes a quarter of the panel less a 3-px gap: a 62-px panel gives buttons
        // 12.5 px wide.
        const QRectF button(panel.left() + i * (panel.width() / 4), buttonY, panel.width() / 4 - 3, 12);
        p.setPen(QPen(QColor(10, 5, 30), 1));
        p.setBrush(QColor(120, 100, 200));
        p.drawRoundedRect(button, 3, 3);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        const QPointF c = button.center();
        switch (i) {
        case 0: {
            QPainterPath play;
            play.moveTo(c + QPointF(-2.5, -3.5));
            play.lineTo(c + QPointF(3.5, 0));
            play.lineTo(c + QPointF(-2.5, 3.5));
            play.closeSubpath();
            p.drawPath(play);
            break;
        }
        case 1:
            p.drawRect(QRectF(c.x() - 3, c.y() - 3.5, 2, 7));
            p.drawRect(QRectF(c.x() + 1, c.y() - 3.5, 2, 7));
            break;
        case 2:
            p.drawRect(QRectF(c.x() - 3, c.y() - 3, 6, 6));
            break;
        default: {
            QPainterPath eject;
            eject.moveTo(c + QPointF(-3.5, 1));
            eject.lineTo(c + QPointF(0, -3.5));
            eject.lineTo(c + QPointF(3.5, 1));
            eject.closeSubpath();
            p.drawPath(eject);
            p.drawRect(QRectF(c.x() - 3.5, c.y() + 2, 7, 1.5));
            break;
        }
        }
    }
}

} // namespace

QPixmap maskPagePicture()
{
    QPixmap pixmap(MaskPictureWidth, MaskPictureHeight);
    // Filled transparent so the page shows around the drawing.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // Antialiasing matters here: the half-pixel coordinates put the 1-px pens on pixel centres.
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    smallBar(p, QRectF(1.5, 4.5, 18, 83));
    // An arrow from the bar to the face it takes with a mask.
    p.setPen(QPen(QColor(60, 60, 60), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The arrow sits at y 46, the bar's middle (4.5 + 83 / 2).
    p.drawLine(QPointF(24, 46), QPointF(33, 46));
    p.drawPolyline(QPolygonF({QPointF(30, 42.5), QPointF(34, 46), QPointF(30, 49.5)}));

    // The face fills the rest: from x 37 to 3 px short of the right edge, 110 px wide and 80 high.
    skinnedFace(p, QRectF(37, 6, MaskPictureWidth - 40, 80));
    return pixmap;
}

} // namespace zelbar
