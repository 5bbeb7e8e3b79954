// The small controls of src/widgets driven through their real events offscreen: the
// transparent, explorer and bitmap buttons, the tray icon, the scrolling panel, the
// input box, the caption bar, the timer, the animated form, the shaking button and
// the application's hints.
#include "widgets/AppEvents.h"
#include "widgets/BITimer.h"
#include "widgets/CaptionBar.h"
#include "widgets/ExplodeForm.h"
#include "widgets/ExplorerButton.h"
#include "widgets/InputDlg.h"
#include "widgets/SecretPanel.h"
#include "widgets/ShakeBtn.h"
#include "widgets/TovikButton.h"
#include "widgets/TransparentButton.h"
#include "widgets/TrayIcon.h"

#include "WidgetTestApp.h"
#include "platform/DialogHook.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>
#include <string>

using namespace zelbar;

namespace {

QPoint centre(const QWidget &w)
{
    return w.rect().center();
}

// A click is a left press and release over the button, and comes before the
// mouse-up event; a release outside or another button is no click.
TEST(TransparentButton, ClickRules)
{
    widgettest::app();
    QWidget parent;
    TTransparentButton button(&parent);
    button.resize(20, 20);
    parent.show();
    std::string log;
    button.OnClick = [&] { log += 'K'; };
    button.OnMouseDown = [&](Qt::MouseButton, Qt::KeyboardModifiers, int, int) { log += 'D'; };
    button.OnMouseUp = [&](Qt::MouseButton, Qt::KeyboardModifiers, int, int) { log += 'U'; };
    QTest::mouseClick(&button, Qt::LeftButton, {}, centre(button));
    EXPECT_EQ(log, "DKU");
    log.clear();
    QTest::mouseClick(&button, Qt::RightButton, {}, centre(button));
    QTest::mousePress(&button, Qt::LeftButton, {}, centre(button));
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(40, 40));
    EXPECT_EQ(log, "DUDU");
    log.clear();
    button.setEnabled(false);
    button.Click();
    EXPECT_EQ(log, "");
}

// Down is the owner's: a click does not flip it. A button held down shows the third
// image of its glyph, as while the mouse holds it; the fourth is never shown, so a
// skin that leaves it blank still shows its toggles. With fewer images the first
// stands in for a missing one. (Each image is drawn on black, its bottom row, so a
// blank image is all transparent.)
TEST(TransparentButton, DownShowsThePressedGlyph)
{
    widgettest::app();
    const QColor colours[] = {Qt::red, Qt::yellow, Qt::green, Qt::black};
    auto glyphOf = [&](int images) {
        QPixmap glyph(4 * images, 4);
        glyph.fill(Qt::black);
        QPainter painter(&glyph);
        for (int i = 0; i < images; ++i)
            painter.fillRect(4 * i, 0, 4, 3, colours[i]);
        return glyph;
    };
    struct Case {
        int images;
        QColor down; // the colour shown while held down and while pressed
    } cases[] = {{4, Qt::green}, {3, Qt::green}, {2, Qt::red}, {1, Qt::red}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.images);
        TTransparentButton button;
        button.setFrame(frNone);
        button.resize(4, 4);
        button.setGlyph(glyphOf(c.images));
        button.setNumGlyphs(c.images);
        // Up: the first image; sunken buttons draw one pixel right and down.
        EXPECT_EQ(QColor(button.grab().toImage().pixel(1, 1)), QColor(Qt::red));
        button.setDown(true);
        button.Click();
        EXPECT_TRUE(button.Down());
        EXPECT_EQ(QColor(button.grab().toImage().pixel(2, 2)), c.down);
        button.setDown(false);
        QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(1, 1));
        EXPECT_EQ(QColor(button.grab().toImage().pixel(2, 2)), c.down);
        QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(1, 1));
    }
}

// A movable placeholder follows the pointer while the left button is held on it.
TEST(TransparentButton, MovableFollowsThePointer)
{
    widgettest::app();
    QWidget parent;
    parent.resize(200, 200);
    TTransparentButton button(&parent);
    button.setGeometry(10, 10, 20, 20);
    button.setMovable(true);
    parent.show();
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 5));
    QMouseEvent move(QEvent::MouseMove, QPointF(35, 25), button.mapToGlobal(QPointF(35, 25)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&button, &move);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(button.pos(), QPoint(40, 30));
    button.setMovable(false);
    QApplication::sendEvent(&button, &move);
    EXPECT_EQ(button.pos(), QPoint(40, 30));
}

// The caption shows in the unselected colour at rest and in the font colour under
// the pointer; an armed shutdown paints the unselected colour red.
TEST(ExplorerButton, CaptionColourFollowsThePointer)
{
    widgettest::app();
    QWidget parent;
    TExplorerButton button(&parent);
    button.setCaption("X");
    button.setFontColor(cl::White);
    button.setUnselectedFontColor(cl::Lime);
    parent.show();
    EXPECT_EQ(button.CurrentFontColor(), cl::Lime);
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), button.mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(&button, &enter);
    EXPECT_EQ(button.CurrentFontColor(), cl::White);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    button.setUnselectedFontColor(cl::Red);
    EXPECT_EQ(button.CurrentFontColor(), cl::Red);
    int clicks = 0;
    button.OnClick = [&] { ++clicks; };
    QTest::mouseClick(&button, Qt::LeftButton, {}, centre(button));
    EXPECT_EQ(clicks, 1);
}

// Without a notification area (offscreen) the tray icon fails nothing and its
// animation still cycles through the frames and returns to the plain icon.
TEST(TrayIcon, AnimationCyclesTheFrames)
{
    widgettest::app();
    TRxTrayIcon tray;
    tray.setHint("Zelbar Version 1.4");
    QPixmap frame(16, 16);
    frame.fill(Qt::red);
    tray.setIcon(QIcon(frame));
    tray.setIcons({QIcon(frame), QIcon(frame), QIcon(frame)});
    tray.setActive(true);
    EXPECT_EQ(tray.FrameIndex(), -1);
    tray.setAnimated(true);
    EXPECT_EQ(tray.FrameIndex(), 0);
    QList<int> seen;
    for (int i = 0; i < 4; ++i) {
        tray.NextFrame();
        seen << tray.FrameIndex();
    }
    EXPECT_EQ(seen, QList<int>({1, 2, 0, 1}));
    tray.setInterval(10);
    tray.setAnimated(false);
    tray.setAnimated(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return tray.FrameIndex() > 0; }, 5000)); // the timer steps
    tray.setAnimated(false);
    EXPECT_EQ(tray.FrameIndex(), -1);
    tray.NextFrame();
    EXPECT_EQ(tray.FrameIndex(), -1);
    EXPECT_EQ(tray.Hint(), "Zelbar Version 1.4");
}

// The lines scroll up one pixel a step; cycled they come in from below again,
// otherwise the scrolling stops once the last line has left.
TEST(SecretPanel, ScrollsAndCycles)
{
    widgettest::app();
    TSecretPanel panel;
    panel.resize(198, 28);
    panel.setLines({"one", "two"});
    const int text = 2 * QFontMetrics(panel.font()).height();
    panel.setCycled(true);
    panel.setActive(true);
    EXPECT_EQ(panel.ScrollPosition(), 28);
    panel.Step();
    EXPECT_EQ(panel.ScrollPosition(), 27);
    for (int i = 0; i < 27 + text; ++i)
        panel.Step();
    EXPECT_EQ(panel.ScrollPosition(), 28); // wrapped
    panel.setCycled(false);
    for (int i = 0; i < 28 + text; ++i)
        panel.Step();
    EXPECT_FALSE(panel.Active());
    int clicks = 0;
    panel.OnClick = [&] { ++clicks; };
    QTest::mouseClick(&panel, Qt::LeftButton, {}, centre(panel));
    EXPECT_EQ(clicks, 1);
}

TEST(InputDlg, AnswersThroughTheHook)
{
    widgettest::app();
    Tinputdlg dialog;
    dialog.setCaption("Please Enter The MPEG URL :");
    dialog.setDefault("http://");
    dialogs::Request seen;
    std::optional<QVariant> answer = QVariant(QString("http://radio.example:8000/"));
    dialogs::setAnswerer([&](const dialogs::Request &request) {
        seen = request;
        return answer;
    });
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.Value(), "http://radio.example:8000/");
    EXPECT_EQ(seen.kind, "Tinputdlg");
    EXPECT_EQ(seen.title, "Please Enter The MPEG URL :");
    EXPECT_EQ(seen.text, "http://");
    answer = seen.cancel; // cancelled
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.Value(), "http://radio.example:8000/");
    dialogs::setAnswerer({});
}

TEST(CaptionBar, RollUpAndClose)
{
    widgettest::app();
    QWidget window;
    window.resize(352, 224);
    TPGCaptionBar bar(&window);
    bar.setCaption("Zelbar ....  File Info");
    window.show();
    EXPECT_EQ(bar.width(), 352);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.RollUpButtonRect().center());
    EXPECT_TRUE(bar.RolledUp());
    EXPECT_EQ(window.height(), bar.height());
    bar.RollUpClick();
    EXPECT_EQ(window.height(), 224);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.CloseButtonRect().center());
    EXPECT_FALSE(window.isVisible());
}

TEST(BITimer, RunsItsEventWhileEnabled)
{
    widgettest::app();
    TBI_Timer timer;
    int ticks = 0;
    timer.OnTimer = [&] { ++ticks; };
    timer.setInterval(5);
    EXPECT_FALSE(timer.Enabled());
    timer.setEnabled(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 3; }, 5000));
    timer.setEnabled(false);
    const int stopped = ticks;
    QCoreApplication::processEvents();
    EXPECT_EQ(ticks, stopped);
}

} // namespace

namespace {

// The show type decides which of showing and hiding fades; the window's own state
// changes at once either way.
TEST(ExplodeForm, ShowTypeDecidesWhichWayAnimates)
{
    widgettest::app();
    QWidget form;
    form.resize(50, 40);
    TExplodeForm explode(&form);
    struct Case {
        TShowType type;
        bool showFades, hideFades;
    } cases[] = {{stAlways, true, true}, {stShow, true, false}, {stHide, false, true},
                 {stNever, false, false}};
    for (const Case &c : cases) {
        explode.setShowType(c.type);
        form.show();
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(explode.LastAnimated(), c.showFades) << c.type;
        form.close();
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(explode.LastAnimated(), c.hideFades) << c.type;
    }
}

// The shaking button jiggles around its place while the pointer rests on it and
// stands at its place again when the pointer leaves.
TEST(ShakeBtn, JigglesAndReturns)
{
    widgettest::app();
    QWidget parent;
    TShakeBtn button("Ok", &parent);
    button.move(30, 20);
    parent.show();
    int clicks = 0;
    button.OnClick = [&] { ++clicks; };
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), button.mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(&button, &enter);
    EXPECT_TRUE(button.Shaking());
    EXPECT_TRUE(QTest::qWaitFor([&] { return button.pos() != QPoint(30, 20); }, 5000));
    EXPECT_LE(std::abs(button.x() - 30), 1);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    EXPECT_FALSE(button.Shaking());
    EXPECT_EQ(button.pos(), QPoint(30, 20));
    button.click();
    EXPECT_EQ(clicks, 1);
}

TEST(TovikButton, DisabledTakesNoClick)
{
    widgettest::app();
    QWidget parent;
    TTovikButton1 button(&parent);
    button.setCaption("ADD");
    button.setFontColor(cl::Yellow);
    parent.show();
    int clicks = 0;
    button.OnClick = [&] { ++clicks; };
    QTest::mouseClick(&button, Qt::LeftButton, {}, button.rect().center());
    button.setEnabled(false);
    QTest::mouseClick(&button, Qt::LeftButton, {}, button.rect().center());
    EXPECT_EQ(clicks, 1);
}

// The press and release rules of the explorer and bitmap buttons: a left press and a
// left release inside the button is one click; a release outside it, another mouse
// button or a release without a press is none. A press is dropped without a click when
// the pointer leaves the explorer button and when the bitmap button is disabled.
TEST(PressButtons, OnlyALeftPressAndReleaseInsideIsAClick)
{
    widgettest::app();
    enum Kind { Explorer, Tovik };
    using Gesture = void (*)(QWidget &button);
    struct Row {
        const char *what;
        Kind kind;
        Gesture gesture;
        int clicks;
    };
    const Gesture clickInside = [](QWidget &b) { QTest::mouseClick(&b, Qt::LeftButton, {}, centre(b)); };
    const Gesture releaseOutside = [](QWidget &b) {
        QTest::mousePress(&b, Qt::LeftButton, {}, centre(b));
        QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(b.width() + 10, b.height() + 10));
    };
    const Gesture rightClick = [](QWidget &b) { QTest::mouseClick(&b, Qt::RightButton, {}, centre(b)); };
    const Gesture releaseWithoutPress = [](QWidget &b) {
        QTest::mouseRelease(&b, Qt::LeftButton, {}, centre(b));
    };
    const Gesture pointerLeavesWhilePressed = [](QWidget &b) {
        QTest::mousePress(&b, Qt::LeftButton, {}, centre(b));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&b, &leave);
        QTest::mouseRelease(&b, Qt::LeftButton, {}, centre(b));
    };
    const Gesture disabledWhilePressed = [](QWidget &b) {
        QTest::mousePress(&b, Qt::LeftButton, {}, centre(b));
        b.setEnabled(false);
        b.setEnabled(true);
        QTest::mouseRelease(&b, Qt::LeftButton, {}, centre(b));
    };
    const Row rows[] = {
        {"left click inside", Explorer, clickInside, 1},
        {"left click inside", Tovik, clickInside, 1},
        {"release outside", Explorer, releaseOutside, 0},
        {"release outside", Tovik, releaseOutside, 0},
        {"right click", Explorer, rightClick, 0},
        {"right click", Tovik, rightClick, 0},
        {"release without a press", Explorer, releaseWithoutPress, 0},
        {"release without a press", Tovik, releaseWithoutPress, 0},
        {"pointer leaves while pressed", Explorer, pointerLeavesWhilePressed, 0},
        {"disabled while pressed", Tovik, disabledWhilePressed, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.kind == Explorer ? "TExplorerButton: " : "TTovikButton1: ") + row.what);
        QWidget parent;
        int clicks = 0;
        QWidget *button = nullptr;
        if (row.kind == Explorer) {
            auto *explorer = new TExplorerButton(&parent);
            explorer->OnClick = [&] { ++clicks; };
            button = explorer;
        } else {
            auto *tovik = new TTovikButton1(&parent);
            tovik->OnClick = [&] { ++clicks; };
            button = tovik;
        }
        parent.show();
        row.gesture(*button);
        EXPECT_EQ(clicks, row.clicks);
    }
}

} // namespace

// Hints show at once, over windows that are not active too, and stay the time given.
TEST(AppEventsTest, HintsShowAtOnceOverEveryWindowForTheGivenTime)
{
    widgettest::app();
    TAppEvents events;
    events.setHintPause(0);
    events.setHintHidePause(5000);
    EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 0);
    QWidget window;
    auto *button = new QPushButton(QStringLiteral("x"), &window);
    button->setToolTip(QStringLiteral("Song - Title"));
    window.show();
    EXPECT_TRUE(window.testAttribute(Qt::WA_AlwaysShowToolTips));
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(button, &help);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Song - Title"));
    QToolTip::hideText();
}
