// The level gauges and the VU meter: their range, how each kind draws its level, what
// a change repaints, and the peaks read from the meter's source.
#include "widgets/AnotherGauge.h"
#include "widgets/Gauge.h"
#include "widgets/Vumeter.h"

#include "WidgetTestApp.h"

#include <QPaintEvent>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <utility>

using namespace zelbar;

namespace {

// The VU gauges hold 0 to 180 and clamp what they are given.
TEST(Gauge, ProgressClampsToTheRange)
{
    widgettest::app();
    TGauge gauge;
    gauge.setMaxValue(180);
    struct Case {
        int given, held;
    } cases[] = {{50, 50}, {181, 180}, {182, 180}, {-3, 0}, {180, 180}, {0, 0}};
    for (const Case &c : cases) {
        gauge.setProgress(c.given);
        EXPECT_EQ(gauge.Progress(), c.held) << c.given;
    }
    gauge.setProgress(90);
    EXPECT_EQ(gauge.PercentDone(), 50);
    gauge.setMaxValue(60);
    EXPECT_EQ(gauge.Progress(), 60);
    gauge.AddProgress(-100);
    EXPECT_EQ(gauge.Progress(), 0);
}

// Each kind draws its level: the vertical bar fills from the bottom in the fore
// colour, the horizontal one from the left.
TEST(Gauge, BarsFillTheirShareOfTheControl)
{
    widgettest::app();
    TGauge gauge;
    gauge.resize(10, 100);
    gauge.setBorderStyle(bsNone);
    gauge.setShowText(false);
    gauge.setForeColor(cl::Lime);
    gauge.setBackColor(cl::Black);
    gauge.setKind(gkVerticalBar);
    gauge.setProgress(25);
    QImage shot = gauge.grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(5, 99)), QColor(Qt::green));
    EXPECT_EQ(QColor(shot.pixel(5, 76)), QColor(Qt::green));
    EXPECT_EQ(QColor(shot.pixel(5, 74)), QColor(Qt::black));
    gauge.resize(100, 10);
    gauge.setKind(gkHorizontalBar);
    shot = gauge.grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(24, 5)), QColor(Qt::green));
    EXPECT_EQ(QColor(shot.pixel(26, 5)), QColor(Qt::black));
}

// Blocks up to the low value are in the low colour, above the high value in the
// high colour, the others in the fore colour; the value lights its share of them.
TEST(AnotherGauge, BlocksTakeTheirColoursAndLevel)
{
    widgettest::app();
    TAnotherGauge gauge;
    gauge.resize(20, 60); // 15 blocks of 3 pixels and a gap
    gauge.setMaxValue(180);
    gauge.setLowValue(30);
    gauge.setHighValue(150);
    gauge.setForeColor(0xFF8000);
    gauge.setLowColor(cl::Lime);
    gauge.setHighColor(cl::Red);
    EXPECT_EQ(gauge.BlockCount(), 15);
    EXPECT_EQ(gauge.BlockColor(0), cl::Lime);   // up to 12
    EXPECT_EQ(gauge.BlockColor(1), cl::Lime);   // up to 24
    EXPECT_EQ(gauge.BlockColor(2), 0xFF8000);   // up to 36
    EXPECT_EQ(gauge.BlockColor(11), 0xFF8000);  // up to 144
    EXPECT_EQ(gauge.BlockColor(12), cl::Red);   // up to 156
    gauge.setValue(90);
    EXPECT_EQ(gauge.LitBlocks(), 7);
    gauge.setValue(500);
    EXPECT_EQ(gauge.Value(), 180);
    EXPECT_EQ(gauge.LitBlocks(), 15);
    gauge.setValue(0);
    EXPECT_EQ(gauge.LitBlocks(), 0);
    const QImage shot = gauge.grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(10, 59)), QColor(Qt::black));
}

// Collects the areas a widget is asked to paint.
struct PaintedArea : QObject {
    explicit PaintedArea(QWidget *widget) { widget->installEventFilter(this); }
    QRegion region;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            region += static_cast<QPaintEvent *>(event)->region();
        return false;
    }
};

// The bounding rectangle of the pixels that differ between two pictures.
QRect changedPixels(const QImage &a, const QImage &b)
{
    QRect changed;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
    return changed;
}

// A level meter changes ten times a second: a gauge repaints every pixel that a change
// alters, and without text nothing else; a change that alters no pixel (the same
// value, the same range, a level that fills the same pixels) repaints nothing.
TEST(Gauges, AChangeRepaintsExactlyThePixelsItAlters)
{
    widgettest::app();
    QWidget window;
    window.resize(200, 120);
    auto *bar = new TGauge(&window); // the bar's VU gauge
    bar->setGeometry(3, 10, 9, 89);
    bar->setKind(gkVerticalBar);
    bar->setShowText(false);
    bar->setMaxValue(180);
    auto *wide = new TGauge(&window);
    wide->setGeometry(20, 10, 100, 12);
    wide->setKind(gkHorizontalBar);
    wide->setShowText(false);
    auto *text = new TGauge(&window);
    text->setGeometry(20, 30, 60, 20);
    auto *blocks = new TAnotherGauge(&window); // the skinned window's VU gauge
    blocks->setGeometry(130, 10, 20, 60);
    blocks->setMaxValue(180);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();

    // What a change must repaint: exactly the pixels it alters, nothing (it alters
    // none), or at least the pixels it alters (the text is redrawn whole).
    enum Expect { ExactlyAltered, Nothing, AtLeastAltered };
    struct Case {
        const char *name;
        QWidget *gauge;
        std::function<void()> change;
        Expect expect;
    } cases[] = {
        {"vertical rises", bar, [&] { bar->setProgress(90); }, ExactlyAltered},
        {"vertical, same pixels", bar, [&] { bar->setProgress(91); }, Nothing},
        {"vertical falls", bar, [&] { bar->setProgress(30); }, ExactlyAltered},
        {"vertical, same value", bar, [&] { bar->setProgress(30); }, Nothing},
        {"vertical, same range", bar, [&] { bar->setMinValue(0); bar->setMaxValue(180); }, Nothing},
        {"vertical to empty", bar, [&] { bar->setProgress(0); }, ExactlyAltered},
        {"horizontal rises", wide, [&] { wide->setProgress(50); }, ExactlyAltered},
        {"horizontal falls", wide, [&] { wide->setProgress(49); }, ExactlyAltered},
        {"with text", text, [&] { text->setProgress(40); }, AtLeastAltered},
        {"blocks rise", blocks, [&] { blocks->setValue(90); }, ExactlyAltered},
        {"blocks, same lit blocks", blocks, [&] { blocks->setValue(95); }, Nothing},
        {"blocks fall", blocks, [&] { blocks->setValue(12); }, ExactlyAltered},
        {"blocks, same settings", blocks,
         [&] {
             blocks->setLowValue(blocks->LowValue());
             blocks->setHighValue(blocks->HighValue());
             blocks->setBlockHeight(blocks->BlockHeight());
             blocks->setMinValue(0);
             blocks->setMaxValue(180);
         },
         Nothing},
    };
    for (const Case &c : cases) {
        const QImage before = c.gauge->grab().toImage();
        QRegion painted;
        {
            PaintedArea area(c.gauge);
            c.change();
            QCoreApplication::processEvents();
            painted = area.region;
        }
        const QRect altered = changedPixels(before, c.gauge->grab().toImage());
        switch (c.expect) {
        case ExactlyAltered:
            EXPECT_FALSE(altered.isEmpty()) << c.name;
            EXPECT_EQ(painted, QRegion(altered)) << c.name;
            break;
        case Nothing:
            EXPECT_TRUE(altered.isEmpty()) << c.name;
            EXPECT_TRUE(painted.isEmpty()) << c.name;
            break;
        case AtLeastAltered:
            EXPECT_FALSE(altered.isEmpty()) << c.name;
            EXPECT_TRUE(painted.contains(altered)) << c.name;
            break;
        }
    }
}

// Peaks are the absolute peak samples divided by 180; a channel without a reading,
// a closed meter or no source keeps the last peaks.
TEST(Vumeter, PeaksAreScaledAndKeptWithoutReading)
{
    std::pair<int, int> next{0, 0};
    TVumeter meter;
    EXPECT_FALSE(meter.Open());
    EXPECT_FALSE(meter.Read());
    meter.setSource([&] { return next; });
    ASSERT_TRUE(meter.Open());
    struct Case {
        std::pair<int, int> source;
        int left, right;
    } cases[] = {
        {{32767, 32768}, 182, 182},
        {{9000, 179}, 50, 0},
        {{360, -1}, 2, 0},  // one channel: the right peak stays
        {{-1, 1800}, 2, 10},
        {{90000, 0}, 182, 0}, // beyond full scale counts as full scale
    };
    for (const Case &c : cases) {
        next = c.source;
        EXPECT_TRUE(meter.Read());
        EXPECT_EQ(meter.LeftPeak(), c.left);
        EXPECT_EQ(meter.RightPeak(), c.right);
    }
    next = {-1, -1};
    EXPECT_FALSE(meter.Read());
    meter.Close();
    next = {1800, 1800};
    EXPECT_FALSE(meter.Read());
    EXPECT_EQ(meter.LeftPeak(), 182);
}

} // namespace
