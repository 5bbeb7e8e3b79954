// The equalizer in the real Zelbar: "Equalizer.cfg" and the presets of the folder
// "Equalizer" survive a start and an exit, and the levels reach the sound: with
// "Use Equalizer" off the WAV holds exactly libmpg123's decode, with a cut of every
// band it is audibly quieter.
#include "PlayerRun.h"
#include "support/Fixtures.h"

#include <QDir>
#include <QTemporaryDir>

#include <cmath>

using namespace playertest;

namespace {

QByteArray presetBytes(int value)
{
    QByteArray bytes;
    for (int i = 0; i < 24; ++i)
        bytes += QByteArray::number(value) + "\r\n";
    return bytes;
}

double rms(const std::vector<std::int16_t> &samples)
{
    double sum = 0;
    for (std::int16_t s : samples)
        sum += double(s) * s;
    return samples.empty() ? 0 : std::sqrt(sum / double(samples.size()));
}

class EqualizerRun : public ::testing::Test {
protected:
    QTemporaryDir home;
    QTemporaryDir songs;
    QString song;
    fixtures::Wav reference;

    void SetUp() override
    {
        fixtures::ToneSpec spec;
        spec.seconds = 1.0;
        spec.frequency = 440;
        song = fixtures::makeMp3(songs.path(), QStringLiteral("tone.mp3"), spec);
        const QString ref = songs.filePath(QStringLiteral("ref.wav"));
        ASSERT_EQ(fixtures::run(QStringLiteral("mpg123"), {QStringLiteral("-q"), QStringLiteral("-w"), ref, song}), 0);
        reference = fixtures::readWav(ref);
        ASSERT_GT(reference.frames(), 0u);
    }

    // Plays the song once with the equalizer state given and returns the WAV; the
    // run shows no error box.
    fixtures::Wav play(bool useEqualizer, const QByteArray &state)
    {
        QString dialogs;
        const fixtures::Wav wav = play(useEqualizer, state, dialogs);
        EXPECT_TRUE(dialogs.indexOf(QStringLiteral("ErrorBox")) < 0) << dialogs.toStdString();
        return wav;
    }
    // The same, giving the dialogs the run showed.
    fixtures::Wav play(bool useEqualizer, const QByteArray &state, QString &dialogs)
    {
        writeText(home.filePath(QStringLiteral("Zelbar.cfg")),
                  QStringLiteral("[Setting]\r\nLoop=0\r\nAutoPlay=1\r\nEqualizer=%1\r\n").arg(useEqualizer ? 1 : 0));
        fixtures::writeFile(home.path(), QStringLiteral("Equalizer.cfg"), state);
        Player player(home.path());
        player.start({song});
        const qint64 bytes = qint64(reference.samples.size()) * 2 + 44;
        EXPECT_TRUE(waitFor([&] { return QFileInfo(player.wavPath()).size() >= bytes; }, 30000));
        EXPECT_EQ(player.terminate(), 0);
        dialogs = player.dialogs();
        const fixtures::Wav wav = fixtures::readWav(player.wavPath());
        QFile::remove(player.wavPath());
        return wav;
    }
};

TEST_F(EqualizerRun, OffLeavesTheSamplesBitExact)
{
    const fixtures::Wav wav = play(false, presetBytes(-80));
    ASSERT_EQ(wav.frames(), reference.frames());
    EXPECT_TRUE(wav.samples == reference.samples);
}

TEST_F(EqualizerRun, ACutOfEveryBandMakesTheSoundQuieter)
{
    const fixtures::Wav wav = play(true, presetBytes(-80));
    ASSERT_EQ(wav.frames(), reference.frames());
    // -80 is -12 dB: a quarter of the amplitude.
    const double ratio = rms(wav.samples) / rms(reference.samples);
    EXPECT_GT(ratio, 0.15);
    EXPECT_LT(ratio, 0.4);
}

TEST_F(EqualizerRun, ABadLineIsShownTheOtherBandsAreHeardAndTheFileIsKept)
{
    // 23 cuts in LF lines, then a line that is no number.
    for (const QByteArray &bad : {QByteArray("x"), QByteArray(" 3 ")}) {
        SCOPED_TRACE(bad.toStdString());
        const QByteArray state = QByteArray("-80\n").repeated(23) + bad + "\n";
        QString dialogs;
        const fixtures::Wav wav = play(true, state, dialogs);
        EXPECT_TRUE(dialogs.contains(QStringLiteral("'%1' is not a valid integer value").arg(QString::fromLatin1(bad))))
            << dialogs.toStdString();
        ASSERT_EQ(wav.frames(), reference.frames());
        const double ratio = rms(wav.samples) / rms(reference.samples);
        EXPECT_LT(ratio, 0.4) << "the good lines were not applied";
        EXPECT_EQ(fixtures::readFile(home.filePath(QStringLiteral("Equalizer.cfg"))), state);
    }
}

TEST_F(EqualizerRun, StateAndPresetsSurviveAStartAndAnExit)
{
    const QString presets = home.filePath(QStringLiteral("Equalizer"));
    ASSERT_TRUE(QDir().mkpath(presets));
    QByteArray mixed;
    for (int i = 0; i < 24; ++i)
        mixed += QByteArray::number(i * 6 - 69) + "\r\n";
    fixtures::writeFile(presets, QStringLiteral("Mixed"), mixed);
    fixtures::writeFile(presets, QStringLiteral("Flat"), presetBytes(0));
    play(true, mixed);
    EXPECT_EQ(fixtures::readFile(home.filePath(QStringLiteral("Equalizer.cfg"))), mixed);
    EXPECT_EQ(fixtures::readFile(presets + QStringLiteral("/Mixed")), mixed);
    EXPECT_EQ(fixtures::readFile(presets + QStringLiteral("/Flat")), presetBytes(0));
    EXPECT_EQ(QDir(presets).entryList(QDir::Files | QDir::NoDotAndDotDot).size(), 2);
    EXPECT_TRUE(readText(home.filePath(QStringLiteral("Zelbar.cfg"))).contains(QStringLiteral("Equalizer=1\r\n")));
}

} // namespace

namespace {

// The folder of the presets ships beside the programs, as the sample masks do, so a
// player started from there can save a preset at once.
TEST(EqualizerShipping, TheBuildPutsTheFolderBesideThePrograms)
{
    for (const char *folder : {"/Masks", "/Equalizer"})
        EXPECT_TRUE(QFileInfo(QStringLiteral(ZELBAR_BIN_DIR) + QLatin1String(folder)).isDir()) << folder;
}

} // namespace
