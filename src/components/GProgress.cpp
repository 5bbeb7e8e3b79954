// TGProgress: painting the block row of the progress bar and stepping it.
#include "components/GProgress.h"

#include "widgets/Dialogs.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <limits>

namespace zelbar {

namespace {

// Fills a rectangle given by its corners, right and bottom exclusive.
void fillCorners(QPainter &p, int left, int top, int right, int bottom, TColor color)
{
    if (right > left && bottom > top)
        p.fillRect(QRect(left, top, right - left, bottom - top), toQColor(color));
}

} // namespace

TGradientStep GradientStep(TColor color)
{
    switch (color) {
    case cl::Black: case cl::Lime: case cl::Navy: case cl::Blue: case cl::Aqua:
        return {4, 2};
    case cl::Maroon: case cl::Olive: case cl::Purple:
        return {2, 2};
    case cl::Green: case cl::Teal:
        return {4, 3};
    case cl::Red: case cl::Yellow: case cl::Gray: case cl::Silver: case cl::Fuchsia:
    case cl::White:
        return {3, -2};
    default:
        return {3, 2};
    }
}

int ProgressBlocks(int position, int min, int max, int width)
{
    if (max == min)
        return -1;
    // 64 bits hold every product of a 32-bit range and a width, so no range overflows;
    // the divisions truncate toward zero as in 32 bits.
    const long long blocks =
        (static_cast<long long>(position - static_cast<long long>(min)) * width - 4) /
        (static_cast<long long>(max) - min) / 10;
    // Blocks past the right edge cannot show; the count stays small for huge values.
    return static_cast<int>(std::clamp<long long>(blocks, -1, std::max(width, 0) / 10 + 1));
}

TGProgress::TGProgress(QWidget *parent) : TMouseControl(parent)
{
    resize(150, 16);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TGProgress::SetTransparent(bool value)
{
    m_transparent = value;
    // An opaque bar paints every one of its pixels; a transparent one lets the parent
    // paint beneath it first.
    setAttribute(Qt::WA_OpaquePaintEvent, !value);
    invalidate();
}

void TGProgress::SetGradientBar(bool value)
{
    m_gradientBar = value;
    Repaint();
}

void TGProgress::SetFrameColor1(TColor value)
{
    m_frameColor1 = value;
    Repaint();
}

void TGProgress::SetFrameColor2(TColor value)
{
    m_frameColor2 = value;
    Repaint();
}

void TGProgress::SetBackgroundColor(TColor value)
{
    m_backgroundColor = value;
    Repaint();
}

void TGProgress::SetColor(TColor value)
{
    if (value == m_color)
        return;
    m_color = value;
    invalidate();
}

void TGProgress::SetStep(int value)
{
    if (value < 0) {
        RangeError();
        return;
    }
    m_step = value;
}

void TGProgress::SetMin(int value)
{
    if (value < 0)
        RangeError();
    else
        m_min = value;
    if (m_position < m_min)
        SetPosition(m_min);
    Repaint();
}

void TGProgress::SetMax(int value)
{
    if (value < 0)
        RangeError();
    else
        m_max = value;
    if (m_position > m_max)
        SetPosition(m_max);
    Repaint();
}

void TGProgress::SetPosition(int value)
{
    if (value > m_max)
        value = m_max;
    if (value < m_min)
        value = m_min;
    m_position = value;
    if (m_position < m_lastPosition) {
        invalidate();
    } else {
        m_blocksOnly = true;
        Repaint();
    }
    m_lastPosition = m_position;
}

void TGProgress::StepIt()
{
    const long long next = static_cast<long long>(m_position) + m_step;
    if (next > m_max) {
        const long long restart = static_cast<long long>(m_min) + m_step;
        SetPosition(static_cast<int>(std::min<long long>(restart, std::numeric_limits<int>::max())));
        invalidate();
    } else {
        SetPosition(static_cast<int>(next));
    }
}

void TGProgress::Repaint()
{
    if (!isVisible())
        return;
    if (m_blocksOnly && !m_fullPaintPending && surfaceFits()) {
        QPainter painter(&m_surface);
        drawBlocks(painter);
    } else {
        paintAll();
    }
    repaint();
}

void TGProgress::invalidate()
{
    m_fullPaintPending = true;
    update();
}

void TGProgress::RangeError()
{
    MessageDlg(QStringLiteral("Value must be between 0 and 2147483647"), mtError, {mbOK});
}

bool TGProgress::surfaceFits() const
{
    const qreal ratio = devicePixelRatioF();
    return m_surface.devicePixelRatio() == ratio &&
           m_surface.size() == (QSizeF(size()) * ratio).toSize();
}

void TGProgress::paintAll()
{
    if (!surfaceFits()) {
        // Kept at the screen's pixel density, so that the bar stays sharp there too.
        const qreal ratio = devicePixelRatioF();
        m_surface = QImage((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        m_surface.setDevicePixelRatio(ratio);
    }
    m_surface.fill(Qt::transparent);
    const int w = width(), h = height();
    QPainter painter(&m_surface);
    if (!m_transparent)
        fillCorners(painter, 1, 1, w - 1, h - 1, m_backgroundColor);
    drawBlocks(painter);
    // The frame as the lines (0, h) - (0, 0) - (w, 0) and (w - 1, 1) - (w - 1, h - 1) -
    // (0, h - 1) give them, each line without its end point.
    fillCorners(painter, 0, 1, 1, h, m_frameColor1);
    fillCorners(painter, 0, 0, w, 1, m_frameColor1);
    fillCorners(painter, w - 1, 1, w, h - 1, m_frameColor2);
    fillCorners(painter, 1, h - 1, w, h, m_frameColor2);
    m_blocksOnly = false;
    m_fullPaintPending = false;
}

void TGProgress::drawBlocks(QPainter &painter)
{
    const int last = ProgressBlocks(m_position, m_min, m_max, width());
    for (int i = 0; i <= last; ++i)
        drawBlock(painter, i);
}

void TGProgress::drawBlock(QPainter &painter, int index)
{
    const TGradientStep table = GradientStep(m_color);
    m_colorFactor = table.colorFactor;
    const int step = width() <= 250 ? table.step * m_colorFactor : table.step;
    if (m_position == m_min)
        return;
    TColor color = m_color;
    if (m_gradientBar) {
        // Added to the whole value, so the change carries from red into green and blue;
        // only the red, green and blue bytes are kept.
        const quint32 shifted = static_cast<quint32>(ColorToRGB(m_color)) +
                                static_cast<quint32>(index) * static_cast<quint32>(step);
        color = static_cast<TColor>(shifted & 0xFFFFFFu);
    }
    const int w = width(), h = height();
    fillCorners(painter, 10 * index + 2, 2, 10 * index + 10, h - 2, color);
    // A block may have covered the right frame line.
    fillCorners(painter, w - 1, 1, w, h - 1, m_frameColor2);
}

void TGProgress::paintEvent(QPaintEvent *)
{
    if (m_fullPaintPending || !surfaceFits())
        paintAll();
    QPainter painter(this);
    painter.drawImage(0, 0, m_surface);
}

void TGProgress::showEvent(QShowEvent *event)
{
    m_fullPaintPending = true;
    TMouseControl::showEvent(event);
}

void TGProgress::resizeEvent(QResizeEvent *event)
{
    m_fullPaintPending = true;
    TMouseControl::resizeEvent(event);
}

} // namespace zelbar
