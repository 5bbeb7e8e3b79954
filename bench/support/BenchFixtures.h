#pragma once
// Fixtures the benchmarks share: the application object and the player's windows made
// in the benchmark's own process as the player makes them, and folders of copies of
// one short tagged MP3. The song folders are in the library zelbar_bench_files, which
// needs no windows; the application and the windows in zelbar_bench_player.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace benchfixtures {

// The bytes of one second of tone encoded at 128 kb/s with an ID3v1 tag (artist
// "Band", title "Song"), made as FOLDER/source.mp3. Ends the program when sox or lame
// cannot make it.
QByteArray taggedMp3(const QString &folder);

// Writes the bytes to the file at path; ends the program when that fails.
void writeOrExit(const QString &path, const QByteArray &bytes);

// COUNT copies of the tagged MP3 as songs/song00000.mp3 ... in a temporary folder, and
// the M3U "all.m3u" beside them that lists them in that order by relative names.
struct TaggedLibrary {
    explicit TaggedLibrary(int count);

    QTemporaryDir dir;
    QString playlist;
};

// Makes the application object on the first call; later calls do nothing. The player's
// settings go to a temporary folder (ZELBAR_HOME), its sound to the test output, and
// the windows are offscreen unless a platform or a display is set.
void startApplication();

// The windows a benchmark wants beside the bar, the Preferences, the playlist and the
// skinned window, which are always made.
struct ExtraWindows {
    bool fileInfo = false;   // Form5
    bool addFiles = false;   // Form7
    bool statistics = false; // Form9
    bool maskSplash = false; // Form10
    bool equalizer = false;  // Form11
};

// Starts the application and makes the player's windows in the player's order, the
// bar with its FormCreate; on the first call only.
void makePlayerWindows(ExtraWindows extra = {});

} // namespace benchfixtures
