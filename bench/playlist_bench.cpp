// Loading a playlist of 10,000 tagged MP3 files: the M3U is read and resolved, and every
// file is read for its display name, as the playlist window's Load does. The files are
// copies of one short tagged MP3 made when the benchmark starts; after the first
// iteration they are in the page cache, so this is the warm-cache load.
#include "player/formats/PlaylistFiles.h"

#include "mpeginfo/MPEGAudio.h"
#include "support/BenchFixtures.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int SongCount = 10000;

benchfixtures::TaggedLibrary &library()
{
    static benchfixtures::TaggedLibrary lib(SongCount);
    return lib;
}

void BM_LoadTaggedM3U(benchmark::State &state)
{
    benchfixtures::TaggedLibrary &lib = library();
    zelbar::TMPEGAudio info;
    qsizetype rows = 0;
    for (auto _ : state) {
        const auto entries = zelbar::ReadPlaylistEntries(lib.playlist, zelbar::PlaylistKind::M3U);
        const QStringList list = zelbar::RowsForEntries(*entries, info);
        rows = list.size();
        benchmark::DoNotOptimize(list.constData());
    }
    if (rows != SongCount)
        state.SkipWithError("wrong number of rows");
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_LoadTaggedM3U)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Only the file and the resolution of its lines, without the reading of the songs.
void BM_ResolveM3U(benchmark::State &state)
{
    benchfixtures::TaggedLibrary &lib = library();
    for (auto _ : state) {
        const auto entries = zelbar::ReadPlaylistEntries(lib.playlist, zelbar::PlaylistKind::M3U);
        benchmark::DoNotOptimize(entries->constData());
    }
}
BENCHMARK(BM_ResolveM3U)->Unit(benchmark::kMillisecond);

void BM_SaveM3U(benchmark::State &state)
{
    benchfixtures::TaggedLibrary &lib = library();
    zelbar::TMPEGAudio info;
    const QStringList rows =
        zelbar::RowsForEntries(*zelbar::ReadPlaylistEntries(lib.playlist, zelbar::PlaylistKind::M3U), info);
    const QString target = lib.dir.filePath(QStringLiteral("saved.m3u"));
    for (auto _ : state)
        zelbar::WriteM3U(target, rows);
}
BENCHMARK(BM_SaveM3U)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
