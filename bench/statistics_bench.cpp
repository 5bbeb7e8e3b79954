// The statistics window with 10,000 rows: "Sort By Number" (the sort by name, then by
// count, and the rows placed in the list) and counting one song played to its end,
// both the first row of its name found near the end of the list and a new song added
// at its place in a sorted list. Goals: the sort under 100 ms, a count under 1 ms.
#include "player/windows/Statistics.h"
#include "widgets/FnpListBox.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace zelbar;

constexpr int RowCount = 10000;

QStringList rows()
{
    QStringList result;
    for (int i = 0; i < RowCount; ++i) {
        // Names in no order, counts with many ties.
        const int n = (i * 7919) % RowCount;
        result << StatRow(QStringLiteral("Band %1 - Song %2").arg(n % 97).arg(n), n % 50,
                          QStringLiteral("/home/user/Music/Band %1/Song %2.mp3").arg(n % 97).arg(n));
    }
    return result;
}

TForm9 &window()
{
    static QTemporaryDir home;
    static TForm9 *form = [] {
        qputenv("ZELBAR_HOME", home.path().toUtf8());
        return new TForm9;
    }();
    return *form;
}

void SortByNumber(benchmark::State &state)
{
    TForm9 &form = window();
    const QStringList unsorted = rows();
    for (auto _ : state) {
        state.PauseTiming();
        form.StatListBox->setSorted(false);
        form.StatListBox->setItems(unsorted);
        state.ResumeTiming();
        form.SortClick(form.Sort);
    }
}
BENCHMARK(SortByNumber)->Unit(benchmark::kMillisecond);

void CountKnownSong(benchmark::State &state)
{
    TForm9 &form = window();
    form.StatListBox->setSorted(false);
    form.StatListBox->setItems(rows());
    const QString last = StatRowPath(form.StatListBox->Item(RowCount - 1));
    for (auto _ : state)
        CountSongIn(form.StatListBox, last);
}
BENCHMARK(CountKnownSong)->Unit(benchmark::kMicrosecond);

void CountNewSongInSortedList(benchmark::State &state)
{
    TForm9 &form = window();
    form.StatListBox->setSorted(false);
    form.StatListBox->setItems(rows());
    form.SortClick(form.SortBySongName);
    int n = 0;
    for (auto _ : state) {
        CountSongIn(form.StatListBox, QStringLiteral("/music/New %1.mp3").arg(n++));
        state.PauseTiming();
        form.StatListBox->Delete(form.StatListBox->Count() - 1); // keeps the list at its size
        state.ResumeTiming();
    }
}
BENCHMARK(CountNewSongInSortedList)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
