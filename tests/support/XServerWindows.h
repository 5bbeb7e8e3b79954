#pragma once
// What the X server holds of a test's windows, read back through the X tools (xprop,
// xwininfo, xdotool): a tool's output, the frame the window manager gave a window, its
// place on the screen, and a shell function with which a test's script waits for a
// window to show; and, for suites that show their windows under openbox on an X
// server of their own, the start and end of that server and of the manager.
#include "support/EndWithTest.h"
#include "support/PrivateDisplay.h"

#include <QGuiApplication>
#include <QList>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>

#include <initializer_list>

namespace testsupport {

// What a program writes to its standard output when run to its end; empty when it has
// not ended within 10 s.
inline QString outputOf(const QString &program, const QStringList &args)
{
    QProcess p;
    endWithTest(p);
    p.start(program, args);
    if (!p.waitForFinished(10000))
        return QString();
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// The numbers of a CARDINAL property as xprop prints it ("NAME(CARDINAL) = 1, 1, 20, 1"),
// empty when the text has none (the window has no such property).
inline QList<int> cardinals(const QString &text)
{
    QList<int> result;
    const qsizetype equals = text.indexOf(QLatin1Char('='));
    if (equals < 0)
        return result;
    for (const QString &part : text.mid(equals + 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
        result << part.trimmed().toInt();
    return result;
}

// xprop's line for a property of the window's X window.
inline QString windowProperty(const QWidget *window, const char *name)
{
    return outputOf(QStringLiteral("xprop"),
                    {QStringLiteral("-id"), QString::number(window->winId()), QString::fromLatin1(name)});
}

// The frame's widths, left, right, top and bottom, once the manager has framed the
// window; empty before.
inline QList<int> frameExtents(const QWidget *window)
{
    return cardinals(windowProperty(window, "_NET_FRAME_EXTENTS"));
}

// What xwininfo tells of the window's X window: its client area on the screen, without
// the manager's frame, and whether the server shows it.
struct ServerPlace {
    QRect client;
    bool viewable = false;
};

inline ServerPlace serverPlace(const QWidget *window)
{
    const QString info =
        outputOf(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window->winId())});
    auto field = [&](const char *label) {
        for (const QString &line : info.split(QLatin1Char('\n')))
            if (line.trimmed().startsWith(QLatin1String(label)))
                return line.section(QLatin1Char(':'), 1).trimmed().toInt();
        return 0;
    };
    return {QRect(field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height")),
            info.contains(QLatin1String("IsViewable"))};
}

// The client area with the frame's widths (left, right, top, bottom) around it.
inline QRect withFrame(const QRect &client, const QList<int> &frame)
{
    return frame.size() == 4 ? client.adjusted(-frame[0], -frame[2], frame[1], frame[3]) : client;
}

// A shell function for the scripts that tests run on their X server: `shown PATTERN
// TRIES PAUSE` prints the first shown window whose name matches the pattern, looking
// up to TRIES times PAUSE seconds for it; nothing when none shows by then.
inline constexpr char ShownWindowShell[] = R"SH(
shown() {
  for i in $(seq "$2"); do
    found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
    [ -n "$found" ] && { echo "$found"; return; }
    sleep "$3"
  done
}
)SH";

// The suite's own X server and its window manager. Held to the end of the program
// (never deleted: the server ends with its last client); volatile, so that the stores
// are kept and the leak checker sees them.
inline PrivateDisplay *volatile ownDisplay = nullptr;
inline QProcess *volatile windowManager = nullptr;

// Starts an X server of this program's own and has the toolkit use it
// (QT_QPA_PLATFORM=xcb), when every tool named is installed; false when not. The
// program's connection, made next, keeps the server up from then on.
inline bool startOwnDisplay(std::initializer_list<const char *> tools)
{
    for (const char *tool : tools)
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return false;
    ownDisplay = new PrivateDisplay;
    if (!ownDisplay->start())
        return false;
    qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}

// Starts openbox on the display; false when it did not start. It may not have taken
// the screen yet.
inline bool startOpenbox()
{
    windowManager = new QProcess;
    windowManager->start(QStringLiteral("openbox"), {});
    return windowManager->waitForStarted();
}

inline bool openboxRunning()
{
    return windowManager && windowManager->state() == QProcess::Running;
}

inline void stopOpenbox()
{
    if (windowManager) {
        windowManager->terminate();
        windowManager->waitForFinished(5000);
    }
}

// A suite on its own X server under openbox: its SetUpTestSuite starts both
// (startOwnDisplay, the application, startOpenbox) and waits until the manager has
// taken the screen; each test is skipped when the manager does not run.
class OwnOpenboxTest : public ::testing::Test {
protected:
    static void TearDownTestSuite() { stopOpenbox(); }
    void SetUp() override
    {
        if (!openboxRunning())
            GTEST_SKIP() << "needs Xvfb and openbox";
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    }
};

} // namespace testsupport
