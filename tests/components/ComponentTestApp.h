#pragma once
// The application object that the component tests need, made once per test program,
// and a paint counter for the repaint rules.
#include <QApplication>
#include <QEvent>
#include <QObject>

namespace componenttest {

inline QApplication &app()
{
    static int argc = 1;
    static char name[] = "components_test";
    static char *argv[] = {name, nullptr};
    static QApplication *instance = new QApplication(argc, argv);
    return *instance;
}

// A first member of a test fixture that makes sure the application object exists
// before any widget member is made.
struct AppFirst {
    AppFirst() { app(); }
};

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QObject *watched) { watched->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

} // namespace componenttest
