// Commands that set up the engine: refusals with their command codes and error codes,
// the volume echo, the error texts, the output choice and the VU meter's peaks.
#include "EngineHarness.h"

#include <set>

using enginetest::EngineHarness;
using enginetest::Event;
using enginetest::PipedHarness;

namespace {

struct CommandCase {
    const char *name;
    std::function<void(TXaudioPlayer &)> send;
    int command; // of the expected refusal; 0 for none
    int error;
};

class Refusals : public ::testing::TestWithParam<CommandCase> {};

// Each command is accepted silently or refused with its own code and a fitting error.
TEST_P(Refusals, AnswerAsExpected)
{
    const CommandCase &c = GetParam();
    EngineHarness h;
    // The volume command goes after the case's command, and the test relies on the engine
    // answering in order. So once the volume echo is seen, any refusal of the first command is
    // already recorded.
    c.send(*h.player);
    // A volume command behind it: its echo tells that the engine has answered the first.
    h.player->SetOutputVolume(50, 100, 255);
    // qWaitFor runs the event loop so the engine's notifications reach the harness. It gives up
    // after the harness default of 20 s.
    ASSERT_TRUE(h.waitFor([&] { return !h.of(Event::Volume).empty(); }));
    const std::vector<Event> nacks = h.of(Event::Nack);
    if (c.command == 0) {
        // On failure the message shows the error code of the first refusal, which is v[1] of a
        // Nack.
        EXPECT_TRUE(nacks.empty()) << "refused: " << (nacks.empty() ? 0 : nacks[0].v[1]);
        return;
    }
    // Exactly one refusal is allowed, so a Nack for the volume command also fails the case.
    ASSERT_EQ(nacks.size(), 1u);
    // makePlayer records a Nack as {command, code}, which is the order CommandCase stores them in.
    EXPECT_EQ(nacks[0].v, (std::vector<long>{c.command, c.error}));
}

// The last lambda turns each case's name into the test's name, so the names must be unique and
// usable as identifiers. The cases show that the library part of a register name matches in
// capitals too, a register name without "@library" is refused, and 3 output channels pass while 4
// are refused.
INSTANTIATE_TEST_SUITE_P(
    Commands, Refusals,
    ::testing::Values(
        CommandCase{"registerDirectSound",
                    [](TXaudioPlayer &p) { p.OutputModuleRegister(QStringLiteral("dsound_output_module_register@xoutput.dll")); },
                    0, 0},
        CommandCase{"registerLibraryNameInCapitals",
                    [](TXaudioPlayer &p) { p.OutputModuleRegister(QStringLiteral("dsound_output_module_register@XOUTPUT.DLL")); },
                    0, 0},
        CommandCase{"registerUnknownEntry",
                    [](TXaudioPlayer &p) { p.OutputModuleRegister(QStringLiteral("wave_output_module_register@xoutput.dll")); },
                    TXaudioPlayer::CommandOutputModuleRegister, TXaudioPlayer::ErrorUnknownModule},
        CommandCase{"registerUnknownLibrary",
                    [](TXaudioPlayer &p) { p.OutputModuleRegister(QStringLiteral("dsound_output_module_register@other.dll")); },
                    TXaudioPlayer::CommandOutputModuleRegister, TXaudioPlayer::ErrorUnknownModule},
        CommandCase{"registerWithoutLibrary",
                    [](TXaudioPlayer &p) { p.OutputModuleRegister(QStringLiteral("dsound_output_module_register")); },
                    TXaudioPlayer::CommandOutputModuleRegister, TXaudioPlayer::ErrorUnknownModule},
        CommandCase{"outputDirectSound", [](TXaudioPlayer &p) { p.SetOutputName(QStringLiteral("/dev/dsound/0")); }, 0, 0},
        CommandCase{"outputWave", [](TXaudioPlayer &p) { p.SetOutputName(QStringLiteral("/dev/wave/0")); }, 0, 0},
        CommandCase{"outputUnknown", [](TXaudioPlayer &p) { p.SetOutputName(QStringLiteral("/dev/dsp")); },
                    TXaudioPlayer::CommandSetOutputName, TXaudioPlayer::ErrorUnknownOutput},
        CommandCase{"environmentWindow",
                    [](TXaudioPlayer &p) { p.SetPlayerEnvironmentInteger(QStringLiteral("OUTPUT.DIRECTSOUND.WINDOW"), 4711); },
                    0, 0},
        CommandCase{"environmentPitch",
                    [](TXaudioPlayer &p) { p.SetPlayerEnvironmentInteger(QStringLiteral("OUTPUT.DIRECTSOUND.PITCH"), 990); },
                    0, 0},
        CommandCase{"environmentUnknown",
                    [](TXaudioPlayer &p) { p.SetPlayerEnvironmentInteger(QStringLiteral("OUTPUT.WAVE.PITCH"), 1000); },
                    TXaudioPlayer::CommandSetPlayerEnvironmentInteger, TXaudioPlayer::ErrorUnknownEnvironment},
        CommandCase{"channelsMonoMix", [](TXaudioPlayer &p) { p.SetOutputChannels(3); }, 0, 0},
        CommandCase{"channelsOutOfRange", [](TXaudioPlayer &p) { p.SetOutputChannels(4); },
                    TXaudioPlayer::CommandSetOutputChannels, TXaudioPlayer::ErrorInvalidArgument},
        CommandCase{"playWithoutInput", [](TXaudioPlayer &p) { p.Play(); }, TXaudioPlayer::CommandPlay,
                    TXaudioPlayer::ErrorNoInput},
        CommandCase{"seekWithoutInput", [](TXaudioPlayer &p) { p.InputSeek(10, 400); },
                    TXaudioPlayer::CommandInputSeek, TXaudioPlayer::ErrorNoInput},
        CommandCase{"seekInEmptyRange", [](TXaudioPlayer &p) { p.InputSeek(0, 0); }, 0, 0},
        CommandCase{"pauseWithoutInput", [](TXaudioPlayer &p) { p.Pause(); }, 0, 0},
        CommandCase{"openUnsupportedProtocol",
                    [](TXaudioPlayer &p) { p.InputOpen(QStringLiteral("gopher://example.org/song.mp3")); },
                    TXaudioPlayer::CommandInputOpen, TXaudioPlayer::ErrorUnsupportedProtocol},
        CommandCase{"openFileUrl", [](TXaudioPlayer &p) { p.InputOpen(QStringLiteral("file:///etc/passwd")); },
                    TXaudioPlayer::CommandInputOpen, TXaudioPlayer::ErrorUnsupportedProtocol},
        CommandCase{"openUdpWithoutPort", [](TXaudioPlayer &p) { p.InputOpen(QStringLiteral("udp://127.0.0.1")); },
                    TXaudioPlayer::CommandInputOpen, TXaudioPlayer::ErrorBadAddress},
        CommandCase{"openHttpWithoutHost", [](TXaudioPlayer &p) { p.InputOpen(QStringLiteral("http:///song.mp3")); },
                    TXaudioPlayer::CommandInputOpen, TXaudioPlayer::ErrorBadAddress}),
    [](const ::testing::TestParamInfo<CommandCase> &tp) { return std::string(tp.param.name); });

// SetOutputVolume echoes volume, PCM level and balance, each kept within its range.
TEST(Volume, IsEchoedWithinRange)
{
    EngineHarness h;
    // SetOutputVolume(70, 40, 255) is echoed as Volume {255, 40, 70}, PcmLevel 40 and Balance 70.
    // So the echo lists the arguments in reverse, and the first argument comes back as the
    // balance.
    h.player->SetOutputVolume(70, 40, 255);
    // Every argument here is out of range. 300 is held to 100, -5 to 0 and 999 to 255, giving
    // Volume {255, 0, 100}.
    h.player->SetOutputVolume(300, -5, 999);
    // Waiting for a second Balance echo means waiting until both commands have been answered.
    ASSERT_TRUE(h.waitFor([&] { return h.of(Event::Balance).size() == 2; }));
    EXPECT_EQ(h.of(Event::Volume)[0].v, (std::vector<long>{255, 40, 70}));
    EXPECT_EQ(h.of(Event::PcmLevel)[0].v, (std::vector<long>{40}));
    EXPECT_EQ(h.of(Event::Balance)[0].v, (std::vector<long>{70}));
    EXPECT_EQ(h.of(Event::Volume)[1].v, (std::vector<long>{255, 0, 100}));
    EXPECT_EQ(h.of(Event::PcmLevel)[1].v, (std::vector<long>{0}));
    EXPECT_EQ(h.of(Event::Balance)[1].v, (std::vector<long>{100}));
}

// Every engine error code has a text of its own; an unknown code still gets one.
TEST(ErrorString, GivesATextForEveryCode)
{
    EngineHarness h;
    std::set<QString> texts;
    // The error codes are negative and ErrorEngineEnded is the lowest, so the loop runs upward to
    // ErrorInternal.
    for (int code = TXaudioPlayer::ErrorEngineEnded; code <= TXaudioPlayer::ErrorInternal; ++code) {
        const QString text = h.player->ErrorString(code);
        EXPECT_FALSE(text.isEmpty()) << code;
        EXPECT_FALSE(text.startsWith(QStringLiteral("Unknown engine error"))) << code;
        texts.insert(text);
    }
    // Requiring -ErrorEngineEnded distinct texts means the range holds that many codes, ending at
    // -1, with no two codes sharing a text.
    EXPECT_EQ(texts.size(), std::size_t(-TXaudioPlayer::ErrorEngineEnded));
    EXPECT_EQ(h.player->ErrorString(TXaudioPlayer::ErrorFileNotFound), QStringLiteral("File not found"));
    EXPECT_TRUE(h.player->ErrorString(TXaudioPlayer::ErrorNotMpegStream).contains(QStringLiteral("MPEG")));
    EXPECT_TRUE(h.player->ErrorString(TXaudioPlayer::ErrorConnectionRefused).contains(QStringLiteral("refused")));
    EXPECT_TRUE(h.player->ErrorString(TXaudioPlayer::ErrorStreamStalled).contains(QStringLiteral("stalled")));
    // An unknown code still gets a text, and that text carries the number itself.
    EXPECT_TRUE(h.player->ErrorString(-999).contains(QStringLiteral("-999")));
}

// An output that cannot be opened refuses the Play and leaves the player stopped.
TEST(Output, ThatCannotOpenRefusesPlay)
{
    // The two cases are a module name that does not exist and the wav module writing into a folder
    // that does not exist.
    const struct {
        const char *module;
        const char *file;
    } cases[] = {{"no-such-module", nullptr}, {"wav", "/no/such/folder/out.wav"}};
    for (const auto &c : cases) {
        // Each case gets a fresh harness, so events and the ZELBAR_OUTPUT setting do not carry
        // over.
        EngineHarness h;
        fixtures::ToneSpec spec;
        spec.seconds = 0.5;
        const QString mp3 = fixtures::makeMp3(h.dir.path(), QStringLiteral("t.mp3"), spec);
        // outputTo sets ZELBAR_OUTPUT to "module" or "module:file". It has to come before Play,
        // because the setting applies from the next opening of the device.
        h.outputTo(QString::fromLatin1(c.module), c.file ? QString::fromLatin1(c.file) : QString());
        h.player->InputOpen(mp3);
        h.player->Play();
        // The failure shows up as a refusal of Play, not of InputOpen.
        ASSERT_TRUE(h.waitFor([&] { return h.hasNack(); })) << c.module;
        EXPECT_EQ(h.of(Event::Nack)[0].v,
                  (std::vector<long>{TXaudioPlayer::CommandPlay, TXaudioPlayer::ErrorOutputOpen}));
        // No state event means the player never left the stopped state.
        EXPECT_TRUE(h.states().empty());
    }
}

// libout123's own modules are reachable by name: "test" plays into the void.
TEST(Output, AnyModuleByName)
{
    EngineHarness h;
    fixtures::ToneSpec spec;
    spec.seconds = 0.5;
    const QString mp3 = fixtures::makeMp3(h.dir.path(), QStringLiteral("t.mp3"), spec);
    // The test module is given no file name.
    h.outputTo(QStringLiteral("test"));
    h.player->InputOpen(mp3);
    h.player->Play();
    // The wait also ends on a refusal, so a failure shows quickly instead of after the timeout.
    ASSERT_TRUE(h.waitFor([&] { return h.hasNack() || h.hasState(TXaudioPlayer::StateEndOfStream); }));
    EXPECT_FALSE(h.hasNack());
    // The constructor pointed the output at out.wav. Once it is redirected, that file must not
    // appear.
    EXPECT_FALSE(QFile::exists(h.path(QStringLiteral("out.wav"))));
}

// The VU meter's source: the peaks of the sound last sent, per channel, readable while
// the engine is busy; zero once it stops.
TEST(Peaks, FollowTheSoundSent)
{
    // The output is a named pipe, so playback moves forward only as far as the test reads.
    PipedHarness h;
    // Left channel a half-scale tone, right channel silent.
    const QString mp3 = enginetest::makeTwoToneMp3(h.dir.path(), QStringLiteral("lr.mp3"), 3.0, 440, 0);
    // With no input open, the peaks read zero.
    EXPECT_EQ(h.player->OutputPeaks().left, 0);
    h.player->InputOpen(mp3);
    h.player->Play();
    ASSERT_TRUE(h.waitState(TXaudioPlayer::StatePlaying));
    // The pipe's buffer lets the engine write some sound before it blocks, so peaks can show up
    // without any reading.
    ASSERT_TRUE(h.waitFor([&] { return h.player->OutputPeaks().left > 0; }));
    const TXaudioPlayer::Peaks full = h.player->OutputPeaks();
    // sox's "vol 0.5" gives half of full scale, 32768 / 2 = 16384. The wide tolerance allows for
    // encoder error.
    EXPECT_NEAR(full.left, 16384, 1200);
    // The right channel is silent, and the 200 margin leaves room for encoder noise.
    EXPECT_LT(full.right, 200);
    // At level 50 the peaks fall to a quarter.
    h.player->SetOutputVolume(50, 50, 255);
    ASSERT_TRUE(h.waitFor([&] {
        // Draining 4096 bytes on each poll lets the engine send sound made after the volume
        // change. Without this the engine stays blocked and the peaks stay at the old level.
        h.fifo.read(4096);
        // 6000 lies between the old peak of about 16384 and the new one of about 4096.
        return h.player->OutputPeaks().left < 6000;
    }));
    EXPECT_NEAR(h.player->OutputPeaks().left, 4096, 400);
    h.player->Stop();
    // readUntilState keeps draining the pipe, so a writer blocked on it can finish and the stop
    // can complete.
    ASSERT_TRUE(h.readUntilState(TXaudioPlayer::StateStopped));
    EXPECT_EQ(h.player->OutputPeaks().left, 0);
    EXPECT_EQ(h.player->OutputPeaks().right, 0);
}

} // namespace
