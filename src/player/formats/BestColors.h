#pragma once
// BestColors: the named colour pairs of "ZBColors.mnu" ("My Best Colors"). The file
// is a sequence of entries of three lines each, ended by CR LF and without a header:
// the pair's name, then colour 1 and colour 2 as signed decimal Windows colour
// values. Entry i starts at line 3i. The file exists only while it holds a line.
//
// Reading never changes the file. A file that is there but cannot be used (not a
// regular file, unreadable, larger than ProfileFileLimit) is never written either:
// adding and removing then fail and leave it as it is. Failures are not reported to
// the user; the functions say only whether they did their work.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace zelbar {

// What a colour line that is no number gives.
inline constexpr std::int32_t BestColorDefault1 = 0xFFFFFF; // white
inline constexpr std::int32_t BestColorDefault2 = 0;        // black

struct BestColorPair {
    std::int32_t color1 = BestColorDefault1;
    std::int32_t color2 = BestColorDefault2;
};

// The lines of the file's bytes: ended by LF, a CR before the LF dropped; the end of
// the file ends the last line, and a line end at the very end starts no new line.
QList<QByteArray> BestColorLines(const QByteArray &bytes);

// The entries' names in file order (every third line from the first). Nothing when
// the file is not there or is no regular file; no names when it cannot be read.
std::optional<QStringList> ReadBestColorNames(const QString &path);

// Entry `index`'s colours: its second and third lines read as integers (decimal, or
// hexadecimal after "$" or "0x"). A line that is missing or no number gives white
// for colour 1 and black for colour 2, so a missing file gives white and black.
BestColorPair ReadBestColorPair(const QString &path, int index);

// The name an entry added without one gets: "Zelbar Color " and the number it will
// have in the list (entries so far + 1).
QString DefaultBestColorName(int entries);

// Adds an entry at the end of the file, creating the file when it is missing. Line
// breaks in the name become blanks, so that every entry keeps its three lines; a file
// whose last line lacks its line end gets one first.
bool AppendBestColor(const QString &path, const QString &name, std::int32_t color1,
                     std::int32_t color2);

// Removes entry `index` (its three lines, or those of them the file has) and writes
// the other lines back unchanged, in order; the file is deleted when no line remains.
// An index past the entries changes nothing.
bool RemoveBestColor(const QString &path, int index);

} // namespace zelbar
