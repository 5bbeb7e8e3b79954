#pragma once
// ProgramIcons: the programs' own pictures, drawn at the sizes the desktop's icon
// theme looks for (assets/icons, made by scripts/make-icons.py) and built into both
// programs, since each registers file types that show them. An icon is known by its
// theme name: "zelbar" (the player), "zelbar-1" (the player's second icon, for its
// playlists), "zelbardrapel" (the skin editor).
//
// Each picture is decoded once per process, at its first use, and every icon made
// here holds that one decoded pixmap, so the window icon and the tray icon of a
// program share their pictures. A window carries its icon to the X server each time
// it is made (the toolkit sends it twice per window), so the windows get only the
// sizes a window manager shows; the large sizes serve the desktop's icon theme, to
// which they are copied as files, and are decoded only when an icon of every size is
// asked for. Icons are made on the GUI thread, while an application object exists.
#include <QIcon>
#include <QList>
#include <QString>

namespace zelbar {

// The sizes a window manager shows of a window's icon: its title bar, window menu,
// task list and window switcher. Larger places scale these or look the icon up in
// the icon theme.
inline const QList<int> WindowIconSizes = {16, 24, 32, 48};
// The sizes of a slot in the desktop's notification area.
inline const QList<int> TrayIconSizes = {16, 24, 32};

// The sizes drawn for the icon, smallest first; empty when no icon has the name.
QList<int> programIconSizes(const QString &name);
// The picture of one size, as a file name Qt opens (a resource).
QString programIconFile(const QString &name, int size);
// Every size of the icon as one icon; a null icon when no icon has the name.
QIcon programIcon(const QString &name);
// The icon at those of the sizes given that are drawn; a null icon when none is.
QIcon programIcon(const QString &name, const QList<int> &sizes);
// The icon a program gives its windows (WindowIconSizes).
QIcon programWindowIcon(const QString &name);
// The icon at rest in the notification area (TrayIconSizes).
QIcon programTrayIcon(const QString &name);

} // namespace zelbar
