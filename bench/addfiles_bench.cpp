// A folder tree of 10,000 tagged MP3 files (100 folders of 100) added to a playlist:
// BM_ScanTree runs the add-files window's scan (the worker thread's walk and test of
// each name, every accepted file handed to the GUI thread, its display name read and
// its row appended to a list box); BM_FindThenLoad is the peer: `find -iname '*.mp3'`
// listing the tree into an M3U, then the playlist's own load of it into the same list
// box. The goal is a scan within 1.5 times the peer; both run with a warm cache.
#include "player/windows/AddFiles.h"
#include "player/formats/PlaylistFiles.h"

#include "mpeginfo/MPEGAudio.h"
#include "support/BenchFixtures.h"
#include "widgets/FileIterator.h"
#include "widgets/FnpListBox.h"

#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace zelbar;

constexpr int FolderCount = 100;
constexpr int SongsPerFolder = 100;

struct Tree {
    QTemporaryDir dir;
    QString root;

    Tree()
    {
        const QByteArray mp3 = benchfixtures::taggedMp3(dir.path());
        root = dir.filePath(QStringLiteral("tree"));
        for (int f = 0; f < FolderCount; ++f) {
            const QString folder = root + QStringLiteral("/album%1").arg(f, 3, 10, QLatin1Char('0'));
            QDir().mkpath(folder);
            for (int s = 0; s < SongsPerFolder; ++s)
                benchfixtures::writeOrExit(folder + QStringLiteral("/song%1.mp3").arg(s, 3, 10, QLatin1Char('0')), mp3);
        }
    }
};

Tree &tree()
{
    static Tree t;
    return t;
}

void BM_ScanTree(benchmark::State &state)
{
    Tree &t = tree();
    TMPEGAudio info;
    TFnpListBox list;
    TFileIterator iterator;
    iterator.setOptions(fiPath | fiDetails | fiRecurseFolders);
    iterator.OnAddFileQuery = &TForm7::IteratorAddFileQuery;
    iterator.OnAddFile = [&](const TIteratedFile &file) {
        list.Add(PlaylistRow(SongDisplayName(info, file.Path), file.Path));
    };
    QEventLoop loop;
    iterator.OnTerminate = [&] { loop.quit(); };
    for (auto _ : state) {
        list.Clear();
        iterator.setRootFolder(t.root);
        iterator.Start();
        loop.exec();
    }
    if (list.Count() != FolderCount * SongsPerFolder)
        state.SkipWithError("wrong number of rows");
}
BENCHMARK(BM_ScanTree)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_FindThenLoad(benchmark::State &state)
{
    Tree &t = tree();
    TMPEGAudio info;
    TFnpListBox list;
    const QString playlist = t.dir.filePath(QStringLiteral("found.m3u"));
    for (auto _ : state) {
        QProcess find;
        find.setStandardOutputFile(playlist);
        find.start(QStringLiteral("find"), {t.root, QStringLiteral("-iname"), QStringLiteral("*.mp3")});
        find.waitForFinished(-1);
        const auto entries = ReadPlaylistEntries(playlist, PlaylistKind::M3U);
        list.setItems(RowsForEntries(*entries, info));
    }
    if (list.Count() != FolderCount * SongsPerFolder)
        state.SkipWithError("wrong number of rows");
}
BENCHMARK(BM_FindThenLoad)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    // The scan shows no window: it runs offscreen also where a display is set.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    benchfixtures::startApplication();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
