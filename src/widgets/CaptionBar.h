#pragma once
// TPGCaptionBar: a caption strip drawn along the top of its window, with a roll-up
// button and a close button at its right end. The close button closes the window;
// the roll-up button shrinks the window to the strip and restores it at the next
// press (RolledUp). Dragging the strip with the left button moves the window.
#include "widgets/ControlEvents.h"

#include <QWidget>

namespace zelbar {

class TPGCaptionBar : public QWidget {
    Q_OBJECT
public:
    explicit TPGCaptionBar(QWidget *parent = nullptr);

    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);
    TColor StartColor() const { return m_start; }
    void setStartColor(TColor color);
    TColor EndColor() const { return m_end; }
    void setEndColor(TColor color);

    bool RolledUp() const { return m_rolledUp; }
    void setRolledUp(bool rolledUp);
    // The buttons, as their clicks do.
    void CloseClick();
    void RollUpClick() { setRolledUp(!m_rolledUp); }

    // Where the buttons stand, in the bar's coordinates.
    QRect CloseButtonRect() const;
    QRect RollUpButtonRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitToWindow();

    QString m_caption;
    TColor m_start = cl::Navy;
    TColor m_end = cl::Aqua;
    bool m_rolledUp = false;
    int m_unrolledHeight = 0;
    bool m_dragging = false;
    QPoint m_grab;
};

} // namespace zelbar
