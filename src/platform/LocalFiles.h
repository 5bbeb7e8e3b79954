#pragma once
// Looking at files by their names, where a name may hold bytes that are not UTF-8.
//
// The toolkit's own file classes turn a name into bytes as UTF-8 and a byte that is
// none into a replacement mark, so a file named "Caf\xE9.mp3" is never found through
// them, and a folder listing names it wrongly. These functions take and give names as
// fromLocalBytes makes them (platform/text/LocalText.h), so every byte reaches the file system as it
// was. Every place where a song's, a playlist's, a picture's or a folder's path meets
// the file system goes through here or through toLocalBytes.
#include <QString>
#include <QStringList>

class QUrl;

namespace zelbar {

// stat() of the path, following links.
bool isFile(const QString &path);
bool isFolder(const QString &path);
bool pathExists(const QString &path);

enum class EntryKind { Files, Folders, All };

// The names of the folder's entries of that kind (links followed to tell files from
// folders; hidden entries included, "." and ".." left out), in the order the system
// gives them. Files are regular files. A folder that cannot be read has none.
QStringList folderEntries(const QString &folder, EntryKind kind);

// The local path of a "file:" URL with every byte of its percent-encoded path kept
// (QUrl::toLocalFile reads them as UTF-8); empty for any other URL.
QString localFileOf(const QUrl &url);
// The local paths of the "file:" URLs among these (files dropped on a window), in order.
QStringList localFilesOf(const QList<QUrl> &urls);

// open() of the path; -1 with errno set when it fails.
int openLocal(const QString &path, int flags, unsigned mode = 0666);

} // namespace zelbar
