// The skinned window under a window manager: openbox on an X server of the test's own.
// A window manager frames a window anew each time it is shown; the place and size the
// toolkit holds for the window must become the ones the X server has it at, through
// mask loads that change its size, switches between the bar and the skinned window and
// drags, or the popup menu opens away from the pointer and the wrong place is saved.
// Skipped without Xvfb, openbox or xdotool.
#include "PlaylistWindowFixture.h"

#include "MaskFixtures.h"
#include "PlayerRun.h"
#include "platform/ClassLibError.h"
#include "platform/ProgramFolder.h"
#include "support/Eventually.h"
#include "support/PrivateDisplay.h"
#include "support/ServerShape.h"
#include "support/StripedBitmap.h"
#include "widgets/FormShaper.h"
#include "widgets/WindowShape.h"

#include <QAbstractNativeEventFilter>
#include <QFile>
#include <QSet>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QTest>
#include <optional>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <xcb/shape.h>
#include <xcb/xcb.h>

using namespace zelbar;
using namespace maskfixtures;

namespace {

// Held to the end of the program (never deleted: the server ends with its last
// client); volatile, so that the stores are kept and the leak checker sees them.
testsupport::PrivateDisplay *volatile display = nullptr;
QProcess *volatile windowManager = nullptr;
bool ready = false;

bool toolsThere()
{
    for (const char *tool : {"Xvfb", "openbox", "xdotool"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return false;
    return true;
}

// True once a window manager has announced itself on the root window.
bool managerRunning(Display *x)
{
    const Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    const bool found = XGetWindowProperty(x, DefaultRootWindow(x), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &after, &data) == Success &&
                       count == 1;
    if (data)
        XFree(data);
    return found;
}

// Where the X server has the window's client area, in root coordinates, and its size,
// while it shows on the screen (while a window manager frames it anew, the frame
// stands in the screen's corner for a moment). The native window's own id: the
// toolkit makes a window anew at a showing after its topmost state changed. Handles
// no events, so that the toolkit's geometry does not change while it is compared with
// this one.
std::optional<QRect> rectOnScreen(QWidget *window)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display *x = x11->display();
    const auto id = static_cast<Window>(window->windowHandle()->winId());
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(x, id, &attributes) || attributes.map_state != IsViewable)
        return std::nullopt;
    int rootX = 0, rootY = 0;
    Window child = 0;
    XTranslateCoordinates(x, id, attributes.root, 0, 0, &rootX, &rootY, &child);
    return QRect(rootX, rootY, attributes.width, attributes.height);
}

std::optional<QPoint> placeOnScreen(QWidget *window)
{
    const std::optional<QRect> rect = rectOnScreen(window);
    return rect ? std::optional<QPoint>(rect->topLeft()) : std::nullopt;
}

std::string text(std::optional<QPoint> p)
{
    return p ? QStringLiteral("(%1, %2)").arg(p->x()).arg(p->y()).toStdString() : std::string("off the screen");
}

std::string text(std::optional<QRect> r)
{
    return r ? QStringLiteral("(%1, %2) %3 x %4").arg(r->x()).arg(r->y()).arg(r->width()).arg(r->height()).toStdString()
             : std::string("off the screen");
}

// The border width the test's own ConfigureNotify names, which no window of the player
// has, so that the test tells its event from the ones the window manager sends.
constexpr int TestBorderWidth = 3;

// Tells a window's client a ConfigureNotify from another one, as a window manager
// sends it to say where a window stands: the client area's place in root coordinates
// and its size.
void sendConfigureNotify(QWidget *window, QRect place)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display *x = x11->display();
    const auto id = static_cast<Window>(window->windowHandle()->winId());
    XEvent event{};
    event.xconfigure.type = ConfigureNotify;
    event.xconfigure.display = x;
    event.xconfigure.event = id;
    event.xconfigure.window = id;
    event.xconfigure.x = place.x();
    event.xconfigure.y = place.y();
    event.xconfigure.width = place.width();
    event.xconfigure.height = place.height();
    event.xconfigure.border_width = TestBorderWidth;
    event.xconfigure.above = None;
    XSendEvent(x, id, False, StructureNotifyMask, &event);
    XFlush(x);
}

// Counts the test's own ConfigureNotify events of a window as the toolkit takes them
// from the server: the toolkit has handled one by the time the event loop has gone
// round once after it counted.
class TestConfigures : public QAbstractNativeEventFilter {
public:
    explicit TestConfigures(QWidget *window) : m_window(static_cast<xcb_window_t>(window->windowHandle()->winId()))
    {
        qApp->installNativeEventFilter(this);
    }
    ~TestConfigures() override { qApp->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_configure_notify_event_t *>(message);
        if (event->response_type == (XCB_CONFIGURE_NOTIFY | 0x80) && event->window == m_window &&
            event->border_width == TestBorderWidth)
            ++count;
        return false;
    }

    int count = 0;

private:
    xcb_window_t m_window;
};

class SkinnedUnderOpenbox : public plwintest::PlaylistWindow {
protected:
    static void SetUpTestSuite()
    {
        if (!toolsThere())
            return;
        display = new testsupport::PrivateDisplay;
        if (!display->start())
            return;
        // The server ends with its last client: this connection holds it until the
        // player's windows are there.
        Display *x = XOpenDisplay(nullptr);
        if (!x)
            return;
        windowManager = new QProcess;
        windowManager->start(QStringLiteral("openbox"), {});
        QElapsedTimer waited;
        waited.start();
        while (windowManager->waitForStarted(5000) && !managerRunning(x) && waited.elapsed() < 10000)
            QThread::msleep(50);
        if (managerRunning(x)) {
            qputenv("QT_QPA_PLATFORM", "xcb");
            plwintest::player();
            ready = QGuiApplication::platformName() == QLatin1String("xcb");
        }
        XCloseDisplay(x);
    }

    static void TearDownTestSuite()
    {
        if (windowManager) {
            windowManager->terminate();
            windowManager->waitForFinished(5000);
        }
    }

    void SetUp() override
    {
        if (!ready)
            GTEST_SKIP() << "needs Xvfb, openbox and xdotool";
        PlaylistWindow::SetUp();
        Form1->HideTimer->stop();
        Form2->UseMask->setChecked(true);
        // As the settings leave it at a first start: not topmost, while the window is
        // made topmost, so that the toolkit makes its native window anew at the next
        // showing.
        Form8->OnTop->setCaption(QStringLiteral(".."));
    }

    void TearDown() override
    {
        Form8->hide();
        PlaylistWindow::TearDown();
    }

    // Waits until the skinned window shows on the screen as large as its back picture
    // (a busy window manager may map the window before it grants the size a mask load
    // asked for), then expects the place and size the toolkit holds to be the server's.
    void expectTruePlace(const QString &step)
    {
        SCOPED_TRACE(step.toStdString());
        ASSERT_EVENTUALLY(placeOnScreen(Form8).has_value(), 5000);
        const auto settled = [] {
            return rectOnScreen(Form8) == Form8->geometry() && Form8->size() == Form8->BackImage->size();
        };
        ZELBAR_WAIT_FOR_(settled(), 5000);
        EXPECT_EQ(text(Form8->geometry()), text(rectOnScreen(Form8)));
        EXPECT_EQ(text(QRect(Form8->pos(), Form8->BackImage->size())), text(rectOnScreen(Form8)))
            << "the window is as large as its back picture";
    }

    // A right click with the real pointer on the back picture (near its top right
    // corner, where the menu fits below the pointer) opens the menu there, centred on
    // the pointer. The point is taken from where the server has the window: a click
    // beside it reaches the window manager's own menu on the root window.
    void expectMenuAtPointer(const QString &step)
    {
        SCOPED_TRACE(step.toStdString());
        const QRect onScreen = rectOnScreen(Form8).value_or(QRect());
        const QPoint pointer = onScreen.topLeft() + QPoint(onScreen.width() - 12, 12);
        QMenu *menu = Form1->PopupMenu1;
        QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(pointer.x()),
                                                      QString::number(pointer.y()), QStringLiteral("click"),
                                                      QStringLiteral("3")});
        ASSERT_EVENTUALLY(menu->isVisible(), 5000);
        EXPECT_EQ(text(menu->pos()), text(pointer - QPoint(menu->width() / 2, 0)));
        menu->hide();
    }

    // What the exit saves is where the window stands.
    void expectSavedPlace(const QString &step)
    {
        SCOPED_TRACE(step.toStdString());
        Form1->SaveSettings();
        const QStringList saved = playertest::sectionLines(
            playertest::readText(programFile(QStringLiteral("Zelbar.cfg"))), QStringLiteral("Setting"));
        const QPoint place = placeOnScreen(Form8).value_or(QPoint(-1, -1));
        EXPECT_EQ(playertest::valueOf(saved, QStringLiteral("MaskLeft")).toStdString(), std::to_string(place.x()));
        EXPECT_EQ(playertest::valueOf(saved, QStringLiteral("MaskTop")).toStdString(), std::to_string(place.y()));
    }

    // Two masks whose back pictures give the window different sizes, a wide one and a
    // tall one.
    std::pair<QString, QString> wideAndTallMasks()
    {
        writeBitmap(dir.path(), QStringLiteral("wide.bmp"), WideSize, QColor(20, 40, 80));
        writeBitmap(dir.path(), QStringLiteral("tall.bmp"), {150, 330}, QColor(80, 40, 20));
        MaskRecord mask = placedMask();
        mask.BackImage = QStringLiteral("wide.bmp");
        const QString wide = writeMask(dir.path(), QStringLiteral("wide.msk"), mask);
        mask.BackImage = QStringLiteral("tall.bmp");
        return {wide, writeMask(dir.path(), QStringLiteral("tall.msk"), mask)};
    }
    static constexpr QSize WideSize{400, 120};

    // Drags the window by its back picture, near its bottom right corner.
    void drag(QPoint by)
    {
        QWidget *back = Form8->BackImage;
        const QPoint from(Form8->width() - 12, Form8->height() - 12);
        QTest::mousePress(back, Qt::LeftButton, Qt::NoModifier, from);
        QMouseEvent move(QEvent::MouseMove, QPointF(from + by), QPointF(back->mapToGlobal(from + by)),
                         Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(back, &move);
        QTest::mouseRelease(back, Qt::LeftButton, Qt::NoModifier, from + by);
    }
};

// Mask loads of two sizes through Change Mask (N) and the Preferences, switches to the
// bar and back, drags and the Preferences' Ok, in turn: after each the toolkit's
// place and size are the server's, and after each load from the Preferences the popup
// menu opens at the pointer and the exit would save where the window stands.
TEST_F(SkinnedUnderOpenbox, ThePlaceStaysTheServersThroughMaskLoadsFaceSwitchesAndDrags)
{
    const std::pair<QString, QString> masks = wideAndTallMasks();
    const QString &wide = masks.first;
    const QString &tall = masks.second;

    LoadMask(Form8, tall);
    Form8->move(700, 300);
    Form1->hide();
    Form8->show();
    expectTruePlace(QStringLiteral("first showing"));

    bool wideNext = true;
    const auto otherMask = [&] {
        wideNext = !wideNext;
        return wideNext ? tall : wide;
    };
    for (int round = 0; round < 12 && !HasFailure(); ++round) {
        const QString at = QStringLiteral(" (round %1)").arg(round);
        answers.add(QStringLiteral("TOpenDialog"), otherMask());
        Form1->ChangeMaskClick();
        expectTruePlace(QStringLiteral("Change Mask") + at);

        const std::optional<QPoint> before = placeOnScreen(Form8);
        const QPoint by(round % 2 ? -40 : 30, 20);
        drag(by);
        ZELBAR_WAIT_FOR_(placeOnScreen(Form8) == *before + by, 2000);
        EXPECT_EQ(text(placeOnScreen(Form8)), text(*before + by)) << "the drag moves the window by the mouse's way";
        expectTruePlace(QStringLiteral("drag") + at);

        answers.add(QStringLiteral("TOpenDialog"), otherMask());
        Form2->LoadBtnClick();
        expectTruePlace(QStringLiteral("Preferences' Load Mask") + at);
        expectMenuAtPointer(QStringLiteral("Preferences' Load Mask") + at);
        expectSavedPlace(QStringLiteral("Preferences' Load Mask") + at);

        Form8->BackImageDblClick();
        ASSERT_EVENTUALLY(Form1->isVisible(), 5000);
        Form1->FountainFill1DblClick();
        expectTruePlace(QStringLiteral("back from the bar") + at);

        Form2->OkBtnClick();
        expectTruePlace(QStringLiteral("Preferences' Ok") + at);
    }
}

// A window manager answers a move with the place and size the window had when it
// moved; an answer that arrives after a load from the Preferences has resized the
// window names the size of the mask before. The window keeps its back picture's size
// through it, and a drag after it does not give the window the old size back.
TEST_F(SkinnedUnderOpenbox, AWindowManagersLateAnswerLeavesTheLoadedMasksSize)
{
    const auto [wide, tall] = wideAndTallMasks();
    LoadMask(Form8, wide);
    Form8->move(700, 300);
    Form1->hide();
    Form8->show();
    expectTruePlace(QStringLiteral("the wide mask"));
    answers.add(QStringLiteral("TOpenDialog"), tall);
    Form2->LoadBtnClick();
    expectTruePlace(QStringLiteral("Preferences' Load Mask"));
    const QRect loaded = rectOnScreen(Form8).value_or(QRect());

    // The toolkit drops a ConfigureNotify when a later one for the same window is
    // already queued: one of the window manager's own, still on its way after the
    // load, takes the test's answer with it. The answer is sent again until the
    // toolkit has handled it.
    TestConfigures managerAnswers(Form8);
    for (int attempt = 0; attempt < 5 && managerAnswers.count == 0; ++attempt) {
        sendConfigureNotify(Form8, QRect(loaded.topLeft(), WideSize));
        ZELBAR_WAIT_FOR_(managerAnswers.count > 0, 1000);
    }
    ASSERT_GT(managerAnswers.count, 0) << "the toolkit never handled the late answer";
    QCoreApplication::processEvents();
    EXPECT_EQ(text(QRect(loaded.topLeft(), Form8->size())), text(loaded))
        << "the toolkit holds the size the server has";

    const QPoint by(30, 20);
    drag(by);
    ZELBAR_WAIT_FOR_(rectOnScreen(Form8) == loaded.translated(by), 2000);
    EXPECT_EQ(text(rectOnScreen(Form8)), text(loaded.translated(by))) << "the drag moves the window as it is";
    expectTruePlace(QStringLiteral("drag"));
}

// On Top clicked on the skinned window, then the faces switched by double clicks (mask,
// bar, mask), again and again: the toolkit makes the skinned window anew at a showing
// after its stacking changed, and every window that shows carries the outline of the
// back picture, read from the server after each step.
TEST_F(SkinnedUnderOpenbox, EveryShowingCarriesTheOutlineWhateverWindowTheToolkitMade)
{
    // A notch of the mask colour in the top left corner: two rectangles.
    writeBitmap(dir.path(), QStringLiteral("notched.bmp"), {200, 100}, QColor(20, 40, 80), QRect(0, 0, 30, 20),
                QColor(0x80, 0x80, 0x00));
    MaskRecord mask = placedMask();
    mask.BackImage = QStringLiteral("notched.bmp");
    LoadMask(Form8, writeMask(dir.path(), QStringLiteral("notched.msk"), mask));
    Form8->move(600, 300);
    Form1->hide();
    Form8->show();
    const auto expectOutline = [](const QString &step) {
        SCOPED_TRACE(step.toStdString());
        ASSERT_EVENTUALLY(placeOnScreen(Form8).has_value(), 5000);
        ZELBAR_WAIT_FOR_(fixtures::serverShapeRectangles(Form8) == 2, 2000);
        EXPECT_EQ(fixtures::serverShapeRectangles(Form8), 2) << "the window carries the notched outline";
    };
    expectOutline(QStringLiteral("first showing"));
    QSet<WId> windows{Form8->windowHandle()->winId()};
    for (int round = 0; round < 3 && !HasFailure(); ++round) {
        const QString at = QStringLiteral(" (round %1)").arg(round);
        Form8->OnTopClick();
        expectOutline(QStringLiteral("On Top") + at);
        Form8->BackImageDblClick();
        ASSERT_EVENTUALLY(Form1->isVisible(), 5000);
        Form1->FountainFill1DblClick();
        expectOutline(QStringLiteral("back from the bar") + at);
        windows.insert(Form8->windowHandle()->winId());
        Form8->BackImageDblClick();
        ASSERT_EVENTUALLY(Form1->isVisible(), 5000);
        Form1->FountainFill1DblClick();
        expectOutline(QStringLiteral("back from the bar again") + at);
        windows.insert(Form8->windowHandle()->winId());
    }
    EXPECT_GT(windows.size(), 1u) << "the toolkit made no window anew: the steps show nothing";
}

// A checkerboard back picture loaded from the Preferences under the window manager:
// the picture error, the window whole at the picture's size, the display kept.
TEST_F(SkinnedUnderOpenbox, ACheckerboardFromThePreferencesLeavesTheWindowWhole)
{
    QFile bitmap(dir.filePath(QStringLiteral("checkered.bmp")));
    ASSERT_TRUE(bitmap.open(QIODevice::WriteOnly));
    bitmap.write(testsupport::checkeredRle4Bitmap(1024, 1024, qRgb(0x80, 0x80, 0x00), qRgb(0x20, 0x40, 0xC0)));
    bitmap.close();
    MaskRecord mask = placedMask();
    mask.BackImage = QStringLiteral("checkered.bmp");
    const QString checkered = writeMask(dir.path(), QStringLiteral("checkered.msk"), mask);
    const auto [wide, tall] = wideAndTallMasks();
    LoadMask(Form8, wide);
    Form1->hide();
    Form8->show();
    ASSERT_EVENTUALLY(placeOnScreen(Form8).has_value(), 5000);
    ASSERT_EVENTUALLY(fixtures::serverShapeRectangles(Form8) > 0, 5000);

    answers.add(QStringLiteral("TOpenDialog"), checkered);
    try {
        Form2->LoadBtnClick();
        ADD_FAILURE() << "no picture error";
    } catch (const ClassLibError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Bitmap image is not valid"));
    }
    ASSERT_EVENTUALLY(placeOnScreen(Form8).has_value(), 5000);
    EXPECT_EQ(Form8->size(), QSize(1024, 1024));
    QTest::qWait(200);
    EXPECT_EQ(fixtures::serverShapeRectangles(Form8), 0) << "the window stands whole";
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    EXPECT_EQ(xcb_connection_has_error(x11->connection()), 0);
}

} // namespace
