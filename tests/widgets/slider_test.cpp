// The track bar: its range, the drag and its tracking events, both orientations,
// steps, the thumb picture and drops.
#include "widgets/Slider.h"

#include "WidgetTestApp.h"

#include <QMimeData>
#include <QTest>
#include <gtest/gtest.h>
#include <string>

using namespace zelbar;

namespace {

struct SliderTest : ::testing::Test {
    widgettest::AppFirst first;
    TSlider slider;
    std::string log; // one letter per event: D(own) S(tart) C(hange) E(nd) U(p)
    SliderTest()
    {
        slider.setMinValue(0);
        slider.setMaxValue(400);
        slider.resize(211, 19); // 200 pixels of travel with the plain 11-pixel thumb
        slider.OnChange = [this] { log += 'C'; };
        slider.OnStartTracking = [this] { log += 'S'; };
        slider.OnStopTracking = [this] { log += 'E'; };
        slider.OnMouseDown = [this](Qt::MouseButton, Qt::KeyboardModifiers, int, int) { log += 'D'; };
        slider.OnMouseUp = [this](Qt::MouseButton, Qt::KeyboardModifiers, int, int) { log += 'U'; };
        slider.show();
    }
};

// Value stays in the range and the change event runs only for a real change.
TEST_F(SliderTest, ValueClampsAndChangesOnlyWhenDifferent)
{
    slider.setMinValue(-80);
    slider.setMaxValue(80);
    log.clear();
    slider.setValue(5);
    slider.setValue(5);
    slider.setValue(500);
    EXPECT_EQ(slider.Value(), 80);
    slider.setValue(-500);
    EXPECT_EQ(slider.Value(), -80);
    EXPECT_EQ(log, "CCC");
    slider.setMaxValue(-90); // a range that shrinks carries the value with it
    EXPECT_EQ(slider.Value(), -90);
}

// Press, drag and release in this order: mouse down, start of tracking, the changes,
// end of tracking, mouse up; the value follows the pointer along the ruler.
TEST_F(SliderTest, DragRunsTheTrackingEventsInOrder)
{
    const int y = slider.height() / 2;
    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(5 + 50, y));
    EXPECT_EQ(slider.Value(), 100);
    EXPECT_TRUE(slider.Sliding());
    QMouseEvent move(QEvent::MouseMove, QPointF(5 + 150, y), slider.mapToGlobal(QPointF(155, y)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&slider, &move);
    EXPECT_EQ(slider.Value(), 300);
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(5 + 150, y));
    EXPECT_EQ(log, "DSCCEU");
    EXPECT_FALSE(slider.Sliding());
}

TEST_F(SliderTest, PointerPastTheEndsGivesTheEnds)
{
    const int y = slider.height() / 2;
    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(-40, y));
    EXPECT_EQ(slider.Value(), 0);
    QMouseEvent move(QEvent::MouseMove, QPointF(900, y), slider.mapToGlobal(QPointF(900, y)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&slider, &move);
    EXPECT_EQ(slider.Value(), 400);
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(900, y));
}

TEST_F(SliderTest, VerticalSliderRunsFromTopToBottom)
{
    slider.setOrientation(soVertical);
    slider.resize(25, 211);
    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(12, 5 + 200));
    EXPECT_EQ(slider.Value(), 400);
    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(12, 5));
    EXPECT_EQ(slider.Value(), 0);
}

// A reversed vertical slider has its largest value at the top, as a level control,
// and its arrow keys move the thumb the way they point.
TEST_F(SliderTest, AReversedVerticalSliderRunsFromBottomToTopAndItsKeysFollow)
{
    slider.setOrientation(soVertical);
    slider.setReversed(true);
    slider.resize(25, 211);
    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(12, 5));
    EXPECT_EQ(slider.Value(), 400);
    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(12, 5 + 150));
    EXPECT_EQ(slider.Value(), 100);
    slider.setFocus();
    QTest::keyClick(&slider, Qt::Key_Up);
    EXPECT_EQ(slider.Value(), 101);
    QTest::keyClick(&slider, Qt::Key_Down);
    QTest::keyClick(&slider, Qt::Key_Down);
    EXPECT_EQ(slider.Value(), 99);
    slider.setReversed(false);
    QTest::keyClick(&slider, Qt::Key_Up);
    EXPECT_EQ(slider.Value(), 98);
}

TEST_F(SliderTest, OtherButtonsAndDisabledSlidersDoNotTrack)
{
    const int y = slider.height() / 2;
    QTest::mouseClick(&slider, Qt::RightButton, {}, QPoint(100, y));
    EXPECT_EQ(log, "DU");
    EXPECT_EQ(slider.Value(), 0);
    log.clear();
    slider.setEnabled(false);
    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(100, y));
    EXPECT_EQ(log, "");
    EXPECT_EQ(slider.Value(), 0);
}

TEST_F(SliderTest, StepsFollowTheIncrement)
{
    slider.setMaxValue(100);
    slider.setIncrement(10);
    const int y = slider.height() / 2;
    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(5 + 68, y)); // 34 of 100
    EXPECT_EQ(slider.Value(), 30);
    slider.setFocus();
    QTest::keyClick(&slider, Qt::Key_Right);
    EXPECT_EQ(slider.Value(), 40);
    QTest::keyClick(&slider, Qt::Key_End);
    EXPECT_EQ(slider.Value(), 100);
}

// A thumb picture of two states side by side gives the thumb its size, so the
// travel is the width less one state's width.
TEST_F(SliderTest, ThumbPictureSetsTheTravel)
{
    QImage thumb(50, 19, QImage::Format_RGB32); // two states of 25 pixels
    thumb.fill(Qt::red);
    slider.setThumbHorizontal(thumb);
    slider.resize(225, 19); // 200 pixels of travel
    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(12 + 100, 9));
    EXPECT_EQ(slider.Value(), 200);
}

} // namespace

namespace {

// A playlist row dropped on the seek slider reaches its drop event; without a
// drag-over handler, or when the handler refuses, nothing is taken.
TEST_F(SliderTest, DropsGoThroughTheDragEvents)
{
    QMimeData mime;
    mime.setData("application/x-zelbar-list-rows", "row\tpath");
    int drops = 0;
    auto offer = [&] {
        QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(&slider, &enter);
        if (enter.isAccepted()) {
            QDropEvent drop(QPointF(5, 5), Qt::MoveAction, &mime, Qt::LeftButton, {});
            QApplication::sendEvent(&slider, &drop);
        }
        return enter.isAccepted();
    };
    slider.OnDragDrop = [&](const QMimeData *data, int, int) {
        EXPECT_EQ(data, &mime);
        ++drops;
    };
    EXPECT_FALSE(offer());
    slider.OnDragOver = [](const QMimeData *, int, int, bool &accept) { accept = false; };
    EXPECT_FALSE(offer());
    slider.OnDragOver = [](const QMimeData *, int, int, bool &) {};
    EXPECT_TRUE(offer());
    EXPECT_EQ(drops, 1);
}

} // namespace
