// labels: xvfb
// Pick mode and dragging on a real X server: the colour under the pointer follows into
// PColor, a click on the back picture freezes it, the Pick buttons hand it on;
// dragging the back picture moves the layout window, dragging a placeholder moves
// only the placeholder.
#include "EditorFixture.h"

#include "components/CoolColorPickBtn.h"
#include "widgets/AnotherGauge.h"
#include "widgets/Gauge.h"
#include "widgets/TransparentButton.h"

#include <QMouseEvent>
#include <QTest>

using namespace editortest;
using namespace zelbar;
using namespace zelbar::drapel;

namespace {

class PickTest : public EditorTest {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "needs an X server (xvfb-run)";
        // The first window test of the program picks the platform.
        qputenv("QT_QPA_PLATFORM", "xcb");
        EditorTest::SetUp();
        // Left half red, right half blue, a black strip along the bottom.
        QImage image(200, 120, QImage::Format_RGB32);
        image.fill(Qt::blue);
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 100; ++x)
                image.setPixelColor(x, y, y >= 100 ? QColor(Qt::black) : QColor(Qt::red));
        ASSERT_TRUE(image.save(path(QStringLiteral("back.bmp")), "BMP"));
        answer(QStringLiteral("TOpenDialog"), path(QStringLiteral("back.bmp")));
        Form1->show();
        Form1->LoadBackImageClick();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form2));
        // Keep the placeholders off the spots the pointer goes to.
        for (int i = 0; i < 20; ++i)
            Form2->Placeholder(i)->move(-200, -200);
        Form2->Volume->move(-200, -200);
        Form2->Balance->move(-200, -200);
        Form2->PlayBtn->move(150, 60);
    }

    // A mouse event as the window system gives it, with the left button held or not.
    static void mouse(QWidget *w, QEvent::Type type, QPoint at, bool held)
    {
        const QPointF local(at);
        const QPointF global(w->mapToGlobal(at));
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons buttons = held ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent event(type, local, global, button, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    }
};

TEST_F(PickTest, TheColourFollowsThePointerUntilAClickFreezesIt)
{
    // Outside pick mode the pointer changes nothing.
    QTest::mouseMove(Form2->BackImage, QPoint(20, 20));
    QTest::qWait(50);
    EXPECT_EQ(Form1->PickedColor(), cl::Black);

    Form1->PickClick();
    ASSERT_TRUE(Form1->Pick->Down());
    mouse(Form2->BackImage, QEvent::MouseMove, {20, 20}, false);
    EXPECT_EQ(Form1->PickedColor(), cl::Red);
    EXPECT_EQ(Form2->BackImage->cursor().shape(), Qt::CrossCursor);
    mouse(Form2->BackImage, QEvent::MouseMove, {50, 110}, false);
    EXPECT_EQ(Form1->PickedColor(), cl::Black);
    mouse(Form2->BackImage, QEvent::MouseMove, {150, 20}, false);
    EXPECT_EQ(Form1->PickedColor(), cl::Blue);
    EXPECT_EQ(Form1->PColor->palette().color(QPalette::Window), QColor(Qt::blue));

    mouse(Form2->BackImage, QEvent::MouseButtonPress, {150, 20}, true);
    mouse(Form2->BackImage, QEvent::MouseButtonRelease, {150, 20}, false);
    EXPECT_FALSE(Form1->Pick->Down());
    EXPECT_EQ(Form2->BackImage->cursor().shape(), Qt::ArrowCursor);
    mouse(Form2->BackImage, QEvent::MouseMove, {20, 20}, false);
    EXPECT_EQ(Form1->PickedColor(), cl::Blue);

    Form1->G1Click(Form1->G4);
    EXPECT_EQ(Form1->CP4->SelectedColor(), cl::Blue);
    EXPECT_EQ(Form1->VU->BackColor(), cl::Blue);
    Form1->G1Click(Form1->G1);
    EXPECT_EQ(Form1->CP1->SelectedColor(), cl::Blue);
}

TEST_F(PickTest, DraggingTheBackPictureMovesTheWindowAndAPlaceholderOnlyItself)
{
    const QPoint start = Form2->pos();
    mouse(Form2->BackImage, QEvent::MouseButtonPress, {40, 40}, true);
    mouse(Form2->BackImage, QEvent::MouseMove, {70, 60}, true);
    mouse(Form2->BackImage, QEvent::MouseButtonRelease, {70, 60}, false);
    EXPECT_EQ(Form2->pos(), start + QPoint(30, 20));

    const QPoint windowAt = Form2->pos();
    TTransparentButton *play = Form2->PlayBtn;
    mouse(play, QEvent::MouseButtonPress, {5, 5}, true);
    mouse(play, QEvent::MouseMove, {5 - 40, 5 + 25}, true);
    mouse(play, QEvent::MouseButtonRelease, {5 - 40, 5 + 25}, false);
    EXPECT_EQ(play->pos(), QPoint(110, 85));
    EXPECT_EQ(Form2->pos(), windowAt);

    // The next save writes the dragged place.
    Form1->SaveMask(path(QStringLiteral("dragged.msk")));
    const QStringList lines = maskLines(path(QStringLiteral("dragged.msk")));
    EXPECT_EQ(valueIn(lines, QStringLiteral("Play Buttom-L")), QStringLiteral("110"));
    EXPECT_EQ(valueIn(lines, QStringLiteral("Play Buttom-T")), QStringLiteral("85"));
}

} // namespace
