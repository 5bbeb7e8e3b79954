#pragma once
// TRxGradientCaption: a title strip along the top of its window, painted as a gradient
// from StartColor to EndColor in GradientSteps bands, with Caption in the strip's
// font and FontColor. It keeps the window's width. On a window without a frame of
// its own the strip is the title bar: with MovesWindow set, dragging it with the left
// button moves the window.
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
    bool MovesWindow() const { return m_movesWindow; }
    void setMovesWindow(bool moves) { m_movesWindow = moves; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_caption;
    TColor m_start = cl::Black;
    TColor m_end = cl::Navy;
    int m_steps = 64;
    TColor m_fontColor = cl::White;
    bool m_movesWindow = false;
    bool m_dragging = false;
    QPoint m_grab; // the pointer's place relative to the window's corner
};

} // namespace zelbar
