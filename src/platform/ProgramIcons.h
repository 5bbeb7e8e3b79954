#pragma once
// ProgramIcons: the programs' own pictures, drawn at the sizes the desktop's icon
// theme looks for (assets/icons, made by scripts/make-icons.py) and built into both
// programs, since each registers file types that show them. An icon is known by its
// theme name: "zelbar" (the player), "zelbar-1" (the player's second icon, for its
// playlists), "zelbardrapel" (the skin editor).
#include <QIcon>
#include <QList>
#include <QString>

namespace zelbar {

// The sizes drawn for the icon, smallest first; empty when no icon has the name.
QList<int> programIconSizes(const QString &name);
// The picture of one size, as a file name Qt opens (a resource).
QString programIconFile(const QString &name, int size);
// Every size of the icon as one icon; a null icon when no icon has the name.
QIcon programIcon(const QString &name);

} // namespace zelbar
