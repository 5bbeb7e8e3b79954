#pragma once
// TXaudioPlayer: the player's MPEG audio engine component.
//
// The component lives on the GUI thread and owns one engine thread. Every command
// method returns at once: it puts the command on the engine's queue, and the engine
// thread decodes (libmpg123), shapes the sound (volume, balance, channel mode, pitch
// through libsyn123) and plays it (its own PulseAudio stream, or libout123 for every
// other output). What the engine has to tell comes back
// as the events below, posted to the GUI thread and run there one at a time, never
// from inside a command method. An event handler that is not set is skipped.
//
// Events that describe an input (state, duration, position, time code, stream info
// and the refusal of an input command) belong to the input generation they were made
// for; an event whose generation was overtaken by a later InputOpen, a seek or a Stop
// before it reached the GUI thread is dropped there. Echoes of the output volume and
// refusals of output commands are always delivered.
//
// Scales of the values passed:
// - Position: offset within range 400 (0 start, 400 end). A stream, which has no
//   length and cannot seek, reports offset 0.
// - Duration: whole seconds; 0 for a stream.
// - Time code: hours, minutes, seconds and hundredths of a second of the sound being
//   heard, counted in the input's time (the pitch does not change it): for the sound
//   server, whose stream holds about a second ahead, the place its stream plays now
//   (from the stream's latency); for any other output the sound most recently sent
//   to it. The position follows the same place. Positions and time codes come a few times a second (by wall time,
//   so a file output that runs faster than real time does not flood the GUI), right
//   after an open, a seek or a stop, and once more at the end of the input.
// - Stream info: Level 1 for MPEG 1, 2 for MPEG 2 and for MPEG 2.5 (the low-rate
//   extension of MPEG 2; the frequency tells them apart); Layer 1..3; Bitrate in
//   kbit/s (of the first frame; for a variable bit rate file the average over the
//   file); Frequency in Hz; Mode 0 stereo, 1 joint stereo, 2 dual channel, 3 single
//   channel.
// - Player state: 0 stopped, 1 playing, 2 paused, 3 end of stream.
//
// Volume (SetOutputVolume): a gain on the decoded samples, except for the sound
// server, where the same gains are the stream's volume on the server (per channel),
// so that a change is heard at once in the sound the stream already holds:
// - PCM level p (0..100, larger values count as 100): gain (p/100)^2, so 100 is
//   unity, 50 is a quarter (-12 dB) and 0 silence.
// - Master level m (0..255): a further linear gain m/255; the player always sends 255.
// - Balance b (0..100, 50 centre): at or left of the centre the left channel keeps
//   unity and the right one gets b/50; right of the centre the right channel keeps
//   unity and the left one gets (100-b)/50. So 0 is the left channel alone, 100 the
//   right channel alone.
// - The channel mode (SetOutputChannels: 0 stereo, 1 mono left, 2 mono right, 3 mono
//   mix) is applied before the balance: mono left plays the left channel on both
//   sides, mono right the right channel, mono mix their mean.
// At full level, centre balance, stereo, equalizer off and pitch 1000 the samples
// reach the output exactly as libmpg123 decodes them (signed 16-bit, two channels,
// the file's own rate; a single-channel file is played on both channels).
//
// Equalizer (SetCodecEqualizer): 64 signed levels, the 32 bands of the left channel
// (band 0 first) then the 32 bands of the right channel. Band k of a stream at rate R
// covers the frequencies from k*R/64 to (k+1)*R/64 Hz (libmpg123's subbands). Level v
// becomes the band factor 10^(v*0.15/20): each step is 0.15 dB, so the player's
// range -80..80 spans -12 dB..+12 dB and 0 leaves the band unchanged. No table (a
// null pointer) switches the equalizer off.
//
// Pitch (SetPlayerEnvironmentInteger "OUTPUT.DIRECTSOUND.PITCH", 10..2000, values
// outside are clamped): playback speed and pitch in tenths of a percent of the normal
// speed, 1000 normal; 2000 plays a song in half its time, 500 in twice its time.
//
// Outputs (SetOutputName): "/dev/dsound/0" (the default) is PulseAudio with ALSA as
// fallback, "/dev/wave/0" is ALSA with PulseAudio as fallback. The environment
// variable ZELBAR_OUTPUT, when set, replaces that choice: "MODULE" or "MODULE:DEVICE"
// of libout123 (for example "pulse", "alsa:hw:0", "jack", "test"), or "wav:FILE" to
// write a WAV file; "pulse" (or "pulse:SINK") is the engine's own stream on the
// PulseAudio server, every other module is libout123's. The device opens at the
// first Play; a sound device is released
// while nothing plays (after Stop and at the end of a stream), a file stays open
// until Exit so that one song after another lands in it, at the rate of the first
// (others are resampled to it), and so does the sound server's stream while it
// plays. Pause stops writing: a libout123 device plays out the fraction of a second
// it holds; the sound server's stream, which holds about a second, is corked, and
// Play goes on with what it holds. OutputReset, Stop, a seek and a new input drop
// what the device holds. At the end of the input the state turns to end of stream
// once what the device holds has been played; commands are taken meanwhile.
//
// Inputs (InputOpen): a local path, or an "http://", "https://", "ftp://" URL, or
// "udp://HOST:PORT" (the engine listens on PORT at the local address HOST, empty or
// "@" for every address; a multicast group HOST is joined). Stop closes a stream's
// connection and Play connects again. A stream that does not connect within 10
// seconds (ZELBAR_STREAM_CONNECT_MS), or that sends no data for 15 seconds
// (ZELBAR_STREAM_STALL_MS) while its connection stays open, is refused: the open
// while no sound of it was found yet, else the Play (a stall is no end of the
// stream), and it stops. A UDP stream, which has no end of its own, ends at end of
// stream when its sender falls silent that long after sending, and is refused when
// nothing came at all. A Play that waits for a stream to open is refused for want of
// an input when the open is refused, as a Play after the refusal would be. Redirects
// are followed up to 5 times, to http and https only.
#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

namespace zelbar::engine {

// Sets up what the engine would share with the rest of the process; nothing needs it
// now (libcurl is set up when the first stream opens, the sound server's stream sets
// its own buffer). The program's main() calls it once before any thread starts; the
// component calls it too.
void initGlobal();

class EngineThread;
struct EngineEvent;

} // namespace zelbar::engine

class TXaudioPlayer : public QObject
{
    Q_OBJECT
public:
    // Codes of the commands, as refusals name them.
    enum Command : std::uint8_t {
        CommandExit = 1,
        CommandPlay = 3,
        CommandPause = 4,
        CommandStop = 5,
        CommandInputSeek = 6,
        CommandInputOpen = 7,
        CommandOutputReset = 21,
        CommandOutputModuleRegister = 26,
        CommandSetPlayerEnvironmentInteger = 31,
        CommandSetOutputName = 44,
        CommandSetOutputVolume = 48,
        CommandSetOutputChannels = 50,
        CommandSetCodecEqualizer = 56,
    };

    // Engine error codes carried by OnNotifyNack; ErrorString gives their texts.
    enum Error : std::int16_t {
        ErrorNone = 0,
        ErrorInternal = -1,
        ErrorFileNotFound = -2,
        ErrorFileUnreadable = -3,
        ErrorNotMpegStream = -4,
        ErrorNoInput = -5,
        ErrorOutputOpen = -6,
        ErrorOutputWrite = -7,
        ErrorUnknownOutput = -8,
        ErrorUnknownModule = -9,
        ErrorUnknownEnvironment = -10,
        ErrorInvalidArgument = -11,
        ErrorNotSeekable = -12,
        ErrorUnsupportedProtocol = -13,
        ErrorBadAddress = -14,
        ErrorHostNotFound = -15,
        ErrorConnectionRefused = -16,
        ErrorConnectTimeout = -17,
        ErrorStreamStalled = -18,
        ErrorServerRefused = -19,
        ErrorTooManyRedirects = -20,
        ErrorNetwork = -21,
        ErrorEngineEnded = -22,
    };

    enum State { StateStopped = 0, StatePlaying = 1, StatePaused = 2, StateEndOfStream = 3 };

    explicit TXaudioPlayer(QObject *owner = nullptr);
    // Ends the engine thread (as Exit) and waits for it.
    ~TXaudioPlayer() override;

    TXaudioPlayer(const TXaudioPlayer &) = delete;
    TXaudioPlayer &operator=(const TXaudioPlayer &) = delete;

    // Commands. Each returns at once; its effect and any refusal follow as events.
    void Play();                       // start or resume; at end of stream, from the start
    void Pause();                      // hold the sound where it is
    void Stop();                       // stop and go back to the start of the input
    void InputSeek(unsigned offset, unsigned range); // to offset/range; range 0 does nothing
    // Replaces the current input at once; the engine is then stopped (state 0 follows
    // when it was in another state) and the new input's facts follow.
    void InputOpen(const QString &path);
    void OutputReset();                // drop the sound buffered in the output at once
    void Exit();                       // end the engine thread and close the output
    void OutputModuleRegister(const QString &entryAtLibrary);
    void SetPlayerEnvironmentInteger(const QString &name, int value);
    void SetOutputName(const QString &name);
    void SetOutputVolume(int balance, int pcmLevel, int masterLevel);
    void SetOutputChannels(int channels);
    // The table is read during the call; nullptr switches the equalizer off.
    void SetCodecEqualizer(const std::array<std::int8_t, 64> *table);

    // The text of an engine error code (any value; unknown ones get a generic text).
    QString ErrorString(int code) const;

    // Peak levels (0..32767) of the sound being heard, left and right (as the time
    // code: for the sound server the stretch its stream plays now, with the volume
    // applied; else the sound most recently sent to the output device); both 0 while
    // nothing plays. Safe to read from the GUI thread at any time; never waits for
    // the engine.
    struct Peaks {
        int left = 0;
        int right = 0;
    };
    Peaks OutputPeaks() const;

    // Events, run on the GUI thread; the first value is this component.
    std::function<void(TXaudioPlayer *Sender, std::uint8_t Command, std::int16_t Code)> OnNotifyNack;
    std::function<void(TXaudioPlayer *Sender, int State)> OnNotifyPlayerState;
    std::function<void(TXaudioPlayer *Sender, std::uint32_t Duration)> OnNotifyInputDuration;
    std::function<void(TXaudioPlayer *Sender, std::uint32_t Offset, std::uint32_t Range)> OnNotifyInputPosition;
    std::function<void(TXaudioPlayer *Sender, std::uint8_t Hours, std::uint8_t Minutes,
                       std::uint8_t Seconds, std::uint8_t Fractions)>
        OnNotifyInputTimecode;
    std::function<void(TXaudioPlayer *Sender, std::uint8_t Level, std::uint8_t Layer,
                       std::uint16_t Bitrate, std::uint16_t Frequency, std::uint8_t Mode)>
        OnNotifyInputStreamInfo;
    std::function<void(TXaudioPlayer *Sender, std::uint8_t PcmLevel)> OnNotifyOutputPcmLevel;
    std::function<void(TXaudioPlayer *Sender, std::uint8_t Balance)> OnNotifyOutputBalance;
    std::function<void(TXaudioPlayer *Sender, std::uint8_t MasterLevel, std::uint8_t PcmLevel,
                       std::uint8_t Balance)>
        OnNotifyOutputVolume;

private:
    // Runs on the GUI thread: drops a stale event, else calls its handler.
    void deliver(const zelbar::engine::EngineEvent &event);
    // Starts a new input generation (GUI thread) and returns it.
    std::uint64_t nextGeneration();
    void send(std::uint8_t code, std::uint64_t generation, int a = 0, int b = 0, int c = 0,
              const QString &text = QString());

    std::unique_ptr<zelbar::engine::EngineThread> m_engine;
    // Written by the GUI thread only; the engine thread stamps events with the
    // generation its current command carried.
    std::uint64_t m_generation = 1;
    bool m_exited = false;
};
