// Masks in the player. An 800 x 600 back picture (a rounded body with holes, cut out
// of magenta) with glyphs for every button: reading the bitmap, building its outline,
// the whole LoadMask with its splash, and the switch of the player's face from the bar
// to the skinned window and back (the bar's double click and the back picture's).
// The windows are made as the player makes them, offscreen unless a display is set.
// Goals: load and outline under 100 ms, a face switch under 50 ms.
#include "player/bar/MainBar.h"
#include "player/windows/Preferences.h"
#include "player/windows/Skinned.h"
#include "skineditor/MaskFile.h"
#include "support/BenchFixtures.h"
#include "widgets/BitmapFile.h"
#include "widgets/FormShaper.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

struct Mask {
    QTemporaryDir dir;
    QString path;
    QString back;

    Mask()
    {
        QImage image(800, 600, QImage::Format_RGB32);
        image.fill(QColor(255, 0, 255));
        {
            QPainter p(&image);
            p.setPen(Qt::NoPen);
            QLinearGradient shade(0, 0, 0, 600);
            shade.setColorAt(0, QColor(60, 80, 120));
            shade.setColorAt(1, QColor(10, 20, 40));
            p.setBrush(shade);
            p.drawRoundedRect(QRect(0, 0, 800, 600), 60, 60);
            p.setBrush(QColor(255, 0, 255));
            for (int i = 0; i < 12; ++i)
                p.drawEllipse(QRect(60 + i * 55, 500, 30, 30));
        }
        back = dir.filePath(QStringLiteral("back.bmp"));
        if (!image.save(back, "BMP"))
            std::exit(1);
        zelbar::MaskRecord mask;
        mask.BackImage = QStringLiteral("back.bmp");
        mask.BackColor = 0xFF00FF;
        QImage glyph(4 * 24, 24, QImage::Format_RGB32);
        glyph.fill(Qt::gray);
        glyph.save(dir.filePath(QStringLiteral("glyph.bmp")), "BMP");
        for (QString *name : {&mask.PlayBtn, &mask.PauseBtn, &mask.StopBtn, &mask.OpenBtn, &mask.PrevBtn,
                              &mask.NextBtn, &mask.LoopBtn, &mask.RandBtn})
            *name = QStringLiteral("glyph.bmp");
        for (int i = 0; i < zelbar::MaskObjectCount; ++i)
            mask.Objects[static_cast<std::size_t>(i)] = {40, 24, 20 + 20 * i, 30 + 30 * i};
        path = dir.filePath(QStringLiteral("big.msk"));
        zelbar::WriteMask(path, mask);
    }
};

Mask &mask()
{
    static Mask m;
    return m;
}

void windows()
{
    benchfixtures::makePlayerWindows({.fileInfo = true, .maskSplash = true, .equalizer = true});
}

void BM_ReadBackPicture800x600(benchmark::State &state)
{
    const QString back = mask().back;
    for (auto _ : state)
        benchmark::DoNotOptimize(zelbar::ReadBitmapFile(back));
}
BENCHMARK(BM_ReadBackPicture800x600)->Unit(benchmark::kMillisecond);

void BM_Outline800x600(benchmark::State &state)
{
    const zelbar::TMaskedPicture picture(zelbar::ReadBitmapFile(mask().back), 0xFF00FF);
    for (auto _ : state)
        benchmark::DoNotOptimize(picture.Outline());
}
BENCHMARK(BM_Outline800x600)->Unit(benchmark::kMillisecond);

void BM_LoadMask800x600(benchmark::State &state)
{
    windows();
    for (auto _ : state) {
        zelbar::LoadMask(zelbar::Form8, mask().path);
        QCoreApplication::processEvents();
    }
    if (zelbar::Form8->size() != QSize(800, 600))
        state.SkipWithError("the mask did not size the window");
}
BENCHMARK(BM_LoadMask800x600)->Unit(benchmark::kMillisecond);

void BM_SwitchFace(benchmark::State &state)
{
    windows();
    using namespace zelbar;
    Form2->UseMask->setChecked(false);
    Form1->show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        Form1->FountainFill1DblClick();
        QCoreApplication::processEvents();
        Form8->BackImageDblClick();
        QCoreApplication::processEvents();
    }
    Form1->HideTimer->stop();
    if (!Form1->isVisible() || Form8->isVisible())
        state.SkipWithError("the faces did not switch");
}
BENCHMARK(BM_SwitchFace)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
