#pragma once
// The application object that the control tests need, made once per test program.
#include <QApplication>

namespace widgettest {

inline QApplication &app()
{
    static int argc = 1;
    static char name[] = "widgets_test";
    static char *argv[] = {name, nullptr};
    static QApplication *instance = new QApplication(argc, argv);
    return *instance;
}

// A first member of a test fixture that makes the application object before any
// widget member is made.
struct AppFirst {
    AppFirst() { app(); }
};

} // namespace widgettest
