// The spin edit: the value read from its text, its buttons and keys, the disabled
// editor and the length limit.
#include "widgets/SpinEdit.h"

#include "WidgetTestApp.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using zelbar::TSpinEdit;

namespace {

struct SpinEditTest : ::testing::Test {
    widgettest::AppFirst first;
    TSpinEdit edit;
    int changes = 0;
    SpinEditTest()
    {
        edit.setMinValue(-999);
        edit.setMaxValue(9999);
        edit.setValue(88);
        edit.OnChange = [this] { ++changes; };
    }
};

// The value is the text read as a number: no number counts as the minimum, a number
// out of range as the nearest end.
TEST_F(SpinEditTest, ValueReadsTheTextWithinTheRange)
{
    struct Case {
        const char *text;
        int value;
    } cases[] = {{"88", 88}, {" 12 ", 12}, {"-", -999}, {"", -999}, {"abc", -999},
                 {"-5", -5}, {"12345", 9999}, {"-2000", -999}};
    for (const Case &c : cases) {
        edit.setText(QString::fromLatin1(c.text));
        EXPECT_EQ(edit.Value(), c.value) << c.text;
    }
}

TEST_F(SpinEditTest, ValuesSetByCodeAreClampedAndRaiseTheChange)
{
    edit.setValue(100000);
    EXPECT_EQ(edit.Text(), "9999");
    edit.setValue(-100000);
    EXPECT_EQ(edit.Text(), "-999");
    EXPECT_EQ(changes, 2);
    edit.setValue(-999); // the text stays as it was: no change
    EXPECT_EQ(changes, 2);
}

TEST_F(SpinEditTest, ButtonsStepAndStopAtTheEnds)
{
    edit.setMinValue(1);
    edit.setMaxValue(999);
    edit.setValue(998);
    changes = 0;
    edit.UpClick();
    edit.UpClick();
    EXPECT_EQ(edit.Value(), 999);
    EXPECT_EQ(changes, 1);
    edit.setValue(2);
    edit.DownClick();
    edit.DownClick();
    EXPECT_EQ(edit.Value(), 1);
}

TEST_F(SpinEditTest, TypingRaisesTheChangeForEachCharacter)
{
    edit.editor()->clear();
    changes = 0;
    QTest::keyClicks(edit.editor(), "-12");
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(edit.Value(), -12);
}

// With the editor disabled and three characters at most, as the shutdown minutes are:
// keys type nothing, the buttons and the arrow keys still step the value.
TEST_F(SpinEditTest, DisabledEditorTakesOnlyTheButtons)
{
    edit.setMinValue(1);
    edit.setMaxValue(999);
    edit.setMaxLength(3);
    edit.setEditorEnabled(false);
    edit.setValue(5);
    QTest::keyClicks(edit.editor(), "77");
    EXPECT_EQ(edit.Value(), 5);
    edit.UpClick();
    EXPECT_EQ(edit.Value(), 6);
    QTest::keyClick(edit.editor(), Qt::Key_Up);
    EXPECT_EQ(edit.Value(), 7);
    EXPECT_EQ(edit.MaxLength(), 3);
}

TEST_F(SpinEditTest, MaxLengthLimitsTyping)
{
    edit.setMaxLength(3);
    edit.editor()->clear();
    QTest::keyClicks(edit.editor(), "12345");
    EXPECT_EQ(edit.Text(), "123");
}

} // namespace
