#pragma once
// PressButton: the press and release handling that TExplorerButton and TTovikButton1
// share. A left press arms the button and shows it pressed; the left release disarms
// it and, when it falls inside the button, is a click. Click() runs OnClick while the
// button is enabled. A button that must drop a press without a click (the pointer
// left it, it was disabled) calls cancelPress(). The buttons paint themselves and ask
// pressed() for the sunken look.
#include "widgets/ControlEvents.h"

#include <QWidget>

namespace zelbar {

class PressButton : public QWidget {
    Q_OBJECT
public:
    void Click();

    TNotifyEvent OnClick;

protected:
    explicit PressButton(QWidget *parent = nullptr);

    bool pressed() const { return m_pressed; }
    void cancelPress();

    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_pressed = false;
};

} // namespace zelbar
