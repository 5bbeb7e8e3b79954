#include "components/CoolColorPickBtn.h"

#include "platform/DialogHook.h"

#include <QApplication>
#include <QColorDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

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

// The colour dialog's answer as a colour value: a colour, a number (a colour value)
// or a text holding either ("#RRGGBB", decimal, or hexadecimal after "$" or "0x").
std::optional<TColor> colourFromAnswer(const QVariant &answer)
{
    if (!answer.isValid() || answer.isNull())
        return std::nullopt;
    if (answer.metaType().id() == QMetaType::QColor) {
        const QColor c = answer.value<QColor>();
        return c.isValid() ? std::optional<TColor>(fromQColor(c)) : std::nullopt;
    }
    if (answer.metaType().id() == QMetaType::QString) {
        const QString text = answer.toString().trimmed();
        if (text.startsWith(QLatin1Char('#'))) {
            const QColor c = QColor::fromString(text);
            return c.isValid() ? std::optional<TColor>(fromQColor(c)) : std::nullopt;
        }
        bool ok = false;
        qlonglong v = 0;
        if (text.startsWith(QLatin1Char('$')))
            v = text.mid(1).toLongLong(&ok, 16);
        else if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
            v = text.mid(2).toLongLong(&ok, 16);
        else
            v = text.toLongLong(&ok, 10);
        if (!ok)
            return std::nullopt;
        return static_cast<TColor>(static_cast<std::uint32_t>(v));
    }
    bool ok = false;
    const qlonglong v = answer.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return static_cast<TColor>(static_cast<std::uint32_t>(v));
}

// Runs the colour dialog: the dialog hook first, else the system colour picker.
std::optional<TColor> runColourDialog(QWidget *owner)
{
    dialogs::Request request;
    request.kind = QStringLiteral("TColorDialog");
    request.title = QStringLiteral("Color");
    request.cancel = QVariant();
    if (const auto answer = dialogs::ask(request))
        return colourFromAnswer(*answer);
    const QColor chosen = QColorDialog::getColor(Qt::white, owner);
    if (!chosen.isValid())
        return std::nullopt;
    return fromQColor(chosen);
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
    if (const auto chosen = runColourDialog(this)) {
        m_selectedColor = *chosen;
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
    if (m_active) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = swatch.adjusted(-1, -1, 1, 1);
        option.backgroundColor = toQColor(cl::BtnFace);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, this);
    }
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
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && (autoDefault() || isDefault())) {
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
