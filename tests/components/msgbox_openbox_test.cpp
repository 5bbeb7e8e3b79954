// The message box under a real window manager (openbox on an X server of the test's
// own), read back from the X server: the manager frames the box with nothing, so no
// close button or window menu stands on it, and the box shows its caption in a title
// strip of its own; a box placed at FormLeft, FormTop has its outer corner there, and
// a box centred on the screen has its middle at the screen's. The dialogs are placed
// by the rule both programs install. Skipped without Xvfb or openbox.
// labels: xvfb
#include "components/MsgBox.h"
#include "platform/DialogPlacement.h"
#include "support/XServerWindows.h"
#include "widgets/GradientCaption.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace zelbar;
using namespace testsupport;

namespace {

// The rectangle the window takes on the screen with the manager's frame, as the X
// server has it; empty before the manager has framed it.
QRect onScreen(const QWidget *window)
{
    const QList<int> frame = frameExtents(window);
    if (frame.size() != 4)
        return {};
    const ServerPlace place = serverPlace(window);
    if (!place.viewable)
        return {};
    return withFrame(place.client, frame);
}

// Shows the box and, once it is up, waits until its place on the screen is `wanted`
// (or the time runs out on a loaded machine); returns the last place seen, with the
// frame the manager gave it.
struct Seen {
    QRect place;
    QList<int> frame;
    QString caption;
};

Seen showAndWatch(TMsgBox &box, const std::function<bool(const QRect &)> &wanted)
{
    Seen seen;
    QTimer poll;
    bool looked = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (looked || !dialog || !dialog->isVisible())
            return;
        looked = true;
        poll.stop();
        QElapsedTimer clock;
        clock.start();
        do {
            QTest::qWait(50);
            seen.place = onScreen(dialog);
        } while (!(seen.place.isValid() && wanted(seen.place)) && clock.elapsed() < 20000);
        seen.frame = frameExtents(dialog);
        if (auto *caption = dialog->findChild<TRxGradientCaption *>())
            seen.caption = caption->Caption();
        dialog->close();
    });
    poll.start(20);
    box.Execute();
    return seen;
}

class MsgBoxOnOpenbox : public OwnOpenboxTest {
protected:
    static void SetUpTestSuite()
    {
        if (!startOwnDisplay({"Xvfb", "openbox", "xprop", "xwininfo"}))
            return;
        // The program connects first: the server ends when its last client leaves.
        static int argc = 1;
        static char name[] = "msgbox_openbox_test";
        static char *argv[] = {name, nullptr};
        new QApplication(argc, argv);
        placeDialogs();
        if (!startOpenbox())
            return;
        // The manager is up once it has framed a window shown after its start.
        QWidget probe;
        probe.resize(50, 50);
        probe.show();
        QElapsedTimer clock;
        clock.start();
        while (frameExtents(&probe).size() != 4 && clock.elapsed() < 20000)
            QTest::qWait(50);
    }
};

TEST_F(MsgBoxOnOpenbox, NoFrameOfTheManagersAndTheBoxStandsWhereItIsPut)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    struct Case {
        const char *what;
        Appearences appearence;
        std::function<bool(const QRect &)> wanted;
    } cases[] = {
        {"at FormLeft, FormTop", apCustom, [](const QRect &r) { return r.topLeft() == QPoint(300, 40); }},
        {"centred on the screen", apScreenCenter,
         [screen](const QRect &r) {
             // Halving the odd rest of a width or height leaves the box half a pixel
             // to the left or above.
             const QPoint off = r.center() - screen.center();
             return off.x() >= -1 && off.x() <= 0 && off.y() >= -1 && off.y() <= 0;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TMsgBox box(nullptr, QStringLiteral("Zelbar"));
        box.SetButtonStyles(btsYesNo);
        box.SetLines({QStringLiteral("Do you want to make Zelbar your original MP3 player?")});
        box.SetAppearence(c.appearence);
        box.SetFormLeft(300);
        box.SetFormTop(40);
        const Seen seen = showAndWatch(box, c.wanted);
        EXPECT_EQ(seen.frame, (QList<int>{0, 0, 0, 0})) << "no title bar of the manager's, no buttons";
        EXPECT_EQ(seen.caption.toStdString(), "Zelbar") << "the caption in the box's own title strip";
        EXPECT_TRUE(c.wanted(seen.place))
            << "box at " << seen.place.x() << "," << seen.place.y() << " " << seen.place.width() << "x"
            << seen.place.height();
    }
}

} // namespace
