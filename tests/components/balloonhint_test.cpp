// Balloon hints on a fixed screen: where the balloon goes and how it flips at the
// screen's edges, its shape, size, shadow and text, the reasons it does not show or
// goes away, and the switch of the application's hint window class.
#include "ComponentTestApp.h"

#include "components/BalloonHint.h"
#include "widgets/AppEvents.h"
#include "widgets/HintWindow.h"

#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPushButton>
#include <QTest>
#include <QTextLayout>
#include <gtest/gtest.h>

using namespace zelbar;

namespace {

class Balloon : public ::testing::Test {
protected:
    componenttest::AppFirst first;
    QPoint cursor{512, 384};
    Qt::MouseButtons buttons = Qt::NoButton;
    QRect screen{0, 0, 1024, 768};
    std::unique_ptr<TBalloonHint> hint;
    QWidget window;
    QPushButton *control = nullptr;

    void SetUp() override
    {
        BalloonScreenSource = [this] { return screen; };
        BalloonCursorSource = [this] { return cursor; };
        BalloonMouseButtonsSource = [this] { return buttons; };
        hint = std::make_unique<TBalloonHint>();
        control = new QPushButton(QStringLiteral("x"), &window);
        control->setGeometry(0, 0, 100, 30);
        window.resize(200, 100);
        window.show();
    }
    void TearDown() override
    {
        apphint::CancelHint();
        hint.reset();
        BalloonScreenSource = {};
        BalloonCursorSource = {};
        BalloonMouseButtonsSource = {};
    }

    TBalloonHintWindow *balloon() const
    {
        return dynamic_cast<TBalloonHintWindow *>(apphint::HintWindow());
    }
    // Shows a hint for the control with the pointer where the test put it.
    TBalloonHintWindow *show(const QString &text)
    {
        apphint::ShowControlHint(control, cursor, text, 5000);
        return balloon();
    }
    // The balloon as it paints itself.
    QImage picture() const { return balloon()->grab().toImage(); }
};

struct Placement {
    const char *name;
    TBalloonPosition preferred;
    QPoint cursor;
    TBalloonPosition expected;
};

// The window's corner that stands at the pointer for each position.
void expectCornerAt(const QRect &r, const QPoint &p, TBalloonPosition position)
{
    switch (position) {
    case bpAboveLeft:
        EXPECT_EQ(QPoint(r.x() + r.width(), r.y() + r.height()), p);
        break;
    case bpAboveRight:
        EXPECT_EQ(QPoint(r.x(), r.y() + r.height()), p);
        break;
    case bpBelowLeft:
        EXPECT_EQ(QPoint(r.x() + r.width(), r.y()), p);
        break;
    case bpBelowRight:
        EXPECT_EQ(r.topLeft(), p + QPoint(1, 1));
        break;
    }
}

} // namespace

TEST_F(Balloon, PlacementFollowsThePointerAndFlipsAtTheScreenEdges)
{
    const Placement cases[] = {
        {"middle", bpAboveRight, {512, 384}, bpAboveRight},
        {"near the right edge", bpAboveRight, {1000, 384}, bpAboveLeft},
        {"near the top edge", bpAboveRight, {512, 10}, bpBelowRight},
        {"top right corner", bpAboveRight, {1000, 10}, bpBelowLeft},
        {"near the left edge", bpAboveLeft, {10, 384}, bpAboveRight},
        {"near the bottom edge", bpBelowRight, {512, 760}, bpAboveRight},
        {"below left in the middle", bpBelowLeft, {512, 384}, bpBelowLeft},
    };
    for (const Placement &c : cases) {
        SCOPED_TRACE(c.name);
        apphint::CancelHint();
        hint->SetPosition(c.preferred);
        cursor = c.cursor;
        TBalloonHintWindow *b = show(QStringLiteral("Zelbar Version 1.4"));
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->isVisible());
        EXPECT_EQ(b->CurrentPosition(), c.expected);
        expectCornerAt(b->geometry(), c.cursor, c.expected);
        EXPECT_TRUE(screen.contains(b->geometry()));
    }
}

// The defaults in the middle of the screen: the body above and right of the pointer,
// the tail's tip on the window's left edge ShadowDepth pixels above the pointer,
// rounded corners and a shaded shadow.
TEST_F(Balloon, DefaultsInTheMiddleOfTheScreen)
{
    EXPECT_EQ(hint->ShadowDepth(), 8);
    EXPECT_EQ(hint->ShadowStyle(), ssShaded);
    EXPECT_EQ(hint->Shape(), bsRoundRect);
    TBalloonHintWindow *b = show(QStringLiteral("Play List"));
    ASSERT_NE(b, nullptr);
    const QRect r = b->geometry();
    EXPECT_EQ(r.topLeft() + QPoint(0, r.height()), cursor);
    const TBalloonGeometry g = CalcBalloonGeometry(r.width(), r.height(), 8, bpAboveRight);
    EXPECT_EQ(b->mapToGlobal(g.tail[0]), cursor - QPoint(0, 8));
    EXPECT_EQ(g.body, QRect(15, 0, r.width() - 8 - 15, r.height() - 8 - 19));
    // The tail's base lies on the body's last row.
    EXPECT_EQ(g.tail[1], QPoint(21, g.body.bottom()));
    EXPECT_EQ(g.tail[2], QPoint(41, g.body.bottom()));

    const QRegion region = b->BalloonRegion();
    EXPECT_TRUE(region.contains(g.body.center()));
    EXPECT_FALSE(region.contains(g.body.topLeft())) << "rounded corner";
    EXPECT_TRUE(region.contains(g.body.topLeft() + QPoint(9, 9)));
    EXPECT_TRUE(region.contains(g.body.bottomRight() + QPoint(8, 8) - QPoint(9, 9))) << "shadow";
    EXPECT_FALSE(region.contains(QPoint(5, 5))) << "left of the body, above the tail";

    // The shaded shadow over the real screen is checked on the X server.
}

// Without a shadow the window is shaped to the balloon alone, whichever way it faces:
// the body 15 pixels in from the side of the pointer and 19 from its top or bottom,
// the tail's tip at the window's corner by the pointer, its base 21 to 41 pixels along
// on the body's edge. Each point is given from that corner (x towards the body, y away
// from the pointer), in pixels well inside or outside the outline.
TEST_F(Balloon, NoShadowTheWindowIsShapedToTheBalloonAlone)
{
    hint->SetShadowDepth(0);
    const struct {
        const char *name;
        TBalloonPosition position;
        QPoint cursor;
    } positions[] = {
        {"above right", bpAboveRight, {512, 384}},
        {"above left", bpAboveLeft, {512, 384}},
        {"below right", bpBelowRight, {512, 384}},
        {"below left", bpBelowLeft, {512, 384}},
    };
    for (TBalloonShape shape : {bsRoundRect, bsRectangle}) {
        for (const auto &p : positions) {
            SCOPED_TRACE(std::string(p.name) + (shape == bsRoundRect ? ", rounded" : ", rectangle"));
            apphint::CancelHint();
            hint->SetShape(shape);
            hint->SetPosition(p.position);
            cursor = p.cursor;
            TBalloonHintWindow *b = show(QStringLiteral("Auto Hide Button"));
            ASSERT_NE(b, nullptr);
            ASSERT_EQ(b->CurrentPosition(), p.position);
            const int w = b->width(), h = b->height();
            int vertical = 0, horizontal = 0;
            SplitPosition(p.position, vertical, horizontal);
            // A pixel given from the corner by the pointer, in the window.
            const auto at = [&](int x, int y) {
                return QPoint(horizontal ? x : w - 1 - x, vertical ? y : h - 1 - y);
            };
            const QRegion region = b->BalloonRegion();
            EXPECT_EQ(b->mask(), region);
            const bool rounded = shape == bsRoundRect;
            const struct {
                const char *what;
                QPoint local;
                bool inside;
            } facts[] = {
                {"the middle of the body", {(15 + w) / 2, (19 + h) / 2}, true},
                {"the tail near its tip", {5, 3}, true},
                {"the tail halfway", {15, 12}, true},
                {"beside the tail, towards the corner", {1, 8}, false},
                {"beside the tail, towards the body", {14, 4}, false},
                {"past the tail's base, beside the body", {5, 25}, false},
                {"beside the body, past the tail's base", {w - 1, 5}, false},
                {"the body's corner by the tail", {15, 19}, !rounded},
                {"the body's far corner along", {w - 1, 19}, !rounded},
                {"the body's far corner across", {15, h - 1}, !rounded},
                {"the body's far corner", {w - 1, h - 1}, !rounded},
                {"within the rounding of a corner", {w - 6, h - 6}, true},
            };
            for (const auto &f : facts)
                EXPECT_EQ(region.contains(at(f.local.x(), f.local.y())), f.inside) << f.what;
            // The tail's tip reaches into the 3 x 3 pixels at the corner by the pointer.
            const QPoint near = at(0, 0), far = at(2, 2);
            const QRect corner3(std::min(near.x(), far.x()), std::min(near.y(), far.y()), 3, 3);
            EXPECT_TRUE(region.intersects(corner3)) << "the tip";
            // Nothing of the outline lies outside the window.
            EXPECT_TRUE(QRegion(b->rect()).contains(region.boundingRect()));
            // The tip is at the pointer: the window's corner there is the pointer itself
            // (one pixel off it, below and right, by the placing rule of that position).
            const QPoint corner(horizontal ? 0 : w, vertical ? 0 : h);
            EXPECT_EQ(b->mapToGlobal(corner), p.position == bpBelowRight ? p.cursor + QPoint(1, 1) : p.cursor);
        }
    }
}

TEST_F(Balloon, SizeFollowsTheTextWithAMinimumWidthAndMaxWidth)
{
    TBalloonHintWindow *b = show(QStringLiteral("i"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->width(), 59);
    const QFontMetrics metrics(b->CanvasFont());
    EXPECT_EQ(b->height(), metrics.lineSpacing() + 8 + 38);

    // MaxWidth -4 on a screen 800 pixels wide: a quarter of it, 200 pixels, and text
    // that wraps at 200 - 8 - 33 pixels at most.
    screen = QRect(0, 0, 800, 600);
    cursor = QPoint(400, 300);
    hint->SetMaxWidth(-4);
    EXPECT_EQ(hint->EffectiveMaxWidth(), 200);
    apphint::CancelHint();
    const QString words = QStringLiteral("Drop files on the bar or the playlist to play them at once ").repeated(3);
    b = show(words);
    EXPECT_LE(b->width(), 200);
    EXPECT_GT(b->width(), 150);
    EXPECT_GT(b->height(), 3 * metrics.lineSpacing());

    // Values of the screen width or more become the screen width.
    hint->SetMaxWidth(5000);
    EXPECT_EQ(hint->MaxWidth(), 800);
    EXPECT_EQ(hint->EffectiveMaxWidth(), 800);
    hint->SetMaxWidth(-3);
    EXPECT_EQ(hint->EffectiveMaxWidth(), 266);
}

// A word wider than the balloon's wrap width is not broken: the balloon widens to hold
// it on one line, as far as the room beside the pointer goes. Only a word wider than
// that room is broken inside, so that the balloon still fits beside the pointer.
TEST_F(Balloon, AWordWiderThanTheWrapWidthWidensTheBalloon)
{
    hint->SetStyle(hsCustom);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(20);
    hint->SetFont(font);
    hint->SetFontColor(cl::Black);
    hint->SetColor(cl::White);
    hint->SetShape(bsRectangle);
    const QFontMetrics metrics(font);
    const QString word = QStringLiteral("Supercalifragilisticexpialidocious");
    // A quarter of the 1024-pixel screen, less the shadow and the margins.
    const int wrapWidth = hint->EffectiveMaxWidth() - 8 - 33;
    ASSERT_GT(metrics.horizontalAdvance(word), wrapWidth);
    ASSERT_LT(metrics.horizontalAdvance(word), 512 - 8 - 33);

    TBalloonHintWindow *b = show(word);
    ASSERT_NE(b, nullptr);
    EXPECT_NEAR(b->width(), metrics.horizontalAdvance(word) + 8 + 33, 2);
    EXPECT_EQ(b->height(), metrics.lineSpacing() + 8 + 38);
    EXPECT_TRUE(screen.contains(b->geometry()));
    // Drawn whole on the one line: no ink below it in the text's place.
    const TBalloonGeometry g = CalcBalloonGeometry(b->width(), b->height(), 8, b->CurrentPosition());
    const QImage image = picture();
    int ink = 0, inkBelow = 0;
    for (int y = g.text.top(); y <= g.text.bottom(); ++y)
        for (int x = g.text.left(); x <= g.text.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                (y < g.text.top() + metrics.lineSpacing() ? ink : inkBelow) += 1;
    EXPECT_GT(ink, 100);
    EXPECT_EQ(inkBelow, 0);

    // Beside other words it takes a line of its own, as wide.
    apphint::CancelHint();
    b = show(QStringLiteral("A ") + word + QStringLiteral(" word"));
    EXPECT_NEAR(b->width(), metrics.horizontalAdvance(word) + 8 + 33, 2);
    EXPECT_GE(b->height(), 2 * metrics.lineSpacing() + 8 + 38);

    // Wider than the room beside the pointer: broken inside, the balloon no wider.
    apphint::CancelHint();
    b = show(word.repeated(3));
    EXPECT_LE(b->width(), 512);
    EXPECT_GE(b->height(), 2 * metrics.lineSpacing() + 8 + 38);
    EXPECT_TRUE(screen.contains(b->geometry()));
}

// "&" is an ordinary character, measured and drawn: ten of them are twice as wide
// and twice as inky as five (prefix processing would halve "&&" into "&").
TEST_F(Balloon, AmpersandsShowLiterally)
{
    hint->SetStyle(hsCustom);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(20);
    hint->SetFont(font);
    hint->SetFontColor(cl::Black);
    hint->SetColor(cl::White);
    hint->SetShadowDepth(0);
    auto ink = [](const QImage &image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += qGray(image.pixel(x, y)) < 128;
        return n;
    };
    const QFontMetrics metrics(font);
    int widths[2] = {};
    int inks[2] = {};
    int i = 0;
    for (const QString &text : {QStringLiteral("&&&&&"), QStringLiteral("&&&&&&&&&&")}) {
        apphint::CancelHint();
        TBalloonHintWindow *b = show(text);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->ShownText(), text);
        EXPECT_NEAR(b->width(), metrics.horizontalAdvance(text) + 33, 3);
        const TBalloonGeometry g = CalcBalloonGeometry(b->width(), b->height(), 0, b->CurrentPosition());
        widths[i] = b->width();
        inks[i] = ink(picture().copy(g.text));
        ++i;
    }
    EXPECT_GT(widths[1] - 33, 19 * (widths[0] - 33) / 10);
    EXPECT_GT(inks[1], 18 * inks[0] / 10);
}

TEST_F(Balloon, NoBalloonWhileAMouseButtonIsDown)
{
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        apphint::CancelHint();
        buttons = button;
        TBalloonHintWindow *b = show(QStringLiteral("Close."));
        ASSERT_NE(b, nullptr);
        EXPECT_FALSE(b->isVisible());
        EXPECT_EQ(apphint::HintControl(), nullptr);
    }
    // Without the behaviour the button does not matter.
    apphint::CancelHint();
    hint->SetBehavior(bbUseRegions);
    EXPECT_TRUE(show(QStringLiteral("Close."))->isVisible());
    // And with no button down it shows.
    apphint::CancelHint();
    hint->SetBehavior(bbNoShowMouseDown | bbUseRegions);
    buttons = Qt::NoButton;
    EXPECT_TRUE(show(QStringLiteral("Close."))->isVisible());
    EXPECT_EQ(apphint::HintControl(), control);
}

// Without regions the first mouse move after the balloon shows leaves it, the second
// one removes it; a button press removes it at once. The watch is there only while a
// balloon shows.
TEST_F(Balloon, WithoutRegionsMouseMovesAndButtonsCancel)
{
    hint->SetBehavior(bbNoShowMouseDown);
    // Each move goes one pixel further, as the pointer does.
    int x = 5;
    auto move = [&] {
        const QPoint at(x++, 5);
        QMouseEvent event(QEvent::MouseMove, QPointF(at), QPointF(control->mapToGlobal(at)), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(control, &event);
    };
    TBalloonHintWindow *b = show(QStringLiteral("Play List"));
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->mask().isEmpty());
    EXPECT_TRUE(BalloonHookInstalled());
    EXPECT_EQ(BalloonWindowHandle(), b);
    move();
    EXPECT_TRUE(b->isVisible());
    move();
    EXPECT_FALSE(b->isVisible());
    EXPECT_FALSE(BalloonHookInstalled());
    EXPECT_EQ(BalloonWindowHandle(), nullptr);

    b = show(QStringLiteral("Play List"));
    ASSERT_TRUE(b->isVisible());
    QTest::mousePress(control, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_FALSE(b->isVisible());
    EXPECT_FALSE(BalloonHookInstalled());
    QTest::mouseRelease(control, Qt::RightButton, {}, QPoint(5, 5));

    // With bbHideOnPaint, a repaint of another window beneath the balloon removes it;
    // a repaint elsewhere does not.
    hint->SetBehavior(bbHideOnPaint);
    b = show(QStringLiteral("Play List"));
    ASSERT_TRUE(b->isVisible());
    QWidget beneath;
    beneath.setGeometry(b->geometry().adjusted(-20, -20, 20, 20));
    beneath.show();
    QPaintEvent away(QRect(0, 0, 5, 5));
    QApplication::sendEvent(&beneath, &away);
    EXPECT_TRUE(b->isVisible());
    QPaintEvent under(QRect(QPoint(20, 20) + QPoint(10, 10), QSize(20, 20)));
    QApplication::sendEvent(&beneath, &under);
    EXPECT_FALSE(b->isVisible());

    // With regions there is no watch: one move within the control keeps it.
    hint->SetBehavior(bbUseRegions);
    b = show(QStringLiteral("Play List"));
    EXPECT_FALSE(BalloonHookInstalled());
    move();
    move();
    EXPECT_TRUE(b->isVisible());
}

// A pointer move from the window system reaches the application's filters once for
// the window and once for every widget it is handed to (the widget under the pointer,
// and the parents that widget passes it on to); it still counts as one move.
TEST_F(Balloon, WithoutRegionsOnePointerMoveCountsOnce)
{
    hint->SetBehavior(bbNoShowMouseDown);
    window.setMouseTracking(true);
    auto *label = new QLabel(QStringLiteral("passes moves on"), &window);
    label->setMouseTracking(true);
    label->setGeometry(0, 40, 100, 30);
    label->show();
    for (QWidget *under : {static_cast<QWidget *>(control), static_cast<QWidget *>(label)}) {
        QTest::mouseMove(under, QPoint(9, 10));
        apphint::ShowControlHint(under, cursor, QStringLiteral("Play List"), 5000);
        TBalloonHintWindow *b = balloon();
        ASSERT_TRUE(b && b->isVisible());
        QTest::mouseMove(under, QPoint(10, 10));
        EXPECT_TRUE(b->isVisible()) << "the first move leaves it, over " << under->metaObject()->className();
        QTest::mouseMove(under, QPoint(11, 10));
        EXPECT_FALSE(b->isVisible()) << "the second move removes it, over " << under->metaObject()->className();
        apphint::CancelHint();
    }
}

TEST_F(Balloon, StylesChooseFontAndColours)
{
    apphint::SetHintColor(cl::Yellow);
    TBalloonHintWindow *b = show(QStringLiteral("Play List"));
    EXPECT_EQ(b->FillColor(), cl::Yellow);
    EXPECT_EQ(b->FrameColor(), cl::WindowFrame);
    EXPECT_EQ(b->CanvasFont(), DefaultHintFont());
    apphint::SetHintColor(cl::InfoBk);

    apphint::CancelHint();
    hint->SetStyle(hsCustom);
    hint->SetColor(cl::Aqua);
    hint->SetBorderColor(cl::Red);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    font.setBold(true);
    hint->SetFont(font);
    b = show(QStringLiteral("Play List"));
    EXPECT_EQ(b->FillColor(), cl::Aqua);
    EXPECT_EQ(b->FrameColor(), cl::Red);
    EXPECT_EQ(b->CanvasFont(), font);
    // Fill and frame as painted (a rectangle without shadow shows both plainly).
    apphint::CancelHint();
    hint->SetShape(bsRectangle);
    hint->SetShadowDepth(0);
    b = show(QStringLiteral("Play List"));
    const QImage image = picture();
    const TBalloonGeometry g = CalcBalloonGeometry(b->width(), b->height(), 0, b->CurrentPosition());
    EXPECT_EQ(image.pixel(g.body.topLeft() + QPoint(3, 3)), toQColor(cl::Aqua).rgb());
    EXPECT_EQ(image.pixel(g.body.topLeft() + QPoint(3, 0)), toQColor(cl::Red).rgb());

    // The system style: the system's hint colours.
    apphint::CancelHint();
    hint->SetStyle(hsSystem);
    b = show(QStringLiteral("Play List"));
    EXPECT_EQ(b->FillColor(), cl::InfoBk);
    EXPECT_EQ(b->CanvasFontColor(), cl::InfoText);
}

// Long texts, line breaks, "&&" and a screen smaller than any balloon: the balloon
// stays within the screen's height and its width within what it may take: its largest
// width, or for a word wider than that the room beside the pointer (512 pixels here).
TEST_F(Balloon, BadTextsAndTinyScreens)
{
    const struct {
        const char *what;
        QString text;
        int widest;
    } cases[] = {
        {"many lines", QStringLiteral("line && more\n").repeated(25), hint->EffectiveMaxWidth()},
        {"one long word", QStringLiteral("x").repeated(300), 512},
        {"too long", QStringLiteral("word&& \n").repeated(1250), hint->EffectiveMaxWidth()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        apphint::CancelHint();
        TBalloonHintWindow *b = show(c.text);
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->isVisible());
        EXPECT_LE(b->width(), c.widest);
        EXPECT_LE(b->height(), screen.height());
        EXPECT_LE(b->ShownText().size(), HintTextLimit);
        EXPECT_FALSE(picture().isNull());
    }
    // A text taller than the screen in a large font is held to the screen's height.
    hint->SetStyle(hsCustom);
    QFont large(QStringLiteral("Arial"));
    large.setPixelSize(60);
    hint->SetFont(large);
    apphint::CancelHint();
    TBalloonHintWindow *tall = show(QStringLiteral("a\n").repeated(120));
    ASSERT_NE(tall, nullptr);
    EXPECT_EQ(tall->height(), screen.height());
    hint->SetStyle(hsDefault);
    // A screen smaller than the balloon, which fits neither above nor left: placed by
    // the later tests, below and right.
    screen = QRect(0, 0, 40, 30);
    cursor = QPoint(20, 15);
    hint->SetMaxWidth(-4);
    hint->SetPosition(bpAboveLeft);
    apphint::CancelHint();
    TBalloonHintWindow *b = show(QStringLiteral("Shutdown after 5 min."));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->CurrentPosition(), bpBelowRight);
    EXPECT_EQ(b->width(), 59);
    EXPECT_FALSE(picture().isNull());
}

// The component switches the application's hint window: made from the balloon
// class while one is active, back to the plain tool tip when it goes.
TEST_F(Balloon, ActiveSwitchesTheApplicationsHintWindowClass)
{
    ASSERT_NE(balloon(), nullptr);
    EXPECT_EQ(balloon()->Settings(), &hint->Settings());
    EXPECT_EQ(ActiveBalloon, &hint->Settings());
    hint->SetActive(false);
    EXPECT_EQ(apphint::HintWindow(), nullptr);
    EXPECT_FALSE(apphint::ShowControlHint(control, cursor, QStringLiteral("x"), 100));
    hint->SetActive(true);
    ASSERT_NE(balloon(), nullptr);

    // Hints switched off stay off across the switch of class.
    apphint::SetShowHint(false);
    hint->SetActive(true);
    EXPECT_EQ(apphint::HintWindow(), nullptr);
    apphint::SetShowHint(true);
    ASSERT_NE(balloon(), nullptr);

    hint.reset();
    EXPECT_EQ(ActiveBalloon, nullptr);
    EXPECT_EQ(apphint::HintWindow(), nullptr);
    EXPECT_FALSE(apphint::GetHintWindowClass());
    hint = std::make_unique<TBalloonHint>();
}

// The application's hint timing shows a control's hint as a balloon, at the pointer,
// and hides it after the hide pause and when the pointer leaves the control.
TEST_F(Balloon, TheApplicationsHintsAreBalloons)
{
    TAppEvents events;
    events.setHintPause(0);
    events.setHintHidePause(200);
    control->setToolTip(QStringLiteral("Zelbar Version 1.4"));
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), cursor);
    QApplication::sendEvent(control, &help);
    TBalloonHintWindow *b = balloon();
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(b->Caption(), QStringLiteral("Zelbar Version 1.4"));
    EXPECT_EQ(apphint::HintControl(), control);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !b->isVisible(); }, 5000)) << "hidden after the hide pause";

    QApplication::sendEvent(control, &help);
    ASSERT_TRUE(b->isVisible());
    QMouseEvent away(QEvent::MouseMove, QPointF(150, 50), QPointF(window.mapToGlobal(QPoint(150, 50))),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &away);
    EXPECT_FALSE(b->isVisible());
}
