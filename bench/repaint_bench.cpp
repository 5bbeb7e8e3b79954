// What the playing player's GUI costs: the bar shown, its VU meter timer ticking with
// changing levels, and the events handled after each tick, as the event loop does
// while a song plays. The windows are made as the player makes them (offscreen
// unless a display is set). Run it under xvfb-run to measure the X11 backing store.
//
// The time is the CPU time of the whole process (the paint threads included) for 100
// ticks, and for 100 repaints of the bar's background under two strips. The counter
// "pool_tasks" is the number of tasks they hand to Qt's thread pools (the raster
// engine splits large fills into such tasks); "bar_paints" the paint events the bar's
// gradient background received.
#include "components/FountainFill.h"
#include "player/bar/MainBar.h"
#include "player/bar/PlayerState.h"
#include "player/windows/Preferences.h"
#include "support/BenchFixtures.h"
#include "widgets/Vumeter.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPaintEvent>
#include <QThreadPool>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <dlfcn.h>
#include <utility>

namespace {

std::atomic<long> poolTasks{0};
thread_local bool insideStart = false;

template <typename Function>
Function realStart(const char *mangled)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, mangled));
}

} // namespace

// Qt's libraries call these through the dynamic linker, which finds the program's
// own definitions first; each counts a task and passes it on to Qt's.
void QThreadPool::start(QRunnable *runnable, int priority)
{
    using Start = void (*)(QThreadPool *, QRunnable *, int);
    static const Start real = realStart<Start>("_ZN11QThreadPool5startEP9QRunnablei");
    if (!insideStart)
        ++poolTasks;
    real(this, runnable, priority);
}

void QThreadPool::start(std::function<void()> functionToRun, int priority)
{
    using Start = void (*)(QThreadPool *, std::function<void()>, int);
    static const Start real = realStart<Start>("_ZN11QThreadPool5startESt8functionIFvvEEi");
    ++poolTasks;
    insideStart = true;
    real(this, std::move(functionToRun), priority);
    insideStart = false;
}

namespace {

// Counts the paint events a widget receives.
struct PaintCounter : QObject {
    long count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// The player's windows with the bar shown over the desktop, and the count of its
// background's paints.
struct ShownBar {
    PaintCounter barPaints;

    ShownBar()
    {
        benchfixtures::makePlayerWindows();
        zelbar::Form2->UseMask->setChecked(false);
        zelbar::Form1->HideTimer->stop();
        zelbar::Form1->show();
        zelbar::Form1->FountainFill1->installEventFilter(&barPaints);
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
    }
};

ShownBar &shownBar()
{
    static ShownBar bar;
    return bar;
}

// Levels of a song: both channels swing between quiet and loud at different rates, so
// that the gauges rise and fall on nearly every tick.
std::pair<int, int> songPeaks(long tick)
{
    const int left = int(16000 + 15000 * std::sin(double(tick) * 0.7));
    const int right = int(16000 + 15000 * std::sin(double(tick) * 1.3 + 1.0));
    return {left, right};
}

void BM_VuMeterTicksOnTheShownBar(benchmark::State &state)
{
    ShownBar &shown = shownBar();
    zelbar::TForm1 *bar = zelbar::Form1;
    long tick = 0;
    bar->Vumeter->setSource([&] { return songPeaks(tick); });
    bar->Vumeter->Open();
    const long tasksBefore = poolTasks;
    const long paintsBefore = shown.barPaints.count;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i, ++tick) {
            bar->VuMeterTimerTimer();
            QCoreApplication::processEvents();
        }
    }
    if (!bar->isVisible())
        state.SkipWithError("the bar is not shown");
    const double runs = double(state.iterations());
    state.counters["pool_tasks"] = double(poolTasks - tasksBefore) / runs;
    state.counters["bar_paints"] = double(shown.barPaints.count - paintsBefore) / runs;
}
BENCHMARK(BM_VuMeterTicksOnTheShownBar)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->MinTime(2.0);

// 100 repaints of the bar's background under two tall strips at once, as when two
// controls over it change together: the gradient copied into an area of two
// rectangles.
void BM_BarBackgroundTwoStrips(benchmark::State &state)
{
    ShownBar &shown = shownBar();
    zelbar::TFountainFill *fill = zelbar::Form1->FountainFill1;
    const QRegion strips = QRegion(2, 20, 9, 300) + QRegion(36, 20, 9, 300);
    const long tasksBefore = poolTasks;
    const long paintsBefore = shown.barPaints.count;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            fill->update(strips);
            QCoreApplication::processEvents();
        }
    }
    const double runs = double(state.iterations());
    state.counters["pool_tasks"] = double(poolTasks - tasksBefore) / runs;
    state.counters["bar_paints"] = double(shown.barPaints.count - paintsBefore) / runs;
}
BENCHMARK(BM_BarBackgroundTwoStrips)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
