// The benchmarks' song folders: copies of one tagged MP3 and an M3U of them.
#include "support/BenchFixtures.h"

#include "support/Fixtures.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>

namespace benchfixtures {

// Builds a one-second tone spec, has fixtures::makeMp3 encode it into the folder, then reads the
// encoded file back as bytes.
QByteArray taggedMp3(const QString &folder)
{
    fixtures::ToneSpec spec;
    spec.seconds = 1.0;
    spec.title = QStringLiteral("Song");
    spec.artist = QStringLiteral("Band");
    spec.lameArgs = {QStringLiteral("--id3v1-only"), QStringLiteral("-b"), QStringLiteral("128")};
    const QByteArray mp3 = fixtures::readFile(fixtures::makeMp3(folder, QStringLiteral("source.mp3"), spec));
    // A result under 1000 bytes, empty included, counts as no MP3 made, since one second at 128
    // kb/s is about 16,000 bytes.
    if (mp3.size() < 1000) {
        std::fprintf(stderr, "could not make the MP3 (sox and lame needed)\n");
        std::exit(1);
    }
    return mp3;
}

void writeOrExit(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A short write fails like a failed open, ending the program with status 1 and no message.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::exit(1);
}

TaggedLibrary::TaggedLibrary(int count)
{
    // The source MP3 sits in the temporary folder beside songs and all.m3u but is not listed in
    // the playlist.
    const QByteArray mp3 = taggedMp3(dir.path());
    QDir().mkpath(dir.filePath(QStringLiteral("songs")));
    QByteArray lines;
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("songs/song%1.mp3").arg(i, 5, 10, QLatin1Char('0'));
        writeOrExit(dir.filePath(name), mp3);
        // Every name ends with CR LF, the last included, and is relative to the M3U's folder; for
        // example, index 7 gives songs/song00007.mp3.
        lines += name.toUtf8() + "\r\n";
    }
    playlist = fixtures::writeFile(dir.path(), QStringLiteral("all.m3u"), lines);
}

} // namespace benchfixtures
