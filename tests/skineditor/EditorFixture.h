#pragma once
// The editor's windows in the test process: a fresh program folder and fresh desktop
// folders (the windows register the mask type when they are made), dialogs answered
// from queues, and the requests that reached the dialog hook kept for the checks.
#include "skineditor/EditorEntry.h"
#include "skineditor/Main.h"
#include "skineditor/View.h"
#include "skineditor/Save.h"
#include "skineditor/Test.h"
#include "skineditor/About.h"
#include "skineditor/LayoutPlace.h"
#include "widgets/SpinEdit.h"
#include "platform/Application.h"
#include "platform/DialogHook.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <functional>

namespace editortest {

// The editor's own application object, so that an exception a handler lets out while
// the event loop runs it is shown by the application's error box, which asks the
// dialog hook like every dialog.
inline QApplication &app()
{
    static int argc = 1;
    static char name[] = "skineditor_test";
    static char *argv[] = {name, nullptr};
    static QApplication *instance = new zelbar::ZelbarApplication(argc, argv);
    return *instance;
}

// Runs a handler as the event loop runs it, then what it left for the loop: what it
// raises on the way shows as an error box among the dialog requests, as the user
// would see it.
inline void runFromEventLoop(const std::function<void()> &handler)
{
    QMetaObject::invokeMethod(qApp, handler, Qt::QueuedConnection);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

inline QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

// The "key=value" lines of the file's mask section, in file order.
inline QStringList maskLines(const QString &path)
{
    QStringList result;
    bool inside = false;
    for (QString line : QString::fromUtf8(readBytes(path)).split(QStringLiteral("\r\n"))) {
        if (line.startsWith(QLatin1Char('['))) {
            inside = line == QStringLiteral("[Zelbar Mask]");
            continue;
        }
        if (inside && !line.isEmpty())
            result.append(line);
    }
    return result;
}

inline QString valueIn(const QStringList &lines, const QString &key)
{
    for (const QString &line : lines)
        if (line.section(QLatin1Char('='), 0, 0) == key)
            return line.section(QLatin1Char('='), 1);
    return QStringLiteral("<missing>");
}

// A bitmap of the size in one colour, with an optional second colour in a rectangle.
inline QString makeBitmap(const QString &path, QSize size, QColor fill,
                          QRect spot = {}, QColor spotColour = Qt::black)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(fill);
    if (!spot.isNull()) {
        QPainter p(&image);
        p.fillRect(spot, spotColour);
    }
    EXPECT_TRUE(image.save(path, "BMP")) << path.toStdString();
    return path;
}

// A mask file of the given lines below the section line.
inline QString makeMask(const QString &path, const QStringList &lines)
{
    writeBytes(path, (QStringLiteral("[Zelbar Mask]\r\n") + lines.join(QStringLiteral("\r\n")) +
                      QStringLiteral("\r\n")).toUtf8());
    return path;
}

// Whether the window stands in the middle of the primary screen's available area; a
// window larger than the area along an axis starts at the area's edge there.
inline ::testing::AssertionResult centredOnScreen(const QWidget *window)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect g = window->geometry();
    const auto axis = [](int low, int high, int start, int end) {
        if (end - start > high - low)
            return start == low;
        return start >= low && end <= high && std::abs((start - low) - (high - end)) <= 1;
    };
    if (axis(area.left(), area.right(), g.left(), g.right()) && axis(area.top(), area.bottom(), g.top(), g.bottom()))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "window at " << g.x() << "," << g.y() << " " << g.width() << "x"
                                         << g.height() << " on a screen area " << area.width() << "x"
                                         << area.height();
}

// Whether the layout window stands where the user can drag its placeholders and
// read the main window's object list and size fields: wholly on the screen (one
// larger than the screen with its top-left corner on it), and, where the screen has
// room for both side by side, beside the main window, not over it, both wholly on
// the screen; on a smaller screen clear of those fields.
inline ::testing::AssertionResult placedBesideMain(const QWidget *layout, const zelbar::drapel::TForm1 *main)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect l = layout->frameGeometry();
    const QRect m = main->frameGeometry();
    const auto where = [&] {
        return QStringLiteral("layout window at %1,%2 %3x%4, main window at %5,%6 %7x%8, screen %9x%10")
            .arg(l.x()).arg(l.y()).arg(l.width()).arg(l.height())
            .arg(m.x()).arg(m.y()).arg(m.width()).arg(m.height())
            .arg(area.width()).arg(area.height()).toStdString();
    };
    const bool fits = l.width() <= area.width() && l.height() <= area.height();
    if (fits ? !area.contains(l) : !area.contains(l.topLeft()))
        return ::testing::AssertionFailure() << "off the screen: " << where();
    if (m.width() + zelbar::drapel::LayoutGap + l.width() <= area.width() && l.height() <= area.height()) {
        if (l.intersects(m) || !area.contains(m))
            return ::testing::AssertionFailure() << "not side by side: " << where();
        return ::testing::AssertionSuccess();
    }
    QRect fields;
    for (const QWidget *w : std::initializer_list<const QWidget *>{main->SW, main->SH, main->ST, main->SL, main->Objects})
        fields |= QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    if (fits && l.intersects(fields))
        return ::testing::AssertionFailure() << "over the object list and size fields: " << where();
    return ::testing::AssertionSuccess();
}

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app();
        ASSERT_TRUE(m_dir.isValid());
        QDir(m_dir.path()).mkpath(QStringLiteral("home/Masks"));
        QDir(m_dir.path()).mkpath(QStringLiteral("data"));
        QDir(m_dir.path()).mkpath(QStringLiteral("config"));
        qputenv("ZELBAR_HOME", path(QStringLiteral("home")).toUtf8());
        qputenv("XDG_DATA_HOME", path(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", path(QStringLiteral("config")).toUtf8());
        zelbar::dialogs::setAnswerer([this](const zelbar::dialogs::Request &request)
                                         -> std::optional<QVariant> {
            requests.push_back(request);
            auto &queue = answers[request.kind];
            if (queue.empty())
                return request.cancel;
            QVariant answer = queue.front();
            queue.pop_front();
            return answer;
        });
        zelbar::drapel::CreateEditorWindows();
    }

    void TearDown() override
    {
        zelbar::drapel::DestroyEditorWindows();
        zelbar::dialogs::setAnswerer({});
    }

    QString path(const QString &name) const { return m_dir.filePath(name); }

    void answer(const QString &kind, const QVariant &value) { answers[kind].push_back(value); }

    // The kinds of the requests that reached the hook, in order, and the same with
    // each request's text.
    std::string requestKinds() const
    {
        QStringList kinds;
        for (const auto &r : requests)
            kinds.append(r.kind);
        return kinds.join(QStringLiteral(", ")).toStdString();
    }
    std::string requestLog() const
    {
        QStringList log;
        for (const auto &r : requests)
            log.append(r.kind + QStringLiteral(": ") + r.text);
        return log.join(QLatin1Char('\n')).toStdString();
    }

    // The requests of one kind that reached the hook.
    int requestsOf(const QString &kind) const
    {
        int n = 0;
        for (const auto &r : requests)
            n += r.kind == kind;
        return n;
    }

    std::vector<zelbar::dialogs::Request> requests;
    QMap<QString, std::deque<QVariant>> answers;

private:
    QTemporaryDir m_dir;
};

} // namespace editortest
