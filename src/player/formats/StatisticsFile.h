#pragma once
// Statistics rows and the file "Statistics.INF".
//
// A row is one text: song name, TAB, play count in decimal, TAB, the full path of the
// song last counted under that name. The song name is the path less its last four
// characters, then the part after the last "/" (the rule of the playlist's base
// name). A stream URL (IsStreamUrl) less its last four characters gives the part
// after its last "\" or ":", so the host stays in the name:
// "http://radio.example/live.mp3" is counted as "//radio.example/live".
//
// The file holds one row per line, in list order; lines are read up to CR LF, LF or a
// lone CR. Lines are not checked: whatever a line holds is a row, and goes back to the
// file byte for byte as it came, its line end and the bytes that are no UTF-8
// included (platform/text/LocalText.h); a counted row keeps the bytes of its name,
// and a new or changed row ends in CR LF. A count is looked at only when it is
// needed, and then a count that is no decimal integer of 32 bits is a ClassLibError.
//
// None of these touch a window; the statistics window is a thin consumer.
#include <QString>
#include <QStringList>

namespace zelbar {

// The text before the first TAB (the whole row when it has none).
QString StatRowName(const QString &row);
// The text between the first and the second TAB as an integer; throws ClassLibError
// "'<text>' is not a valid integer value" when it is none (blanks around it are
// allowed, as the class library's conversion allows them).
int StatRowCount(const QString &row);
// The text after the second TAB (empty when there is none).
QString StatRowPath(const QString &row);
QString StatRow(const QString &name, int count, const QString &path);

// The name a song is counted under.
QString StatSongName(const QString &path);

// The row that counting the song at `path` once more makes of `row` (a row of the
// same name): the count raised by one (it stays at the largest 32-bit value once
// there) and the path replaced. Throws as StatRowCount.
QString CountedStatRow(const QString &row, const QString &path);

// Sorts the rows by their whole text, case-insensitive, equal rows keeping their
// order (the order of a sorted list box).
void SortStatRowsByName(QStringList &rows);
// Sorts by name, then by play count from the highest down, rows of equal counts
// staying in name order. A count that is no integer throws ClassLibError after the
// rows were sorted by name.
void SortStatRowsByNumber(QStringList &rows);

// The most bytes read from "Statistics.INF".
inline constexpr qint64 StatisticsFileLimit = 128 * 1024 * 1024;

struct StatisticsRead {
    QStringList rows;
    // Empty when the file was read or is missing; else why it could not be read
    // (a folder in its place, no permission, too large).
    QString error;
};

// The rows of the file; a missing file gives none.
StatisticsRead ReadStatistics(const QString &path);

// Replaces the file by the rows, one per line; for no rows the file is removed. A row
// that is a line of the file now keeps that line's end (each line gives its end to
// one row); the others end in CR LF. When that gives the bytes the file holds, the
// file is not written at all. The write goes through replaceFileContent, so a failure (a full disk among others)
// leaves the previous file as it was; only a regular file is replaced or removed (a
// link is followed to one). A row holding a line break cannot be stored in one line
// and is left out. Throws ClassLibError "Unable to write to <path>" with the reason.
void WriteStatistics(const QString &path, const QStringList &rows);

} // namespace zelbar
