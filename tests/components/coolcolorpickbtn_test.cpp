// The colour button: its face, its swatch, the repaint rule and the colour dialog.
#include "ComponentTestApp.h"
#include "support/Eventually.h"
#include "components/CoolColorPickBtn.h"
#include "platform/DialogHook.h"

#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace zelbar;
using componenttest::PaintCounter;

namespace {

// System colour codes taken as offsets from cl::SystemBase; they are used only as expected bevel
// colours and go through toQColor like every other TColor here.
constexpr TColor cl3DDkShadow = cl::SystemBase + 21;
constexpr TColor cl3DLight = cl::SystemBase + 22;

// Turns a TColor into the QRgb that a grabbed image holds, so that a probe can be compared
// directly with QImage::pixel.
QRgb px(TColor color) { return toQColor(color).rgb(); }

class ColourButton : public ::testing::Test {
protected:
    // The probe coordinates in FaceAndSwatchPixels depend on this 40 x 30 geometry. The wait for
    // exposure lets the later grabs and focus changes act on a window that is really shown.
    void SetUp() override
    {
        window.resize(200, 200);
        button = new TCoolColorPickBtn(&window);
        button->setGeometry(10, 10, 40, 30);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // Clears the answerer after each test. The lambda installed by answer captures this fixture,
    // so leaving it in place would let a later test's dialog call into a destroyed object.
    void TearDown() override { dialogs::setAnswerer({}); }

    // Answers every colour dialog with the given answer and counts the requests.
    void answer(std::optional<QVariant> reply)
    {
        // The reply is captured by value, so each dialog gets the same answer until answer is
        // called again. An empty QVariant is the cancelled answer (see
        // SameColourFromTheDialogRepaintsCancelDoesNot), while std::nullopt is a different thing,
        // passed on unchanged.
        dialogs::setAnswerer([this, reply](const dialogs::Request &r) -> std::optional<QVariant> {
            requests.append(r.kind);
            return reply;
        });
    }

    // grab renders the button into a pixmap straight away, so the face can be read without running
    // the event loop.
    QImage face() { return button->grab().toImage(); }

    // Declared before the window so that the application exists before any widget is built;
    // members are destroyed in reverse order, so it also outlives them.
    componenttest::AppFirst appFirst;
    QWidget window;
    TCoolColorPickBtn *button = nullptr;
    QStringList requests;
};

TEST_F(ColourButton, StartsBlackWithoutCaption)
{
    // A separately built button, so the fixture's setup cannot have changed the colour or caption
    // under test.
    TCoolColorPickBtn fresh;
    EXPECT_EQ(fresh.SelectedColor(), 0);
    EXPECT_TRUE(fresh.text().isEmpty());
}

TEST_F(ColourButton, WritingTheSameColourDoesNotRepaintAnotherRepaintsAtOnce)
{
    PaintCounter paints(button);
    // 0 is the starting colour, so this write changes nothing and must not paint.
    button->SetSelectedColor(0);
    EXPECT_EQ(paints.count, 0);
    button->SetSelectedColor(cl::Red);
    EXPECT_EQ(paints.count, 1); // no event loop ran: the repaint was immediate
    EXPECT_EQ(button->SelectedColor(), cl::Red);
    button->SetSelectedColor(cl::Red);
    EXPECT_EQ(paints.count, 1);
}

// The face edges, the swatch and its outline of a 40 x 30 button in its three states.
TEST_F(ColourButton, FaceAndSwatchPixels)
{
    // Without focus the button is not Active, so no focus rectangle is drawn over the ring at row
    // and column 3 that the probes would otherwise see.
    button->clearFocus();
    ASSERT_FALSE(button->Active());
    button->SetSelectedColor(0x3366CC);
    struct Probe {
        const char *state;
        int x, y;
        QRgb expected;
    };
    const QRgb swatch = px(0x3366CC), black = qRgb(0, 0, 0);
    const Probe probes[] = {
        {"raised", 0, 0, px(cl::BtnHighlight)},
        {"raised", 1, 1, px(cl3DLight)},
        {"raised", 39, 29, px(cl3DDkShadow)},
        {"raised", 38, 28, px(cl::BtnShadow)},
        // the last point of each line is left out, so the later lines own the corners
        {"raised", 39, 0, px(cl3DDkShadow)},
        {"raised", 0, 29, px(cl3DDkShadow)},
        {"raised", 38, 1, px(cl::BtnShadow)},
        {"raised", 2, 2, px(cl::BtnFace)},
        {"raised", 4, 4, black},
        {"raised", 35, 25, black},
        {"raised", 5, 5, swatch},
        {"raised", 20, 15, swatch},
        {"raised", 36, 26, px(cl::BtnFace)},
        {"pressed", 0, 0, px(cl::BtnShadow)},
        {"pressed", 1, 1, px(cl3DDkShadow)},
        {"pressed", 39, 29, px(cl::BtnHighlight)},
        {"pressed", 38, 28, px(cl3DLight)},
        {"pressed", 4, 4, px(cl::BtnFace)},
        {"pressed", 5, 5, black},
        {"pressed", 36, 26, black},
        {"pressed", 6, 6, swatch},
        {"disabled", 0, 0, px(cl::BtnHighlight)},
        {"disabled", 4, 4, px(cl::BtnFace)},
        {"disabled", 20, 15, px(cl::BtnFace)},
    };
    // Both setEnabled and setDown are set on every pass, so no state carries over from the one
    // before. Pressed shifts the outline and swatch one pixel down and right (outline 4 to 5,
    // swatch 5 to 6), and disabled draws neither.
    for (const char *state : {"raised", "pressed", "disabled"}) {
        button->setEnabled(QByteArray(state) != "disabled");
        button->setDown(QByteArray(state) == "pressed");
        const QImage image = face();
        for (const Probe &p : probes) {
            // Each image is checked only against the probes of its own state.
            if (QByteArray(p.state) != state)
                continue;
            EXPECT_EQ(QColor(image.pixel(p.x, p.y)), QColor(p.expected))
                << state << " at " << p.x << "," << p.y;
        }
    }
}

TEST_F(ColourButton, EnablingRepaints)
{
    // The button starts enabled, so disabling it is a real change. Only at least one paint is
    // required, since the style may paint more than once.
    PaintCounter paints(button);
    button->setEnabled(false);
    EXPECT_GE(paints.count, 1);
}

TEST_F(ColourButton, MouseClickTakesTheDialogColourBeforeMouseUpAndRaisesNoClick)
{
    answer(QVariant(0x123456));
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    // -1 marks that OnMouseUp never ran.
    TColor seenOnMouseUp = -1;
    button->OnMouseUp = [&](Qt::MouseButton b, Qt::KeyboardModifiers, int, int) {
        EXPECT_EQ(b, Qt::LeftButton);
        seenOnMouseUp = button->SelectedColor();
    };
    // The click is a press followed by a release. OnMouseUp already seeing 0x123456 shows that the
    // dialog ran and stored its colour before the mouse-up handler was called.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(requests, QStringList{QStringLiteral("TColorDialog")});
    EXPECT_EQ(button->SelectedColor(), 0x123456);
    EXPECT_EQ(seenOnMouseUp, 0x123456);
    // The dialog takes the place of the click: the clicked signal is never emitted.
    EXPECT_EQ(clicks.count(), 0);
    // (20, 15) lies inside the swatch, so this checks that the new colour was painted.
    EXPECT_EQ(QColor(face().pixel(20, 15)), QColor(px(0x123456)));
}

TEST_F(ColourButton, TheDialogStartsOnTheButtonsColour)
{
    QStringList offered;
    // r.text carries the colour that the dialog starts on, written as a decimal number.
    dialogs::setAnswerer([&](const dialogs::Request &r) -> std::optional<QVariant> {
        offered.append(r.text);
        return QVariant(0x00FF00);
    });
    button->SetSelectedColor(0x0080C0);
    // The second click must start on the 0x00FF00 that the first dialog returned, not on the
    // colour set before.
    button->Click();
    button->Click();
    EXPECT_EQ(offered, (QStringList{QString::number(0x0080C0), QString::number(0x00FF00)}));
}

// The keys that click a focused button run the dialog, in a plain window too (the
// fixture's window is no dialog, so its buttons are not pressed by Enter on their own).
TEST_F(ColourButton, KeyboardClickChangesTheColourWithoutMouseUp)
{
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    int mouseUps = 0;
    button->OnMouseUp = [&](Qt::MouseButton, Qt::KeyboardModifiers, int, int) { ++mouseUps; };
    TColor colour = 0x00FF00;
    // Each key gets a colour 0x10 higher than the last. A key that failed to run the dialog would
    // leave the previous colour and fail the check on the colour.
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(key);
        answer(QVariant(colour));
        requests.clear();
        button->setFocus();
        QTest::keyClick(button, key);
        EXPECT_EQ(requests, QStringList{QStringLiteral("TColorDialog")});
        EXPECT_EQ(button->SelectedColor(), colour);
        colour += 0x10;
    }
    EXPECT_EQ(mouseUps, 0);
    EXPECT_EQ(clicks.count(), 0);
}

TEST_F(ColourButton, SameColourFromTheDialogRepaintsCancelDoesNot)
{
    button->SetSelectedColor(0x0000FF);
    answer(QVariant(0x0000FF));
    PaintCounter paints(button);
    // A dialog answer equal to the current colour still repaints, unlike SetSelectedColor with an
    // unchanged value.
    button->Click();
    EXPECT_GE(paints.count, 1);

    answer(QVariant()); // the dialog cancelled
    paints.count = 0;
    int mouseUps = 0;
    button->OnMouseUp = [&](Qt::MouseButton, Qt::KeyboardModifiers, int, int) { ++mouseUps; };
    // A cancelled dialog leaves the colour alone and paints nothing.
    button->Click();
    EXPECT_EQ(button->SelectedColor(), 0x0000FF);
    EXPECT_EQ(paints.count, 0);
    QTest::mouseClick(button, Qt::LeftButton); // a cancelled mouse click still ends in mouse-up
    EXPECT_EQ(mouseUps, 1);
    EXPECT_EQ(button->SelectedColor(), 0x0000FF);
}

TEST_F(ColourButton, ActiveWhileFocusedOrDefaultBesideANonButton)
{
    auto *other = new QPushButton(&window);
    auto *edit = new QLineEdit(&window);
    other->move(60, 10);
    edit->move(60, 60);
    other->show();
    edit->show();
    // setFocus only takes effect in the active window. ASSERT_EVENTUALLY polls for up to 5000 ms,
    // because focus changes arrive through the event loop.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    other->setFocus();
    ASSERT_EVENTUALLY(other->hasFocus(), 5000);
    button->SetSelectedColor(cl::White);
    const QImage idle = face();
    button->setFocus();
    ASSERT_EVENTUALLY(button->hasFocus(), 5000);
    EXPECT_TRUE(button->Active());
    // The focus rectangle lies on the ring just outside the swatch's outline.
    const QImage focused = face();
    // The focus rectangle: every second pixel of the ring just outside the swatch's
    // outline inverted, the swatch itself untouched.
    const QRgb faceColour = px(cl::BtnFace);
    // XOR with 0xFFFFFF inverts the three colour channels. The dotted rectangle inverts (3,3) and
    // (5,3) but leaves (4,3) as the face colour.
    const QRgb inverted = faceColour ^ 0xFFFFFF;
    EXPECT_EQ(QColor(focused.pixel(3, 3)), QColor(inverted));
    EXPECT_EQ(QColor(focused.pixel(4, 3)), QColor(faceColour));
    EXPECT_EQ(QColor(focused.pixel(5, 3)), QColor(inverted));
    EXPECT_EQ(focused.pixel(20, 15), idle.pixel(20, 15));

    other->setFocus();
    ASSERT_EVENTUALLY(other->hasFocus(), 5000);
    EXPECT_FALSE(button->Active());
    // The whole face matches the unfocused image again, so the focus rectangle is removed
    // completely.
    EXPECT_EQ(face(), idle);

    // As the default button, it counts as Active while the focus is on the line edit, which is not
    // a button.
    button->setDefault(true);
    edit->setFocus();
    ASSERT_EVENTUALLY(edit->hasFocus(), 5000);
    EXPECT_TRUE(button->Active());
    // When the focus moves to another push button, the default button is no longer Active.
    other->setFocus();
    ASSERT_EVENTUALLY(other->hasFocus(), 5000);
    EXPECT_FALSE(button->Active());
}

TEST_F(ColourButton, FocusEventsReachOnEnterAndOnExit)
{
    auto *other = new QPushButton(&window);
    other->move(60, 10);
    other->show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    ASSERT_EVENTUALLY(other->hasFocus(), 5000);
    QStringList seen;
    button->OnEnter = [&] { seen << QStringLiteral("enter"); };
    button->OnExit = [&] { seen << QStringLiteral("exit"); };
    // Each focus change raises exactly one event: enter when focus arrives, exit when it leaves,
    // in that order.
    button->setFocus();
    ASSERT_EVENTUALLY(button->hasFocus(), 5000);
    other->setFocus();
    ASSERT_EVENTUALLY(other->hasFocus(), 5000);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("enter"), QStringLiteral("exit")}));
}

} // namespace
