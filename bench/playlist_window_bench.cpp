// Loading a playlist of 10,000 tagged MP3 files into the playlist window, as its Load
// button and the start of the player do: TForm3::LoadM3U reads and resolves the M3U,
// reads every file for its display name and fills the window's list box. The player's
// windows are made as the player makes them (offscreen unless a display is set). The
// files are copies of one short tagged MP3; after the first iteration they are in the
// page cache, so this is the warm-cache load.
//
// The counter "rss_MB" is the resident memory of this process with the rows loaded
// (the windows, the engine and the Qt libraries included), the measure of the player
// with those rows; "rows" the number of rows the list ended with.
#include "player/bar/MainBar.h"
#include "player/bar/PlayerState.h"
#include "player/windows/Playlist.h"
#include "player/windows/Preferences.h"
#include "support/BenchFixtures.h"
#include "support/Fixtures.h"
#include "widgets/FnpListBox.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

constexpr int SongCount = 10000;

benchfixtures::TaggedLibrary &library()
{
    static benchfixtures::TaggedLibrary lib(SongCount);
    return lib;
}

// The windows the load touches, made as the player makes them.
void windows()
{
    if (zelbar::Form1)
        return;
    benchfixtures::makePlayerWindows();
    // Only the load is measured, not the playing of its first row.
    zelbar::Form2->AutoPlay->setChecked(false);
}

double residentMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0; // the line gives kB
    return 0;
}

void BM_WindowLoadTaggedM3U(benchmark::State &state)
{
    benchfixtures::TaggedLibrary &lib = library();
    windows();
    zelbar::TForm3 *form = zelbar::Form3;
    for (auto _ : state) {
        form->LoadM3U(lib.playlist);
        benchmark::DoNotOptimize(form->FnpListBox1->Count());
    }
    const int rows = form->FnpListBox1->Count();
    if (rows != SongCount || form->Label2->text() != QString::number(SongCount))
        state.SkipWithError("wrong number of rows");
    if (!form->FnpListBox1->Item(0).startsWith(QStringLiteral("Band - Song\t")))
        state.SkipWithError("rows without their tag names");
    state.counters["rows"] = double(rows);
    state.counters["rss_MB"] = residentMegabytes();
}
BENCHMARK(BM_WindowLoadTaggedM3U)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The longest time the windows go without handling their events while a playlist of
// 100,000 small untagged files loads (hard links of one file), the measure of how the
// player answers during a long load: "longest_gap_ms" (the goal is under 100 ms).
struct UntaggedLibrary {
    QTemporaryDir dir;
    QString playlist;
    static constexpr int Count = 100000;

    UntaggedLibrary()
    {
        fixtures::ToneSpec spec;
        spec.seconds = 0.2;
        const QString source = fixtures::makeMp3(dir.path(), QStringLiteral("source.mp3"), spec);
        QDir().mkpath(dir.filePath(QStringLiteral("songs")));
        QByteArray lines;
        for (int i = 0; i < Count; ++i) {
            const QString name = QStringLiteral("songs/s%1.mp3").arg(i, 6, 10, QLatin1Char('0'));
            if (!QFile::link(source, dir.filePath(name)))
                std::exit(1);
            lines += name.toUtf8() + "\r\n";
        }
        playlist = fixtures::writeFile(dir.path(), QStringLiteral("untagged.m3u"), lines);
    }
};

void BM_WindowLoadUntaggedLongestGap(benchmark::State &state)
{
    static UntaggedLibrary lib;
    windows();
    zelbar::TForm3 *form = zelbar::Form3;
    qint64 longest = 0;
    for (auto _ : state) {
        QElapsedTimer sinceTick;
        sinceTick.start();
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            longest = std::max(longest, sinceTick.elapsed());
            sinceTick.start();
        });
        ticker.start(0);
        form->LoadM3U(lib.playlist);
        longest = std::max(longest, sinceTick.elapsed());
    }
    if (form->FnpListBox1->Count() != UntaggedLibrary::Count)
        state.SkipWithError("wrong number of rows");
    state.counters["longest_gap_ms"] = double(longest);
}
BENCHMARK(BM_WindowLoadUntaggedLongestGap)->Unit(benchmark::kMillisecond)->Iterations(2);

// The commands that walk every row, on the 10,000 loaded rows: select all with the
// sum of the selected time (every file read), shuffle, sort.
void BM_WindowSelectAllSum(benchmark::State &state)
{
    windows();
    zelbar::TForm3 *form = zelbar::Form3;
    form->LoadM3U(library().playlist);
    for (auto _ : state)
        form->SelectClick(form->Select);
    state.counters["seconds"] = double(zelbar::SelectedSeconds);
}
BENCHMARK(BM_WindowSelectAllSum)->Unit(benchmark::kMillisecond);

void BM_WindowShuffleAndSort(benchmark::State &state)
{
    windows();
    zelbar::TForm3 *form = zelbar::Form3;
    form->LoadM3U(library().playlist);
    for (auto _ : state) {
        form->RANDClick();
        form->SORTClick();
    }
}
BENCHMARK(BM_WindowShuffleAndSort)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
