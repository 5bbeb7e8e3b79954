// The line model of profile files: splitting a file into lines, finding keys and
// inserting or replacing them in place.
#include "IniText.h"

#include "platform/text/LocalText.h"

namespace zelbar::ini {

namespace {

bool sameName(QStringView a, QStringView b)
{
    // Simple case folding maps one code unit to one, so names of different lengths
    // never match; the length test keeps a long junk line from costing anything.
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

// A line break inside a key or value would make lines of its own on the next read.
QString oneLine(QString text)
{
    // Each CR and LF becomes one blank, so the text keeps its length: "a\r\nb" becomes "a  b".
    for (QChar &c : text)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return text;
}

// A line of blanks only counts as empty, which decides where sections and keys are added.
bool isBlankLine(const Line &line)
{
    return trimmedBlanks(line.text).isEmpty();
}

// Added lines end in CR LF.
void appendLine(Lines &lines, Index &index, const QString &line)
{
    // The index grows in step with the lines, so index[i] describes lines[i].
    lines.push_back({line, LineEnding::CrLf});
    index.push_back(classify(line));
}

void insertLine(Lines &lines, Index &index, qsizetype at, const QString &line)
{
    // Inserting at the same position in both vectors keeps each entry beside its line.
    lines.insert(lines.begin() + at, {line, LineEnding::CrLf});
    index.insert(index.begin() + at, classify(line));
}

void appendSection(Lines &lines, Index &index, const QString &section)
{
    // A blank line sets the new section off from the text before it, unless there are no lines yet
    // or the last one is already blank.
    if (!lines.empty() && !isBlankLine(lines.back()))
        appendLine(lines, index, QString());
    appendLine(lines, index, QLatin1Char('[') + oneLine(section) + QLatin1Char(']'));
}

} // namespace

bool isBlank(QChar c)
{
    // The same set is trimmed from names and values and skipped before an integer.
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\v') ||
           c == QLatin1Char('\f');
}

QStringView trimmedBlanks(QStringView text)
{
    // Blanks are cut from both ends of a view without copying; an all-blank text gives an empty
    // view.
    qsizetype from = 0, to = text.size();
    while (from < to && isBlank(text[from]))
        ++from;
    while (to > from && isBlank(text[to - 1]))
        --to;
    return text.mid(from, to - from);
}

namespace {

// Splits the bytes into lines; with an index, also classifies each line.
void split(const QByteArray &bytes, Lines &lines, Index *index, bool *byteOrderMark)
{
    lines.clear();
    // A mark at the start of a later line is text of that line, not a mark to drop.
    const bool mark = bytes.startsWith("\xEF\xBB\xBF");
    // The flag is optional; splitLines and readLines pass theirs through.
    if (byteOrderMark)
        *byteOrderMark = mark;
    // The spans start after the three mark bytes, so the first line's text never holds the mark.
    const std::vector<LineSpan> spans = splitLineSpans(bytes, mark ? 3 : 0);
    lines.reserve(spans.size());
    if (index) {
        index->clear();
        index->reserve(spans.size());
    }
    const char *data = bytes.constData();
    for (const LineSpan &span : spans) {
        // Each line is decoded on its own and keeps the ending its span found.
        lines.push_back({fromLocalBytes(QByteArrayView(data + span.from, span.length)), span.end});
        if (index)
            index->push_back(classify(lines.back().text));
    }
}

QByteArray join(const Lines &lines, bool byteOrderMark)
{
    QByteArray out;
    qsizetype total = 0;
    // The reserve is an estimate: UTF-16 units plus two for each ending and three for a mark.
    for (const Line &line : lines)
        total += line.text.size() + 2;
    out.reserve(total + 3);
    // A first line that begins with the byte order mark character keeps it only
    // behind a mark of its own, since a read drops the mark at the start.
    if (byteOrderMark || (!lines.empty() && lines.front().text.startsWith(QChar(0xFEFF))))
        out.append("\xEF\xBB\xBF");
    const std::size_t count = lines.size();
    for (std::size_t l = 0; l < count; ++l) {
        out.append(toLocalBytes(lines[l].text));
        // The last argument tells appendLineEnd whether this is the final line.
        appendLineEnd(out, lines[l].end, l + 1 == count);
    }
    return out;
}

} // namespace

Lines splitLines(const QByteArray &bytes, bool *byteOrderMark)
{
    Lines lines;
    // No index is built here, for callers that need the text only.
    split(bytes, lines, nullptr, byteOrderMark);
    return lines;
}

QByteArray joinLines(const Lines &lines, bool byteOrderMark)
{
    return join(lines, byteOrderMark);
}

void readLines(const QByteArray &bytes, Lines &lines, Index &index, bool *byteOrderMark)
{
    split(bytes, lines, &index, byteOrderMark);
}


LineInfo classify(const QString &line)
{
    // A line is a section, a key or neither; only offsets are stored, so nameOf and valueOf take
    // slices of the line later.
    LineInfo info;
    const qsizetype size = line.size();
    qsizetype start = 0;
    while (start < size && isBlank(line[start]))
        ++start;
    if (start == size)
        return info;
    if (line[start] == QLatin1Char('[')) {
        // The last ']' on the line closes the name, so "[a]b]" names section "a]b"; a '[' with no
        // ']' after it is tried as a key, so "[x=1" is the key "[x".
        const qsizetype close = line.lastIndexOf(QLatin1Char(']'));
        if (close > start) {
            QStringView name = QStringView(line).mid(start + 1, close - start - 1);
            const QStringView trimmed = trimmedBlanks(name);
            info.kind = LineInfo::Section;
            // An empty or all-blank name such as "[ ]" records length zero at the position after
            // the bracket.
            info.nameFrom = trimmed.isEmpty() ? start + 1 : trimmed.data() - line.constData();
            info.nameLength = trimmed.size();
            return info;
        }
    }
    // Only a ';' as the first non-blank character makes a comment; later on a line it is ordinary
    // text.
    if (line[start] == QLatin1Char(';'))
        return info;
    // Example: "  Volume = 80" has its '=' at 9, the name "Volume" at 2 with length 6, and its
    // value from 10, which valueOf trims to "80".
    const qsizetype eq = line.indexOf(QLatin1Char('='), start);
    if (eq < 0)
        return info;
    const QStringView name = trimmedBlanks(QStringView(line).mid(start, eq - start));
    // A line with no '=', or with only blanks before it, is neither a section nor a key.
    if (name.isEmpty())
        return info;
    info.kind = LineInfo::Key;
    info.nameFrom = name.data() - line.constData();
    info.nameLength = name.size();
    info.valueFrom = eq + 1;
    return info;
}

Index indexLines(const Lines &lines)
{
    Index index;
    index.reserve(lines.size());
    for (const Line &line : lines)
        index.push_back(classify(line.text));
    return index;
}

QStringView nameOf(const Lines &lines, const Index &index, qsizetype line)
{
    const LineInfo &info = index[line];
    return QStringView(lines[line].text).mid(info.nameFrom, info.nameLength);
}

QStringView valueOf(const Lines &lines, const Index &index, qsizetype line)
{
    return trimmedBlanks(QStringView(lines[line].text).mid(index[line].valueFrom));
}

qsizetype findSection(const Lines &lines, const Index &index, QStringView section)
{
    const qsizetype count = static_cast<qsizetype>(index.size());
    // The first section of the name wins; a later one of the same name is never searched here.
    for (qsizetype l = 0; l < count; ++l)
        if (index[l].kind == LineInfo::Section && sameName(nameOf(lines, index, l), section))
            return l;
    return -1;
}

qsizetype sectionEnd(const Index &index, qsizetype sectionLine)
{
    const qsizetype count = static_cast<qsizetype>(index.size());
    qsizetype l = sectionLine + 1;
    // A section runs to the next header or to the end, so blank lines, comments and lines that are
    // neither all belong to it.
    while (l < count && index[l].kind != LineInfo::Section)
        ++l;
    return l;
}

qsizetype findKey(const Lines &lines, const Index &index, QStringView section, QStringView key)
{
    const qsizetype s = findSection(lines, index, section);
    if (s < 0)
        return -1;
    const qsizetype end = sectionEnd(index, s);
    for (qsizetype l = s + 1; l < end; ++l)
        if (index[l].kind == LineInfo::Key && sameName(nameOf(lines, index, l), key))
            return l;
    return -1;
}

namespace {
void addUnique(QStringList &names, QStringView name)
{
    // The first spelling of a name is kept: "Vol" and then "VOL" give only "Vol".
    for (const QString &known : names)
        if (sameName(known, name))
            return;
    names.append(name.toString());
}
} // namespace

QStringList sectionNames(const Lines &lines, const Index &index)
{
    QStringList names;
    // A section name that appears on two headers is listed once, in the place of its first.
    for (qsizetype l = 0; l < static_cast<qsizetype>(index.size()); ++l)
        if (index[l].kind == LineInfo::Section)
            addUnique(names, nameOf(lines, index, l));
    return names;
}

QStringList keyNames(const Lines &lines, const Index &index, QStringView section)
{
    QStringList names;
    const qsizetype s = findSection(lines, index, section);
    if (s < 0)
        return names;
    const qsizetype end = sectionEnd(index, s);
    for (qsizetype l = s + 1; l < end; ++l)
        if (index[l].kind == LineInfo::Key)
            addUnique(names, nameOf(lines, index, l));
    return names;
}

void setValue(Lines &lines, Index &index, const QString &section, const QString &key,
              const QString &value)
{
    const QString plainValue = oneLine(value);
    const qsizetype at = findKey(lines, index, section, key);
    if (at >= 0) {
        // A line that already holds the value stays as it was, blanks around the "="
        // and all, so that writing back what was read changes no byte of the file.
        if (valueOf(lines, index, at) == plainValue)
            return;
        // The line keeps its own end.
        const QString line = nameOf(lines, index, at).toString() + QLatin1Char('=') + plainValue;
        // Only the text is assigned, so the line's end stays as it was read.
        lines[at].text = line;
        index[at] = classify(line);
        return;
    }
    const QString line = oneLine(key) + QLatin1Char('=') + plainValue;
    const qsizetype s = findSection(lines, index, section);
    // A missing section is appended at the end of the file, with the key as its first line.
    if (s < 0) {
        appendSection(lines, index, section);
        appendLine(lines, index, line);
        return;
    }
    // The key goes after the section's last non-blank line, so blanks that set off the next
    // section stay below it: header at 0, keys at 1 and 2, a blank at 3 and the next header at 4
    // put it at 3.
    qsizetype pos = sectionEnd(index, s);
    while (pos - 1 > s && isBlankLine(lines[pos - 1]))
        --pos;
    insertLine(lines, index, pos, line);
}

bool addSection(Lines &lines, Index &index, const QString &section)
{
    // False, with nothing changed, when a section of that name already exists.
    if (findSection(lines, index, section) >= 0)
        return false;
    appendSection(lines, index, section);
    return true;
}

bool removeKey(Lines &lines, Index &index, QStringView section, QStringView key)
{
    const qsizetype s = findSection(lines, index, section);
    if (s < 0)
        return false;
    bool removed = false;
    // The walk goes backward so each erase leaves the lines still to visit where they were; every
    // copy of the key in the first matching section goes.
    for (qsizetype l = sectionEnd(index, s) - 1; l > s; --l) {
        if (index[l].kind == LineInfo::Key && sameName(nameOf(lines, index, l), key)) {
            lines.erase(lines.begin() + l);
            index.erase(index.begin() + l);
            removed = true;
        }
    }
    return removed;
}

bool removeSection(Lines &lines, Index &index, QStringView section)
{
    bool removed = false;
    // Every section of the name goes, each with its lines up to the next header; walking from the
    // end leaves the sections still to visit at their positions.
    for (qsizetype l = static_cast<qsizetype>(index.size()) - 1; l >= 0; --l) {
        if (index[l].kind == LineInfo::Section && sameName(nameOf(lines, index, l), section)) {
            const qsizetype end = sectionEnd(index, l);
            lines.erase(lines.begin() + l, lines.begin() + end);
            index.erase(index.begin() + l, index.begin() + end);
            removed = true;
        }
    }
    return removed;
}

} // namespace zelbar::ini
