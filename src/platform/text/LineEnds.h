#pragma once
// The line ends of the programs' text files, kept as each line had it.
//
// A file is read into lines at CR LF, LF or a lone CR, each line remembering which
// of these ended it; the last line of a file that does not end in a line end has
// none. Writing a file back puts every line's own end after it, so that the lines a
// save leaves alone keep their bytes, and a file that nothing changed comes out as it
// went in. A line the program adds ends in CR LF, and a line without an end that is
// no longer the last one gets CR LF too, so that it never runs into the next.
#include <QByteArray>
#include <QByteArrayView>

#include <vector>

namespace zelbar {

enum class LineEnding : unsigned char { CrLf, Lf, Cr, None };

// Where one line of some bytes lies (its text without the end) and how it ended.
struct LineSpan {
    qsizetype from = 0;
    qsizetype length = 0;
    LineEnding end = LineEnding::CrLf;
};

// The lines of `bytes` from `from` on. No bytes give no lines; bytes that end in a
// line end give no empty line after it.
std::vector<LineSpan> splitLineSpans(QByteArrayView bytes, qsizetype from = 0);

// Appends the end of a line: its own, or CR LF for a line without one that is not
// the last.
void appendLineEnd(QByteArray &out, LineEnding end, bool last);

// Joins `lines` into the bytes of a file that held `before`: each line takes the end
// of a line of the same bytes in `before` (the first such line not yet taken, in file
// order), so that lines a save leaves alone keep their ends wherever they now stand;
// a line that `before` does not hold ends in CR LF.
QByteArray joinKeepingEnds(const std::vector<QByteArray> &lines, QByteArrayView before);

} // namespace zelbar
