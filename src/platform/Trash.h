#pragma once
// Moving a file to the desktop's trash (the freedesktop.org trash), by a name that may
// hold bytes that are not UTF-8 (platform/text/LocalText.h).
//
// A file on the file system of the user's data folder goes to the home trash
// ($XDG_DATA_HOME/Trash); one on another file system to that file system's own trash
// ("$top/.Trash/<uid>" when the administrator made it, else "$top/.Trash-<uid>"), since
// a trash on another file system would mean a copy. The trash's "info" entry that lets
// a file manager put the file back is written first and claims the name; a name that
// is taken gets " 2", " 3" and so on before its extension. Since the entry's name is
// the trash name followed by ".trashinfo", a name too long for that is shortened in
// the trash (its extension kept), while the entry's Path keeps the whole original
// path for the file to go back to. A file that cannot be moved stays where it was,
// and no info entry is left behind.
#include <QString>

namespace zelbar {

// False when the file could not be moved; `reason` then says why.
bool moveToTrash(const QString &path, QString *reason = nullptr);

} // namespace zelbar
