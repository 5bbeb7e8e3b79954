// A folder tree of 10,000 tagged MP3 files (100 folders of 100) added to a playlist:
// BM_ScanTree runs the add-files window's scan (the worker thread's walk and test of
// each name, every accepted file handed to the GUI thread, its display name read and
// its row appended to a list box); BM_FindThenLoad is the peer: `find -iname '*.mp3'`
// listing the tree into an M3U, then the playlist's own load of it into the same list
// box. The goal is a scan within 1.5 times the peer; both run with a warm cache.
#include "player/AddFiles.h"
#include "player/PlaylistFiles.h"

#include "mpeginfo/MPEGAudio.h"
#include "support/Fixtures.h"
#include "widgets/FileIterator.h"
#include "widgets/FnpListBox.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

using namespace zelbar;

constexpr int FolderCount = 100;
constexpr int SongsPerFolder = 100;

struct Tree {
    QTemporaryDir dir;
    QString root;

    Tree()
    {
        fixtures::ToneSpec spec;
        spec.seconds = 1.0;
        spec.title = QStringLiteral("Song");
        spec.artist = QStringLiteral("Band");
        spec.lameArgs = {QStringLiteral("--id3v1-only"), QStringLiteral("-b"), QStringLiteral("128")};
        const QByteArray mp3 = fixtures::readFile(fixtures::makeMp3(dir.path(), QStringLiteral("source.mp3"), spec));
        if (mp3.size() < 1000) {
            std::fprintf(stderr, "could not make the MP3 (sox and lame needed)\n");
            std::exit(1);
        }
        root = dir.filePath(QStringLiteral("tree"));
        for (int f = 0; f < FolderCount; ++f) {
            const QString folder = root + QStringLiteral("/album%1").arg(f, 3, 10, QLatin1Char('0'));
            QDir().mkpath(folder);
            for (int s = 0; s < SongsPerFolder; ++s) {
                QFile file(folder + QStringLiteral("/song%1.mp3").arg(s, 3, 10, QLatin1Char('0')));
                if (!file.open(QIODevice::WriteOnly) || file.write(mp3) != mp3.size())
                    std::exit(1);
            }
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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
