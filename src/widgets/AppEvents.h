#pragma once
// TAppEvents: the application's hint timing. While one exists, a hint shows after
// HintPause milliseconds of the pointer resting on a control (at once when another
// hint showed a moment before, the window system's own rule), and hides after
// HintHidePause milliseconds.
// Hints show over every window of the program, the active one or not: the bar's only
// title is the hint of the playing song, and the bar is seldom the active window.
// The application's hint window class (widgets/HintWindow.h), when one is set, shows
// the hints in place of the plain tool tip.
#include <QObject>

class QProxyStyle;

namespace zelbar {

class TAppEvents : public QObject {
    Q_OBJECT
public:
    explicit TAppEvents(QObject *owner = nullptr);
    ~TAppEvents() override;

    int HintPause() const { return m_pause; }
    void setHintPause(int ms);
    int HintHidePause() const { return m_hidePause; }
    void setHintHidePause(int ms) { m_hidePause = ms; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int m_pause = 500;
    int m_hidePause = 2500;
};

} // namespace zelbar
