#pragma once
// TBI_Timer: a timer whose event runs on the GUI thread every Interval ms while it is
// Enabled. Its waiting never blocks the GUI; since the event always runs on the GUI
// thread, it never runs at the same time as a user command or an engine event.
// Setting Enabled or Interval restarts the wait.
#include "widgets/ControlEvents.h"

#include <QObject>

class QTimer;

namespace zelbar {

class TBI_Timer : public QObject {
    Q_OBJECT
public:
    explicit TBI_Timer(QObject *parent = nullptr);

    int Interval() const;
    void setInterval(int ms);
    bool Enabled() const;
    void setEnabled(bool enabled);

    TNotifyEvent OnTimer;

private:
    QTimer *m_timer;
};

} // namespace zelbar
