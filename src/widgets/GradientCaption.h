#pragma once
// TRxGradientCaption: a title strip along the top of its window, painted as a gradient
// from StartColor to EndColor in GradientSteps bands, with Caption in the strip's
// font and FontColor. It keeps the window's width.
#include "widgets/ControlEvents.h"

#include <QWidget>

namespace zelbar {

class TRxGradientCaption : public QWidget {
    Q_OBJECT
public:
    explicit TRxGradientCaption(QWidget *parent = nullptr);

    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);
    TColor StartColor() const { return m_start; }
    void setStartColor(TColor color);
    TColor EndColor() const { return m_end; }
    void setEndColor(TColor color);
    int GradientSteps() const { return m_steps; }
    void setGradientSteps(int steps);
    TColor FontColor() const { return m_fontColor; }
    void setFontColor(TColor color);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_caption;
    TColor m_start = cl::Black;
    TColor m_end = cl::Navy;
    int m_steps = 64;
    TColor m_fontColor = cl::White;
};

} // namespace zelbar
