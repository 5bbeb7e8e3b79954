#pragma once
// The line model under IniFile and the registry store: a profile file held as its
// lines, with an index that says for each line whether it opens a section, holds a
// key or is anything else (comments, blank lines, junk), so that lookups never scan
// the text of long lines again.
//
// Line rules: a line whose first non-blank character is "[" and that holds a "]"
// opens a section named by the text between the "[" and the last "]", blanks
// removed. A line with "=" whose text before the first "=" is not empty after its
// blanks are removed (and does not begin with ";") is a key line. Every other line is
// kept untouched and takes no part in lookups. Names compare without regard to
// letter case; only the first section of a name counts, and within it the first key.
//
// Each line keeps the end it had in the file (platform/text/LineEnds.h): a line that
// an edit replaces keeps its end, a line an edit adds ends in CR LF, so that writing
// the lines back changes the bytes of the edited lines only.
#include "platform/text/LineEnds.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

namespace zelbar::ini {

struct LineInfo {
    enum Kind : unsigned char { Other, Section, Key };
    Kind kind = Other;
    qsizetype nameFrom = 0; // the name, blanks removed
    qsizetype nameLength = 0;
    qsizetype valueFrom = 0; // the first character after "=" (key lines)
    bool operator==(const LineInfo &) const = default;
};

// A line's text, without its end, and the end it had.
struct Line {
    QString text;
    LineEnding end = LineEnding::CrLf;
};

using Lines = std::vector<Line>;
using Index = std::vector<LineInfo>;

// Splits file bytes into lines at CR LF, LF or a lone CR, read as UTF-8 with every
// byte that is none kept (fromLocalBytes), so that a file written in a Windows code
// page, or naming files whose names are not UTF-8, goes back byte for byte, changed
// lines included, and a path read from it names its file. A UTF-8 byte order mark at
// the start is dropped; `byteOrderMark` then says that there was one.
Lines splitLines(const QByteArray &bytes, bool *byteOrderMark = nullptr);
// The lines as bytes again (toLocalBytes), each followed by its own end, behind a
// byte order mark when `byteOrderMark` is set: the bytes that splitLines read, as
// long as no line changed.
QByteArray joinLines(const Lines &lines, bool byteOrderMark = false);

// splitLines and indexLines in one.
void readLines(const QByteArray &bytes, Lines &lines, Index &index, bool *byteOrderMark = nullptr);

LineInfo classify(const QString &line);
Index indexLines(const Lines &lines);

bool isBlank(QChar c);
QStringView trimmedBlanks(QStringView text);

// The name of a section or key line.
QStringView nameOf(const Lines &lines, const Index &index, qsizetype line);
// The value of a key line, blanks around it removed (not cut).
QStringView valueOf(const Lines &lines, const Index &index, qsizetype line);

// Line number of the first section of that name, or -1.
qsizetype findSection(const Lines &lines, const Index &index, QStringView section);
// The line after the last line of the section that opens at `sectionLine`.
qsizetype sectionEnd(const Index &index, qsizetype sectionLine);
// Line number of the first key of that name in the first section of that name, or -1.
qsizetype findKey(const Lines &lines, const Index &index, QStringView section, QStringView key);

QStringList sectionNames(const Lines &lines, const Index &index);
QStringList keyNames(const Lines &lines, const Index &index, QStringView section);

// Replaces the key's value where the key stands (keeping the key's spelling; a line
// that already holds the value, as valueOf reads it, is left as it is), or
// appends the key after the last non-blank line of its section, or appends the
// section (after one blank line) with the key when the section is missing.
void setValue(Lines &lines, Index &index, const QString &section, const QString &key,
              const QString &value);
// Appends the section line when the section is missing; false when it was there.
bool addSection(Lines &lines, Index &index, const QString &section);
// Removes every key line of that name from the first section of that name.
bool removeKey(Lines &lines, Index &index, QStringView section, QStringView key);
// Removes every section of that name with all of its lines.
bool removeSection(Lines &lines, Index &index, QStringView section);

} // namespace zelbar::ini
