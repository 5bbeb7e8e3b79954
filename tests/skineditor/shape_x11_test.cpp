// labels: xvfb
// The layout window's outline on a real X server: the layout window stays above all
// other windows except the editor's own, so its stacking changes while the test window
// shows, and the toolkit then makes its native window anew at its next showing; the
// window that shows carries the outline of the back picture, read from the server.
#include "EditorFixture.h"

#include "support/ServerShape.h"
#include "widgets/FormShaper.h"
#include "widgets/WindowShape.h"

#include <QTest>
#include <QWindow>

using namespace editortest;
using namespace zelbar;
using namespace zelbar::drapel;

namespace {

class LayoutShapeTest : public EditorTest {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "needs an X server (xvfb-run)";
        // The first window test of the program picks the platform.
        qputenv("QT_QPA_PLATFORM", "xcb");
        EditorTest::SetUp();
        if (!nativeWindowShapes())
            GTEST_SKIP() << "needs the X11 platform";
    }
};

TEST_F(LayoutShapeTest, TheLayoutWindowCarriesItsOutlineAfterTheTestWindowShowed)
{
    // Olive, the mask colour a new back picture gets, in the top left corner: the
    // outline is two rectangles.
    const QString back =
        makeBitmap(path(QStringLiteral("back.bmp")), {200, 120}, Qt::blue, QRect(0, 0, 40, 30), QColor(0x80, 0x80, 0x00));
    Form1->show();
    const auto expectOutline = [] {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form2));
        const auto cut = [] { return fixtures::serverShapeRectangles(Form2) == 2; };
        for (int i = 0; i < 100 && !cut(); ++i)
            QTest::qWait(20);
        EXPECT_EQ(fixtures::serverShapeRectangles(Form2), 2);
        EXPECT_EQ(shapeRectangleCount(Form2->FormShaper1->MaskedPicture().OutlineBitmap()), 2);
    };
    answer(QStringLiteral("TOpenDialog"), back);
    Form1->LoadBackImageClick();
    expectOutline();
    const WId first = Form2->windowHandle()->winId();

    for (int round = 0; round < 2 && !HasFailure(); ++round) {
        SCOPED_TRACE(round);
        Form5->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form5));
        Form5->hide();
        QCoreApplication::processEvents();
        answer(QStringLiteral("TOpenDialog"), back);
        Form1->LoadBackImageClick();
        expectOutline();
    }
    EXPECT_NE(Form2->windowHandle()->winId(), first) << "the toolkit kept its window: the steps show nothing";
}

} // namespace
