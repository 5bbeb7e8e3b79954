// TAnotherGauge: painting the block column of the gauge.
#include "widgets/AnotherGauge.h"

#include <QPainter>
#include <algorithm>

namespace zelbar {

// The starting size holds 25 blocks of the default 3-pixel height, since (100 + 1) / (3 + 1) = 25.
TAnotherGauge::TAnotherGauge(QWidget *parent) : QWidget(parent)
{
    resize(20, 100);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TAnotherGauge::setMinValue(int value)
{
    if (value == m_min)
        return;
    m_min = value;
    // Moving the minimum above the maximum drags the maximum along, so the range never inverts;
    // for example 0..100 with value 50 and setMinValue(120) gives 120..120 and value 120.
    if (m_max < m_min)
        m_max = m_min;
    m_value = std::clamp(m_value, m_min, m_max);
    update();
}

void TAnotherGauge::setMaxValue(int value)
{
    if (value == m_max)
        return;
    m_max = value;
    if (m_min > m_max)
        m_min = m_max;
    m_value = std::clamp(m_value, m_min, m_max);
    update();
}

void TAnotherGauge::setValue(int value)
{
    const int clamped = std::clamp(value, m_min, m_max);
    if (clamped == m_value)
        return;
    // Example: height 100, BlockHeight 3, range 0..100, value 0 to 20 lights 0 then 5 blocks, so
    // the repaint runs from row 100 - 4 * 4 - 3 = 81 down to row 100, which is exactly blocks 0 to
    // 4.
    const int before = LitBlocks();
    m_value = clamped;
    const int after = LitBlocks();
    if (before == after)
        return;
    // Blocks low..high - 1 went on or off: from the top of the highest of them to the
    // bottom of the lowest.
    const int low = std::min(before, after), high = std::max(before, after);
    const int top = height() - (high - 1) * (m_blockHeight + 1) - m_blockHeight;
    const int bottom = height() - low * (m_blockHeight + 1);
    update(QRect(0, top, width(), bottom - top));
}

void TAnotherGauge::setIntValue(int &field, int value)
{
    if (field != value) {
        field = value;
        update();
    }
}

void TAnotherGauge::setLowValue(int value) { setIntValue(m_low, value); }
void TAnotherGauge::setHighValue(int value) { setIntValue(m_high, value); }
void TAnotherGauge::setBlockHeight(int pixels) { setIntValue(m_blockHeight, std::max(1, pixels)); }

void TAnotherGauge::setColorValue(TColor &field, TColor color)
{
    if (field != color) {
        field = color;
        update();
    }
}

void TAnotherGauge::setForeColor(TColor color) { setColorValue(m_fore, color); }
void TAnotherGauge::setLowColor(TColor color) { setColorValue(m_lowColor, color); }
void TAnotherGauge::setHighColor(TColor color) { setColorValue(m_highColor, color); }
void TAnotherGauge::setColor(TColor color) { setColorValue(m_color, color); }

int TAnotherGauge::BlockCount() const
{
    // Each block takes BlockHeight pixels plus a one-pixel gap, and the topmost gap may fall
    // outside, hence the + 1 on the height; a gauge lower than one block still has one.
    return std::max(1, (height() + 1) / (m_blockHeight + 1));
}

int TAnotherGauge::LitBlocks() const
{
    if (m_max == m_min)
        return 0;
    // The product is taken in 64 bits so that wide ranges cannot overflow; the division rounds
    // down, so a block lights only once the value reaches its full share.
    const long long lit = static_cast<long long>(m_value - m_min) * BlockCount() / (m_max - m_min);
    return static_cast<int>(lit);
}

TColor TAnotherGauge::BlockColor(int block) const
{
    // The value that the top of this block stands for decides its colour.
    const int count = BlockCount();
    // Example: range 0..100, 25 blocks, LowValue 30: block 6 tops at 28 and takes LowColor, block
    // 7 tops at 32 and takes ForeColor.
    const long long top = m_min + static_cast<long long>(block + 1) * (m_max - m_min) / count;
    if (top <= m_low)
        return m_lowColor;
    if (top > m_high)
        return m_highColor;
    return m_fore;
}

void TAnotherGauge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(m_color));
    const int count = BlockCount();
    const int lit = LitBlocks();
    for (int block = 0; block < count && block < lit; ++block) {
        const int bottom = height() - block * (m_blockHeight + 1);
        painter.fillRect(QRect(0, bottom - m_blockHeight, width(), m_blockHeight),
                         toQColor(BlockColor(block)));
    }
}

} // namespace zelbar
