// The gradient progress bar: block count, range writers and their refusals, what it
// paints (frame, background, blocks, gradient colours), incremental drawing and the
// wrap of StepIt, and the events it passes on.
#include "ComponentTestApp.h"
#include "ComponentTestSupport.h"

#include "components/GProgress.h"

#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace zelbar;
using testsupport::HookAnswers;

namespace {

QRgb px(TColor c) { return toQColor(c).rgb(); }

// Plain colours that tell the parts of the bar apart on a picture.
constexpr TColor Frame1 = 0x102030, Frame2 = 0x405060, Back = 0x708090, Block = 0x00A000;

using componenttest::PaintCounter;

class GProgress : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testsupport::app(); }
    void SetUp() override
    {
        window.resize(400, 100);
        bar = new TGProgress(&window);
        bar->move(10, 10);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void useTellingColours()
    {
        bar->SetFrameColor1(Frame1);
        bar->SetFrameColor2(Frame2);
        bar->SetBackgroundColor(Back);
        bar->SetColor(Block);
    }
    // The bar as it shows inside its parent, one pixel a logical pixel.
    QImage shown()
    {
        return window.grab(bar->geometry()).toImage().scaled(bar->size(), Qt::IgnoreAspectRatio,
                                                             Qt::FastTransformation);
    }
    // The colour at the middle of block I.
    static QRgb blockAt(const QImage &image, int index) { return image.pixel(10 * index + 5, 8); }

    QWidget window;
    TGProgress *bar = nullptr;
};

TEST_F(GProgress, Defaults)
{
    EXPECT_EQ(bar->size(), QSize(150, 16));
    EXPECT_EQ(bar->Min(), 0);
    EXPECT_EQ(bar->Max(), 100);
    EXPECT_EQ(bar->Position(), 0);
    EXPECT_EQ(bar->Step(), 10);
    EXPECT_EQ(bar->LastPosition(), 0);
    EXPECT_EQ(bar->Color(), cl::Maroon);
    EXPECT_EQ(bar->FrameColor1(), cl::GrayText);
    EXPECT_EQ(bar->FrameColor2(), cl::BtnHighlight);
    EXPECT_EQ(bar->BackgroundColor(), cl::BtnFace);
    EXPECT_FALSE(bar->Transparent());
    EXPECT_FALSE(bar->GradientBar());
    EXPECT_FALSE(bar->BlocksOnly());
}

// K = ((Position - Min) x Width - 4) div (Max - Min) div 10, truncating toward zero.
TEST_F(GProgress, BlockCount)
{
    struct Case {
        int position, min, max, width, last;
    } cases[] = {
        {100, 0, 100, 150, 14}, // 15 blocks, the last one cut by the edge
        {10, 0, 100, 150, 1},
        {0, 0, 100, 150, 0},    // block 0 is "drawn" but a bar at Min draws nothing
        {100, 0, 100, 329, 32},
        {100, 0, 100, 200, 19},
        {60, 50, 100, 150, 2},  // (10 x 150 - 4) div 50 div 10
        {40, 40, 30, 150, 0},   // Min above Max: -4 div -10 is 0
        {5, 5, 5, 150, -1},     // an empty range has no blocks
        // The product runs past 32 bits and must not wrap.
        {2147483647, 0, 2147483647, 329, 32},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ProgressBlocks(c.position, c.min, c.max, c.width), c.last)
            << c.position << " in " << c.min << ".." << c.max << " at " << c.width;
}

TEST_F(GProgress, PaintsFrameBackgroundAndBlocks)
{
    useTellingColours();
    bar->SetPosition(100);
    QCoreApplication::processEvents();
    QImage image = shown();
    // Left and top lines in FrameColor1, right and bottom in FrameColor2; the corner at
    // the bottom left belongs to the left line, the top right to the top line.
    EXPECT_EQ(image.pixel(0, 0), px(Frame1));
    EXPECT_EQ(image.pixel(0, 8), px(Frame1));
    EXPECT_EQ(image.pixel(0, 15), px(Frame1));
    EXPECT_EQ(image.pixel(75, 0), px(Frame1));
    EXPECT_EQ(image.pixel(149, 0), px(Frame1));
    EXPECT_EQ(image.pixel(149, 8), px(Frame2));
    EXPECT_EQ(image.pixel(149, 15), px(Frame2));
    EXPECT_EQ(image.pixel(75, 15), px(Frame2));
    // Blocks: x 10 I + 2 to 10 I + 9, rows 2 to 13; gaps and the rows above and below
    // show the background.
    EXPECT_EQ(image.pixel(1, 8), px(Back));
    EXPECT_EQ(image.pixel(2, 8), px(Block));
    EXPECT_EQ(image.pixel(9, 8), px(Block));
    EXPECT_EQ(image.pixel(10, 8), px(Back));
    EXPECT_EQ(image.pixel(11, 8), px(Back));
    EXPECT_EQ(image.pixel(5, 1), px(Back));
    EXPECT_EQ(image.pixel(5, 2), px(Block));
    EXPECT_EQ(image.pixel(5, 13), px(Block));
    EXPECT_EQ(image.pixel(5, 14), px(Back));
    // Block 14 runs from x 142 into the right frame line, which is drawn over it.
    EXPECT_EQ(image.pixel(142, 8), px(Block));
    EXPECT_EQ(image.pixel(148, 8), px(Block));
    EXPECT_EQ(image.pixel(141, 8), px(Back));

    // At Min only the background and the frame.
    bar->SetPosition(0);
    QCoreApplication::processEvents();
    image = shown();
    for (int x = 1; x < 149; ++x)
        ASSERT_EQ(image.pixel(x, 8), px(Back)) << x;
}

TEST_F(GProgress, StepItPastMaxStartsAgainWithAFullRepaint)
{
    useTellingColours();
    bar->SetPosition(90);
    bar->StepIt(); // exactly Max is not past it
    EXPECT_EQ(bar->Position(), 100);
    EXPECT_TRUE(bar->BlocksOnly());
    QCoreApplication::processEvents();

    bar->StepIt();
    EXPECT_EQ(bar->Position(), 10);
    EXPECT_EQ(bar->LastPosition(), 10);
    QCoreApplication::processEvents();
    EXPECT_FALSE(bar->BlocksOnly());
    const QImage image = shown();
    EXPECT_EQ(blockAt(image, 0), px(Block));
    EXPECT_EQ(blockAt(image, 1), px(Block));
    for (int i = 2; i < 15; ++i)
        EXPECT_EQ(blockAt(image, i), px(Back)) << i; // the earlier blocks are gone

    // The restart is Min + Step.
    bar->SetMin(5);
    bar->SetPosition(100);
    bar->StepIt();
    EXPECT_EQ(bar->Position(), 15);
    // A step larger than the range restarts at Max.
    bar->SetStep(500);
    bar->StepIt();
    EXPECT_EQ(bar->Position(), 100);
}

// Until the next full paint, the repaints that writers ask for draw only the blocks;
// a Position that goes back, or a new block colour, repaints everything.
TEST_F(GProgress, RisingPositionDrawsOnlyTheBlocks)
{
    useTellingColours();
    QCoreApplication::processEvents();
    bar->SetPosition(50);
    EXPECT_TRUE(bar->BlocksOnly());
    bar->SetFrameColor1(cl::Red);
    bar->SetBackgroundColor(cl::Blue);
    bar->SetPosition(60);
    QImage image = shown();
    EXPECT_EQ(image.pixel(0, 0), px(Frame1));
    EXPECT_EQ(image.pixel(5, 1), px(Back));
    EXPECT_EQ(blockAt(image, 8), px(Block)); // (60 x 150 - 4) div 100 div 10 = 8
    EXPECT_EQ(blockAt(image, 9), px(Back));

    bar->SetPosition(30);
    QCoreApplication::processEvents();
    EXPECT_FALSE(bar->BlocksOnly());
    image = shown();
    EXPECT_EQ(image.pixel(0, 0), px(cl::Red));
    EXPECT_EQ(image.pixel(5, 1), px(cl::Blue));
    EXPECT_EQ(blockAt(image, 4), px(Block));
    EXPECT_EQ(blockAt(image, 5), px(cl::Blue));

    bar->SetPosition(40);
    ASSERT_TRUE(bar->BlocksOnly());
    bar->SetColor(cl::Lime);
    QCoreApplication::processEvents();
    EXPECT_FALSE(bar->BlocksOnly());
    EXPECT_EQ(blockAt(shown(), 0), px(cl::Lime));
}

// Which writers repaint at once (before the event loop runs again).
TEST_F(GProgress, WritersRepaintAtOnceExceptStepAndTransparent)
{
    struct Writer {
        const char *name;
        std::function<void()> write;
        bool atOnce;
    } writers[] = {
        {"GradientBar", [&] { bar->SetGradientBar(!bar->GradientBar()); }, true},
        {"FrameColor1", [&] { bar->SetFrameColor1(cl::Red); }, true},
        {"FrameColor2", [&] { bar->SetFrameColor2(cl::Red); }, true},
        {"BackgroundColor", [&] { bar->SetBackgroundColor(cl::Red); }, true},
        {"Min", [&] { bar->SetMin(0); }, true},
        {"Max", [&] { bar->SetMax(100); }, true},
        {"Position", [&] { bar->SetPosition(bar->Position() + 1); }, true},
        {"Step", [&] { bar->SetStep(20); }, false},
        {"Transparent", [&] { bar->SetTransparent(false); }, false},
    };
    PaintCounter paints(bar);
    for (const Writer &w : writers) {
        QCoreApplication::processEvents();
        paints.count = 0;
        w.write();
        EXPECT_EQ(paints.count > 0, w.atOnce) << w.name;
    }
    // Transparent repaints through the event loop.
    QCoreApplication::processEvents();
    EXPECT_GE(paints.count, 1);
}

TEST_F(GProgress, NegativeRangeValuesAreRefusedWithTheErrorBox)
{
    struct Case {
        const char *name;
        std::function<void()> write;
        std::function<int()> read;
        int kept;
        bool repaints;
    } cases[] = {
        {"Max", [&] { bar->SetMax(-1); }, [&] { return bar->Max(); }, 100, true},
        {"Min", [&] { bar->SetMin(-5); }, [&] { return bar->Min(); }, 0, true},
        {"Step", [&] { bar->SetStep(-10); }, [&] { return bar->Step(); }, 10, false},
    };
    PaintCounter paints(bar);
    for (const Case &c : cases) {
        HookAnswers hook([](const dialogs::Request &) { return std::optional<QVariant>(1); });
        QCoreApplication::processEvents();
        paints.count = 0;
        c.write();
        EXPECT_EQ(c.read(), c.kept) << c.name;
        // The range writers go on and repaint; Step never repaints.
        EXPECT_EQ(paints.count > 0, c.repaints) << c.name;
        ASSERT_EQ(hook.requests.size(), 1) << c.name;
        EXPECT_EQ(hook.requests[0].kind, QStringLiteral("MessageBox"));
        EXPECT_EQ(hook.requests[0].title, QStringLiteral("Error"));
        EXPECT_EQ(hook.requests[0].text, QStringLiteral("Value must be between 0 and 2147483647"));
    }
    // Zero is allowed and asks nothing.
    HookAnswers hook([](const dialogs::Request &) { return std::optional<QVariant>(1); });
    bar->SetStep(0);
    bar->SetMin(0);
    EXPECT_EQ(bar->Step(), 0);
    EXPECT_TRUE(hook.requests.isEmpty());
}

TEST_F(GProgress, PositionIsKeptWithinTheRange)
{
    bar->SetPosition(20);
    bar->SetMin(50);
    EXPECT_EQ(bar->Position(), 50);
    EXPECT_EQ(bar->LastPosition(), 50);

    bar->SetPosition(1000);
    EXPECT_EQ(bar->Position(), 100);
    bar->SetPosition(-3);
    EXPECT_EQ(bar->Position(), 50);

    bar->SetPosition(80);
    bar->SetMax(60);
    EXPECT_EQ(bar->Position(), 60);

    // Min above Max is accepted; Position then equals Min and no block shows.
    useTellingColours();
    bar->SetMin(70);
    EXPECT_EQ(bar->Position(), 70);
    bar->SetPosition(65);
    EXPECT_EQ(bar->Position(), 70);
    bar->SetPosition(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(blockAt(shown(), 0), px(Back));
}

TEST_F(GProgress, ColourStepTable)
{
    struct Case {
        TColor color;
        int step, factor;
    } cases[] = {
        {cl::Black, 4, 2},   {cl::Lime, 4, 2},    {cl::Navy, 4, 2},    {cl::Blue, 4, 2},
        {cl::Aqua, 4, 2},    {cl::Maroon, 2, 2},  {cl::Olive, 2, 2},   {cl::Purple, 2, 2},
        {cl::Green, 4, 3},   {cl::Teal, 4, 3},    {cl::Red, 3, -2},    {cl::Yellow, 3, -2},
        {cl::Gray, 3, -2},   {cl::Silver, 3, -2}, {cl::Fuchsia, 3, -2}, {cl::White, 3, -2},
        {0x123456, 3, 2},
        // System colours are looked up as set, never by their current value.
        {cl::BtnFace, 3, 2}, {cl::Window, 3, 2},
    };
    for (const Case &c : cases) {
        const TGradientStep s = GradientStep(c.color);
        EXPECT_EQ(s.step, c.step) << std::hex << c.color;
        EXPECT_EQ(s.colorFactor, c.factor) << std::hex << c.color;
    }
}

// Block I of a gradient bar is Color plus I x Step, the factor applying up to 250
// pixels; the sum runs over the whole value, so red carries into green and blue.
TEST_F(GProgress, GradientBlocksShiftTheirColour)
{
    struct Case {
        TColor color;
        int width, perBlock;
    } cases[] = {
        {cl::Gray, 329, 3},
        {cl::Gray, 200, -6},
        {cl::Gray, 250, -6},
        {cl::Gray, 251, 3},
        {cl::Maroon, 329, 2},
        {cl::Green, 200, 12},
        {cl::BtnFace, 329, 3},
        {cl::BtnFace, 200, 6},
    };
    bar->SetGradientBar(true);
    bar->SetPosition(100);
    for (const Case &c : cases) {
        bar->resize(c.width, 16);
        bar->SetColor(c.color);
        QCoreApplication::processEvents();
        const QImage image = shown();
        const int last = ProgressBlocks(100, 0, 100, c.width);
        // The last block may lie past the right edge (at 251 pixels block 25 does).
        for (int i = 0; i <= last && 10 * i + 5 < c.width - 1; ++i) {
            const TColor expected = ColorToRGB(c.color) + i * c.perBlock;
            ASSERT_EQ(blockAt(image, i), px(expected))
                << std::hex << c.color << std::dec << " at " << c.width << ", block " << i;
        }
        EXPECT_EQ(bar->ColorFactor(), GradientStep(c.color).colorFactor);
    }

    // Yellow $00FFFF plus 3: red runs over into green, green into blue ($010002).
    bar->resize(329, 16);
    bar->SetColor(cl::Yellow);
    QCoreApplication::processEvents();
    EXPECT_EQ(blockAt(shown(), 1), qRgb(0x02, 0x00, 0x01));

    // Without GradientBar every block has the colour as set.
    bar->SetGradientBar(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(blockAt(shown(), 20), px(cl::Yellow));
}

// The splash window's bar: transparent, so the parent shows inside the frame, also
// after steps that draw only the blocks.
TEST_F(GProgress, TransparentBarShowsItsParentInside)
{
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(0x33, 0x66, 0x99));
    window.setPalette(palette);
    const QRgb parent = qRgb(0x33, 0x66, 0x99);

    bar->resize(329, 16);
    bar->SetTransparent(true);
    bar->SetGradientBar(true);
    bar->SetFrameColor1(cl::Gray);
    bar->SetFrameColor2(cl::Gray);
    bar->SetColor(cl::Gray);
    bar->SetPosition(100);
    QCoreApplication::processEvents();
    QImage image = shown();
    EXPECT_EQ(image.pixel(0, 0), px(cl::Gray));
    EXPECT_EQ(image.pixel(328, 8), px(cl::Gray));
    EXPECT_EQ(image.pixel(5, 1), parent);
    EXPECT_EQ(image.pixel(10, 8), parent);
    EXPECT_EQ(blockAt(image, 32), px(cl::Gray + 3 * 32));

    bar->StepIt();
    QCoreApplication::processEvents();
    bar->StepIt();
    EXPECT_EQ(bar->Position(), 20);
    QCoreApplication::processEvents();
    image = shown();
    EXPECT_EQ(image.pixel(0, 8), px(cl::Gray));
    EXPECT_EQ(image.pixel(200, 15), px(cl::Gray));
    EXPECT_EQ(blockAt(image, 6), px(cl::Gray + 3 * 6)); // (20 x 329 - 4) div 100 div 10
    EXPECT_EQ(blockAt(image, 7), parent);

    bar->SetTransparent(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(shown().pixel(5, 1), px(cl::BtnFace));
}

TEST_F(GProgress, MouseAndDropEventsReachTheirHandlers)
{
    QStringList seen;
    bar->OnClick = [&] { seen << QStringLiteral("click"); };
    bar->OnDblClick = [&] { seen << QStringLiteral("dblclick"); };
    bar->OnMouseDown = [&](Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
        seen << QStringLiteral("down %1,%2").arg(x).arg(y);
    };
    bar->OnMouseUp = [&](Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
        seen << QStringLiteral("up %1,%2").arg(x).arg(y);
    };
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(7, 9));
    QTest::mouseDClick(bar, Qt::LeftButton, {}, QPoint(3, 4));
    EXPECT_EQ(seen.mid(0, 3), (QStringList{"down 7,9", "click", "up 7,9"}));
    EXPECT_TRUE(seen.contains(QStringLiteral("dblclick")));

    QMimeData data;
    data.setText(QStringLiteral("payload"));
    QDragEnterEvent refused(QPoint(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &refused);
    EXPECT_FALSE(refused.isAccepted()); // nobody asked for drops
    bar->OnDragOver = [](const QMimeData *, int, int, bool &) {};
    QString dropped;
    bar->OnDragDrop = [&](const QMimeData *m, int x, int y) {
        dropped = QStringLiteral("%1 at %2,%3").arg(m->text()).arg(x).arg(y);
    };
    QDragEnterEvent offered(QPoint(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &offered);
    EXPECT_TRUE(offered.isAccepted());
    QDropEvent drop(QPointF(20, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &drop);
    EXPECT_EQ(dropped, QStringLiteral("payload at 20,5"));
}

} // namespace
