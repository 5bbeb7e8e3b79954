#pragma once
// TGauge: a level gauge drawn as a horizontal or vertical bar, a pie or a needle, or
// as the percentage text alone.
//
// Progress stays within MinValue..MaxValue: any other value is clamped, and changing
// the range clamps it again. The bar part covering Progress is drawn in ForeColor on
// BackColor; Color is the control's own colour behind a pie or a needle. ShowText
// writes the percentage done over the gauge. BorderStyle draws a one-pixel frame.
// Vertical bars grow from the bottom, horizontal ones from the left.
//
// The gauge paints every pixel of its rectangle, so what lies under it is not painted
// first. A writer that changes nothing visible repaints nothing; a new Progress of a
// bar without text repaints only the band between the old and the new end of the bar
// (a level meter changes ten times a second).
#include "widgets/ControlEvents.h"

#include <QWidget>

namespace zelbar {

enum TGaugeKind { gkText, gkHorizontalBar, gkVerticalBar, gkPie, gkNeedle };
enum TGaugeBorderStyle { bsNone, bsSingle };

class TGauge : public QWidget {
    Q_OBJECT
public:
    explicit TGauge(QWidget *parent = nullptr);

    TGaugeKind Kind() const { return m_kind; }
    void setKind(TGaugeKind kind);
    int MinValue() const { return m_min; }
    void setMinValue(int value);
    int MaxValue() const { return m_max; }
    void setMaxValue(int value);
    int Progress() const { return m_progress; }
    void setProgress(int value);
    void AddProgress(int delta) { setProgress(m_progress + delta); }
    // Progress as a whole percentage of the range.
    int PercentDone() const;

    TColor ForeColor() const { return m_fore; }
    void setForeColor(TColor color);
    TColor BackColor() const { return m_back; }
    void setBackColor(TColor color);
    TColor Color() const { return m_color; }
    void setColor(TColor color);
    bool ShowText() const { return m_showText; }
    void setShowText(bool show);
    TGaugeBorderStyle BorderStyle() const { return m_border; }
    void setBorderStyle(TGaugeBorderStyle style);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The rectangle inside the border.
    QRect innerArea() const;
    // The pixels of a bar of the given length that a progress value fills.
    int filledLength(int progress, int length) const;
    // Repaints what a change of Progress from one value to another changes.
    void updateProgress(int from, int to);

    TGaugeKind m_kind = gkHorizontalBar;
    int m_min = 0;
    int m_max = 100;
    int m_progress = 0;
    TColor m_fore = cl::Black;
    TColor m_back = cl::White;
    TColor m_color = cl::BtnFace;
    bool m_showText = true;
    TGaugeBorderStyle m_border = bsSingle;
};

} // namespace zelbar
