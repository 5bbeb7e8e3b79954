// What a playlist row costs, on the 50 MB playlist of the bad-input tests: 577,000 stream
// URLs of about 86 characters ("http://127.0.0.1:9/" and 60 letters and a number).
//
// BM_RowMemory fills one container with the rows "URL TAB URL" and reports the heap
// bytes it holds per row ("bytes_per_row", from the allocator's own count, so neither
// the page size nor memory handed back late blurs it), for:
//   0  QStringList: the plain container of the same texts, the peer;
//   1  QListWidget: the toolkit's own list of items, which the list box builds on;
//   2  TFnpListBox: the playlist window's list box, as TForm3 fills it (setItems).
// "ratio_to_plain" is the bytes of the container over those of the plain list. The
// text of a row alone is 16 + 2 x 174 bytes in UTF-16 (the URL twice, and the TAB).
// Measured on the development machine: 408 bytes a row in the plain list, 599 in the
// toolkit's list, 295 in the list box (0.72 of the plain list), which keeps a row's
// text in one byte a character and a stream row's URL once.
//
// BM_EndDuringLoad is what the player's end costs when it comes while that playlist
// loads: the lines read and resolved to the end (the save needs every entry), then the
// save of the entries over the same file, which finds them unchanged and writes nothing.
// No rows are made. "entries" the number of entries.
#include "player/formats/PlaylistFiles.h"
#include "support/BenchFixtures.h"
#include "widgets/FnpListBox.h"

#include <QListWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <malloc.h>

namespace {

constexpr qsizetype PlaylistBytes = 50 * 1024 * 1024;

QByteArray bigPlaylist()
{
    QByteArray bytes;
    for (int i = 0; bytes.size() < PlaylistBytes; ++i)
        bytes += "http://127.0.0.1:9/" + QByteArray(60, 'p') + QByteArray::number(i) + ".mp3\r\n";
    return bytes;
}

QStringList bigRows()
{
    QStringList rows;
    const QList<QByteArray> lines = bigPlaylist().split('\n');
    rows.reserve(lines.size());
    for (QByteArray line : lines) {
        line.chop(1);
        if (line.isEmpty())
            continue;
        const QString url = QString::fromLatin1(line);
        rows.append(zelbar::PlaylistRow(url, url));
    }
    return rows;
}

std::size_t heapInUse()
{
    return mallinfo2().uordblks;
}

void BM_RowMemory(benchmark::State &state)
{
    benchfixtures::startApplication();
    // Made once; every container gets its own copy of each text, as a load makes them.
    static const QStringList source = bigRows();
    const auto copyOf = [](const QString &text) { return QString(text.constData(), text.size()); };
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::size_t before = heapInUse();
        switch (state.range(0)) {
        case 0: {
            QStringList plain;
            plain.reserve(source.size());
            for (const QString &row : source)
                plain.append(copyOf(row));
            bytes = heapInUse() - before;
            break;
        }
        case 1: {
            QListWidget list;
            QStringList rows;
            rows.reserve(source.size());
            for (const QString &row : source)
                rows.append(copyOf(row));
            list.addItems(rows);
            rows.clear();
            bytes = heapInUse() - before;
            break;
        }
        default: {
            zelbar::TFnpListBox list;
            QStringList rows;
            rows.reserve(source.size());
            for (const QString &row : source)
                rows.append(copyOf(row));
            list.setItems(rows);
            rows.clear();
            bytes = heapInUse() - before;
            break;
        }
        }
    }
    static double plainPerRow = 0;
    const double perRow = double(bytes) / double(source.size());
    if (state.range(0) == 0)
        plainPerRow = perRow;
    state.counters["rows"] = double(source.size());
    state.counters["bytes_per_row"] = perRow;
    if (plainPerRow > 0)
        state.counters["ratio_to_plain"] = perRow / plainPerRow;
}
BENCHMARK(BM_RowMemory)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_EndDuringLoad(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString playlist = dir.filePath(QStringLiteral("Zelbar.M3U"));
    benchfixtures::writeOrExit(playlist, bigPlaylist());
    qsizetype entries = 0;
    for (auto _ : state) {
        const QStringList read = *zelbar::ReadPlaylistEntries(playlist, zelbar::PlaylistKind::M3U);
        zelbar::WriteM3U(playlist, read, 0, {});
        entries = read.size();
    }
    state.counters["entries"] = double(entries);
}
BENCHMARK(BM_EndDuringLoad)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

BENCHMARK_MAIN();
