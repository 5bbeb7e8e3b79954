// TCoolColorPickBtn: painting the colour face and picking a new colour on a click.
#include "components/CoolColorPickBtn.h"

#include "widgets/Dialogs.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace zelbar {

namespace {

// The two system colours of the 3-D edges that the colour constants leave out.
constexpr TColor cl3DDkShadow = cl::SystemBase + 21;
constexpr TColor cl3DLight = cl::SystemBase + 22;

// A line of one pixel through three points, the last point left out.
void polyline(QPainter &p, TColor color, QPoint a, QPoint b, QPoint c)
{
    p.setPen(QPen(toQColor(color), 1));
    // Qt draws both end points of a cosmetic line; stop one pixel short of the last.
    auto shortened = [](QPoint from, QPoint to) {
        QPoint step((to.x() > from.x()) - (to.x() < from.x()),
                    (to.y() > from.y()) - (to.y() < from.y()));
        return to - step;
    };
    if (a != b)
        p.drawLine(a, b);
    if (b != c) {
        const QPoint end = shortened(b, c);
        p.drawLine(b, end);
    }
}

// The system's focus rectangle: every second pixel of the outline inverted, so that
// it shows on any colour and drawing it twice takes it away.
void drawFocusRect(QPainter &p, const QRect &r)
{
    p.save();
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.setPen(QPen(Qt::white, 1));
    QList<QPoint> dots;
    int n = 0;
    auto dot = [&](int x, int y) {
        if (n++ % 2 == 0)
            dots.append(QPoint(x, y));
    };
    for (int x = r.left(); x < r.right(); ++x)
        dot(x, r.top());
    for (int y = r.top(); y < r.bottom(); ++y)
        dot(r.right(), y);
    for (int x = r.right(); x > r.left(); --x)
        dot(x, r.bottom());
    for (int y = r.bottom(); y > r.top(); --y)
        dot(r.left(), y);
    p.drawPoints(dots.constData(), static_cast<int>(dots.size()));
    p.restore();
}

} // namespace

void DrawButtonFace(QPainter &p, const QRect &rect, bool pressed)
{
    // Corners of the rectangle with right and bottom exclusive, as Windows counts them.
    const int L = rect.left(), T = rect.top();
    const int R = rect.left() + rect.width(), B = rect.top() + rect.height();
    p.save();
    p.fillRect(rect, toQColor(cl::BtnFace));
    polyline(p, pressed ? cl::BtnShadow : cl::BtnHighlight, {L, B - 1}, {L, T}, {R - 1, T});
    polyline(p, pressed ? cl3DDkShadow : cl3DLight, {L + 1, B - 2}, {L + 1, T + 1},
             {R - 2, T + 1});
    polyline(p, pressed ? cl3DLight : cl::BtnShadow, {L + 1, B - 2}, {R - 2, B - 2},
             {R - 2, T});
    polyline(p, pressed ? cl::BtnHighlight : cl3DDkShadow, {L, B - 1}, {R - 1, B - 1},
             {R - 1, T - 1});
    p.restore();
}

TCoolColorPickBtn::TCoolColorPickBtn(QWidget *parent) : QPushButton(parent)
{
    setText(QString());
    // The active flag follows the window's focus, wherever it moves.
    connect(qApp, &QApplication::focusChanged, this, [this] { updateActive(); });
}

TCoolColorPickBtn::~TCoolColorPickBtn() = default;

void TCoolColorPickBtn::SetSelectedColor(TColor color)
{
    if (color == m_selectedColor)
        return;
    m_selectedColor = color;
    repaint();
}

void TCoolColorPickBtn::Click()
{
    // A fresh dialog each time, starting on the colour the button shows.
    TColorDialog dialog(this);
    dialog.SetColor(m_selectedColor);
    if (dialog.Execute(this)) {
        m_selectedColor = dialog.Color();
        repaint();
    }
}

void TCoolColorPickBtn::updateActive()
{
    bool active = hasFocus();
    if (!active && isDefault()) {
        QWidget *focus = window() ? window()->focusWidget() : nullptr;
        active = focus == nullptr || qobject_cast<QAbstractButton *>(focus) == nullptr;
    }
    if (active == m_active)
        return;
    m_active = active;
    repaint();
}

void TCoolColorPickBtn::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const bool pressed = isDown();
    const QRect client = rect();
    DrawButtonFace(p, client, pressed);
    if (!isEnabled())
        return;
    QRect swatch = client.translated(pressed ? 1 : 0, pressed ? 1 : 0).adjusted(4, 4, -4, -4);
    // A one-pixel black outline around the colour, both inside the swatch rectangle.
    p.fillRect(swatch, Qt::black);
    p.fillRect(swatch.adjusted(1, 1, -1, -1), toQColor(m_selectedColor));
    if (m_active)
        drawFocusRect(p, swatch.adjusted(-1, -1, 1, 1));
}

void TCoolColorPickBtn::changeEvent(QEvent *event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        repaint();
}

void TCoolColorPickBtn::focusInEvent(QFocusEvent *event)
{
    QPushButton::focusInEvent(event);
    updateActive();
    fire(OnEnter);
}

void TCoolColorPickBtn::focusOutEvent(QFocusEvent *event)
{
    QPushButton::focusOutEvent(event);
    updateActive();
    fire(OnExit);
}

void TCoolColorPickBtn::mousePressEvent(QMouseEvent *event)
{
    QPushButton::mousePressEvent(event);
    const QPoint at = event->position().toPoint();
    fire(OnMouseDown, event->button(), event->modifiers(), at.x(), at.y());
}

void TCoolColorPickBtn::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton && isDown()) {
        // Handled here rather than by the push button, which would raise clicked().
        const bool hit = hitButton(at);
        setDown(false);
        repaint();
        if (hit)
            Click();
        event->accept();
    } else {
        QPushButton::mouseReleaseEvent(event);
    }
    fire(OnMouseUp, event->button(), event->modifiers(), at.x(), at.y());
}

void TCoolColorPickBtn::keyPressEvent(QKeyEvent *event)
{
    // Enter clicks the button that has the focus, in a dialog or in any other window
    // (a plain push button outside a dialog would let the key pass).
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        event->accept();
        Click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void TCoolColorPickBtn::keyReleaseEvent(QKeyEvent *event)
{
    const int key = event->key();
    if ((key == Qt::Key_Space || key == Qt::Key_Select) && !event->isAutoRepeat() && isDown()) {
        setDown(false);
        repaint();
        event->accept();
        Click();
        return;
    }
    QPushButton::keyReleaseEvent(event);
}

} // namespace zelbar
