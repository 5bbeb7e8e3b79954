// TCoolLabel: painting the caption in its styles and following the pointer for links.
#include "components/CoolLabel.h"

#include "platform/Shell.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace zelbar {

// Returns the text unchanged when it fits. Otherwise the tail runs from the later of the last
// backslash or slash, separator included, and the head before it loses one character at a time
// until head, "..." and tail fit or the head is empty. With a separator, an emptied head still
// gives "..." plus the whole tail, even when that is too wide. For "C:\docs\report.txt" the tail
// is "\report.txt" and the head shrinks from "C:\docs".
QString PathEllipsis(const QString &text, const QFontMetrics &metrics, int room)
{
    if (metrics.horizontalAdvance(text) <= room)
        return text;
    const qsizetype cut = std::max(text.lastIndexOf(QLatin1Char('\\')),
                                   text.lastIndexOf(QLatin1Char('/')));
    const QString tail = cut >= 0 ? text.mid(cut) : QString();
    QString head = cut >= 0 ? text.left(cut) : text;
    const QString dots = QStringLiteral("...");
    while (!head.isEmpty() && metrics.horizontalAdvance(head + dots + tail) > room)
        head.chop(1);
    // This is reached only without a separator, when even one character before "..." is too wide;
    // the same shortening then ends at "..." alone.
    if (head.isEmpty() && cut < 0) {
        // No folder part: the end of the text gives way instead.
        QString shortened = text;
        while (!shortened.isEmpty() && metrics.horizontalAdvance(shortened + dots) > room)
            shortened.chop(1);
        return shortened + dots;
    }
    return head + dots + tail;
}

// The cursor number held after the hand cursor is installed is kept, so that clearing ExecuteCmd
// can go back to it.
TCoolLabel::TCoolLabel(QWidget *parent) : QWidget(parent)
{
    resize(65, 18);
    SetScreenCursor(crHandPress, HandPressCursor());
    m_constructedCursor = m_cursor;
}

// Each writer returns early on an unchanged value, so nothing is resized or repainted. The caption
// is stored before adjustBounds, which measures it.
void TCoolLabel::SetCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    adjustBounds();
    update();
}

void TCoolLabel::SetAlignment(TAlignment alignment)
{
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    update();
}

void TCoolLabel::SetColor(TColor color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void TCoolLabel::SetTransparent(bool transparent)
{
    if (transparent == m_transparent)
        return;
    m_transparent = transparent;
    update();
}

void TCoolLabel::SetShowAccelChar(bool show)
{
    if (show == m_showAccelChar)
        return;
    m_showAccelChar = show;
    adjustBounds();
    update();
}

// Only the size follows. Turning AutoSize off keeps the current size, and painting never reads
// this flag, so no repaint is asked for.
void TCoolLabel::SetAutoSize(bool autoSize)
{
    if (autoSize == m_autoSize)
        return;
    m_autoSize = autoSize;
    adjustBounds();
}

// No repaint is needed because painting always wraps; WordWrap changes only the height that
// adjustBounds gives.
void TCoolLabel::SetWordWrap(bool wordWrap)
{
    if (wordWrap == m_wordWrap)
        return;
    m_wordWrap = wordWrap;
    adjustBounds();
}

void TCoolLabel::SetFont(const QFont &newFont)
{
    if (newFont == font())
        return;
    setFont(newFont);
    adjustBounds();
    update();
}

void TCoolLabel::SetFontColor(TColor color)
{
    if (color == m_fontColor)
        return;
    m_fontColor = color;
    update();
}

// The ellipsis is worked out at paint time from the label's width, so a repaint is all that is
// needed.
void TCoolLabel::SetEllipsis(bool ellipsis)
{
    if (ellipsis == m_ellipsis)
        return;
    m_ellipsis = ellipsis;
    update();
}

// The cursor change goes through SetCursor, so Cursor() reports the hand, or the cursor kept by
// the constructor.
void TCoolLabel::SetExecuteCmd(const QString &command)
{
    if (command == m_executeCmd)
        return;
    m_executeCmd = command;
    SetCursor(command.isEmpty() ? m_constructedCursor : crHandPress);
}

void TCoolLabel::SetEffect(TEffect effect)
{
    if (effect == m_effect)
        return;
    m_effect = effect;
    update();
}

// crDefault clears the widget's own cursor so the parent's shows through; any other number is
// looked up among the screen cursors.
void TCoolLabel::SetCursor(TCursor cursor)
{
    m_cursor = cursor;
    if (cursor == crDefault)
        unsetCursor();
    else
        setCursor(ScreenCursor(cursor));
}

// OnClick fires after the command is opened, and also when there is no command.
void TCoolLabel::Click()
{
    if (!m_executeCmd.isEmpty())
        shell::openDocument(m_executeCmd);
    fire(OnClick);
}

// With WordWrap the width stays, and the height comes from wrapping the caption in a
// 100000-pixel-tall box at the current width (at least 1). Without WordWrap the label takes the
// unwrapped caption's size, so paintEvent's wrapping does not break its lines.
void TCoolLabel::adjustBounds()
{
    if (!m_autoSize)
        return;
    const QFontMetrics metrics(font());
    const int flags = Qt::TextExpandTabs | (m_showAccelChar ? Qt::TextShowMnemonic : 0);
    if (m_wordWrap) {
        const QRect needed = metrics.boundingRect(QRect(0, 0, std::max(width(), 1), 100000),
                                                  flags | Qt::TextWordWrap, m_caption);
        resize(width(), needed.height());
    } else {
        const QSize needed = metrics.size(flags, m_caption);
        resize(needed.width(), needed.height());
    }
}

// Up to three passes draw the same text: at offset (1, 1), then (-1, -1), then in place, each
// drawn over the earlier ones. A disabled label draws the highlight below-right and the shadow in
// place. Raised puts the shadow below-right and the highlight above-left under the text, and
// Lowered swaps them. Shadow draws nothing in place, only the shadow below-right and the text
// colour above-left.
void TCoolLabel::drawLabelText(QPainter &p, const QRect &rect, int flags)
{
    QString text = m_caption;
    if (m_showAccelChar)
        flags |= Qt::TextShowMnemonic;
    QFont canvasFont = font();
    // The shortening is measured with the font before any Hyperlink underline is added, against
    // the full label width.
    if (m_ellipsis)
        text = PathEllipsis(text, QFontMetrics(canvasFont), rect.width());

    struct Pass {
        QPoint offset;
        bool on;
        QColor color;
    };
    const QColor fontColor = toQColor(m_fontColor);
    const QColor highlight = toQColor(cl::BtnHighlight), shadow = toQColor(cl::BtnShadow);
    Pass passes[3] = {{QPoint(1, 1), false, {}}, {QPoint(-1, -1), false, {}}, {QPoint(0, 0), false, {}}};
    auto use = [&passes](int pass, const QColor &color) {
        passes[pass].on = true;
        passes[pass].color = color;
    };
    if (!isEnabled()) {
        use(0, highlight);
        use(2, shadow);
    } else {
        switch (m_effect) {
        case fxNone:
            use(2, fontColor);
            break;
        case fxRaised:
            use(0, shadow);
            use(1, highlight);
            use(2, fontColor);
            break;
        case fxLowered:
            use(0, highlight);
            use(1, shadow);
            use(2, fontColor);
            break;
        case fxShadow:
            use(0, shadow);
            use(1, fontColor);
            break;
        case fxHyperlink:
            use(2, QColor(0, 0, 255));
            canvasFont.setUnderline(true); // the canvas's font only, never Font
            break;
        }
    }
    p.setFont(canvasFont);
    for (const Pass &pass : passes) {
        if (!pass.on)
            continue;
        p.setPen(pass.color);
        p.drawText(rect.translated(pass.offset), flags, text);
    }
}

void TCoolLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!m_transparent)
        p.fillRect(rect(), toQColor(m_color));
    // Word wrapping and top alignment are always set; only the horizontal alignment varies.
    int flags = Qt::TextWordWrap | Qt::TextExpandTabs | Qt::AlignTop;
    switch (m_alignment) {
    case taLeftJustify:
        flags |= Qt::AlignLeft;
        break;
    case taRightJustify:
        flags |= Qt::AlignRight;
        break;
    case taCenter:
        flags |= Qt::AlignHCenter;
        break;
    }
    drawLabelText(p, rect(), flags);
}

void TCoolLabel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The disabled look overrides Effect, so enabling or disabling needs a repaint.
    if (event->type() == QEvent::EnabledChange)
        update();
}

void TCoolLabel::mousePressEvent(QMouseEvent *event)
{
    // m_leftDown records a left press on this label; a later release needs it to count as a click.
    if (event->button() == Qt::LeftButton)
        m_leftDown = true;
    const QPoint at = event->position().toPoint();
    fire(OnMouseDown, event->button(), event->modifiers(), at.x(), at.y());
}

void TCoolLabel::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    fire(OnMouseMove, event->modifiers(), at.x(), at.y());
}

void TCoolLabel::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // A click is a left release inside the label after a left press on it, so releasing outside
    // cancels it. The flag is cleared before Click runs, and Click runs before OnMouseUp.
    const bool click = event->button() == Qt::LeftButton && m_leftDown && rect().contains(at);
    if (event->button() == Qt::LeftButton)
        m_leftDown = false;
    if (click)
        Click();
    fire(OnMouseUp, event->button(), event->modifiers(), at.x(), at.y());
}

void TCoolLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt delivers a double click as press, release, double-click, release. Setting m_leftDown here
    // makes the second release a click too, so Click runs twice, with OnDblClick between the two.
    if (event->button() == Qt::LeftButton) {
        m_leftDown = true;
        fire(OnDblClick);
    }
    const QPoint at = event->position().toPoint();
    fire(OnMouseDown, event->button(), event->modifiers(), at.x(), at.y());
}

} // namespace zelbar
