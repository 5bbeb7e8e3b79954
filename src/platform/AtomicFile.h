#pragma once
// Replaces a file's content as one step: the bytes go to a new file in the same
// folder, which is flushed to the disk and then renamed over the old one. A crash, a
// full disk or a file size limit in the middle leaves the old file as it was; every
// short or failed write counts as a failure (QSaveFile takes a short write at the
// file size limit for success, so it is not used here).
//
// Only a regular file is ever replaced. A symbolic link is followed, link by link,
// to the file it finally names, which is replaced while every link stays as it was;
// a link that leads nowhere, a chain of links that does not end, or a path that is
// (or leads to) a folder, a device, a pipe or a socket is refused and left as it is.
// An existing file keeps its permissions (and, where allowed, its owner); a new one
// gets `newFileMode` less the process's umask.
//
// The new content is written to "." + file name + "." + hexadecimal digits + ".tmp"
// beside the file, which holds an flock() for the whole save. A save that was cut
// off (the process killed, the machine off) leaves that file behind;
// removeStaleTempFiles clears such leftovers of a folder and leaves alone every file
// another process is still saving through.
#include <QByteArray>
#include <QString>

#include <functional>

#include <sys/types.h>

namespace zelbar {

// False when the file could not be replaced; `reason` then says why.
bool replaceFileContent(const QString &path, const QByteArray &bytes, QString *reason = nullptr,
                        mode_t newFileMode = 0666);

// Gives the next bytes of the content into `buffer` (at most `room` of them) and
// returns how many it gave, 0 at the end, or -1 when it cannot read them, with
// `reason` then saying why.
using ContentSource = std::function<qint64(char *buffer, qint64 room, QString *reason)>;

// replaceFileContent for content that comes in pieces (a copy of a large file): every
// piece is written as it comes, and a source that fails leaves the file as it was.
bool replaceFileContentFrom(const QString &path, const ContentSource &next, QString *reason = nullptr,
                            mode_t newFileMode = 0666);

// Removes the temporary files of cut-off saves from the folder: regular files (not
// links) named exactly as replaceFileContent names them, owned by this user, not
// changed in the last ten seconds and not locked by a save still running.
void removeStaleTempFiles(const QString &folder);

} // namespace zelbar
