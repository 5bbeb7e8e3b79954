// VirtualKey: turning Qt's key codes into Windows virtual-key numbers.
#include "VirtualKey.h"

#include <QKeyEvent>

namespace zelbar {

namespace {

// Gives the keypad's own number only for the digits and the five operators. Any other key gives 0,
// and virtualKey then treats it as a key of the main block.
int keypadKey(int qtKey)
{
    // Qt numbers the digit keys in a row, as Windows numbers the keypad digits, so the offset
    // carries over: keypad 7 gives 96 + 7 = 103.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return VK_NUMPAD0 + (qtKey - Qt::Key_0);
    switch (qtKey) {
    case Qt::Key_Asterisk:
        return VK_MULTIPLY;
    case Qt::Key_Plus:
        return VK_ADD;
    case Qt::Key_Minus:
        return VK_SUBTRACT;
    case Qt::Key_Period:
    case Qt::Key_Comma: // the decimal key of layouts that write a decimal comma
        return VK_DECIMAL;
    case Qt::Key_Slash:
        return VK_DIVIDE;
    default:
        return 0; // Enter and the keys with Num Lock off read as on the main block
    }
}

// Printable keys of the main block that are no letter or digit, by the character
// they give with or without Shift on the US layout.
int characterKey(int qtKey)
{
    // A shifted digit takes the number of its digit key on the US layout, so "!" gives 48 + 1 = 49
    // and ")" gives 48, the 0 key. "*" and "+" reach this switch only without the keypad modifier,
    // since keypadKey answers them first when it is set.
    switch (qtKey) {
    case Qt::Key_Exclam:
        return VK_0 + 1;
    case Qt::Key_At:
        return VK_0 + 2;
    case Qt::Key_NumberSign:
        return VK_0 + 3;
    case Qt::Key_Dollar:
        return VK_0 + 4;
    case Qt::Key_Percent:
        return VK_0 + 5;
    case Qt::Key_AsciiCircum:
        return VK_0 + 6;
    case Qt::Key_Ampersand:
        return VK_0 + 7;
    case Qt::Key_Asterisk:
        return VK_0 + 8;
    case Qt::Key_ParenLeft:
        return VK_0 + 9;
    case Qt::Key_ParenRight:
        return VK_0;
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
        return VK_OEM_1;
    case Qt::Key_Equal:
    case Qt::Key_Plus:
        return VK_OEM_PLUS;
    case Qt::Key_Comma:
    case Qt::Key_Less:
        return VK_OEM_COMMA;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        return VK_OEM_MINUS;
    case Qt::Key_Period:
    case Qt::Key_Greater:
        return VK_OEM_PERIOD;
    case Qt::Key_Slash:
    case Qt::Key_Question:
        return VK_OEM_2;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
        return VK_OEM_3;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
        return VK_OEM_4;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
        return VK_OEM_5;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
        return VK_OEM_6;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
        return VK_OEM_7;
    default:
        return 0;
    }
}

int namedKey(int qtKey)
{
    // F1 to F24 lie in a row in Qt as in Windows, so F5 gives 112 + 4 = 116.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return VK_F1 + (qtKey - Qt::Key_F1);
    // Several Qt keys share one number here, so a handler cannot tell them apart: Backtab reads as
    // Tab, Enter as Return, AltGr as Alt, Meta and the left Super as the left Windows key, and
    // play, pause and their toggle as one media key.
    switch (qtKey) {
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return VK_TAB;
    case Qt::Key_Clear:
        return VK_CLEAR;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Shift:
        return VK_SHIFT;
    case Qt::Key_Control:
        return VK_CONTROL;
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
        return VK_MENU;
    case Qt::Key_Pause:
        return VK_PAUSE;
    case Qt::Key_CapsLock:
        return VK_CAPITAL;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Select:
        return VK_SELECT;
    case Qt::Key_Printer:
        return VK_PRINT;
    case Qt::Key_Execute:
        return VK_EXECUTE;
    case Qt::Key_Print:
        return VK_SNAPSHOT;
    case Qt::Key_Insert:
        return VK_INSERT;
    case Qt::Key_Delete:
        return VK_DELETE;
    case Qt::Key_Help:
        return VK_HELP;
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
        return VK_LWIN;
    case Qt::Key_Super_R:
        return VK_RWIN;
    case Qt::Key_Menu:
        return VK_APPS;
    case Qt::Key_Sleep:
        return VK_SLEEP;
    case Qt::Key_NumLock:
        return VK_NUMLOCK;
    case Qt::Key_ScrollLock:
        return VK_SCROLL;
    case Qt::Key_Back:
        return VK_BROWSER_BACK;
    case Qt::Key_Forward:
        return VK_BROWSER_FORWARD;
    case Qt::Key_Refresh:
        return VK_BROWSER_REFRESH;
    case Qt::Key_Stop:
        return VK_BROWSER_STOP;
    case Qt::Key_Search:
        return VK_BROWSER_SEARCH;
    case Qt::Key_Favorites:
        return VK_BROWSER_FAVORITES;
    case Qt::Key_HomePage:
        return VK_BROWSER_HOME;
    case Qt::Key_VolumeMute:
        return VK_VOLUME_MUTE;
    case Qt::Key_VolumeDown:
        return VK_VOLUME_DOWN;
    case Qt::Key_VolumeUp:
        return VK_VOLUME_UP;
    case Qt::Key_MediaNext:
        return VK_MEDIA_NEXT_TRACK;
    case Qt::Key_MediaPrevious:
        return VK_MEDIA_PREV_TRACK;
    case Qt::Key_MediaStop:
        return VK_MEDIA_STOP;
    case Qt::Key_MediaPlay:
    case Qt::Key_MediaPause:
    case Qt::Key_MediaTogglePlayPause:
        return VK_MEDIA_PLAY_PAUSE;
    case Qt::Key_LaunchMail:
        return VK_LAUNCH_MAIL;
    default:
        return 0;
    }
}

} // namespace

// Only Shift, Ctrl and Alt are kept; Meta and the keypad flag are dropped.
ShiftState shiftState(Qt::KeyboardModifiers modifiers)
{
    return {modifiers.testFlag(Qt::ShiftModifier), modifiers.testFlag(Qt::ControlModifier),
            modifiers.testFlag(Qt::AltModifier)};
}

ShiftState shiftState(const QKeyEvent &event)
{
    return shiftState(event.modifiers());
}

// The order of the tests decides keys that two tables share. The keypad comes first, so keypad "*"
// gives 106 while the main block's "*" falls to characterKey and gives 56. Letters and digits come
// next, then punctuation, then the named keys, whose 0 is the answer for a key that no table
// knows.
int virtualKey(int qtKey, Qt::KeyboardModifiers modifiers)
{
    if (modifiers.testFlag(Qt::KeypadModifier))
        if (const int key = keypadKey(qtKey))
            return key;
    // Qt gives one key code to a letter with or without Shift, so both "c" and "C" give 65 + 2 =
    // 67.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return VK_A + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return VK_0 + (qtKey - Qt::Key_0);
    if (const int key = characterKey(qtKey))
        return key;
    return namedKey(qtKey);
}

int virtualKey(const QKeyEvent &event)
{
    // The event's full modifiers are passed on, so its keypad flag chooses the keypad numbers.
    return virtualKey(event.key(), event.modifiers());
}

} // namespace zelbar
