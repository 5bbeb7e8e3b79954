// Qt key events as the Windows virtual-key numbers that the key handlers compare.
#include "platform/VirtualKey.h"

#include <QInputDevice>
#include <QKeyEvent>
#include <gtest/gtest.h>

namespace {

// The events' own keyboard: without an application the one Qt makes by itself is
// never freed.
const QInputDevice &keyboard()
{
    // Static, so it lives as long as every event that points to it.
    static const QInputDevice device(QStringLiteral("test keyboard"), 1, QInputDevice::DeviceType::Keyboard);
    return device;
}

QKeyEvent press(int key, Qt::KeyboardModifiers modifiers)
{
    // The scan code, native key and native modifiers are all zero and the text is empty, so
    // virtualKey has only the Qt key and the modifiers to go by.
    return QKeyEvent(QEvent::KeyPress, key, modifiers, 0, 0, 0, QString(), false, 1, &keyboard());
}

struct KeyCase {
    int key;
    Qt::KeyboardModifiers modifiers;
    int expected;
};

// Short names keep the table's columns aligned.
constexpr Qt::KeyboardModifiers None = Qt::NoModifier;
constexpr Qt::KeyboardModifiers Pad = Qt::KeypadModifier;
constexpr Qt::KeyboardModifiers Shift = Qt::ShiftModifier;

// Letters give their upper-case code whatever the modifiers, so Shift+B is 66 and Ctrl+M is 77; a
// shifted symbol gives the digit key it shares, so Shift+"!" is 49. With the keypad flag, digits
// give 96 to 105 and the operators 106 to 111. A keypad comma gives 110 like the keypad period,
// keypad Enter gives 13 like Return, and keypad Home gives 36 as it does without the flag. Qt keys
// with no counterpart, the accented letter among them, give 0.
const KeyCase KeyCases[] = {
    {Qt::Key_A, None, 65},          {Qt::Key_B, Shift, 66},          {Qt::Key_M, Qt::ControlModifier, 77},
    {Qt::Key_Z, None, 90},          {Qt::Key_0, None, 48},           {Qt::Key_9, None, 57},
    {Qt::Key_Exclam, Shift, 49},    {Qt::Key_ParenRight, Shift, 48}, // shifted digits are their key
    {Qt::Key_0, Pad, 96},           {Qt::Key_5, Pad, 101},           {Qt::Key_9, Pad, 105},
    {Qt::Key_Asterisk, Pad, 106},   {Qt::Key_Plus, Pad, 107},        {Qt::Key_Minus, Pad, 109},
    {Qt::Key_Period, Pad, 110},     {Qt::Key_Comma, Pad, 110},       {Qt::Key_Slash, Pad, 111},
    {Qt::Key_Enter, Pad, 13},       {Qt::Key_Home, Pad, 36},         // Num Lock off
    {Qt::Key_Plus, Shift, 187},     {Qt::Key_Minus, None, 189},      {Qt::Key_Asterisk, Shift, 56},
    {Qt::Key_Period, None, 190},    {Qt::Key_Comma, None, 188},      {Qt::Key_Slash, None, 191},
    {Qt::Key_Semicolon, None, 186}, {Qt::Key_BracketLeft, None, 219}, {Qt::Key_Apostrophe, None, 222},
    {Qt::Key_F1, None, 112},        {Qt::Key_F11, None, 122},        {Qt::Key_F12, None, 123},
    {Qt::Key_Left, None, 37},       {Qt::Key_Up, None, 38},          {Qt::Key_Right, None, 39},
    {Qt::Key_Down, None, 40},       {Qt::Key_Space, None, 32},       {Qt::Key_Return, None, 13},
    {Qt::Key_Escape, None, 27},     {Qt::Key_Backspace, None, 8},    {Qt::Key_Tab, None, 9},
    {Qt::Key_Backtab, Shift, 9},    {Qt::Key_Shift, Shift, 16},      {Qt::Key_Control, Qt::ControlModifier, 17},
    {Qt::Key_Alt, Qt::AltModifier, 18}, {Qt::Key_PageUp, None, 33},  {Qt::Key_PageDown, None, 34},
    {Qt::Key_End, None, 35},        {Qt::Key_Home, None, 36},        {Qt::Key_Insert, None, 45},
    {Qt::Key_Delete, None, 46},     {Qt::Key_Pause, None, 19},       {Qt::Key_MediaPlay, None, 179},
    {Qt::Key_VolumeUp, None, 175},  {Qt::Key_unknown, None, 0},      {Qt::Key_Eacute, None, 0},
};

TEST(VirtualKey, KeyEventsGiveTheirWindowsNumbers)
{
    // The failure message prints the key and the modifiers in hex, the form in which Qt's key
    // constants are written.
    for (const KeyCase &c : KeyCases) {
        EXPECT_EQ(zelbar::virtualKey(press(c.key, c.modifiers)), c.expected)
            << "Qt key 0x" << std::hex << c.key << " modifiers 0x" << c.modifiers.toInt();
    }
}

TEST(VirtualKey, ShiftCtrlAndAltState)
{
    struct Case {
        Qt::KeyboardModifiers modifiers;
        zelbar::ShiftState expected;
    };
    // Each expected triple reads shift, ctrl, alt. The keypad flag adds nothing, and Meta counts
    // as none of the three.
    const Case cases[] = {
        {Qt::NoModifier, {false, false, false}},
        {Qt::ShiftModifier, {true, false, false}},
        {Qt::ControlModifier | Qt::KeypadModifier, {false, true, false}},
        {Qt::AltModifier | Qt::ShiftModifier, {true, false, true}},
        {Qt::MetaModifier, {false, false, false}},
    };
    for (const Case &c : cases) {
        // The whole state is compared at once with ==, so a wrong flag in any position fails the
        // case.
        EXPECT_TRUE(zelbar::shiftState(press(Qt::Key_A, c.modifiers)) == c.expected) << "modifiers 0x" << std::hex
                                                              << c.modifiers.toInt();
    }
}

} // namespace
