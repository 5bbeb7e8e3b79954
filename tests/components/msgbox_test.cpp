// TMsgBox: layout arithmetic, result numbers, keys, window-manager close, pictures and
// the dialog hook, on the real modal box offscreen.
#include "ComponentTestSupport.h"

#include "components/AS.h"
#include "components/MsgBox.h"
#include "widgets/GradientCaption.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace zelbar;
using testsupport::driveModal;
using testsupport::HookAnswers;

namespace {

// The application is made once, before any test of the suite runs.
class MsgBoxTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testsupport::app(); }
};

// A font whose widths come from a table; any other text is 5 pixels a character.
MsgBoxMeasure tableMeasure(const QHash<QString, int> &widths, int yyHeight = 13)
{
    // The width lambda holds its own copy of the table, so the measure stays valid after the
    // caller's hash is gone; yyHeight is the height of one line of text.
    MsgBoxMeasure m;
    m.width = [widths](const QString &text) {
        return widths.value(text, static_cast<int>(text.size()) * 5);
    };
    m.yyHeight = yyHeight;
    return m;
}

// Computes the layout with the same arrangement Execute uses, without showing a window; the button
// width is worked out from the style's own captions.
MsgBoxLayout layoutOf(const TMsgBox &box, QSize picture, const MsgBoxMeasure &m)
{
    const QStringList captions = box.buttonCaptions();
    return arrangeMsgBox(box.Lines(), captions, box.buttonWidth(captions, m), picture, m);
}

QList<QPushButton *> buttonsOf(QWidget *dialog)
{
    // findChildren gives no order by position; sorting by x puts the buttons left to right, which
    // is also the order of their result numbers.
    QList<QPushButton *> buttons = dialog->findChildren<QPushButton *>();
    std::sort(buttons.begin(), buttons.end(),
              [](QPushButton *a, QPushButton *b) { return a->x() < b->x(); });
    return buttons;
}

// Sends a key as a user would: to the control that has the focus.
void pressKey(QWidget *dialog, Qt::Key key)
{
    // Activating the dialog moves the focus into it; when the focused widget still belongs to
    // another window, the key goes to the dialog itself.
    dialog->activateWindow();
    QWidget *target = QApplication::focusWidget();
    if (!target || target->window() != dialog)
        target = dialog;
    QTest::keyClick(target, key);
}

} // namespace

// A Yes/No question with one line beside the question icon: the line (200 pixels with
// "##"), the margins, the gap and the 32-pixel icon make the box 252 wide, wider than
// the button row (222) and the least width (250); the icon sets the text's height, and
// the two 95-pixel buttons are centred below it.
TEST_F(MsgBoxTest, OneLineBesideTheIconSetsTheWidthAndTheIconTheHeight)
{
    TMsgBox box;
    box.SetButtonStyles(btsYesNo);
    box.SetMsgBoxType(mbAsk);
    box.SetLines({QStringLiteral("The one line")});
    // The layout measures each text with "##" appended, so the table key carries that suffix.
    const MsgBoxMeasure m = tableMeasure({{QStringLiteral("The one line##"), 200}});

    const MsgBoxLayout l = layoutOf(box, QSize(32, 32), m);

    // Width 12 + 32 + 8 + 200 = 252; height 12 + 32 (icon) + 8 + 23 (buttons) + 12 = 87.
    EXPECT_EQ(l.client, QSize(252, 87));
    // The label starts at 12 + 32 + 8 = 52 and runs to 12 pixels from the right: 252 - 52 - 12 =
    // 188.
    EXPECT_EQ(l.label, QRect(52, 12, 188, 32));
    EXPECT_EQ(l.picture, QRect(12, 12, 32, 32));
    ASSERT_EQ(l.buttons.size(), 2);
    // The row is 95 + 8 + 95 = 198 wide, so (252 - 198) / 2 = 27 puts it in the middle; the second
    // button starts at 27 + 95 + 8 = 130.
    EXPECT_EQ(l.buttons[0], QRect(27, 52, 95, 23));
    EXPECT_EQ(l.buttons[1], QRect(130, 52, 95, 23));
}

TEST_F(MsgBoxTest, LayoutEdgeCases)
{
    struct Case {
        const char *what;
        MsgButtonStyles style;
        QStringList lines;
        QStringList buttonTexts;
        QSize picture;
        QHash<QString, int> widths;
        QSize client;
        QList<int> buttonLefts;
        int buttonWidth;
        QRect label;
    };
    const QString wide = QStringLiteral("wide");
    // In the three-line case each line is 13 + 2 = 15 pixels, so the label is 45 tall, taller than
    // the 32-pixel icon. In the custom case the box is 9 * 40 + 8 * 8 + 24 = 448 wide, and the
    // buttons start 48 pixels apart. For two custom buttons of 25, the row of 58 starts at (250 -
    // 58) / 2 = 96.
    const QList<Case> cases = {
        {"empty message keeps the least width", btsOk, {}, {}, QSize(), {}, QSize(250, 55),
         {78}, 95, QRect(12, 12, 226, 0)},
        // 95 + 95 + 8 + 24 = 222 fits in 250; 400 + 12 + 8 + 32 = 452 widens it.
        {"message wider than the row widens the box", btsYesNo, {wide}, {}, QSize(32, 32),
         {{QStringLiteral("wide##"), 400}}, QSize(452, 87), {127, 230}, 95,
         QRect(52, 12, 388, 32)},
        {"three lines beside an icon are taller than the icon", btsOk,
         {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, {}, QSize(32, 32),
         {}, QSize(250, 45 + 55), {78}, 95, QRect(52, 12, 186, 45)},
        // "&Cancel" 100 + "##" 10: every button of the style is 110 wide, and the row
        // of 110 + 110 + 8 + 24 = 252 widens the box.
        {"a wide caption widens every button of its style", btsOkCancel, {}, {}, QSize(),
         {{QStringLiteral("&Cancel"), 100}, {QStringLiteral("##"), 10}}, QSize(252, 55),
         {12, 130}, 110, QRect(12, 12, 228, 0)},
        // The Ok button stays 95 wide, but the row counts its caption: 120 + 24 = 144.
        {"a wide Ok caption counts in the row only", btsOk, {}, {}, QSize(),
         {{QStringLiteral("&Ok##"), 120}}, QSize(250, 55), {65}, 95, QRect(12, 12, 226, 0)},
        // Custom buttons: the widest item with "##", at least 25; 9 buttons of 40.
        {"twelve custom texts give nine buttons", btsCustom, {},
         {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}, QSize(),
         {{QStringLiteral("9##"), 40}}, QSize(25 + 9 * 40 + 8 * 8 + 24 - 25, 55),
         {12, 60, 108, 156, 204, 252, 300, 348, 396}, 40, QRect(12, 12, 424, 0)},
        {"custom buttons are at least 25 wide", btsCustom, {}, {"a", "b"}, QSize(), {},
         QSize(250, 55), {96, 129}, 25, QRect(12, 12, 226, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TMsgBox box;
        box.SetButtonStyles(c.style);
        box.SetLines(c.lines);
        box.SetButtonTexts(c.buttonTexts);
        const MsgBoxLayout l = layoutOf(box, c.picture, tableMeasure(c.widths));
        EXPECT_EQ(l.client, c.client);
        EXPECT_EQ(l.label, c.label);
        QList<int> lefts;
        for (const QRect &r : l.buttons) {
            lefts.append(r.left());
            EXPECT_EQ(r.width(), c.buttonWidth);
            EXPECT_EQ(r.height(), 23);
            // Buttons stand 35 above the bottom edge: 23 for the button and a 12-pixel margin. In
            // the first test 87 - 35 = 52.
            EXPECT_EQ(r.top(), c.client.height() - 35);
        }
        EXPECT_EQ(lefts, c.buttonLefts);
    }
}

TEST_F(MsgBoxTest, EachButtonGivesItsNumberByStyle)
{
    struct Case {
        MsgButtonStyles style;
        QStringList buttonTexts;
        // For btsCustom only the first nine of the twelve texts become buttons.
        QStringList captions; // as shown, left to right
    };
    const QList<Case> cases = {
        {btsAbortRetryIgnore, {}, {"&Abort", "&Retry", "&Ignore"}},
        {btsOk, {}, {"&Ok"}},
        {btsOkCancel, {}, {"&Ok", "&Cancel"}},
        {btsRetryCancel, {}, {"&Retry", "&Cancel"}},
        {btsYesNo, {}, {"&Yes", "&No"}},
        {btsYesNoCancel, {}, {"&Yes", "&No", "&Cancel"}},
        {btsCustom,
         {"One", "Two", "Three", "4", "5", "6", "7", "8", "Nine", "Ten", "Eleven", "Twelve"},
         {"One", "Two", "Three", "4", "5", "6", "7", "8", "Nine"}},
    };
    for (const Case &c : cases) {
        // A new box is made for each button, so no state is carried from one click to the next.
        for (int number = 1; number <= c.captions.size(); ++number) {
            SCOPED_TRACE(c.captions.join(QLatin1Char(' ')).toStdString() + " button " +
                         std::to_string(number));
            TMsgBox box;
            box.SetButtonStyles(c.style);
            box.SetButtonTexts(c.buttonTexts);
            box.SetLines({QStringLiteral("Question?")});
            QStringList shown;
            int result = -1;
            // driveModal runs Execute and acts on the dialog while it is up; seen says the dialog
            // was found, and stillOpen says it was still open after the action.
            const auto outcome = driveModal([&] { result = box.Execute(); },
                                            [&](QWidget *dialog) {
                                                const auto buttons = buttonsOf(dialog);
                                                for (QPushButton *b : buttons)
                                                    shown.append(b->text());
                                                // The guard keeps a row shorter than expected from
                                                // being indexed out of range; the caption check then
                                                // fails.
                                                if (number <= buttons.size())
                                                    QTest::mouseClick(buttons[number - 1],
                                                                      Qt::LeftButton);
                                            });
            ASSERT_TRUE(outcome.seen);
            EXPECT_FALSE(outcome.stillOpen);
            EXPECT_EQ(shown, c.captions);
            EXPECT_EQ(result, number);
            EXPECT_EQ(box.LastResult(), number);
        }
    }
}

TEST_F(MsgBoxTest, EscapeAndEnterFollowTheCancelAndDefaultButtons)
{
    struct Case {
        const char *what;
        MsgButtonStyles style;
        int defButton;
        int cancelButton;
        Qt::Key key;
        // A key that leaves the box open gives no result, so expected is 0 in those cases.
        int expected;   // the result; 0 with stays
        bool stays;     // the key leaves the box open
    };
    const QStringList custom = {"A", "B", "C"};
    // CancelButton counts only for YesNoCancel and Custom. For YesNoCancel, 0 or 4 falls back to
    // Cancel (3). For Custom, a number past the last button leaves Escape with nothing to do. A
    // DefButton past the last custom button leaves Enter on the first button, which has the focus.
    const QList<Case> cases = {
        {"OkCancel: Escape is Cancel", btsOkCancel, 0, 0, Qt::Key_Escape, 2, false},
        {"Ok: Escape is Ok", btsOk, 0, 0, Qt::Key_Escape, 1, false},
        {"Ok: Enter is Ok", btsOk, 0, 0, Qt::Key_Return, 1, false},
        {"Ok with DefButton 2: no cancel button", btsOk, 2, 0, Qt::Key_Escape, 0, true},
        {"RetryCancel: Escape is Cancel", btsRetryCancel, 0, 0, Qt::Key_Escape, 2, false},
        {"YesNo: Escape does nothing", btsYesNo, 0, 0, Qt::Key_Escape, 0, true},
        {"YesNo: Enter on the default No", btsYesNo, 2, 0, Qt::Key_Return, 2, false},
        {"YesNo: Enter without default takes the focused first", btsYesNo, 0, 0, Qt::Key_Return,
         1, false},
        {"YesNoCancel, CancelButton 1: Yes answers Escape first", btsYesNoCancel, 0, 1,
         Qt::Key_Escape, 1, false},
        {"YesNoCancel, CancelButton 3: Cancel", btsYesNoCancel, 0, 3, Qt::Key_Escape, 3, false},
        {"YesNoCancel, CancelButton 0: Cancel", btsYesNoCancel, 0, 0, Qt::Key_Escape, 3, false},
        {"YesNoCancel, CancelButton 4: Cancel", btsYesNoCancel, 0, 4, Qt::Key_Escape, 3, false},
        {"YesNoCancel: Enter on default 3", btsYesNoCancel, 3, 0, Qt::Key_Return, 3, false},
        {"AbortRetryIgnore ignores CancelButton", btsAbortRetryIgnore, 0, 1, Qt::Key_Escape, 0,
         true},
        {"OkCancel ignores CancelButton", btsOkCancel, 0, 1, Qt::Key_Escape, 2, false},
        {"Custom: CancelButton 2 answers Escape", btsCustom, 0, 2, Qt::Key_Escape, 2, false},
        {"Custom: CancelButton beyond the buttons", btsCustom, 0, 5, Qt::Key_Escape, 0, true},
        {"Custom: Enter on default 3", btsCustom, 3, 0, Qt::Key_Return, 3, false},
        {"Custom: DefButton beyond the buttons", btsCustom, 7, 0, Qt::Key_Return, 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TMsgBox box;
        box.SetButtonStyles(c.style);
        // The custom texts are set for every style, but the captions test shows only btsCustom
        // uses them.
        box.SetButtonTexts(custom);
        box.SetDefButton(c.defButton);
        box.SetCancelButton(c.cancelButton);
        box.SetLines({QStringLiteral("Sure?")});
        int result = -1;
        const auto outcome = driveModal([&] { result = box.Execute(); },
                                        [&](QWidget *dialog) { pressKey(dialog, c.key); });
        ASSERT_TRUE(outcome.seen);
        EXPECT_EQ(outcome.stillOpen, c.stays);
        EXPECT_EQ(result, c.expected);
    }
}

TEST_F(MsgBoxTest, ClosedByTheWindowManagerGivesZero)
{
    // Every style gives 0 when the window is closed, even with DefButton and CancelButton set to
    // 1.
    for (MsgButtonStyles style : {btsAbortRetryIgnore, btsOk, btsOkCancel, btsRetryCancel,
                                  btsYesNo, btsYesNoCancel, btsCustom}) {
        SCOPED_TRACE(style);
        TMsgBox box;
        box.SetButtonStyles(style);
        box.SetButtonTexts({"A", "B"});
        box.SetDefButton(1);
        box.SetCancelButton(1);
        int result = -1;
        const auto outcome = driveModal([&] { result = box.Execute(); },
                                        [](QWidget *dialog) { dialog->close(); });
        ASSERT_TRUE(outcome.seen);
        EXPECT_FALSE(outcome.stillOpen);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(box.LastResult(), 0);
    }
}

TEST_F(MsgBoxTest, TheShownBoxHasTheComputedLayout)
{
    TMsgBox box(nullptr, QStringLiteral("MsgBox"));
    box.SetButtonStyles(btsYesNoCancel);
    box.SetLines({QStringLiteral("First line"), QStringLiteral("A second, longer line")});
    QSize client;
    QString title, caption, text;
    QList<QRect> buttons;
    QRect label;
    bool hasCloseButton = true;
    bool framedByManager = true;
    // The lambda only collects values; they are checked after the modal loop has ended.
    driveModal([&] { box.Execute(); },
               [&](QWidget *dialog) {
                   title = dialog->windowTitle();
                   hasCloseButton = dialog->windowFlags().testFlag(Qt::WindowCloseButtonHint);
                   framedByManager = !dialog->windowFlags().testFlag(Qt::FramelessWindowHint);
                   if (auto *strip = dialog->findChild<TRxGradientCaption *>())
                       caption = strip->Caption();
                   auto *l = dialog->findChild<QLabel *>();
                   if (l) {
                       text = l->text();
                       label = l->geometry();
                       // The label sits inside the client-area widget, so that widget's size is
                       // the layout's client size.
                       client = l->parentWidget()->size();
                   }
                   for (QPushButton *b : buttonsOf(dialog))
                       buttons.append(b->geometry());
               });
    // lastLayout is the layout the shown dialog applied, so the values read from the live widgets
    // must match it.
    const MsgBoxLayout expected = box.lastLayout();
    EXPECT_EQ(title, QStringLiteral("MsgBox")); // the caption starts as the name
    EXPECT_EQ(caption, QStringLiteral("MsgBox")); // shown in the box's own title strip
    EXPECT_FALSE(hasCloseButton);
    EXPECT_FALSE(framedByManager); // so that no manager adds buttons of its own
    // The label's text ends every line with a newline, the last one as well.
    EXPECT_EQ(text, QStringLiteral("First line\nA second, longer line\n"));
    EXPECT_EQ(client, expected.client);
    EXPECT_EQ(label, expected.label);
    EXPECT_EQ(buttons, expected.buttons);
    EXPECT_EQ(expected.buttons.size(), 3);
    EXPECT_EQ(expected.picture, QRect(12, 12, 32, 32));
    // Measured with the box's own font: the label is as tall as two line pitches, or
    // the picture when that is taller.
    const QFontMetrics fm(QFont(QStringLiteral("MS Sans Serif"), 8));
    // One line pitch is the font height plus 2, the same pitch the table measure uses as 13 + 2.
    EXPECT_EQ(label.height(), std::max(2 * (fm.height() + 2), 32));
}

// The box's own title strip runs across its top, inside its border, tall enough for
// the caption, and dragging it moves the box.
TEST_F(MsgBoxTest, TheTitleStripMovesTheBox)
{
    TMsgBox box(nullptr, QStringLiteral("Zelbar"));
    box.SetAppearence(apCustom);
    box.SetFormLeft(100);
    box.SetFormTop(100);
    QPoint before, after;
    QRect strip;
    int captionHeight = 0;
    driveModal([&] { box.Execute(); },
               [&](QWidget *dialog) {
                   auto *caption = dialog->findChild<TRxGradientCaption *>();
                   ASSERT_NE(caption, nullptr);
                   ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
                   strip = QRect(caption->mapTo(dialog, QPoint(0, 0)), caption->size());
                   captionHeight = QFontMetrics(caption->font()).height();
                   before = dialog->pos();
                   // A press at (10, 5) and a release at (60, 25) drag by (50, 20), so the box
                   // moves from (100, 100) to (150, 120).
                   QTest::mousePress(caption, Qt::LeftButton, {}, QPoint(10, 5));
                   QTest::mouseMove(caption, QPoint(60, 25));
                   QTest::mouseRelease(caption, Qt::LeftButton, {}, QPoint(60, 25));
                   after = dialog->pos();
               });
    EXPECT_EQ(before, QPoint(100, 100));
    EXPECT_EQ(after, QPoint(150, 120));
    // The client area starts right under the strip, so the strip must be exactly as wide as the
    // client area.
    const QRect client(QPoint(strip.left(), strip.bottom() + 1), box.lastLayout().client);
    EXPECT_GT(strip.left(), 0) << "inside the border";
    EXPECT_GT(strip.top(), 0) << "inside the border";
    EXPECT_EQ(strip.width(), client.width());
    EXPECT_GE(strip.height(), captionHeight);
}

TEST_F(MsgBoxTest, ASecondExecuteLaysOutOnlyItsOwnButtons)
{
    TMsgBox box;
    box.SetButtonStyles(btsYesNoCancel);
    int first = 0, second = 0;
    // The second Execute on the same box must not keep the three buttons of the first.
    driveModal([&] { box.Execute(); },
               [&](QWidget *dialog) { first = static_cast<int>(buttonsOf(dialog).size()); });
    box.SetButtonStyles(btsOk);
    driveModal([&] { box.Execute(); },
               [&](QWidget *dialog) { second = static_cast<int>(buttonsOf(dialog).size()); });
    EXPECT_EQ(first, 3);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(box.lastLayout().buttons.size(), 1);
}

TEST_F(MsgBoxTest, PlacementByAppearence)
{
    QWidget parent;
    // At (10, 5) and 100 x 60, centring the box on this parent would give it a negative corner;
    // the box is put at (0, 0) instead.
    parent.setGeometry(10, 5, 100, 60);
    parent.show();

    struct Case {
        const char *what;
        Appearences appearence;
        QWidget *parent;
        std::function<void(QPoint at, QSize size)> check;
    };
    const QList<Case> cases = {
        {"custom place", apCustom, nullptr,
         [](QPoint at, QSize) { EXPECT_EQ(at, QPoint(33, 44)); }},
        {"a parent near the top left never puts the box off screen", apParentCenter, &parent,
         [](QPoint at, QSize) { EXPECT_EQ(at, QPoint(0, 0)); }},
        {"centred on the screen", apScreenCenter, nullptr,
         [](QPoint at, QSize size) {
             const QRect screen = QGuiApplication::primaryScreen()->geometry();
             // Integer division: an odd rest of the screen's width or height leaves the box one
             // pixel nearer the left or the top.
             EXPECT_EQ(at.x(), screen.x() + (screen.width() - size.width()) / 2);
             EXPECT_EQ(at.y(), screen.y() + (screen.height() - size.height()) / 2);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TMsgBox box;
        box.SetAppearence(c.appearence);
        box.SetFormLeft(33);
        box.SetFormTop(44);
        QPoint at;
        QSize size;
        driveModal([&] { box.Execute(c.parent); },
                   [&](QWidget *dialog) {
                       at = dialog->frameGeometry().topLeft();
                       size = dialog->frameGeometry().size();
                   });
        c.check(at, size);
    }

    // A large parent in the middle: the box is centred on it.
    parent.setGeometry(200, 150, 600, 400);
    TMsgBox box;
    box.SetAppearence(apParentCenter);
    QRect shown;
    driveModal([&] { box.Execute(&parent); },
               [&](QWidget *dialog) { shown = dialog->frameGeometry(); });
    const QRect p = parent.frameGeometry();
    // The corner is the parent's middle minus half the box's size, both halved with integer
    // division.
    EXPECT_EQ(shown.left(), p.left() + p.width() / 2 - shown.width() / 2);
    EXPECT_EQ(shown.top(), p.top() + p.height() / 2 - shown.height() / 2);
}

TEST_F(MsgBoxTest, TheHookAnswersWithoutShowingAnything)
{
    bool shown = false;
    // The hook answers every request with the string "2", and Execute turns it into the number 2;
    // shown checks that no modal window exists while the hook is asked.
    HookAnswers hook([&](const dialogs::Request &) -> std::optional<QVariant> {
        shown = QApplication::activeModalWidget() != nullptr;
        return QVariant(QStringLiteral("2"));
    });
    TMsgBox box;
    box.SetButtonStyles(btsYesNo);
    box.SetCaption(QStringLiteral("Zelbar"));
    box.SetLines({QStringLiteral("Zelbar 1.4"), QString(), QStringLiteral("Make it yours?")});

    EXPECT_EQ(box.Execute(), 2);
    EXPECT_EQ(box.LastResult(), 2);
    EXPECT_FALSE(shown);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    ASSERT_EQ(hook.requests.size(), 1);
    const dialogs::Request &r = hook.requests.first();
    EXPECT_EQ(r.kind, QStringLiteral("TMsgBox"));
    EXPECT_EQ(r.title, QStringLiteral("Zelbar"));
    // The request's text joins the lines with newlines and, unlike the label's text, has no
    // newline after the last line.
    EXPECT_EQ(r.text, QStringLiteral("Zelbar 1.4\n\nMake it yours?"));
    EXPECT_EQ(r.cancel.toInt(), 0);
    // The cancel value is a valid 0, so the request can be told apart from one with no cancel
    // value at all.
    EXPECT_TRUE(r.cancel.isValid());

    // Without a caption the box carries the application's title.
    box.SetCaption(QString());
    // With an empty caption the request carries the same title as before.
    box.Execute();
    EXPECT_EQ(hook.requests.last().title, QStringLiteral("Zelbar"));
}

TEST_F(MsgBoxTest, BuiltInIconsAreDrawnOnCyan)
{
    struct Case {
        MsgBoxTypes type;
        QList<QColor> colours; // colours the picture must hold
    };
    const QColor grey(128, 128, 128);
    const QList<Case> cases = {
        {mbAsk, {Qt::white, QColor(0, 0, 255), Qt::black, grey}},
        {mbInfo, {Qt::white, QColor(0, 0, 255), Qt::black, grey}},
        {mbWarn, {QColor(255, 255, 0), Qt::black, grey}},
        {mbError, {QColor(255, 0, 0), Qt::white, grey}},
    };
    QList<QImage> icons;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        const QImage icon = msgBoxIcon(c.type);
        ASSERT_EQ(icon.size(), QSize(32, 32));
        // The corner pixel is pure cyan, the ground every built-in icon is drawn on.
        EXPECT_EQ(QColor(icon.pixel(0, 0)), QColor(0, 255, 255));
        QSet<QRgb> present;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                present.insert(icon.pixel(x, y) & 0xFFFFFF);
        for (const QColor &colour : c.colours)
            EXPECT_TRUE(present.contains(colour.rgb() & 0xFFFFFF)) << colour.name().toStdString();
        // The shadow lies at the lower right of the drawing.
        bool shadowLowerRight = false;
        // Only the lower right quarter of the 32 x 32 icon is searched for the grey.
        for (int y = 16; y < 32; ++y)
            for (int x = 16; x < 32; ++x)
                shadowLowerRight |= QColor(icon.pixel(x, y)) == grey;
        EXPECT_TRUE(shadowLowerRight);
        // Each icon is compared with the ones before it, so no two types share a picture.
        for (const QImage &other : icons)
            EXPECT_NE(icon, other);
        icons.append(icon);
    }
    // mbCustom has no built-in icon.
    EXPECT_TRUE(msgBoxIcon(mbCustom).isNull());
}

TEST_F(MsgBoxTest, EveryExecuteReplacesTheCustomImageByTheTypesIcon)
{
    // The hook closes every box at once with 1, so only the image state is tested.
    HookAnswers hook([](const dialogs::Request &) { return std::optional<QVariant>(1); });
    QImage own(40, 20, QImage::Format_RGB32);
    own.fill(Qt::green);
    TMsgBox box;
    box.SetCustomImage(own);
    box.SetTransparentColor(cl::Green);

    box.SetMsgBoxType(mbCustom);
    box.Execute();
    // mbCustom keeps both the picture and its transparent colour.
    EXPECT_EQ(box.CustomImage(), own);
    EXPECT_EQ(box.TransparentColor(), cl::Green);

    box.SetMsgBoxType(mbAsk);
    box.Execute();
    // A built-in type writes its icon into CustomImage and sets TransparentColor to clNone.
    EXPECT_EQ(box.CustomImage(), msgBoxIcon(mbAsk));
    EXPECT_EQ(box.TransparentColor(), TMsgBox::clNone);

    // The icon stays after the box is gone, also for a later mbCustom.
    box.SetMsgBoxType(mbCustom);
    box.Execute();
    // The icon written by the earlier mbAsk run is what mbCustom now shows.
    EXPECT_EQ(box.CustomImage(), msgBoxIcon(mbAsk));
}

TEST_F(MsgBoxTest, ThePictureIsDrawnWithItsTransparentColour)
{
    // A red picture with a blue square in the middle; red is made transparent.
    QImage own(20, 20, QImage::Format_RGB32);
    own.fill(QColor(255, 0, 0));
    for (int y = 5; y < 15; ++y)
        for (int x = 5; x < 15; ++x)
            own.setPixel(x, y, qRgb(0, 0, 255));

    struct Case {
        const char *what;
        MsgBoxTypes type;
        TColor transparent;
        // Measured from the picture's corner, which lies 12 pixels right of and below the client
        // area's corner.
        QPoint probe;        // within the picture
        bool showsBackground;
    };
    const QList<Case> cases = {
        {"chosen colour value (red) is transparent", mbCustom, cl::Red, QPoint(1, 1), true},
        {"other colours are drawn", mbCustom, cl::Red, QPoint(10, 10), false},
        {"a colour that is not in the picture hides nothing", mbCustom, cl::Blue, QPoint(1, 1),
         false},
        {"none: the top-left pixel's colour", mbCustom, TMsgBox::clNone, QPoint(1, 1), true},
        {"icons: the cyan around them is transparent", mbError, cl::Red, QPoint(0, 0), true},
        {"icons: the disc is drawn", mbError, cl::Red, QPoint(14, 14), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TMsgBox box;
        box.SetMsgBoxType(c.type);
        box.SetCustomImage(own);
        box.SetTransparentColor(c.transparent);
        QImage shot;
        QColor background;
        QPoint client; // the corner of the client area in the box
        driveModal([&] { box.Execute(); },
                   [&](QWidget *dialog) {
                       shot = dialog->grab().toImage();
                       background = dialog->palette().window().color();
                       if (auto *label = dialog->findChild<QLabel *>())
                           client = label->parentWidget()->mapTo(dialog, QPoint(0, 0));
                   });
        ASSERT_FALSE(shot.isNull());
        // A transparent pixel shows the dialog's window colour from its palette.
        const QColor seen = shot.pixelColor(client + QPoint(12, 12) + c.probe);
        EXPECT_EQ(seen == background, c.showsBackground)
            << seen.name().toStdString() << " against " << background.name().toStdString();
    }
}

TEST_F(MsgBoxTest, AnAnimationTakesThePlaceOfThePicture)
{
    QTemporaryDir dir;
    testsupport::AviSpec spec;
    spec.width = 40;
    spec.height = 30;
    spec.palette = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    // 30 rows of 40 bytes, each byte being palette index 1 (white); the two frames are the same.
    QList<QByteArray> rows(30, QByteArray(40, '\1'));
    spec.frames = {testsupport::indexedFrame(rows), testsupport::indexedFrame(rows)};
    const QString clip = dir.filePath(QStringLiteral("clip.avi"));
    QFile f(clip);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(testsupport::buildAvi(spec));
    f.close();

    TMsgBox box;
    box.SetMsgBoxType(mbCustom);
    box.SetAVIFile(clip);
    box.SetLines({QStringLiteral("Working...")});
    QRect animation;
    bool running = false;
    driveModal([&] { box.Execute(); },
               [&](QWidget *dialog) {
                   if (auto *as = dialog->findChild<TAS *>()) {
                       animation = as->geometry();
                       running = as->isRunning();
                   }
               });
    EXPECT_EQ(animation, QRect(12, 12, 40, 30)); // the clip's own size
    EXPECT_TRUE(running);
    // The text starts beside the 40-pixel clip: margin 12, clip 40, gap 8.
    EXPECT_EQ(box.lastLayout().label.left(), 12 + 40 + 8);
    const QFontMetrics fm(QFont(QStringLiteral("MS Sans Serif"), 8));
    // The label is as tall as the clip (30) or one line pitch, whichever is greater.
    EXPECT_EQ(box.lastLayout().label.height(), std::max(30, fm.height() + 2));

    // A clip that cannot be opened is reported; the control stays, empty, at its
    // size of 32 x 32, and the text keeps its place beside it.
    HookAnswers hook([](const dialogs::Request &r) -> std::optional<QVariant> {
        // Only the error report is answered; the message box is left to the dialog itself.
        if (r.kind == QStringLiteral("ErrorBox"))
            return QVariant();
        return std::nullopt;
    });
    box.SetAVIFile(dir.filePath(QStringLiteral("missing.avi")));
    driveModal([&] { box.Execute(); }, [](QWidget *) {});
    // Both requests are recorded in order: first the box, then the error about the clip.
    ASSERT_EQ(hook.requests.size(), 2);
    EXPECT_EQ(hook.requests[0].kind, QStringLiteral("TMsgBox"));
    EXPECT_EQ(hook.requests[1].kind, QStringLiteral("ErrorBox"));
    EXPECT_TRUE(hook.requests[1].text.startsWith(QStringLiteral("Could not open AVI ")));
    // The control that could not load its clip keeps 32 pixels of width, so the text starts at 12
    // + 32 + 8.
    EXPECT_EQ(box.lastLayout().label.left(), 12 + 32 + 8);
}
