#pragma once
// Replaces a file's content as one step: the bytes go to a new file in the same
// folder, which is flushed to the disk and then renamed over the old one. A crash, a
// full disk or a file size limit in the middle leaves the old file as it was; every
// short or failed write counts as a failure (QSaveFile takes a short write at the
// file size limit for success, so it is not used here).
//
// An existing file keeps its permissions (and, where allowed, its owner); a new one
// gets `newFileMode` less the process's umask. When the path is a symbolic link to a
// file, that file is replaced and the link stays.
#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace zelbar {

// False when the file could not be replaced; `reason` then says why.
bool replaceFileContent(const QString &path, const QByteArray &bytes, QString *reason = nullptr,
                        mode_t newFileMode = 0666);

} // namespace zelbar
