#pragma once
// The title strip of the borderless add-files, statistics and equalizer windows: the
// top gradient of the window's frame (GradientFrame.h) with the window's title at its
// left and a frameless close button "X", 12 pixels square, at its right end, which
// keeps its place there when the strip's width changes. The strip is the window's
// title bar: dragging it or its title with the left button moves the window with the
// mouse, and so does dragging the further handles the window names (the frame's
// other strips, its own background where no control stands). The close button runs
// the window's close handler.
#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>

class QFont;
class QWidget;

namespace zelbar {

class TCoolLabel;
class TFountainFill;
class TTransparentButton;

class TitleStrip : public QObject {
    Q_OBJECT
public:
    // Puts the title (a transparent label in the font given) and the close button on
    // the gradient, the window's top strip.
    TitleStrip(QWidget *window, TFountainFill *gradient, const QString &title, const QFont &font,
               std::function<void()> closeHandler);

    TCoolLabel *Title() const { return m_title; }
    TTransparentButton *CloseButton() const { return m_close; }

    // A further part by which the window is dragged. The window itself counts only
    // where no control stands.
    void DragBy(QWidget *handle);
    // The move of the mouse over a handle, in global coordinates: with the left button
    // held the window follows it, as by a title bar.
    void MouseMove(bool leftHeld, QPoint global);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeTitle();
    void placeCloseButton();

    QWidget *m_window;
    TFountainFill *m_gradient;
    TCoolLabel *m_title;
    TTransparentButton *m_close;
    QPoint m_grab;         // the pointer's place relative to the window's corner
    bool m_grabbed = false; // the left button went down on a handle
};

} // namespace zelbar
