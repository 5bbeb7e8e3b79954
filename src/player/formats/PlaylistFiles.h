#pragma once
// Playlist rows and playlist files.
//
// A playlist row is one text per song: the display name, one TAB, then the location
// (the full path of a local file or a stream URL). The playlist window shows only the
// part before the TAB and sorts rows by their whole text.
//
// Playlist files are UTF-8 text, one entry per line. Lines are read up to CR LF, LF or
// a lone CR; a UTF-8 byte-order mark at the start of a line is dropped (editors put one
// at the start of the file, and playlists joined end to end carry it along). Bytes that
// are no UTF-8 are kept (platform/text/LocalText.h), so a line names a file whose name
// is not UTF-8, and such a location is written back in its own bytes. M3U files
// are written with CR LF after every line, no header and no comment lines; PLS files
// are only read.
//
// Reading resolves every line of an M3U file, in order:
//   a. a relative line joined to the playlist's folder names an existing regular file:
//      the entry is that joined path (an absolute line is never joined, it cannot lie
//      beside the playlist);
//   b. else the line itself names an existing regular file: the entry is the line, made
//      absolute against the current directory so that the row keeps naming the same
//      file wherever the player is started from next time;
//   c. else the line is a stream URL (IsStreamUrl): the entry is the line;
//   d. else the line is skipped (comments, empty lines, missing files, folders, devices,
//      unknown URL schemes, lines holding a NUL character).
// A PLS file drops its first line whatever it holds, and of every other line resolves
// only the text after its first "=" (the whole line when it has none). An M3U file that
// names itself becomes an entry like any other file; reading never follows entries into
// further playlists, so nothing loops.
//
// Entry tables grow with the file: there is no 9,999-entry limit on a load or a save.
// A load holds one QString per accepted entry (about twice the bytes of its line plus a
// small overhead) and streams the file in blocks, holding only the current line, so
// memory follows what is accepted rather than the size of the file; a line costs at
// most two file-status look-ups, and none for a name in a folder that the name before
// found missing (every stream URL lies in such a folder, "http:"), so a folder made
// while one file is being read may be seen only by the next read. A playlist file is read by the rules of readDataFile
// (DataFile.h): a name that is not a regular file (a folder, a named pipe, a device)
// is never opened, and a file larger than PlaylistFileLimit is refused.
//
// None of these touch a window; the playlist window and every other writer of rows
// build on them.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace zelbar {

class TMPEGAudio;

// name, TAB, location. A TAB inside the display name would move the start of the
// location, so it is replaced by a blank.
QString PlaylistRow(const QString &displayName, const QString &location);

// The location of a row: the text after the first TAB; a text without a TAB is its own
// location.
QString RowPath(const QString &row);

// True when the text, in any letter case and cut before its first "//", is exactly
// "HTTP:", "FTP:" or "UDP:" (so "http://host/x" holds, "http:/x" and "https://x" do not).
bool IsStreamUrl(const QString &text);

// Points info at the path (so afterwards it describes that file) and returns the name
// shown for it: with an ID3v1 tag and a non-empty title "Artist - Title", an empty
// artist shown as "No Artist"; otherwise the base name: the path less its last four
// characters, whatever they are, then the part after the last "/". A read failure of
// the device comes through as the StreamReadError of TMPEGAudio.
QString SongDisplayName(TMPEGAudio &info, const QString &path);
// The base name of SongDisplayName alone, for a row made without a read of the file.
QString SongBaseName(const QString &path);

enum class PlaylistKind { M3U, PLS };

// The resolved entries of the playlist file, in line order (see above); nullopt when no
// regular file of that name exists. Throws ClassLibError "Cannot open file ..." when
// the file cannot be opened or is larger than PlaylistFileLimit, and ClassLibError when
// it cannot be read.
//
// keepGoing, when given, is called once for every line read, before the line is
// resolved; when it returns false the read stops at once and the entries of the lines
// before that one are returned. A caller on the GUI thread uses it to keep its windows
// answering during a long load (resolving costs file-status look-ups per line) and to
// stop the load when the program is closing.
std::optional<QStringList> ReadPlaylistEntries(const QString &path, PlaylistKind kind,
                                               const std::function<bool()> &keepGoing = {});

// One row per entry, in order: a stream URL gives URL, TAB, URL; a file gives its
// SongDisplayName, TAB, the entry. Reads every file through info; a StreamReadError
// ends the call.
//
// keepGoing, when given, is called before each file is read; when it returns false
// the rows of the entries before that file are returned, fewer than the entries. The
// playlist window's loader uses it as the reading of the lines does.
QStringList RowsForEntries(const QStringList &entries, TMPEGAudio &info,
                           const std::function<bool()> &keepGoing = {});

// Writes the locations of the rows, in order, one per line, as an M3U file. A location
// that begins with the target's folder and "/" (for the root folder, with "/" alone) is
// written without that beginning; the comparison is exact, letter case included, so a
// folder whose name only begins the same is written in full. A location holding a line
// break cannot be stored in a line and is left out. The file is replaced through
// replaceFileContent (AtomicFile.h): written beside the target and renamed over it only
// when every byte is on the disk, so a failed save (a full disk among others) leaves
// the previous file as it was, and only a regular file is ever replaced (a link is
// followed to one, a link to a device is refused). Throws ClassLibError "Unable to
// write to <target>" on failure.
void WriteM3U(const QString &target, const QStringList &rows);
// The same for the locations `entries` (entries of a playlist file that have no rows
// yet) followed by the locations of `rowCount` rows, each asked of rowAt (0 to
// rowCount - 1) when its line is made, so that the rows of a long list are never all
// copied at once.
void WriteM3U(const QString &target, const QStringList &entries, qsizetype rowCount,
              const std::function<QString(qsizetype)> &rowAt);

} // namespace zelbar
