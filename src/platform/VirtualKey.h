#pragma once
// VirtualKey: the Windows virtual-key numbers that the windows' key handlers compare
// against, made from Qt key events, and the Shift, Ctrl and Alt state of an event.
//
// Letters are their capital letter (65-90) and digits their character (48-57) in
// either shift state; keys of the numeric keypad (Qt's keypad modifier) have their
// own numbers (digits 96-105, * + - . / as 106, 107, 109, 110, 111), except Enter,
// which is VK_RETURN as on the main block. The punctuation keys are numbered by the
// US layout's key positions (VK_OEM_*), their shifted characters included, and so
// are the shifted digits ("!" is the key 1). A key with no Windows number gives 0.
#include <Qt>

class QKeyEvent;

namespace zelbar {

constexpr int VK_BACK = 8, VK_TAB = 9, VK_CLEAR = 12, VK_RETURN = 13, VK_SHIFT = 16,
              VK_CONTROL = 17, VK_MENU = 18, VK_PAUSE = 19, VK_CAPITAL = 20, VK_ESCAPE = 27,
              VK_SPACE = 32, VK_PRIOR = 33, VK_NEXT = 34, VK_END = 35, VK_HOME = 36,
              VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40, VK_SELECT = 41,
              VK_PRINT = 42, VK_EXECUTE = 43, VK_SNAPSHOT = 44, VK_INSERT = 45,
              VK_DELETE = 46, VK_HELP = 47, VK_LWIN = 91, VK_RWIN = 92, VK_APPS = 93,
              VK_SLEEP = 95;
// The main block's digits and letters: VK_0 + n and VK_A + n.
constexpr int VK_0 = 48, VK_A = 65;
constexpr int VK_NUMPAD0 = 96, VK_MULTIPLY = 106, VK_ADD = 107, VK_SEPARATOR = 108,
              VK_SUBTRACT = 109, VK_DECIMAL = 110, VK_DIVIDE = 111;
// F1 to F24: VK_F1 + n.
constexpr int VK_F1 = 112, VK_F2 = 113, VK_F3 = 114, VK_F4 = 115, VK_F5 = 116, VK_F6 = 117,
              VK_F7 = 118, VK_F8 = 119, VK_F9 = 120, VK_F10 = 121, VK_F11 = 122, VK_F12 = 123,
              VK_F24 = 135;
constexpr int VK_NUMLOCK = 144, VK_SCROLL = 145;
constexpr int VK_BROWSER_BACK = 166, VK_BROWSER_FORWARD = 167, VK_BROWSER_REFRESH = 168,
              VK_BROWSER_STOP = 169, VK_BROWSER_SEARCH = 170, VK_BROWSER_FAVORITES = 171,
              VK_BROWSER_HOME = 172, VK_VOLUME_MUTE = 173, VK_VOLUME_DOWN = 174,
              VK_VOLUME_UP = 175, VK_MEDIA_NEXT_TRACK = 176, VK_MEDIA_PREV_TRACK = 177,
              VK_MEDIA_STOP = 178, VK_MEDIA_PLAY_PAUSE = 179, VK_LAUNCH_MAIL = 180;
constexpr int VK_OEM_1 = 186, VK_OEM_PLUS = 187, VK_OEM_COMMA = 188, VK_OEM_MINUS = 189,
              VK_OEM_PERIOD = 190, VK_OEM_2 = 191, VK_OEM_3 = 192, VK_OEM_4 = 219,
              VK_OEM_5 = 220, VK_OEM_6 = 221, VK_OEM_7 = 222;

// The Shift, Ctrl and Alt keys held with an event.
struct ShiftState {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool operator==(const ShiftState &) const = default;
};

ShiftState shiftState(Qt::KeyboardModifiers modifiers);
ShiftState shiftState(const QKeyEvent &event);

// The virtual-key number of a Qt key (Qt::Key) pressed with these modifiers; only the
// keypad modifier counts here.
int virtualKey(int qtKey, Qt::KeyboardModifiers modifiers);
int virtualKey(const QKeyEvent &event);

} // namespace zelbar
