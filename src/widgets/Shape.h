#pragma once
// TShape: a plain geometric shape, a rectangle or an ellipse filling the control,
// painted with a brush colour and outlined with a pen colour (a pen width of 0 draws
// no outline). Mouse presses, moves and releases go to OnMouseDown, OnMouseMove and
// OnMouseUp with the position in the shape's own coordinates.
#include "widgets/ControlEvents.h"

#include <QWidget>

namespace zelbar {

enum TShapeType { stRectangle, stEllipse };

class TShape : public QWidget {
    Q_OBJECT
public:
    explicit TShape(QWidget *parent = nullptr);

    TShapeType Shape() const { return m_shape; }
    void setShape(TShapeType shape);
    TColor BrushColor() const { return m_brush; }
    void setBrushColor(TColor color);
    TColor PenColor() const { return m_pen; }
    void setPenColor(TColor color);
    int PenWidth() const { return m_penWidth; }
    void setPenWidth(int width);

    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    TShapeType m_shape = stRectangle;
    TColor m_brush = cl::White;
    TColor m_pen = cl::Black;
    int m_penWidth = 1;
};

} // namespace zelbar
