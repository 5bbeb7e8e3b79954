// Balloons on a real X server (the suite's Xvfb display), over a window of one plain
// colour: the window system shows the balloon's shape and nothing of its rectangle
// outside it, the shaded shadow darkens the screen beneath in a checkerboard, and the
// text stands inside the body. It runs on an X server of its own when Xvfb is there,
// else on the suite's display; skipped without either.
// labels: xvfb
#include "components/BalloonHint.h"
#include "support/PrivateDisplay.h"
#include "widgets/AppEvents.h"
#include "widgets/HintWindow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using namespace zelbar;

namespace {

const QRgb Backdrop = qRgb(255, 0, 255);

// The pointer and the screen of a server of this program's own, made once and kept
// for the whole program (a namespace-level pointer, so the leak checker sees it held).
testsupport::PrivateDisplay *ownDisplay = nullptr;

void privateDisplay()
{
    if (!ownDisplay) {
        ownDisplay = new testsupport::PrivateDisplay;
        ownDisplay->start();
    }
}

QApplication *application()
{
    static QApplication *app = [] {
        qputenv("QT_QPA_PLATFORM", "xcb");
        static int argc = 1;
        static char name[] = "balloon_x11_test";
        static char *argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    return app;
}

class BalloonOnX11 : public ::testing::Test {
protected:
    std::unique_ptr<QWidget> backdrop;
    std::unique_ptr<TBalloonHint> hint;
    QPushButton *control = nullptr;
    QPoint cursor;

    void SetUp() override
    {
        privateDisplay();
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "no X display";
        application();
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        backdrop = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
        QPalette palette;
        palette.setColor(QPalette::Window, QColor(Backdrop));
        backdrop->setPalette(palette);
        backdrop->setAutoFillBackground(true);
        backdrop->setGeometry(screen);
        control = new QPushButton(QStringLiteral("x"), backdrop.get());
        control->setGeometry(10, 10, 40, 20);
        backdrop->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(backdrop.get()));
        cursor = screen.center();
        BalloonCursorSource = [this] { return cursor; };
        BalloonMouseButtonsSource = [] { return Qt::MouseButtons(); };
        hint = std::make_unique<TBalloonHint>();
        hint->SetStyle(hsCustom);
        hint->SetColor(cl::Yellow);
        hint->SetBorderColor(cl::Blue);
        hint->SetFontColor(cl::Black);
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(13);
        hint->SetFont(font);
        // Let the backdrop reach the screen before a balloon copies what lies beneath.
        ASSERT_TRUE(QTest::qWaitFor([this] { return grabScreen().pixel(cursor) == Backdrop; }, 5000));
    }
    void TearDown() override
    {
        apphint::CancelHint();
        hint.reset();
        backdrop.reset();
        BalloonCursorSource = {};
        BalloonMouseButtonsSource = {};
    }

    static QImage grabScreen()
    {
        return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    }

    // Shows the balloon and waits until the screen shows its body's fill.
    TBalloonHintWindow *showOnScreen(const QString &text, QImage &shot)
    {
        apphint::ShowControlHint(control, cursor, text, 60000);
        auto *b = dynamic_cast<TBalloonHintWindow *>(apphint::HintWindow());
        if (!b || !QTest::qWaitForWindowExposed(b))
            return nullptr;
        const TBalloonGeometry g =
            CalcBalloonGeometry(b->width(), b->height(), b->Settings()->ShadowDepth, b->CurrentPosition());
        const QPoint bodyPixel = b->geometry().topLeft() + g.body.topLeft() + QPoint(4, g.body.height() / 2);
        QElapsedTimer clock;
        clock.start();
        do {
            QTest::qWait(20);
            shot = grabScreen();
        } while (shot.pixel(bodyPixel) != toQColor(cl::Yellow).rgb() && clock.elapsed() < 5000);
        return b;
    }
};

} // namespace

// The rectangle of the window shows only where the balloon's region is: every pixel of
// it outside the region is the backdrop, every pixel inside is the balloon's.
TEST_F(BalloonOnX11, TheWindowSystemShowsTheBalloonsShape)
{
    for (TBalloonShape shape : {bsRoundRect, bsRectangle}) {
        SCOPED_TRACE(shape == bsRoundRect ? "rounded" : "rectangle");
        apphint::CancelHint();
        hint->SetShape(shape);
        hint->SetShadowDepth(0);
        QImage shot;
        TBalloonHintWindow *b = showOnScreen(QStringLiteral("Auto Hide Button"), shot);
        ASSERT_NE(b, nullptr);
        const QRect r = b->geometry();
        const QRegion region = b->BalloonRegion();
        ASSERT_FALSE(region.isEmpty());
        int outside = 0, inside = 0, wrong = 0;
        for (int y = 0; y < r.height(); ++y)
            for (int x = 0; x < r.width(); ++x) {
                const bool backdropPixel = shot.pixel(r.x() + x, r.y() + y) == Backdrop;
                if (region.contains(QPoint(x, y))) {
                    ++inside;
                    wrong += backdropPixel;
                } else {
                    ++outside;
                    wrong += !backdropPixel;
                }
            }
        EXPECT_GT(outside, 100);
        EXPECT_GT(inside, 1000);
        // Edge pixels of the polygon may be rounded either way by the server.
        EXPECT_LT(wrong, 12);
    }
}

// The shaded shadow: beside and below the body, pixel (x, y) of the window is black
// when x + y is even and the backdrop otherwise.
TEST_F(BalloonOnX11, TheShadedShadowDarkensTheScreenBeneathInACheckerboard)
{
    hint->SetShape(bsRectangle);
    hint->SetShadowDepth(8);
    hint->SetShadowStyle(ssShaded);
    QImage shot;
    TBalloonHintWindow *b = showOnScreen(QStringLiteral("Shutdown after 5 min."), shot);
    ASSERT_NE(b, nullptr);
    const QRect r = b->geometry();
    const TBalloonGeometry g = CalcBalloonGeometry(r.width(), r.height(), 8, b->CurrentPosition());
    int checked = 0;
    for (int y = g.body.top() + 10; y < g.body.bottom(); ++y)
        for (int x = g.body.right() + 1; x <= g.body.right() + 8; ++x) {
            const QRgb pixel = shot.pixel(r.x() + x, r.y() + y);
            EXPECT_EQ(pixel, (x + y) % 2 == 0 ? qRgb(0, 0, 0) : Backdrop) << x << "," << y;
            ++checked;
        }
    EXPECT_GT(checked, 40);

    // A solid shadow is plain black.
    apphint::CancelHint();
    hint->SetShadowStyle(ssSolid);
    b = showOnScreen(QStringLiteral("Shutdown after 5 min."), shot);
    ASSERT_NE(b, nullptr);
    const QPoint shadow = b->geometry().topLeft() + QPoint(g.body.right() + 4, g.body.center().y());
    EXPECT_EQ(shot.pixel(shadow), qRgb(0, 0, 0));
    EXPECT_EQ(shot.pixel(shadow + QPoint(1, 0)), qRgb(0, 0, 0));
}

// On the screen the text's ink lies inside the text rectangle: the body around it
// shows the fill alone, inside its frame.
TEST_F(BalloonOnX11, TheTextStandsInsideTheBody)
{
    hint->SetShape(bsRectangle);
    hint->SetShadowDepth(2);
    hint->SetShadowStyle(ssSolid);
    const QString text = QStringLiteral("Drop files on the bar or on the playlist, && they play at once.");
    QImage shot;
    TBalloonHintWindow *b = showOnScreen(text, shot);
    ASSERT_NE(b, nullptr);
    const QRect r = b->geometry();
    const TBalloonGeometry g = CalcBalloonGeometry(r.width(), r.height(), 2, b->CurrentPosition());
    const QRgb fill = toQColor(cl::Yellow).rgb();
    const QRgb frame = toQColor(cl::Blue).rgb();
    int ink = 0, stray = 0, frameWrong = 0;
    for (int y = g.body.top(); y <= g.body.bottom(); ++y)
        for (int x = g.body.left(); x <= g.body.right(); ++x) {
            const QRgb pixel = shot.pixel(r.x() + x, r.y() + y);
            const bool edge = x == g.body.left() || x == g.body.right() || y == g.body.top() ||
                              (y == g.body.bottom() && (x < g.tail[1].x() || x > g.tail[2].x()));
            if (edge) {
                frameWrong += pixel != frame;
            } else if (pixel != fill) {
                if (g.text.contains(QPoint(x, y)))
                    ++ink;
                else if (y != g.body.bottom())
                    ++stray;
            }
        }
    EXPECT_GT(ink, 100) << "text drawn";
    EXPECT_EQ(stray, 0) << "ink outside the text rectangle";
    EXPECT_LT(frameWrong, 4);
    // The text wrapped into more than one line inside the quarter-screen width.
    EXPECT_LE(r.width(), QGuiApplication::primaryScreen()->geometry().width() / 4);
    EXPECT_GT(g.text.height(), 2 * QFontMetrics(b->CanvasFont()).height());
}

// The real pointer resting on a control shows the control's hint as a balloon, at the
// pointer, through the application's hint timing.
TEST_F(BalloonOnX11, ThePointerRestingOnAControlShowsItsBalloon)
{
    BalloonCursorSource = {};
    // The backdrop is not active and was made before the hint timing: hints show
    // over it all the same, as over the player's bar.
    TAppEvents events;
    events.setHintPause(0);
    events.setHintHidePause(5000);
    control->setToolTip(QStringLiteral("Zelbar Version 1.4"));
    const QPoint over = control->mapToGlobal(control->rect().center());
    // From the backdrop, which has no hint, onto the control.
    QCursor::setPos(over + QPoint(200, 200));
    QTest::qWait(100);
    QCursor::setPos(over);
    ASSERT_TRUE(QTest::qWaitFor([] { return apphint::HintWindow() && apphint::HintWindow()->isVisible(); }, 5000));
    auto *b = dynamic_cast<TBalloonHintWindow *>(apphint::HintWindow());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Caption(), QStringLiteral("Zelbar Version 1.4"));
    EXPECT_EQ(apphint::HintControl(), control);
    // Near the top edge the balloon stands below the pointer.
    EXPECT_EQ(b->CurrentPosition(), bpBelowRight);
    EXPECT_EQ(b->geometry().topLeft(), over + QPoint(1, 1));
}
