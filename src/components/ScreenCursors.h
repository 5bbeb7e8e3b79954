#pragma once
// ScreenCursors: the application's cursors by number, as the windows give them to
// their controls. The negative numbers are the built-in cursors of the class library
// (crDefault 0, crArrow -2, ... crHandPoint -21); a program may install its own
// cursor under any number, replacing a built-in one. A number that is neither gives
// the default arrow.
#include <QCursor>

namespace zelbar {

using TCursor = int;

constexpr TCursor crDefault = 0, crNone = -1, crArrow = -2, crCross = -3, crIBeam = -4,
                  crSizeNESW = -6, crSizeNS = -7, crSizeNWSE = -8, crSizeWE = -9,
                  crUpArrow = -10, crHourGlass = -11, crDrag = -12, crNoDrop = -13,
                  crHSplit = -14, crVSplit = -15, crMultiDrag = -16, crSQLWait = -17,
                  crNo = -18, crAppStart = -19, crHelp = -20, crHandPoint = -21,
                  crSizeAll = -22;

// The cursor installed under a number, else the built-in one, else the arrow.
QCursor ScreenCursor(TCursor index);
// Installs a cursor under a number, replacing what was there.
void SetScreenCursor(TCursor index, const QCursor &cursor);
// True when a cursor of the program's own was installed under the number.
bool HasOwnScreenCursor(TCursor index);

// The command labels' cursor: a 32 x 32 two-colour pointing hand, hot spot (11, 5) at
// the tip of the raised index finger.
QCursor HandPressCursor();

} // namespace zelbar
