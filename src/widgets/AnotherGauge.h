#pragma once
// TAnotherGauge: a block gauge, a vertical column of blocks that fill from the bottom
// up to the value. Blocks up to LowValue take LowColor, blocks above HighValue take
// HighColor and those between take ForeColor; Color is the background of the empty
// blocks. Each block is BlockHeight pixels high with a one-pixel gap above it.
// Value stays within MinValue..MaxValue (clamped, also when the range changes).
//
// The gauge paints every pixel of its rectangle, so what lies under it is not painted
// first. A writer that changes nothing repaints nothing, and a new Value repaints only
// the blocks that go on or off.
#include "widgets/ControlEvents.h"

#include <QWidget>

namespace zelbar {

class TAnotherGauge : public QWidget {
    Q_OBJECT
public:
    explicit TAnotherGauge(QWidget *parent = nullptr);

    int MinValue() const { return m_min; }
    void setMinValue(int value);
    int MaxValue() const { return m_max; }
    void setMaxValue(int value);
    int Value() const { return m_value; }
    void setValue(int value);
    int LowValue() const { return m_low; }
    void setLowValue(int value);
    int HighValue() const { return m_high; }
    void setHighValue(int value);
    int BlockHeight() const { return m_blockHeight; }
    void setBlockHeight(int pixels);

    TColor ForeColor() const { return m_fore; }
    void setForeColor(TColor color);
    TColor LowColor() const { return m_lowColor; }
    void setLowColor(TColor color);
    TColor HighColor() const { return m_highColor; }
    void setHighColor(TColor color);
    TColor Color() const { return m_color; }
    void setColor(TColor color);

    // The number of blocks that fit, and how many of them the value lights.
    int BlockCount() const;
    int LitBlocks() const;
    // The colour of block i (0 is the lowest) when lit.
    TColor BlockColor(int block) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void setColorValue(TColor &field, TColor color);
    void setIntValue(int &field, int value);

    int m_min = 0;
    int m_max = 100;
    int m_value = 0;
    int m_low = 30;
    int m_high = 70;
    int m_blockHeight = 3;
    TColor m_fore = cl::Lime;
    TColor m_lowColor = cl::Green;
    TColor m_highColor = cl::Red;
    TColor m_color = cl::Black;
};

} // namespace zelbar
