#pragma once
// The application object of a control test that needs a real X server: an Xvfb of
// the test program's own (PrivateDisplay) and an application on it, made before the
// tests and ended after them in that order, so that the server never outlives the
// program. ready() is false without Xvfb; the tests then skip.
#include "support/PrivateDisplay.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <memory>

namespace widgettest {

class X11Environment : public ::testing::Environment {
public:
    explicit X11Environment(const char *name) : m_name(name) {}
    void SetUp() override
    {
        m_display = std::make_unique<testsupport::PrivateDisplay>();
        if (!m_display->start())
            return;
        qputenv("QT_QPA_PLATFORM", "xcb");
        m_argv[0] = m_name.data();
        m_app = std::make_unique<QApplication>(m_argc, m_argv);
    }
    void TearDown() override
    {
        m_app.reset();
        m_display.reset();
    }
    bool ready() const { return m_app != nullptr; }

private:
    QByteArray m_name;
    int m_argc = 1;
    char *m_argv[2] = {nullptr, nullptr};
    std::unique_ptr<testsupport::PrivateDisplay> m_display;
    std::unique_ptr<QApplication> m_app;
};

// Registers the environment; call once, at namespace scope of the test file.
inline X11Environment *privateX11Display(const char *name)
{
    return static_cast<X11Environment *>(::testing::AddGlobalTestEnvironment(new X11Environment(name)));
}

} // namespace widgettest
