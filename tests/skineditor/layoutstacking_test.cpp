// The layout window under a real window manager (openbox on an X server of the test's
// own), read back from the screen: it stays above the editor's main window, but the
// Save Skin dialog, its Save As dialog and the test window show above it, and once
// they are closed it stays on top again.
#include "EditorFixture.h"
#include "support/PrivateDisplay.h"

#include <QFileDialog>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

using namespace editortest;
using namespace zelbar::drapel;

namespace {

const QColor LayoutColour(0xFF, 0x00, 0xFF);
const QColor TestColour(0x00, 0xFF, 0xFF);

class LayoutStackingTest : public EditorTest {
protected:
    static void SetUpTestSuite()
    {
        for (const char *tool : {"openbox", "xprop"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                return;
        // Kept to the end: the server ends by itself once this program and openbox have
        // gone, while taking it down earlier would break the program's own connection.
        s_display = new testsupport::PrivateDisplay;
        if (!s_display->start())
            return;
        qputenv("QT_QPA_PLATFORM", "xcb");
        // The program's own connection keeps the server up from here on.
        app();
        s_windowManager = new QProcess;
        s_windowManager->start(QStringLiteral("openbox"), {});
        s_ready = s_windowManager->waitForStarted() && windowManagerRuns();
    }

    static void TearDownTestSuite()
    {
        if (s_windowManager) {
            s_windowManager->terminate();
            s_windowManager->waitForFinished(5000);
        }
    }

    void SetUp() override
    {
        if (!s_ready || !s_display)
            GTEST_SKIP() << "needs Xvfb, openbox and xprop";
        EditorTest::SetUp();
    }

    // Openbox has taken the screen once it names itself on the root window.
    static bool windowManagerRuns()
    {
        for (int i = 0; i < 100; ++i) {
            QProcess xprop;
            xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
            if (xprop.waitForFinished(5000) && xprop.readAllStandardOutput().contains("window id"))
                return true;
            QTest::qWait(100);
        }
        return false;
    }

    static QColor screenPixel(QPoint global)
    {
        const QImage pixel = QGuiApplication::primaryScreen()->grabWindow(0, global.x(), global.y(), 1, 1).toImage();
        return pixel.isNull() ? QColor() : pixel.pixelColor(0, 0);
    }

    // Whether the screen shows the window itself at these points of it, not the
    // layout window's picture.
    static bool showsAbove(const QWidget *window, std::initializer_list<QPoint> points)
    {
        for (const QPoint at : points)
            if (screenPixel(window->mapToGlobal(at)) == LayoutColour)
                return false;
        return true;
    }

    static inline bool s_ready = false;
    // Never deleted, but held here to the end of the program.
    static inline testsupport::PrivateDisplay *s_display = nullptr;
    static inline QProcess *s_windowManager = nullptr;
};

TEST_F(LayoutStackingTest, TheEditorsOwnWindowsShowAboveTheLayoutWindow)
{
    answer(QStringLiteral("TOpenDialog"), makeBitmap(path(QStringLiteral("back.bmp")), {700, 500}, LayoutColour));
    Form1->show();
    Form1->LoadBackImageClick();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form2));
    // Dragged over the middle of the main window, as a user may drag it.
    const QPoint middle = Form1->rect().center();
    Form2->move(Form1->mapToGlobal(middle) - QPoint(Form2->width() / 2, Form2->height() / 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !showsAbove(Form1, {middle}); }));

    Form1->Save1Click();
    const QRect save = Form4->rect().adjusted(2, 2, -3, -3);
    EXPECT_TRUE(QTest::qWaitFor([&] { return showsAbove(Form4, {save.topLeft(), save.center(), save.bottomRight()}); }))
        << "the Save Skin dialog lies under the layout window";

    // Its Save As dialog, for real: looked at while it is open, then cancelled.
    zelbar::dialogs::setAnswerer({});
    bool saveAsShown = false;
    QDeadlineTimer deadline(10000);
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        const QRect inner = dialog->rect().adjusted(4, 4, -5, -5);
        saveAsShown = showsAbove(dialog, {inner.topLeft(), inner.topRight(), inner.bottomLeft(), inner.bottomRight()});
        if (saveAsShown || deadline.hasExpired())
            dialog->reject();
    });
    look.start(50);
    Form4->SaveBtnClick();
    look.stop();
    EXPECT_TRUE(saveAsShown) << "the Save As dialog lies under the layout window";
    ASSERT_TRUE(Form4->isVisible());

    // With the dialogs gone the layout window is on top again: raising the main
    // window does not bring it above.
    Form4->CancelBtnClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !showsAbove(Form1, {middle}); }));
    Form1->raise();
    Form1->activateWindow();
    EXPECT_FALSE(QTest::qWaitFor([&] { return showsAbove(Form1, {middle}); }, 1500))
        << "the main window came above the layout window";

    // The test window opens over the layout window.
    makeBitmap(path(QStringLiteral("test.bmp")), {300, 200}, TestColour);
    LoadMaskForTest(Form5, makeMask(path(QStringLiteral("t.msk")), {QStringLiteral("BackImage=test.bmp")}));
    const QPoint inTest = Form5->rect().center() + QPoint(60, 40);
    EXPECT_TRUE(QTest::qWaitFor([&] { return screenPixel(Form5->mapToGlobal(inTest)) == TestColour; }))
        << "the test window lies under the layout window";
}

} // namespace
