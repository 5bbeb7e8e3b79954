// ApplyColors over the player's windows, made as the player makes them (offscreen
// unless a display is set) in a fresh program folder, and shown, so that each change
// of colour also repaints what it touched. Every iteration swaps the two theme
// colours, so that every control really changes. The goal is under 5 ms a call,
// repaint included; BM_ApplyColors is the call alone.
#include "components/CoolColorPickBtn.h"
#include "player/AddFiles.h"
#include "player/Equalizer.h"
#include "player/MainBar.h"
#include "player/PlayerState.h"
#include "player/Playlist.h"
#include "player/Preferences.h"
#include "player/Skinned.h"
#include "player/Statistics.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <utility>

namespace {

struct Windows {
    QTemporaryDir home;
    Windows()
    {
        using namespace zelbar;
        qputenv("ZELBAR_HOME", home.path().toUtf8());
        qputenv("ZELBAR_OUTPUT", QByteArray("wav:") + home.filePath(QStringLiteral("out.wav")).toUtf8());
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "Zelbar";
        static char *argv[] = {name, nullptr};
        new QApplication(argc, argv);
        Form1 = new TForm1;
        Form1->FormCreate();
        Form2 = new TForm2;
        Form3 = new TForm3;
        Form7 = new TForm7;
        Form8 = new TForm8;
        Form9 = new TForm9;
        Form11 = new TForm11;
        ShutdownMode = 3;
        for (QWidget *w : std::initializer_list<QWidget *>{Form1, Form3, Form7, Form8, Form9, Form11})
            w->show();
        QCoreApplication::processEvents();
    }
};

Windows &windows()
{
    static Windows *instance = new Windows;
    return *instance;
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
