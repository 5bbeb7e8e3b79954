// Splitting bytes into lines that remember their ends, and writing the ends back.
#include "LineEnds.h"

#include <QHash>

namespace zelbar {

// Each line stops at the first CR or LF from `pos`; for "a\r\nb\rc" this gives (0,1,CrLf),
// (3,1,Cr) and (5,1,None).
std::vector<LineSpan> splitLineSpans(QByteArrayView bytes, qsizetype from)
{
    std::vector<LineSpan> spans;
    const char *data = bytes.data();
    const qsizetype size = bytes.size();
    qsizetype pos = from;
    while (pos < size) {
        qsizetype end = pos;
        while (end < size && data[end] != '\n' && data[end] != '\r')
            ++end;
        LineSpan span{pos, end - pos, LineEnding::None};
        if (end == size) {
            pos = end;
        } else if (data[end] == '\n') {
            span.end = LineEnding::Lf;
            pos = end + 1;
        } else if (end + 1 < size && data[end + 1] == '\n') {
            span.end = LineEnding::CrLf;
            pos = end + 2;
        } else {
            span.end = LineEnding::Cr;
            pos = end + 1;
        }
        spans.push_back(span);
    }
    return spans;
}

void appendLineEnd(QByteArray &out, LineEnding end, bool last)
{
    switch (end) {
    case LineEnding::Lf:
        out.append('\n');
        break;
    case LineEnding::Cr:
        out.append('\r');
        break;
    case LineEnding::None:
        if (last)
            break;
        [[fallthrough]];
    case LineEnding::CrLf:
        out.append("\r\n", 2);
        break;
    }
}

QByteArray joinKeepingEnds(const std::vector<QByteArray> &lines, QByteArrayView before)
{
    struct Ends {
        std::vector<LineEnding> ends; // in file order
        std::size_t next = 0;
    };
    // The keys are line texts, and equal texts queue their ends in file order; `next` hands them
    // out one at a time, so if "x" ended in LF and then in CR LF, the first two "x" in `lines` get
    // those ends and a third gets CR LF.
    QHash<QByteArray, Ends> endsOf;
    for (const LineSpan &span : splitLineSpans(before))
        endsOf[before.sliced(span.from, span.length).toByteArray()].ends.push_back(span.end);
    QByteArray bytes;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // CR LF stays when the line is not in `before` or every end of its text has already been
        // used.
        LineEnding end = LineEnding::CrLf;
        const auto found = endsOf.find(lines[i]);
        if (found != endsOf.end() && found->next < found->ends.size())
            end = found->ends[found->next++];
        bytes += lines[i];
        appendLineEnd(bytes, end, i + 1 == lines.size());
    }
    return bytes;
}

} // namespace zelbar
