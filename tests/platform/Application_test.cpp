// The application's default error box: what a handler raises is shown and the event
// loop goes on.
#include "TestSupport.h"
#include "platform/Application.h"
#include "platform/ClassLibError.h"
#include "platform/DialogHook.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFontInfo>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using zelbar::ClassLibError;
using zelbar::ZelbarApplication;
namespace dialogs = zelbar::dialogs;

namespace {

// Builds the single ZelbarApplication on the first call and returns the same object on every later
// call; it is never deleted. argc, the name buffer and argv are static because Qt needs them valid
// for as long as the application object lives.
ZelbarApplication &app()
{
    static int argc = 1;
    static char name[] = "platform_Application_test";
    static char *argv[] = {name, nullptr};
    // A static local is initialised once, so the platform is chosen and the object built only on
    // the first call. The offscreen platform is set before construction, when Qt picks its
    // platform plugin, and only if the caller chose none.
    static ZelbarApplication *instance = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        auto *a = new ZelbarApplication(argc, argv);
        a->setApplicationDisplayName(QStringLiteral("Zelbar"));
        return a;
    }();
    return *instance;
}

// An object whose event handler raises what it is told to.
class Raiser : public QObject {
public:
    // Must be set before a User event is posted: calling an empty std::function throws
    // std::bad_function_call instead of the intended error.
    std::function<void()> raise;
    bool event(QEvent *event) override
    {
        // Only QEvent::User runs raise, and its exception leaves event() into Qt's dispatch; every
        // other event keeps QObject's handling.
        if (event->type() == QEvent::User) {
            raise();
            return true;
        }
        return QObject::event(event);
    }
};

// Every test starts with the application existing and an answerer that records each dialog request
// and answers 1, so no real box blocks the run.
struct ErrorBoxTest : ::testing::Test {
    std::vector<dialogs::Request> requests;
    void SetUp() override
    {
        app();
        dialogs::setAnswerer([this](const dialogs::Request &r) -> std::optional<QVariant> {
            requests.push_back(r);
            return QVariant(1);
        });
    }
    void TearDown() override { dialogs::setAnswerer({}); }
};

TEST_F(ErrorBoxTest, AnExceptionFromAHandlerIsShownAndTheLoopGoesOn)
{
    struct Case {
        const char *what;
        std::function<void()> raise;
        QString message;
    };
    const Case cases[] = {
        {"class library error", [] { throw ClassLibError::writeFailed(QStringLiteral("/p/Zelbar.cfg")); },
         QStringLiteral("Unable to write to /p/Zelbar.cfg")},
        {"standard exception", [] { throw std::runtime_error("out of range"); },
         QStringLiteral("out of range")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        requests.clear();
        // Made anew each pass: destroying it drops any event still posted to it and cancels the
        // timer that uses it as context, so no case leaks into the next.
        Raiser raiser;
        raiser.raise = c.raise;
        bool after = false;
        // postEvent takes ownership of the event and delivers it later from the loop, so the throw
        // happens inside event dispatch, not in the test body.
        QCoreApplication::postEvent(&raiser, new QEvent(QEvent::User));
        // Queued behind the failing handler: runs only when the loop went on.
        QTimer::singleShot(0, &raiser, [&] { after = true; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return after; }, 5000));
        // Exactly one box per exception; ASSERT stops before requests[0] would read an empty
        // vector.
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].kind, QStringLiteral("ErrorBox"));
        EXPECT_EQ(requests[0].title, QStringLiteral("Zelbar"));
        EXPECT_EQ(requests[0].text, c.message);
    }
}

TEST_F(ErrorBoxTest, AThrowingSlotOfATimerIsCaughtToo)
{
    bool after = false;
    // Here the throw comes from a functor slot run by a timer rather than from an event handler;
    // both zero-delay timers fire in the order they were started.
    QTimer::singleShot(0, [] { throw ClassLibError::invalidBitmap(); });
    QTimer::singleShot(0, [&] { after = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return after; }, 5000));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].text, QStringLiteral("Bitmap image is not valid"));
}

TEST_F(ErrorBoxTest, WithoutAnAnswerTheRealErrorBoxShows)
{
    dialogs::setAnswerer([this](const dialogs::Request &r) -> std::optional<QVariant> {
        requests.push_back(r);
        return std::nullopt;
    });
    bool seen = false;
    // Runs inside the box's own event loop, which is where it finds the box.
    QTimer::singleShot(0, [&] {
        // showError blocks in the box's modal loop, so this zero-delay timer fires there; if no
        // QMessageBox is active it returns, and the later check of seen fails instead of crashing.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen = true;
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Zelbar"));
        EXPECT_EQ(box->text(), QStringLiteral("Unable to write to /x"));
        EXPECT_EQ(box->icon(), QMessageBox::Critical);
        EXPECT_EQ(box->buttons().size(), 1);
        EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
        // Closing the box lets showError return; without this click the test would wait forever.
        box->button(QMessageBox::Ok)->click();
    });
    ZelbarApplication::showError(QStringLiteral("Unable to write to /x"));
    EXPECT_TRUE(seen);
    EXPECT_EQ(requests.size(), 1u);
}

TEST(PreferX11, OnlyWhenADisplayIsThereAndTheUserChoseNone)
{
    struct Case {
        const char *platform, *display, *wayland, *expected;
    };
    // Each row holds QT_QPA_PLATFORM, DISPLAY and WAYLAND_DISPLAY before the call, nullptr meaning
    // unset, then QT_QPA_PLATFORM after it. With both displays the value becomes "xcb;wayland",
    // xcb first; a Wayland display alone leaves it unset, and a value the user set is kept.
    const Case cases[] = {
        {nullptr, ":0", nullptr, "xcb"},
        {nullptr, ":0", "wayland-0", "xcb;wayland"},
        {nullptr, nullptr, "wayland-0", nullptr},
        {"offscreen", ":0", nullptr, "offscreen"},
    };
    for (const Case &c : cases) {
        const ScopedEnv platform("QT_QPA_PLATFORM", c.platform ? QByteArray(c.platform) : QByteArray());
        const ScopedEnv display("DISPLAY", c.display ? QByteArray(c.display) : QByteArray());
        const ScopedEnv wayland("WAYLAND_DISPLAY", c.wayland ? QByteArray(c.wayland) : QByteArray());
        zelbar::preferX11Platform();
        EXPECT_EQ(qEnvironmentVariableIsSet("QT_QPA_PLATFORM") ? qgetenv("QT_QPA_PLATFORM") : QByteArray(),
                  c.expected ? QByteArray(c.expected) : QByteArray())
            << (c.display ? c.display : "-") << " " << (c.wayland ? c.wayland : "-");
    }
}

// The window fonts: the Windows faces are found installed faces of their metrics once
// the application object exists, and sizes in points become the pixel heights they
// have at 96 dots per inch, whatever the display reports.
TEST(WindowFonts, FacesAreMappedAndPointsArePixelsAt96Dpi)
{
    app();
    // QFontInfo reports the family actually matched, so this checks that both Windows faces land
    // on an installed Liberation Sans.
    EXPECT_EQ(QFontInfo(zelbar::formFont(QStringLiteral("Arial"), 8)).family(),
              QStringLiteral("Liberation Sans"));
    EXPECT_EQ(QFontInfo(zelbar::formFont(QStringLiteral("MS Sans Serif"), 8)).family(),
              QStringLiteral("Liberation Sans"));
    struct Case {
        const char *face;
        int points;
        int pixels;
    };
    // The Arial rows follow points × 96 / 72 rounded to the nearest pixel, e.g. 8 pt → 10.67 → 11
    // px; the MS Sans Serif rows expect less than that (8 → 10, 12 → 15).
    const Case cases[] = {
        {"Arial", 6, 8},          {"Arial", 8, 11},         {"Arial", 10, 13},
        {"Arial", 12, 16},        {"MS Sans Serif", 8, 10}, {"MS Sans Serif", 10, 12},
        {"MS Sans Serif", 12, 15},
    };
    for (const Case &c : cases) {
        const QFont font = zelbar::formFont(QString::fromLatin1(c.face), c.points, true);
        EXPECT_EQ(font.pixelSize(), c.pixels) << c.face << " " << c.points;
        EXPECT_TRUE(font.bold());
    }
    EXPECT_EQ(zelbar::formPixelFont(QStringLiteral("Arial"), 16).pixelSize(), 16);
    // Pixel sizes asked for MS Sans Serif are reduced as well, 11 → 10, while Arial keeps 16.
    EXPECT_EQ(zelbar::formPixelFont(QStringLiteral("MS Sans Serif"), 11).pixelSize(), 10);
}

} // namespace
