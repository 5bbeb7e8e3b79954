// Drawing the pictures of the player's own buttons with QPainter.
#include "components/ButtonArt.h"

#include <QIconEngine>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QTransform>
#include <algorithm>
#include <cmath>

namespace zelbar {

namespace {

// The colours of a picture in one state: the body runs from top to bottom, and an
// edge one pixel down and right of it sets it off the background.
struct Colours {
    QColor top;
    QColor bottom;
    QColor edge;
};

// Dark pictures have their own up and disabled colours and use the lit colours when pressed. Light
// pictures differ only in their up and disabled colours and in the pressed edge. The disabled
// states give the top and bottom the same colour, so their body is flat.
Colours colours(ArtState state, ArtTone tone)
{
    const Colours lit{QColor(0xea, 0xff, 0xb0), QColor(0x1f, 0xbf, 0x1f), QColor(0x06, 0x28, 0x06, 230)};
    if (tone == ArtTone::Dark) {
        switch (state) {
        case ArtState::Up:
            return {QColor(0x3d, 0x4d, 0x3d), QColor(0x08, 0x10, 0x08), QColor(255, 255, 255, 150)};
        case ArtState::Disabled:
            return {QColor(0x8a, 0x8f, 0x8a), QColor(0x8a, 0x8f, 0x8a), QColor(255, 255, 255, 210)};
        case ArtState::Pressed:
            return lit;
        }
    }
    switch (state) {
    case ArtState::Up:
        return {QColor(0xff, 0xff, 0xff), QColor(0xa8, 0xb8, 0xd0), QColor(0, 0, 0, 170)};
    case ArtState::Disabled:
        // An edge of alpha 0 means a disabled light picture is drawn with no edge at all.
        return {QColor(0x56, 0x62, 0x7a), QColor(0x56, 0x62, 0x7a), QColor(0, 0, 0, 0)};
    case ArtState::Pressed:
        break;
    }
    // Reached only for a pressed light picture, since every other tone and state returns inside a
    // switch.
    return {lit.top, lit.bottom, QColor(0, 0, 0, 200)};
}

QPainterPath polygon(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    // A closed subpath lets united() and subtracted() treat the polygon as a filled area.
    path.closeSubpath();
    return path;
}

// The symbol of a picture in a square of side s at (x, y); edges that run straight
// stand on whole pixels.
QPainterPath symbol(ButtonArt art, qreal x, qreal y, qreal s)
{
    QPainterPath path;
    // Only coordinates of edges that run straight go through px; slanted points such as the Play
    // tip stay fractional. With s = 15, Play's back edge sits at x + round(3) = x + 3 and its tip
    // at x + 14.25.
    const auto px = [](qreal v) { return std::round(v); };
    switch (art) {
    case ButtonArt::Play:
        return polygon({{x + px(s * 0.2), y}, {x + px(s * 0.2), y + s}, {x + s * 0.95, y + s / 2}});
    case ButtonArt::Pause: {
        // With s = 15, bar = round(4.8) = 5 and inset = round(1.8) = 2, so the bars cover x+2 to
        // x+7 and x+8 to x+13.
        const qreal bar = px(s * 0.32);
        const qreal inset = px(s * 0.12);
        path.addRect(QRectF(x + inset, y, bar, s));
        path.addRect(QRectF(x + s - inset - bar, y, bar, s));
        return path;
    }
    case ButtonArt::Stop: {
        const qreal inset = px(s * 0.08);
        path.addRect(QRectF(x + inset, y + inset, s - 2 * inset, s - 2 * inset));
        return path;
    }
    case ButtonArt::Previous: {
        // The bar never drops below 2 pixels: with s = 5, round(1) = 1 is raised to 2.
        const qreal bar = std::max<qreal>(2, px(s * 0.2));
        path.addRect(QRectF(x, y, bar, s));
        return path.united(polygon({{x + s, y}, {x + s, y + s}, {x + bar, y + s / 2}}));
    }
    case ButtonArt::Next: {
        const qreal bar = std::max<qreal>(2, px(s * 0.2));
        path.addRect(QRectF(x + s - bar, y, bar, s));
        return path.united(polygon({{x, y}, {x, y + s}, {x + s - bar, y + s / 2}}));
    }
    case ButtonArt::Open: {
        // The eject sign: a roof over a bar.
        const qreal roof = px(s * 0.62);
        // The roof's base (roof) lies above the bar's top (barTop), which leaves a gap. With s =
        // 15, roof = 9 and barTop = 11.
        const qreal barTop = px(s * 0.76);
        path.addRect(QRectF(x, y + barTop, s, s - barTop));
        return path.united(polygon({{x, y + roof}, {x + s, y + roof}, {x + s / 2, y}}));
    }
    case ButtonArt::Preferences: {
        // A gear of eight teeth with a hole.
        const QPointF centre(x + s / 2, y + s / 2);
        path.addEllipse(centre, s * 0.36, s * 0.36);
        const qreal tooth = s * 0.2;
        // Each tooth runs from radius 0.5s in to 0.3s, so it overlaps the ring of radius 0.36s and
        // merges with it when united. Eight turns of 45 degrees go round the whole gear.
        for (int i = 0; i < 8; ++i) {
            QTransform turn;
            turn.translate(centre.x(), centre.y());
            turn.rotate(45.0 * i);
            QPainterPath t;
            t.addRect(QRectF(-tooth / 2, -s / 2, tooth, s * 0.2));
            path = path.united(turn.map(t));
        }
        QPainterPath hole;
        hole.addEllipse(centre, s * 0.15, s * 0.15);
        // Cutting the hole of radius 0.15s from the disc leaves a ring with teeth.
        return path.subtracted(hole);
    }
    case ButtonArt::About: {
        // A round badge with the product's Z cut out of it.
        path.addEllipse(QRectF(x, y, s, s));
        const qreal l = x + s * 0.28, r = x + s * 0.72, t = y + s * 0.26, b = y + s * 0.74;
        // The stroke is kept at 1.5 pixels or more, so the Z stays visible on small pictures.
        const qreal stroke = std::max<qreal>(1.5, s * 0.12);
        const QPainterPath z = polygon({{l, t},
                                        {r, t},
                                        {r, t + stroke},
                                        {l + stroke * 1.4, b - stroke},
                                        {r, b - stroke},
                                        {r, b},
                                        {l, b},
                                        {l, b - stroke},
                                        {r - stroke * 1.4, t + stroke},
                                        {l, t + stroke}});
        return path.subtracted(z);
    }
    case ButtonArt::Lamp:
        // Lamps get an empty path here; paintButtonArt draws them with paintLamp before it ever
        // calls symbol.
        break;
    }
    return path;
}

// Unlike the symbols, a lamp fills the whole box rather than a centred square. Its letter is drawn
// only when one is given.
void paintLamp(QPainter &painter, const QRectF &box, ArtState state, const QString &letter,
               const QFont &font)
{
    QColor top, bottom, text;
    switch (state) {
    case ArtState::Up: // off: dark glass
        top = QColor(0x2c, 0x36, 0x2c);
        bottom = QColor(0x0e, 0x14, 0x0e);
        text = QColor(0x8d, 0x9e, 0x8d);
        break;
    case ArtState::Pressed: // on, or being pressed: lit
        top = QColor(0xe4, 0xff, 0xb4);
        bottom = QColor(0x2b, 0xd4, 0x2b);
        text = QColor(0x07, 0x30, 0x07);
        break;
    case ArtState::Disabled:
        top = bottom = QColor(0xb4, 0xb4, 0xb4);
        text = QColor(0xe6, 0xe6, 0xe6);
        break;
    }
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    painter.fillRect(box, fill);
    if (state == ArtState::Pressed) {
        // The glow of a lit lamp: a bright line along its top.
        painter.fillRect(QRectF(box.left(), box.top(), box.width(), 1), QColor(255, 255, 255, 170));
    }
    if (!letter.isEmpty()) {
        painter.setFont(font);
        painter.setPen(text);
        painter.drawText(box, Qt::AlignCenter, letter);
    }
}

QString cacheKey(ButtonArt art, ArtTone tone, const QString &letter, const QFont &font, QSize size,
                 qreal scale, ArtState state)
{
    // Every input the picture depends on goes into the key, including font.key() and the scale, so
    // 1x and 2x copies of one picture are cached apart. arg(letter, font.key()) fills %3 and %4 at
    // once.
    return QStringLiteral("zelbar-art/%1/%2/%3/%4/%5x%6@%7/%8")
        .arg(int(art))
        .arg(int(tone))
        .arg(letter, font.key())
        .arg(size.width())
        .arg(size.height())
        .arg(scale)
        .arg(int(state));
}

class ArtEngine : public QIconEngine {
public:
    ArtEngine(ButtonArt art, ArtTone tone, const QString &letter, const QFont &font)
        : m_art(art), m_tone(tone), m_letter(letter), m_font(font)
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        // Rendering at the device's pixel ratio makes drawPixmap map device pixels one to one onto
        // rect; without a device the ratio is taken as 1.
        const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, render(rect.size(), scale, artState(mode, state)));
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return render(size, 1.0, artState(mode, state));
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // size is in device pixels.
        const QSize logical(qRound(size.width() / scale), qRound(size.height() / scale));
        return render(logical, scale, artState(mode, state));
    }

    // Any size asked for can be drawn, so it is returned unchanged.
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine *clone() const override { return new ArtEngine(*this); }
    QString key() const override { return QStringLiteral("zelbar-art"); }

private:
    QPixmap render(QSize size, qreal scale, ArtState state) const
    {
        // An empty size gives a null pixmap, and nothing is cached for it.
        if (size.isEmpty())
            return QPixmap();
        const QString key = cacheKey(m_art, m_tone, m_letter, m_font, size, scale, state);
        QPixmap picture;
        if (QPixmapCache::find(key, &picture))
            return picture;
        // Rounding up ensures fractional ratios still cover the picture: 16x16 at 1.5 becomes
        // 24x24. Setting the ratio lets the painter work in logical coordinates.
        picture = QPixmap(QSize(qCeil(size.width() * scale), qCeil(size.height() * scale)));
        picture.fill(Qt::transparent);
        picture.setDevicePixelRatio(scale);
        {
            QPainter painter(&picture);
            paintButtonArt(painter, QRectF(QPointF(0, 0), QSizeF(size)), m_art, state, m_tone,
                           m_letter, m_font);
        }
        QPixmapCache::insert(key, picture);
        return picture;
    }

    ButtonArt m_art;
    ArtTone m_tone;
    QString m_letter;
    QFont m_font;
};

} // namespace

ArtState artState(QIcon::Mode mode, QIcon::State state)
{
    // Disabled comes first, so a disabled toggle that is on still looks disabled.
    if (mode == QIcon::Disabled)
        return ArtState::Disabled;
    if (mode == QIcon::Active || mode == QIcon::Selected || state == QIcon::On)
        return ArtState::Pressed;
    return ArtState::Up;
}

void paintButtonArt(QPainter &painter, const QRectF &box, ButtonArt art, ArtState state, ArtTone tone,
                    const QString &letter, const QFont &font)
{
    // The save/restore pair covers the lamp's early return too, so the caller's painter always
    // comes back unchanged.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (art == ButtonArt::Lamp) {
        paintLamp(painter, box, state, letter, font);
        painter.restore();
        return;
    }
    // The symbol's square leaves a pixel for the edge below and right of it.
    const qreal side = std::floor(std::min(box.width(), box.height())) - 1;
    const qreal x = box.left() + std::floor((box.width() - 1 - side) / 2);
    const qreal y = box.top() + std::floor((box.height() - 1 - side) / 2);
    const QPainterPath path = symbol(art, x, y, side);
    const Colours c = colours(state, tone);
    painter.setPen(Qt::NoPen);
    painter.setBrush(c.edge);
    // The edge is painted first and the body over it, so the edge shows only as a one-pixel rim
    // below and to the right.
    painter.drawPath(path.translated(1, 1));
    // The gradient spans the symbol's square rather than the box, so every symbol shades from top
    // to bottom in the same way.
    QLinearGradient body(0, y, 0, y + side);
    body.setColorAt(0, c.top);
    body.setColorAt(1, c.bottom);
    painter.setBrush(body);
    painter.drawPath(path);
    painter.restore();
}

QIcon buttonArtIcon(ButtonArt art, ArtTone tone, const QString &letter, const QFont &font)
{
    // The QIcon takes ownership of the engine and copies it through clone().
    return QIcon(new ArtEngine(art, tone, letter, font));
}

} // namespace zelbar
