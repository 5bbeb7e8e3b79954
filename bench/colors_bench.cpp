// ApplyColors over the player's windows, made as the player makes them (offscreen
// unless a display is set) in a fresh program folder, and shown, so that each change
// of colour also repaints what it touched. Every iteration swaps the two theme
// colours, so that every control really changes. The goal is under 5 ms a call,
// repaint included; BM_ApplyColors is the call alone.
#include "components/CoolColorPickBtn.h"
#include "player/windows/AddFiles.h"
#include "player/windows/Equalizer.h"
#include "player/bar/MainBar.h"
#include "player/bar/PlayerState.h"
#include "player/windows/Playlist.h"
#include "player/windows/Preferences.h"
#include "player/windows/Skinned.h"
#include "player/windows/Statistics.h"
#include "support/BenchFixtures.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <utility>

namespace {

// The windows ApplyColors paints, made once and shown.
void windows()
{
    using namespace zelbar;
    if (Form1)
        return;
    benchfixtures::makePlayerWindows({.addFiles = true, .statistics = true, .equalizer = true});
    ShutdownMode = 3;
    for (QWidget *w : std::initializer_list<QWidget *>{Form1, Form3, Form7, Form8, Form9, Form11})
        w->show();
    QCoreApplication::processEvents();
}

void swapColours()
{
    using zelbar::Form2;
    const zelbar::TColor c1 = Form2->CP1->SelectedColor();
    Form2->CP1->SetSelectedColor(Form2->CP2->SelectedColor());
    Form2->CP2->SetSelectedColor(c1);
}

void BM_ApplyColors(benchmark::State &state)
{
    windows();
    zelbar::Form2->CP1->SetSelectedColor(0x123456);
    zelbar::Form2->CP2->SetSelectedColor(0x654321);
    for (auto _ : state) {
        swapColours();
        zelbar::Form2->ApplyColors();
    }
    QCoreApplication::processEvents();
}
BENCHMARK(BM_ApplyColors)->Unit(benchmark::kMicrosecond);

void BM_ApplyColorsAndRepaint(benchmark::State &state)
{
    windows();
    for (auto _ : state) {
        swapColours();
        zelbar::Form2->ApplyColors();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_ApplyColorsAndRepaint)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
