// The real Zelbar plays songs to their end into a WAV file: a song given on the command
// line, once with Loop off and again with Loop on, and the saved playlist row after
// row with Loop on. The WAV must hold exactly the samples libmpg123 decodes (mpg123's
// own decode of the same file), one song after the other.
#include "PlayerRun.h"
#include "support/Fixtures.h"

#include <QTemporaryDir>

#include <algorithm>

using namespace playertest;

namespace {

struct Decoded {
    fixtures::Wav wav;
    qint64 bytes() const { return qint64(wav.samples.size()) * 2; }
};

// The reference decode of an MP3 by the mpg123 program.
Decoded decode(const QString &mp3, const QString &folder)
{
    const QString out = folder + QStringLiteral("/ref-") + QFileInfo(mp3).completeBaseName() +
                        QStringLiteral(".wav");
    EXPECT_EQ(fixtures::run(QStringLiteral("mpg123"), {QStringLiteral("-q"), QStringLiteral("-w"), out, mp3}), 0);
    Decoded d{fixtures::readWav(out)};
    EXPECT_GT(d.wav.frames(), 0u);
    return d;
}

// True when the samples of the WAV from frame `at` on begin with the song.
bool holdsAt(const fixtures::Wav &wav, std::size_t at, const fixtures::Wav &song)
{
    const std::size_t start = at * std::size_t(wav.channels);
    if (wav.channels != song.channels || wav.samples.size() < start + song.samples.size())
        return false;
    return std::equal(song.samples.begin(), song.samples.end(), wav.samples.begin() + long(start));
}

class Playthrough : public ::testing::Test {
protected:
    QTemporaryDir home;
    QTemporaryDir songs;

    QString makeSong(const char *name, double frequency)
    {
        fixtures::ToneSpec spec;
        spec.seconds = 1.0;
        spec.frequency = frequency;
        return fixtures::makeMp3(songs.path(), QString::fromLatin1(name), spec);
    }
    void settings(bool loop)
    {
        writeText(home.filePath(QStringLiteral("Zelbar.cfg")),
                  QStringLiteral("[Setting]\r\nLoop=%1\r\nAutoPlay=1\r\n").arg(loop ? 1 : 0));
    }
    // Waits until the WAV holds at least that many sample bytes, then closes the player.
    fixtures::Wav playUntil(Player &player, qint64 bytes)
    {
        EXPECT_TRUE(waitFor([&] { return QFileInfo(player.wavPath()).size() >= bytes + 44; }, 30000))
            << "the WAV holds " << QFileInfo(player.wavPath()).size() << " bytes";
        EXPECT_EQ(player.terminate(), 0);
        return fixtures::readWav(player.wavPath());
    }
};

TEST_F(Playthrough, ASongOnTheCommandLinePlaysToItsEndIntoTheWav)
{
    const QString a = makeSong("first.mp3", 440);
    const Decoded ref = decode(a, songs.path());
    settings(false);
    Player player(home.path());
    player.start({a});
    const fixtures::Wav wav = playUntil(player, ref.bytes());
    // Closed once the whole song is written: the WAV holds the song exactly.
    EXPECT_EQ(wav.sampleRate, ref.wav.sampleRate);
    EXPECT_EQ(wav.frames(), ref.wav.frames());
    EXPECT_TRUE(holdsAt(wav, 0, ref.wav));
    EXPECT_EQ(readText(home.filePath(QStringLiteral("Zelbar.M3U"))), a + QStringLiteral("\r\n"));
    EXPECT_TRUE(player.dialogs().indexOf(QStringLiteral("Cannot")) < 0) << player.dialogs().toStdString();
}

TEST_F(Playthrough, WithLoopOnTheCommandLineSongStartsAgainAsTheOnlyRow)
{
    const QString a = makeSong("only.mp3", 660);
    const Decoded ref = decode(a, songs.path());
    // A fresh program folder: Loop is on by default.
    Player player(home.path());
    player.start({a});
    const fixtures::Wav wav = playUntil(player, 2 * ref.bytes());
    EXPECT_TRUE(holdsAt(wav, 0, ref.wav));
    EXPECT_TRUE(holdsAt(wav, ref.wav.frames(), ref.wav));
}

TEST_F(Playthrough, WithLoopOnTheSavedPlaylistPlaysRowAfterRow)
{
    const QString a = makeSong("one.mp3", 440);
    const QString b = makeSong("two.mp3", 880);
    const Decoded refA = decode(a, songs.path());
    const Decoded refB = decode(b, songs.path());
    settings(true);
    writeText(home.filePath(QStringLiteral("Zelbar.M3U")), a + QStringLiteral("\r\n") + b + QStringLiteral("\r\n"));
    Player player(home.path());
    player.start();
    const fixtures::Wav wav = playUntil(player, refA.bytes() + refB.bytes());
    EXPECT_TRUE(holdsAt(wav, 0, refA.wav));
    EXPECT_TRUE(holdsAt(wav, refA.wav.frames(), refB.wav));
    // The playlist is saved again as it was.
    EXPECT_EQ(readText(home.filePath(QStringLiteral("Zelbar.M3U"))),
              a + QStringLiteral("\r\n") + b + QStringLiteral("\r\n"));
}

} // namespace
