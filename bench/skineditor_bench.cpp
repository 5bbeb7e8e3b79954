// The skin editor's two waits a user notices: its start (the five windows made, the
// mask type registered, the main window shown) and opening a mask for editing (an
// 800 x 600 back bitmap, a thumb and eight glyphs read, the layout window cut to its
// outline and shown). The windows are made as the program makes them (offscreen unless
// a display is set); the program folder and the desktop folders are temporary, and the
// mask type is registered once before the timing, as at every start after the first.
// Goal: each under 150 ms.
#include "skineditor/EditorEntry.h"
#include "skineditor/Main.h"
#include "skineditor/View.h"
#include "platform/Application.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

namespace {

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

void useTemporaryFolders()
{
    const QString base = folder().path();
    for (const char *sub : {"home/Masks", "data", "config"})
        QDir(base).mkpath(QString::fromLatin1(sub));
    qputenv("ZELBAR_HOME", (base + QStringLiteral("/home")).toUtf8());
    qputenv("XDG_DATA_HOME", (base + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (base + QStringLiteral("/config")).toUtf8());
}

QString makeMask()
{
    const QString dir = folder().path() + QStringLiteral("/home/Masks/");
    QImage back(800, 600, QImage::Format_RGB32);
    back.fill(QColor(0x00, 0x80, 0x80));
    {
        QPainter p(&back);
        p.setBrush(QColor(0x20, 0x30, 0x50));
        p.drawEllipse(QRect(10, 10, 780, 580));
    }
    back.save(dir + QStringLiteral("back.bmp"), "BMP");
    QImage glyph(96, 24, QImage::Format_RGB32);
    glyph.fill(Qt::red);
    glyph.save(dir + QStringLiteral("glyph.bmp"), "BMP");
    QImage thumb(30, 15, QImage::Format_RGB32);
    thumb.fill(Qt::yellow);
    thumb.save(dir + QStringLiteral("thumb.bmp"), "BMP");
    QByteArray text = "[Zelbar Mask]\r\nBackImage=back.bmp\r\nSliderThumb=thumb.bmp\r\n";
    for (const char *key : {"PlayBtn", "PauseBtn", "StopBtn", "OpenBtn", "PrevBtn", "NextBtn", "LoopBtn", "RandBtn"})
        text += QByteArray(key) + "=glyph.bmp\r\n";
    QFile file(dir + QStringLiteral("big.msk"));
    file.open(QIODevice::WriteOnly);
    file.write(text);
    return file.fileName();
}

void BM_EditorStart(benchmark::State &state)
{
    // The first start registers the type and builds the MIME database; later starts
    // find it made.
    zelbar::drapel::CreateEditorWindows();
    zelbar::drapel::DestroyEditorWindows();
    for (auto _ : state) {
        zelbar::drapel::CreateEditorWindows();
        zelbar::drapel::Form1->show();
        if (!QTest::qWaitForWindowExposed(zelbar::drapel::Form1))
            state.SkipWithError("the main window was not shown");
        state.PauseTiming();
        zelbar::drapel::DestroyEditorWindows();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EditorStart)->Unit(benchmark::kMillisecond);

void BM_OpenMaskForEdit(benchmark::State &state)
{
    const QString mask = makeMask();
    zelbar::drapel::CreateEditorWindows();
    zelbar::drapel::Form1->show();
    for (auto _ : state) {
        zelbar::drapel::LoadMaskForEdit(zelbar::drapel::Form2, mask);
        if (!QTest::qWaitForWindowExposed(zelbar::drapel::Form2))
            state.SkipWithError("the layout window was not shown");
    }
    if (zelbar::drapel::Form2->size() != QSize(800, 600))
        state.SkipWithError("the mask was not opened");
    zelbar::drapel::DestroyEditorWindows();
}
BENCHMARK(BM_OpenMaskForEdit)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    useTemporaryFolders();
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    zelbar::ZelbarApplication app(argc, argv);
    zelbar::installWindowsFonts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
