#pragma once
// TSlider: a slider with a ruler and a thumb, horizontal or vertical, used for the
// seek sliders, the pitch bar and the equalizer bands.
//
// Value stays within MinValue..MaxValue; setting it clamps it and runs OnChange only
// when the value really changes. Horizontal sliders run from MinValue at the left to
// MaxValue at the right, vertical ones from MinValue at the top to MaxValue at the
// bottom; a Reversed slider runs the other way (a vertical one with MaxValue at the
// top, as a level control). The value moves in steps of Increment from MinValue.
//
// A press of the left button anywhere on an enabled slider runs, in this order,
// OnMouseDown, OnStartTracking, and moves the thumb under the pointer (OnChange when
// the value changes); moving with the button held drags the thumb (OnChange per
// change); the release runs OnStopTracking and then OnMouseUp. Other buttons run
// only OnMouseDown and OnMouseUp. The arrow keys move the thumb by Increment the way
// they point, Home and End the value to MinValue and MaxValue. A disabled slider takes no input and draws its thumb dimmed.
//
// The thumb is drawn from ThumbHorizontal or ThumbVertical (by the orientation) when
// one is set: a picture of NumThumbStates images side by side, the first for rest,
// the second while the thumb is dragged. Without a picture a plain thumb is drawn.
// Color is the background behind the ruler.
//
// Drags of the program's own (a playlist row) are offered to OnDragOver and dropped
// through OnDragDrop; without OnDragOver the slider takes no drops.
#include "widgets/ControlEvents.h"

#include <QImage>
#include <QWidget>

namespace zelbar {

enum TSliderOrientation { soHorizontal, soVertical };

class TSlider : public QWidget {
    Q_OBJECT
public:
    explicit TSlider(QWidget *parent = nullptr);

    int MinValue() const { return m_min; }
    void setMinValue(int value);
    int MaxValue() const { return m_max; }
    void setMaxValue(int value);
    int Increment() const { return m_increment; }
    void setIncrement(int value);
    int Value() const { return m_value; }
    void setValue(int value);

    TSliderOrientation Orientation() const { return m_orientation; }
    void setOrientation(TSliderOrientation orientation);
    bool Reversed() const { return m_reversed; }
    void setReversed(bool reversed);
    TColor Color() const { return m_color; }
    void setColor(TColor color);
    bool Smooth() const { return m_smooth; }
    void setSmooth(bool smooth) { m_smooth = smooth; }
    int NumThumbStates() const { return m_thumbStates; }
    void setNumThumbStates(int states);
    QImage ThumbHorizontal() const { return m_thumbH; }
    void setThumbHorizontal(const QImage &image);
    QImage ThumbVertical() const { return m_thumbV; }
    void setThumbVertical(const QImage &image);

    bool Sliding() const { return m_tracking; }

    TNotifyEvent OnChange;
    TNotifyEvent OnStartTracking;
    TNotifyEvent OnStopTracking;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QSize thumbSize() const;
    const QImage &thumbImage() const;
    int travel() const;          // pixels the thumb's leading edge can move
    int valueAt(QPoint pos) const;
    int thumbOffset() const;     // the thumb's leading edge for the current value
    int snap(int value) const;   // to the nearest step of Increment within the range

    int m_min = 0;
    int m_max = 100;
    int m_increment = 1;
    int m_value = 0;
    TSliderOrientation m_orientation = soHorizontal;
    bool m_reversed = false;
    TColor m_color = cl::BtnFace;
    bool m_smooth = false;
    int m_thumbStates = 2;
    QImage m_thumbH;
    QImage m_thumbV;
    bool m_tracking = false;
};

} // namespace zelbar
