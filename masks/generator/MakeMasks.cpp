// zelbar_makemasks OUTPUT-FOLDER: draws the two sample masks that ship with the
// player and writes them, each a .msk file with the bitmaps it names, into the folder.
//
//   Horizon: a wide, low panel (400 x 120) with needle meters and a horizontal seek
//            slider, graphite with amber lights.
//   Tower:   a tall, narrow column (150 x 330) with a vertical seek slider and block
//            meters, plum with mint lights; its outline has a notch at the top, two
//            grips at the sides and a hole near the bottom.
//
// Every picture is drawn here with QPainter and nothing else, and no text is drawn,
// so that the output does not depend on the fonts of the machine: the same program
// writes the same bytes every time, and the files in masks/ are exactly what it
// writes (a test holds them to that).
//
// How the pictures meet the player's controls:
// - The window is cut to the back picture's pixels that differ from the mask colour.
//   The outline is laid without antialiasing, so that no pixel at the edge is a blend
//   of the body and the mask colour.
// - A glyph bitmap holds four images side by side (up, disabled, pressed, and a lit
//   fourth that the player carries but does not show: a toggle that is on shows the
//   pressed image, sunk and in the accent colour, so it stands apart from off). Each
//   image stands on the flat colour of the bay that the back picture draws under its
//   button, and its bottom-left pixel is that colour too, so the button looks the same
//   whether that colour is drawn transparent or not.
// - The slider thumb (rest and dragged, side by side) stands on the slider's colour.
// - The theme colours come back in the window: the first lights the title, the time,
//   the knobs, the level labels and the meters, and shows on the dark body; the second
//   fills the level bars and the captions of the small buttons, so the back picture
//   lays a light groove under each bar and a light cap under those buttons. The two
//   contrast with each other too, since the playlist writes the first on the second.
#include "skineditor/MaskFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <array>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace {

using namespace zelbar;

const QColor MaskColour(255, 0, 255); // magenta: cut out of both back pictures

// A new picture with a fixed resolution (96 dpi), which the bitmap header records.
QImage newPicture(int width, int height, const QColor &fill)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    image.fill(fill);
    return image;
}

void saveBitmap(const QImage &image, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || !image.save(&file, "BMP"))
        throw std::runtime_error("cannot write " + path.toStdString());
}

// Every pixel outside the body (filled without antialiasing) becomes the mask colour;
// a pixel inside that happens to have the mask colour is moved off it by one step.
void cutOutline(QImage &image, const QPainterPath &body)
{
    QImage inside(image.size(), QImage::Format_Alpha8);
    inside.fill(0);
    QPainter m(&inside);
    m.fillPath(body, Qt::black);
    m.end();
    const QRgb mask = MaskColour.rgb();
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        const uchar *in = inside.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            if (in[x] == 0)
                line[x] = mask;
            else if (line[x] == mask)
                line[x] = qRgb(254, 0, 254);
        }
    }
}

// The colours of one mask.
struct Scheme {
    QColor bodyTop, bodyMiddle, bodyBottom; // the body's vertical shading
    QColor rimLight, rimDark;               // the thin rims just inside the outline
    QColor well;                            // inside the title, slider and time wells
    QColor bay;                             // the flat floor under the glyph buttons
    QColor capTop, capBottom, capEdge;      // glyph button caps
    QColor symbol, symbolDim, accent;       // glyph symbols: normal, disabled, lit
    QColor silverTop, silverBottom;         // the small buttons' cap and the bars' grooves
    QColor best1, best2;                    // the theme colours
    QColor dial;                            // the level meters' face
};

// A well sunk into the body: a dark edge above and left, a light one below and right.
void sunkenWell(QPainter &p, const QRectF &r, qreal radius, const QColor &inside)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(6, 8, 12));
    p.drawRoundedRect(r.adjusted(0, 0, -1, -1), radius, radius);
    p.setBrush(QColor(255, 255, 255, 46));
    p.drawRoundedRect(r.adjusted(1, 1, 0, 0), radius, radius);
    p.setBrush(inside);
    p.drawRoundedRect(r.adjusted(1, 1, -1, -1), radius, radius);
}

// The flat floor the glyph buttons stand on, with a fine dark rim.
void bay(QPainter &p, const QRectF &r, const Scheme &s)
{
    p.setPen(QPen(s.bay.darker(150), 1));
    p.setBrush(s.bay);
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);
}

// A light, slightly domed plate.
void silverPlate(QPainter &p, const QRectF &r, qreal radius, const Scheme &s)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, s.silverTop);
    g.setColorAt(1, s.silverBottom);
    p.setPen(QPen(QColor(10, 12, 18), 1));
    p.setBrush(g);
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    p.setPen(QColor(255, 255, 255, 150));
    p.drawLine(QPointF(r.left() + radius, r.top() + 1.5), QPointF(r.right() - radius, r.top() + 1.5));
}

// The groove a level bar (3 pixels high, at barLeft, barTop) lies in.
void barGroove(QPainter &p, int barLeft, int barTop, int barWidth, const Scheme &s)
{
    silverPlate(p, QRectF(barLeft - 3, barTop - 2, barWidth + 6, 7), 3, s);
}

// The lines of the body's outline, just inside it: a dark edge and a light one.
void rims(QPainter &p, const QPainterPath &body, const Scheme &s)
{
    p.save();
    p.setClipPath(body);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(s.rimLight, 4));
    p.drawPath(body);
    p.setPen(QPen(s.rimDark, 2));
    p.drawPath(body);
    p.restore();
}

// ---- glyphs --------------------------------------------------------------------

enum class Symbol { Play, Pause, Stop, Open, Prev, Next, Loop, Rand };

// The symbol, filled or stroked in `colour` within the square `box`.
void drawSymbol(QPainter &p, Symbol symbol, const QRectF &box, const QColor &colour)
{
    const auto at = [&box](qreal x, qreal y) {
        return QPointF(box.left() + x * box.width(), box.top() + y * box.height());
    };
    const auto rect = [&](qreal x, qreal y, qreal w, qreal h) {
        return QRectF(at(x, y), at(x + w, y + h));
    };
    QPainterPath path;
    switch (symbol) {
    case Symbol::Play:
        path.moveTo(at(0.14, 0.0));
        path.lineTo(at(0.98, 0.5));
        path.lineTo(at(0.14, 1.0));
        path.closeSubpath();
        break;
    case Symbol::Pause:
        path.addRect(rect(0.1, 0.0, 0.3, 1.0));
        path.addRect(rect(0.6, 0.0, 0.3, 1.0));
        break;
    case Symbol::Stop:
        path.addRect(rect(0.05, 0.05, 0.9, 0.9));
        break;
    case Symbol::Open:
        path.moveTo(at(0.5, 0.0));
        path.lineTo(at(1.0, 0.58));
        path.lineTo(at(0.0, 0.58));
        path.closeSubpath();
        path.addRect(rect(0.0, 0.74, 1.0, 0.24));
        break;
    case Symbol::Prev:
        path.addRect(rect(0.0, 0.04, 0.18, 0.92));
        path.moveTo(at(1.0, 0.04));
        path.lineTo(at(1.0, 0.96));
        path.lineTo(at(0.2, 0.5));
        path.closeSubpath();
        break;
    case Symbol::Next:
        path.addRect(rect(0.82, 0.04, 0.18, 0.92));
        path.moveTo(at(0.0, 0.04));
        path.lineTo(at(0.0, 0.96));
        path.lineTo(at(0.8, 0.5));
        path.closeSubpath();
        break;
    case Symbol::Loop: {
        // Two bent strokes chasing each other round, each ending in an arrow head.
        const qreal w = box.height() * 0.14;
        QPainterPath lines;
        lines.moveTo(at(0.06, 0.62));
        lines.lineTo(at(0.06, 0.45));
        lines.quadTo(at(0.06, 0.2), at(0.3, 0.2));
        lines.lineTo(at(0.72, 0.2));
        lines.moveTo(at(0.94, 0.38));
        lines.lineTo(at(0.94, 0.55));
        lines.quadTo(at(0.94, 0.8), at(0.7, 0.8));
        lines.lineTo(at(0.28, 0.8));
        p.setPen(QPen(colour, w, Qt::SolidLine, Qt::FlatCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(lines);
        path.moveTo(at(0.94, 0.2));
        path.lineTo(at(0.68, 0.0));
        path.lineTo(at(0.68, 0.4));
        path.closeSubpath();
        path.moveTo(at(0.06, 0.8));
        path.lineTo(at(0.32, 0.6));
        path.lineTo(at(0.32, 1.0));
        path.closeSubpath();
        break;
    }
    case Symbol::Rand: {
        // Two paths crossing, each ending in an arrow head at the right.
        const qreal w = box.height() * 0.14;
        QPainterPath lines;
        lines.moveTo(at(0.0, 0.8));
        lines.cubicTo(at(0.35, 0.8), at(0.4, 0.2), at(0.76, 0.2));
        lines.moveTo(at(0.0, 0.2));
        lines.cubicTo(at(0.35, 0.2), at(0.4, 0.8), at(0.76, 0.8));
        p.setPen(QPen(colour, w, Qt::SolidLine, Qt::FlatCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(lines);
        for (qreal y : {0.2, 0.8}) {
            path.moveTo(at(1.0, y));
            path.lineTo(at(0.72, y - 0.2));
            path.lineTo(at(0.72, y + 0.2));
            path.closeSubpath();
        }
        break;
    }
    }
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(path);
}

// A glyph bitmap: four images of imageWidth x height side by side, in the order up,
// disabled, pressed, lit, each a cap on the bay's colour with the symbol on it.
QImage glyphBitmap(Symbol symbol, int imageWidth, int height, const Scheme &s)
{
    QImage image = newPicture(imageWidth * 4, height, s.bay);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::round(height * 0.5);
    for (int state = 0; state < 4; ++state) {
        const QRectF cell(state * imageWidth, 0, imageWidth, height);
        const QRectF cap = cell.adjusted(1.5, 1.5, -1.5, -1.5);
        const bool sunk = state >= 2;
        QLinearGradient face(cap.topLeft(), cap.bottomLeft());
        if (state == 1) {
            face.setColorAt(0, s.capBottom);
            face.setColorAt(1, s.capBottom);
        } else if (sunk) {
            face.setColorAt(0, s.capBottom.darker(125));
            face.setColorAt(1, s.capTop.darker(110));
        } else {
            face.setColorAt(0, s.capTop);
            face.setColorAt(1, s.capBottom);
        }
        p.setPen(QPen(s.capEdge, 1));
        p.setBrush(face);
        p.drawRoundedRect(cap, 5, 5);
        if (state == 0) {
            p.setPen(QColor(255, 255, 255, 70));
            p.drawLine(QPointF(cap.left() + 4, cap.top() + 1), QPointF(cap.right() - 4, cap.top() + 1));
        }
        // Symbols that run wide get a wider box; all are centred on the cap.
        const qreal width = (symbol == Symbol::Loop || symbol == Symbol::Rand) ? side * 1.3 : side;
        QRectF box(0, 0, width, side);
        box.moveCenter(cap.center());
        if (state == 3) {
            // Lit: a soft glow behind the symbol and a lamp line under it.
            QRadialGradient glow(box.center(), box.width() * 0.9);
            QColor halo = s.accent;
            halo.setAlpha(90);
            glow.setColorAt(0, halo);
            halo.setAlpha(0);
            glow.setColorAt(1, halo);
            p.setPen(Qt::NoPen);
            p.setBrush(glow);
            p.drawEllipse(box.center(), box.width() * 0.9, box.height() * 0.9);
        }
        const QColor colour = state == 1 ? s.symbolDim : sunk ? s.accent : s.symbol;
        if (state == 0)
            drawSymbol(p, symbol, box.translated(0.7, 0.9), QColor(0, 0, 0, 120));
        drawSymbol(p, symbol, box, colour);
    }
    p.end();
    return image;
}

// The slider's thumb: a round stud at rest and lit while dragged, side by side, on
// the slider's colour.
QImage thumbBitmap(int side, const Scheme &s)
{
    QImage image = newPicture(side * 2, side, s.well);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (int state = 0; state < 2; ++state) {
        const QRectF stud(state * side + 0.5, 0.5, side - 1, side - 1);
        QRadialGradient shine(stud.center() - QPointF(side * 0.15, side * 0.15), side * 0.6);
        shine.setColorAt(0, state == 0 ? s.best1.lighter(150) : QColor(255, 255, 255));
        shine.setColorAt(1, state == 0 ? s.best1.darker(160) : s.best1);
        p.setPen(QPen(QColor(0, 0, 0), 1));
        p.setBrush(shine);
        p.drawEllipse(stud);
    }
    p.end();
    return image;
}

// ---- masks ---------------------------------------------------------------------

struct Glyphs {
    QImage play, pause, stop, open, prev, next, loop, rand;
};

Glyphs drawGlyphs(const Scheme &s, QSize transport, QSize toggle)
{
    const auto make = [&s](Symbol symbol, QSize size) {
        return glyphBitmap(symbol, size.width(), size.height(), s);
    };
    return {make(Symbol::Play, transport),  make(Symbol::Pause, transport),
            make(Symbol::Stop, transport),  make(Symbol::Open, transport),
            make(Symbol::Prev, transport),  make(Symbol::Next, transport),
            make(Symbol::Loop, toggle),     make(Symbol::Rand, toggle)};
}

// The bounds a glyph button takes from its bitmap: one image plus a frame.
QRect glyphButton(QPoint topLeft, const QImage &glyph)
{
    return QRect(topLeft, QSize(glyph.width() / 4 + 2, glyph.height() + 2));
}

struct Mask {
    QString name; // the stem of every file name
    MaskRecord record;
    QImage back, thumb;
    Glyphs glyphs;
    std::array<QRect, MaskObjectCount> objects; // in the layout objects' fixed order
};

// Writes the mask file and every bitmap it names into the folder.
void writeMask(const QDir &folder, Mask mask)
{
    const auto bitmap = [&](const QString &role, const QImage &image) {
        const QString file = mask.name + QLatin1Char('-') + role + QStringLiteral(".bmp");
        saveBitmap(image, folder.filePath(file));
        return file;
    };
    MaskRecord &r = mask.record;
    r.BackImage = bitmap(QStringLiteral("Back"), mask.back);
    r.SliderThumb = bitmap(QStringLiteral("Thumb"), mask.thumb);
    r.PlayBtn = bitmap(QStringLiteral("Play"), mask.glyphs.play);
    r.PauseBtn = bitmap(QStringLiteral("Pause"), mask.glyphs.pause);
    r.StopBtn = bitmap(QStringLiteral("Stop"), mask.glyphs.stop);
    r.OpenBtn = bitmap(QStringLiteral("Open"), mask.glyphs.open);
    r.PrevBtn = bitmap(QStringLiteral("Prev"), mask.glyphs.prev);
    r.NextBtn = bitmap(QStringLiteral("Next"), mask.glyphs.next);
    r.LoopBtn = bitmap(QStringLiteral("Loop"), mask.glyphs.loop);
    r.RandBtn = bitmap(QStringLiteral("Rand"), mask.glyphs.rand);
    for (int i = 0; i < MaskObjectCount; ++i) {
        const QRect &b = mask.objects[static_cast<std::size_t>(i)];
        r.Objects[static_cast<std::size_t>(i)] = {b.width(), b.height(), b.top(), b.left()};
    }
    r.BackColor = fromQColor(MaskColour);
    r.Author = QStringLiteral("Zelbar team");
    // A fresh file, so that nothing of an earlier one stays in it.
    const QString path = folder.filePath(mask.name + QStringLiteral(".msk"));
    QFile::remove(path);
    WriteMask(path, r);
}

// Horizon, 400 x 120.
//
//   (Z) [ song title                  ]   [ P i C T | - x ]
//   ::: [ seek slider                 ]   ( needle )( needle )
//   ::: [ |<  >  ||  []  >|  | eject  ]   [    play time     ]
//   ::: knob . . .    knob . .  [loop rand]
//       volume        balance
Mask horizon()
{
    Scheme s;
    s.bodyTop = QColor(60, 68, 86);
    s.bodyMiddle = QColor(34, 39, 50);
    s.bodyBottom = QColor(22, 25, 33);
    s.rimLight = QColor(128, 140, 166);
    s.rimDark = QColor(8, 9, 13);
    s.well = QColor(10, 14, 22);
    s.bay = QColor(30, 35, 46);
    s.capTop = QColor(82, 92, 114);
    s.capBottom = QColor(46, 52, 66);
    s.capEdge = QColor(12, 14, 20);
    s.symbol = QColor(236, 240, 246);
    s.symbolDim = QColor(104, 110, 124);
    s.accent = QColor(255, 190, 80);
    s.silverTop = QColor(226, 230, 238);
    s.silverBottom = QColor(168, 176, 192);
    s.best1 = QColor(255, 190, 80); // amber
    s.best2 = QColor(30, 80, 130);  // steel blue
    s.dial = QColor(30, 54, 82);

    Mask m;
    m.name = QStringLiteral("Horizon");
    m.glyphs = drawGlyphs(s, QSize(30, 22), QSize(30, 20));
    m.thumb = thumbBitmap(12, s);

    const int vuTop = 28, vuWidth = 58, vuHeight = 32;
    const QRect vuL(268, vuTop, vuWidth, vuHeight), vuR(330, vuTop, vuWidth, vuHeight);
    const QRect title(42, 8, 214, 22), slider(42, 36, 214, 14), time(268, 70, 120, 36);
    const int volumeL = 42, volumeT = 88, balanceL = 122, balanceT = 88;
    const int transportTop = 55;
    const int transportX[] = {42, 76, 110, 144, 178, 224}; // prev, play, pause, stop, next, open
    const QPoint loopAt(190, 89), randAt(224, 89);

    QImage back = newPicture(400, 120, s.bodyMiddle);
    QPainterPath body;
    body.addRoundedRect(QRectF(0, 0, 400, 120), 18, 18);
    {
        QPainter p(&back);
        QLinearGradient shade(0, 0, 0, 120);
        shade.setColorAt(0, s.bodyTop);
        shade.setColorAt(0.5, s.bodyMiddle);
        shade.setColorAt(1, s.bodyBottom);
        p.fillRect(back.rect(), shade);
        p.setRenderHint(QPainter::Antialiasing);

        // A fine brushed sheen across the body.
        for (int y = 4; y < 116; y += 2) {
            p.setPen(QColor(255, 255, 255, (y / 2) % 3 == 0 ? 7 : 3));
            p.drawLine(QPointF(6, y + 0.5), QPointF(394, y + 0.5));
        }

        // The speaker grille under the about button.
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 3; ++col) {
                const QPointF c(17 + col * 8, 42 + row * 9);
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(255, 255, 255, 40));
                p.drawEllipse(c + QPointF(0, 0.8), 2.4, 2.4);
                p.setBrush(QColor(4, 5, 8));
                p.drawEllipse(c, 2.4, 2.4);
            }

        sunkenWell(p, QRectF(title).adjusted(-2, -2, 2, 2), 4, s.well);
        sunkenWell(p, QRectF(slider).adjusted(-2, -2, 2, 2), 4, s.well);

        // The bay of the transport buttons, with a separator before the open button.
        bay(p, QRectF(38, transportTop - 3, 222, 30), s);
        p.setPen(QColor(12, 14, 20));
        p.drawLine(QPointF(216.5, transportTop + 2), QPointF(216.5, transportTop + 22));
        p.setPen(QColor(70, 78, 96));
        p.drawLine(QPointF(217.5, transportTop + 2), QPointF(217.5, transportTop + 22));
        // The bay of the two toggles.
        bay(p, QRectF(186, 86, 74, 28), s);

        // The level controls: the knob rides above a light groove, the label below it.
        barGroove(p, volumeL, volumeT + 11, 62, s);
        barGroove(p, balanceL, balanceT + 11, 45, s);
        // Ticks for the balance centre and the volume's quarters.
        p.setPen(QColor(150, 160, 182));
        for (int i = 0; i <= 4; ++i) {
            const qreal x = volumeL + 6 + i * 12.5;
            p.drawLine(QPointF(x, volumeT - 3), QPointF(x, volumeT - 1));
        }
        p.drawLine(QPointF(balanceL + 22.5, balanceT - 4), QPointF(balanceL + 22.5, balanceT - 1));

        // The right block: the cap of the small buttons, the meters, the time.
        silverPlate(p, QRectF(266, 5, 124, 18), 7, s);
        p.setPen(QColor(120, 128, 146));
        p.drawLine(QPointF(346.5, 8), QPointF(346.5, 20));
        for (const QRect &vu : {vuL, vuR})
            sunkenWell(p, QRectF(vu).adjusted(-2, -2, 2, 2), 3, QColor(0, 0, 0));
        sunkenWell(p, QRectF(time).adjusted(-2, -2, 2, 2), 6, s.well);
        // A faint reflection over the time window.
        QLinearGradient glass(time.topLeft(), time.bottomLeft());
        glass.setColorAt(0, QColor(255, 255, 255, 22));
        glass.setColorAt(0.45, QColor(255, 255, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glass);
        p.drawRoundedRect(QRectF(time), 5, 5);

        rims(p, body, s);
    }
    cutOutline(back, body);
    m.back = back;

    m.objects = {
        slider,                      // seek slider
        title,                       // song title
        QRect(10, 7, 26, 22),        // about
        QRect(272, 7, 16, 14),       // playlist
        QRect(290, 7, 14, 14),       // information
        QRect(306, 7, 16, 14),       // preferences
        QRect(324, 7, 18, 14),       // on top
        QRect(352, 7, 14, 14),       // minimize
        QRect(370, 7, 14, 14),       // close
        time,                        // play time
        vuR,                         // right level meter
        vuL,                         // left level meter
        glyphButton({transportX[1], transportTop}, m.glyphs.play),
        glyphButton({transportX[2], transportTop}, m.glyphs.pause),
        glyphButton({transportX[3], transportTop}, m.glyphs.stop),
        glyphButton({transportX[5], transportTop}, m.glyphs.open),
        glyphButton({transportX[0], transportTop}, m.glyphs.prev),
        glyphButton({transportX[4], transportTop}, m.glyphs.next),
        glyphButton(loopAt, m.glyphs.loop),
        glyphButton(randAt, m.glyphs.rand),
    };

    MaskRecord &r = m.record;
    r.SliderColor = fromQColor(s.well);
    r.SliderKind = SliderKindWord(MaskSliderKind::Horizontal);
    r.TimeFont = 16;
    r.TitleFont = 8;
    r.TitleColor = fromQColor(s.well);
    r.VUKind = VuKindWord(MaskVuKind::Needle);
    r.VUColor = fromQColor(s.dial);
    r.VolumeL = volumeL;
    r.VolumeT = volumeT;
    r.BalanceL = balanceL;
    r.BalanceT = balanceT;
    r.BestColor1 = fromQColor(s.best1);
    r.BestColor2 = fromQColor(s.best2);
    return m;
}

// Tower, 150 x 330.
//
//   (Z)   \_/    o        about, the notch, a rivet
//   [ P i C T | - x ]
//   [  song title   ]
//   [   play time   ]
//  >                 <    the grips
//   |s| [|<] [>|] |mm|    slider, buttons, meters
//   |l| [> ] [||] |mm|
//   |i| [[]] [/\] |mm|
//   |d| [lp] [rd] |mm|
//   knob . . . knob .
//   volume     balance
//         (o)             the hole
Mask tower()
{
    Scheme s;
    s.bodyTop = QColor(84, 60, 104);
    s.bodyMiddle = QColor(46, 32, 60);
    s.bodyBottom = QColor(28, 20, 38);
    s.rimLight = QColor(160, 132, 186);
    s.rimDark = QColor(10, 6, 14);
    s.well = QColor(14, 10, 20);
    s.bay = QColor(38, 28, 50);
    s.capTop = QColor(104, 82, 126);
    s.capBottom = QColor(62, 46, 80);
    s.capEdge = QColor(14, 10, 20);
    s.symbol = QColor(242, 238, 250);
    s.symbolDim = QColor(112, 100, 128);
    s.accent = QColor(140, 235, 200);
    s.silverTop = QColor(232, 228, 240);
    s.silverBottom = QColor(176, 168, 194);
    s.best1 = QColor(140, 235, 200); // mint
    s.best2 = QColor(30, 110, 200);  // blue
    s.dial = QColor(0, 0, 0);

    Mask m;
    m.name = QStringLiteral("Tower");
    m.glyphs = drawGlyphs(s, QSize(30, 22), QSize(30, 20));
    m.thumb = thumbBitmap(12, s);

    const QRect title(12, 54, 126, 22), time(12, 84, 126, 30);
    const QRect slider(13, 125, 16, 126);
    const QRect vuL(114, 125, 11, 126), vuR(127, 125, 11, 126);
    const int volumeL = 14, volumeT = 262, balanceL = 92, balanceT = 262;
    const int columnX[] = {38, 74};
    const int rowY[] = {126, 158, 190, 224};

    QImage back = newPicture(150, 330, s.bodyMiddle);
    QPainterPath outer;
    outer.addRoundedRect(QRectF(0, 0, 150, 330), 24, 24);
    QPainterPath cuts;
    cuts.addEllipse(QPointF(75, -4), 19, 19);    // the notch at the top
    cuts.addEllipse(QPointF(-3, 119), 10, 10);   // the grips at the sides
    cuts.addEllipse(QPointF(153, 119), 10, 10);
    const QPointF holeCentre(75, 306);
    cuts.addEllipse(holeCentre, 7, 7);           // the hole
    const QPainterPath body = outer.subtracted(cuts);
    {
        QPainter p(&back);
        QLinearGradient shade(0, 0, 0, 330);
        shade.setColorAt(0, s.bodyTop);
        shade.setColorAt(0.4, s.bodyMiddle);
        shade.setColorAt(1, s.bodyBottom);
        p.fillRect(back.rect(), shade);
        p.setRenderHint(QPainter::Antialiasing);
        // A soft light from the upper left.
        QRadialGradient light(QPointF(30, 30), 160);
        light.setColorAt(0, QColor(255, 255, 255, 30));
        light.setColorAt(1, QColor(255, 255, 255, 0));
        p.fillRect(back.rect(), light);

        // A rivet at the top right, across the notch from the about button.
        QRadialGradient rivet(QPointF(122, 14), 7);
        rivet.setColorAt(0, s.silverTop);
        rivet.setColorAt(1, s.silverBottom.darker(150));
        p.setPen(QPen(s.rimDark, 1));
        p.setBrush(rivet);
        p.drawEllipse(QPointF(124, 17), 5.5, 5.5);

        silverPlate(p, QRectF(12, 30, 126, 18), 7, s);
        p.setPen(QColor(120, 112, 140));
        p.drawLine(QPointF(95.5, 33), QPointF(95.5, 45));

        sunkenWell(p, QRectF(title).adjusted(-2, -2, 2, 2), 4, s.well);
        sunkenWell(p, QRectF(time).adjusted(-2, -2, 2, 2), 6, s.well);
        QLinearGradient glass(time.topLeft(), time.bottomLeft());
        glass.setColorAt(0, QColor(255, 255, 255, 22));
        glass.setColorAt(0.45, QColor(255, 255, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glass);
        p.drawRoundedRect(QRectF(time), 5, 5);

        // The grips: a few grooves beside each cut-out.
        for (int i = -1; i <= 1; ++i) {
            const qreal y = 119 + i * 4 + 0.5;
            p.setPen(QColor(8, 6, 12));
            p.drawLine(QPointF(60, y), QPointF(90, y));
            p.setPen(QColor(255, 255, 255, 36));
            p.drawLine(QPointF(60, y + 1), QPointF(90, y + 1));
        }

        // The middle: slider, button bay, meters.
        sunkenWell(p, QRectF(slider).adjusted(-2, -2, 2, 2), 4, s.well);
        for (const QRect &vu : {vuL, vuR})
            sunkenWell(p, QRectF(vu).adjusted(-2, -2, 2, 2), 2, QColor(0, 0, 0));
        bay(p, QRectF(35, 122, 76, 132), s);
        p.setPen(QColor(14, 10, 20));
        p.drawLine(QPointF(41, 219.5), QPointF(105, 219.5));
        p.setPen(QColor(80, 64, 100));
        p.drawLine(QPointF(41, 220.5), QPointF(105, 220.5));
        // The meters' scale beside them.
        p.setPen(QColor(170, 150, 196));
        for (int i = 0; i <= 6; ++i) {
            const qreal y = vuL.top() + i * (vuL.height() - 1) / 6.0 + 0.5;
            p.drawLine(QPointF(vuR.right() + 4, y), QPointF(vuR.right() + 6, y));
        }

        // The level controls.
        barGroove(p, volumeL, volumeT + 11, 62, s);
        barGroove(p, balanceL, balanceT + 11, 45, s);
        p.setPen(QColor(176, 160, 200));
        for (int i = 0; i <= 4; ++i) {
            const qreal x = volumeL + 6 + i * 12.5;
            p.drawLine(QPointF(x, volumeT - 3), QPointF(x, volumeT - 1));
        }
        p.drawLine(QPointF(balanceL + 22.5, balanceT - 4), QPointF(balanceL + 22.5, balanceT - 1));

        // A metal ring around the hole.
        QRadialGradient ring(holeCentre - QPointF(2, 2), 12);
        ring.setColorAt(0, s.silverTop);
        ring.setColorAt(1, s.silverBottom.darker(140));
        p.setPen(QPen(s.rimDark, 1));
        p.setBrush(ring);
        p.drawEllipse(holeCentre, 11.5, 11.5);

        rims(p, body, s);
    }
    cutOutline(back, body);
    m.back = back;

    m.objects = {
        slider,                      // seek slider
        title,                       // song title
        QRect(12, 6, 24, 22),        // about
        QRect(18, 32, 16, 14),       // playlist
        QRect(36, 32, 14, 14),       // information
        QRect(52, 32, 16, 14),       // preferences
        QRect(70, 32, 18, 14),       // on top
        QRect(102, 32, 14, 14),      // minimize
        QRect(120, 32, 14, 14),      // close
        time,                        // play time
        vuR,                         // right level meter
        vuL,                         // left level meter
        glyphButton({columnX[0], rowY[1]}, m.glyphs.play),
        glyphButton({columnX[1], rowY[1]}, m.glyphs.pause),
        glyphButton({columnX[0], rowY[2]}, m.glyphs.stop),
        glyphButton({columnX[1], rowY[2]}, m.glyphs.open),
        glyphButton({columnX[0], rowY[0]}, m.glyphs.prev),
        glyphButton({columnX[1], rowY[0]}, m.glyphs.next),
        glyphButton({columnX[0], rowY[3]}, m.glyphs.loop),
        glyphButton({columnX[1], rowY[3]}, m.glyphs.rand),
    };

    MaskRecord &r = m.record;
    r.SliderColor = fromQColor(s.well);
    r.SliderKind = SliderKindWord(MaskSliderKind::Vertical);
    r.TimeFont = 16;
    r.TitleFont = 8;
    r.TitleColor = fromQColor(s.well);
    r.VUKind = VuKindWord(MaskVuKind::GradVertical);
    r.VUColor = fromQColor(s.dial);
    r.VolumeL = volumeL;
    r.VolumeT = volumeT;
    r.BalanceL = balanceL;
    r.BalanceT = balanceT;
    r.BestColor1 = fromQColor(s.best1);
    r.BestColor2 = fromQColor(s.best2);
    return m;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: zelbar_makemasks OUTPUT-FOLDER\n");
        return 2;
    }
    QDir folder(args.at(1));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "zelbar_makemasks: cannot make %s\n", qPrintable(args.at(1)));
        return 1;
    }
    try {
        writeMask(folder, horizon());
        writeMask(folder, tower());
    } catch (const std::exception &error) {
        std::fprintf(stderr, "zelbar_makemasks: %s\n", error.what());
        return 1;
    }
    return 0;
}
