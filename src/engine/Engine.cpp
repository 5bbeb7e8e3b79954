// Engine: the engine thread's state machine, from opening an input to the end of the
// stream.
#include "engine/Engine.h"

#include "engine/EngineThread.h"
#include "engine/XaudioPlayer.h"

#include <algorithm>

namespace zelbar::engine {

using Clock = std::chrono::steady_clock;

namespace {
// Output duration of one block of sound: commands are looked at between blocks, so
// this bounds how long a command waits.
constexpr long BlocksPerSecond = 40;
// A file takes blocks this many times larger: nobody hears it, and fewer calls cost
// less.
constexpr std::size_t FileBlockFactor = 8;
// The peaks for the VU meter are measured at most this often.
constexpr int PeakMs = 20;
constexpr int TickMs = 200;          // position and time code at most this often
constexpr int StreamWaitMs = 20;     // longest wait for network data at a time
// Bytes of a stream searched for a first MPEG frame before it is refused.
constexpr std::int64_t StreamSearchLimit = 512 * 1024;
constexpr std::size_t FeedBytes = 64 * 1024;
constexpr std::int64_t PositionRange = 400;
} // namespace

Engine::Engine(EngineThread &thread)
    : m_thread(thread)
    , m_timeouts(StreamTimeouts::fromEnvironment())
    , m_bytes(FeedBytes)
{
}

Engine::~Engine() = default;

void Engine::run()
{
    while (!m_exit) {
        const bool busy = opening() || (m_state == TXaudioPlayer::StatePlaying && m_input);
        if (!busy || m_thread.pending()) {
            for (const EngineCommand &command : m_thread.take(busy ? 0 : -1)) {
                handle(command);
                if (m_exit)
                    break;
            }
            continue; // the commands may have changed what to do next
        }
        if (opening())
            pumpOpening();
        else
            playChunk();
    }
    m_output.drop();
    m_output.close();
    m_input.reset();
    m_thread.setPeaks(0, 0);
}

// --- events --------------------------------------------------------------------------

void Engine::sendEvent(EngineEvent::Kind kind, bool ofInput, std::initializer_list<std::int64_t> values)
{
    EngineEvent event;
    event.kind = kind;
    event.generation = ofInput ? m_generation : 0;
    std::size_t i = 0;
    for (std::int64_t v : values)
        event.v[i++] = v;
    m_thread.notify(event);
}

void Engine::setState(int state)
{
    if (state != TXaudioPlayer::StatePlaying)
        m_thread.setPeaks(0, 0);
    if (state == m_state)
        return;
    m_state = state;
    sendEvent(EngineEvent::PlayerState, true, {state});
}

void Engine::nack(std::uint8_t command, int error, bool ofInput)
{
    sendEvent(EngineEvent::Nack, ofInput, {command, error});
}

void Engine::tick(bool force)
{
    const auto now = Clock::now();
    if (!force && now - m_lastTick < std::chrono::milliseconds(TickMs))
        return;
    m_lastTick = now;
    std::int64_t frame = 0, offset = 0;
    long rate = 0;
    if (m_input && m_input->decoder) {
        rate = m_input->decoder->rate();
        if (m_input->stream) {
            frame = m_input->streamFrames;
        } else {
            frame = m_input->decoder->tellFrames();
            if (m_input->lengthFrames > 0)
                offset = std::clamp<std::int64_t>(
                    (frame * PositionRange + m_input->lengthFrames / 2) / m_input->lengthFrames, 0,
                    PositionRange);
        }
    }
    sendEvent(EngineEvent::InputPosition, true, {offset, PositionRange});
    const std::int64_t hundredths = rate > 0 ? frame * 100 / rate : 0;
    const std::int64_t seconds = hundredths / 100;
    sendEvent(EngineEvent::InputTimecode, true,
              {seconds / 3600, (seconds / 60) % 60, seconds % 60, hundredths % 100});
}

void Engine::announce()
{
    const StreamFacts facts = m_input->decoder->facts();
    sendEvent(EngineEvent::InputStreamInfo, true,
              {facts.level, facts.layer, facts.bitrate, facts.rate, facts.mode});
    std::int64_t seconds = 0;
    if (!m_input->stream && m_input->lengthFrames > 0 && m_input->decoder->rate() > 0)
        seconds = (m_input->lengthFrames + m_input->decoder->rate() / 2) / m_input->decoder->rate();
    sendEvent(EngineEvent::InputDuration, true, {seconds});
    tick(true);
}

// --- commands ------------------------------------------------------------------------

void Engine::handle(const EngineCommand &command)
{
    if (command.generation > m_generation)
        m_generation = command.generation;
    switch (command.code) {
    case TXaudioPlayer::CommandExit:
        m_exit = true;
        break;
    case TXaudioPlayer::CommandPlay:
        play(command);
        break;
    case TXaudioPlayer::CommandPause:
        pause();
        break;
    case TXaudioPlayer::CommandStop:
        stop();
        break;
    case TXaudioPlayer::CommandInputSeek:
        seek(command.a, command.b);
        break;
    case TXaudioPlayer::CommandInputOpen:
        open(command.text);
        break;
    case TXaudioPlayer::CommandOutputReset:
        m_output.drop();
        m_shaper.reset();
        m_thread.setPeaks(0, 0);
        break;
    case TXaudioPlayer::CommandOutputModuleRegister:
        registerModule(command.text);
        break;
    case TXaudioPlayer::CommandSetPlayerEnvironmentInteger:
        setEnvironment(command.text, command.a);
        break;
    case TXaudioPlayer::CommandSetOutputName:
        setOutputName(command.text);
        break;
    case TXaudioPlayer::CommandSetOutputVolume:
        setOutputVolume(command.a, command.b, command.c);
        break;
    case TXaudioPlayer::CommandSetOutputChannels:
        if (command.a < 0 || command.a > 3) {
            nack(command.code, TXaudioPlayer::ErrorInvalidArgument, false);
            break;
        }
        m_shaper.setChannels(command.a);
        break;
    case TXaudioPlayer::CommandSetCodecEqualizer:
        m_equalizer = command.equalizer;
        if (m_input && m_input->decoder)
            m_input->decoder->setEqualizer(m_equalizer);
        break;
    default:
        nack(command.code, TXaudioPlayer::ErrorInvalidArgument, false);
        break;
    }
}

void Engine::play(const EngineCommand &command)
{
    if (!m_input) {
        nack(command.code, TXaudioPlayer::ErrorNoInput, true);
        return;
    }
    if (m_input->stream) {
        if (!m_input->source || m_state == TXaudioPlayer::StateEndOfStream) {
            // A stopped or ended stream connects again: live sound cannot resume.
            startStream(TXaudioPlayer::CommandPlay);
            m_playWhenReady = true;
            return;
        }
        if (!m_input->ready) {
            m_playWhenReady = true;
            return;
        }
    }
    if (m_state == TXaudioPlayer::StatePlaying)
        return;
    if (!ensureOutput(m_input->decoder->rate())) {
        nack(command.code, TXaudioPlayer::ErrorOutputOpen, true);
        return;
    }
    if (m_state == TXaudioPlayer::StateEndOfStream) {
        m_input->decoder->seekFrames(0);
        tick(true);
    }
    setState(TXaudioPlayer::StatePlaying);
}

void Engine::pause()
{
    m_playWhenReady = false;
    // The device plays out the little it holds; nothing more is written until Play.
    if (m_state == TXaudioPlayer::StatePlaying)
        setState(TXaudioPlayer::StatePaused);
}

void Engine::stop()
{
    m_playWhenReady = false;
    m_output.drop();
    m_shaper.reset();
    if (m_input) {
        if (m_input->stream) {
            m_input->source.reset();
            m_input->decoder.reset();
            m_input->ready = false;
            m_input->streamFrames = 0;
        } else {
            m_input->decoder->seekFrames(0);
        }
    }
    setState(TXaudioPlayer::StateStopped);
    releaseLiveOutput();
    if (m_input)
        tick(true);
}

void Engine::seek(int offset, int range)
{
    if (!m_input) {
        nack(TXaudioPlayer::CommandInputSeek, TXaudioPlayer::ErrorNoInput, true);
        return;
    }
    if (m_input->stream || m_input->lengthFrames <= 0 || range <= 0) {
        nack(TXaudioPlayer::CommandInputSeek, TXaudioPlayer::ErrorNotSeekable, true);
        return;
    }
    const std::int64_t target =
        m_input->lengthFrames * std::clamp(offset, 0, range) / static_cast<std::int64_t>(range);
    if (!m_input->decoder->seekFrames(target)) {
        nack(TXaudioPlayer::CommandInputSeek, TXaudioPlayer::ErrorNotSeekable, true);
        return;
    }
    // What the device still holds belongs to the old place.
    m_output.drop();
    m_shaper.reset();
    tick(true);
    if (m_state == TXaudioPlayer::StateEndOfStream)
        setState(TXaudioPlayer::StatePlaying);
}

void Engine::open(const QString &location)
{
    // The input that plays now is replaced at once.
    m_playWhenReady = false;
    if (m_state == TXaudioPlayer::StatePlaying || m_state == TXaudioPlayer::StatePaused)
        m_output.drop();
    m_shaper.reset();
    m_input.reset();
    setState(TXaudioPlayer::StateStopped);

    auto input = std::make_unique<Input>();
    input->location = location;
    if (looksLikeUrl(location)) {
        input->stream = true;
        m_input = std::move(input);
        startStream(TXaudioPlayer::CommandInputOpen);
        return;
    }
    input->decoder = std::make_unique<Decoder>();
    input->decoder->setEqualizer(m_equalizer);
    const int error = location.isEmpty() ? int(TXaudioPlayer::ErrorFileNotFound)
                                         : input->decoder->openFile(location);
    if (error != 0) {
        nack(TXaudioPlayer::CommandInputOpen, error, true);
        return;
    }
    input->lengthFrames = input->decoder->lengthFrames();
    input->ready = true;
    m_input = std::move(input);
    announce();
}

void Engine::startStream(std::uint8_t openCommand)
{
    Input &in = *m_input;
    in.source.reset();
    in.decoder.reset();
    in.ready = false;
    in.heard = false;
    in.streamFrames = 0;
    in.fedBytes = 0;
    in.openCommand = openCommand;
    int error = 0;
    in.source = openStream(in.location, m_timeouts, error);
    if (!in.source) {
        nack(openCommand, error, true);
        m_input.reset();
        return;
    }
    in.decoder = std::make_unique<Decoder>();
    in.decoder->setEqualizer(m_equalizer);
    if (const int e = in.decoder->openFeed(); e != 0) {
        nack(openCommand, e, true);
        m_input.reset();
    }
}

void Engine::pumpOpening()
{
    Input &in = *m_input;
    std::size_t fed = 0;
    const bool more = feedDecoder(StreamWaitMs, &fed);
    in.fedBytes += static_cast<std::int64_t>(fed);
    const Decoder::Read r = in.decoder->probe();
    if (r == Decoder::Read::NewFormat) {
        in.ready = true;
        announce();
        if (m_playWhenReady) {
            m_playWhenReady = false;
            if (!ensureOutput(in.decoder->rate())) {
                nack(in.openCommand, TXaudioPlayer::ErrorOutputOpen, true);
                return;
            }
            setState(TXaudioPlayer::StatePlaying);
        }
        return;
    }
    int error = 0;
    if (r == Decoder::Read::Failed || in.fedBytes > StreamSearchLimit)
        error = TXaudioPlayer::ErrorNotMpegStream;
    else if (!more)
        error = in.source->status() == StreamSource::Status::Failed ? in.source->error()
                                                                    : int(TXaudioPlayer::ErrorNotMpegStream);
    if (error != 0) {
        const std::uint8_t command = in.openCommand;
        m_playWhenReady = false;
        m_input.reset();
        nack(command, error, true);
    }
}

bool Engine::feedDecoder(int waitMs, std::size_t *fed)
{
    StreamSource &source = *m_input->source;
    if (source.buffered() == 0)
        source.pump(waitMs);
    else
        source.pump(0);
    const std::size_t n = source.take(m_bytes.data(), m_bytes.size());
    if (n)
        m_input->decoder->feed(m_bytes.data(), n);
    if (fed)
        *fed = n;
    return n > 0 || source.status() == StreamSource::Status::Running;
}

void Engine::playChunk()
{
    Input &in = *m_input;
    const long rate = in.decoder->rate();
    std::size_t block =
        std::max<std::size_t>(8, std::size_t(rate) * std::size_t(m_shaper.pitch()) / (1000 * BlocksPerSecond));
    if (m_output.isOpen() && !m_output.isLive())
        block *= FileBlockFactor;
    m_pcm.resize(block * 2);
    std::size_t frames = 0;
    const Decoder::Read r = in.decoder->read(m_pcm.data(), block, frames);
    switch (r) {
    case Decoder::Read::NeedMore:
        if (!in.stream || !feedDecoder(StreamWaitMs))
            endOfStream();
        return;
    case Decoder::Read::NewFormat:
        if (!ensureOutput(in.decoder->rate()))
            stopOnOutputFailure(TXaudioPlayer::ErrorOutputOpen);
        return;
    case Decoder::Read::Done:
    case Decoder::Read::Failed:
        endOfStream();
        return;
    case Decoder::Read::Data:
        break;
    }
    if (!ensureOutput(rate)) {
        stopOnOutputFailure(TXaudioPlayer::ErrorOutputOpen);
        return;
    }
    const auto now = Clock::now();
    const bool measure = now - m_lastPeaks >= std::chrono::milliseconds(PeakMs);
    const ShapedSound sound = m_shaper.process(m_pcm.data(), frames, rate, m_output.rate(), measure);
    if (!m_output.play(sound.samples, sound.frames)) {
        stopOnOutputFailure(TXaudioPlayer::ErrorOutputWrite);
        return;
    }
    if (measure) {
        m_lastPeaks = now;
        m_thread.setPeaks(sound.peakLeft, sound.peakRight);
    }
    in.heard = true;
    in.streamFrames += static_cast<std::int64_t>(frames);
    tick(false);
}

void Engine::endOfStream()
{
    Input &in = *m_input;
    if (in.stream && !in.heard) {
        // The stream gave up before a sound of it was played: a refusal of the play.
        const int error = in.source && in.source->status() == StreamSource::Status::Failed
                              ? in.source->error()
                              : int(TXaudioPlayer::ErrorNotMpegStream);
        nack(TXaudioPlayer::CommandPlay, error, true);
        stop();
        return;
    }
    m_output.drain();
    if (in.stream) {
        in.source.reset();
    }
    tick(true); // the last time code and position, whatever throttling held back
    setState(TXaudioPlayer::StateEndOfStream);
    releaseLiveOutput();
}

void Engine::stopOnOutputFailure(int error)
{
    nack(TXaudioPlayer::CommandPlay, error, true);
    m_output.close();
    setState(TXaudioPlayer::StatePaused);
}

bool Engine::ensureOutput(long rate)
{
    // A file keeps the rate it was opened with (one WAV file has one rate); the
    // shaper resamples what comes at another. A device is opened again at the new rate.
    if (m_output.isOpen() && (m_output.rate() == rate || !m_output.isLive()))
        return true;
    if (m_output.isOpen())
        m_output.drain();
    return m_output.open(outputTargets(m_outputName), rate);
}

void Engine::releaseLiveOutput()
{
    // A sound device is given back while nothing plays; a file output stays open so
    // that one song after another lands in the same file.
    if (m_output.isOpen() && m_output.isLive())
        m_output.close();
}

void Engine::setOutputName(const QString &name)
{
    if (!isKnownOutputName(name)) {
        nack(TXaudioPlayer::CommandSetOutputName, TXaudioPlayer::ErrorUnknownOutput, false);
        return;
    }
    if (name == m_outputName)
        return;
    m_outputName = name;
    const std::vector<OutputTarget> targets = outputTargets(name);
    if (m_output.isOpen() && (targets.empty() || !(targets.front() == m_output.target()))) {
        m_output.drop();
        m_output.close(); // playing goes on through the new device with the next block
    }
}

void Engine::setOutputVolume(int balance, int pcmLevel, int masterLevel)
{
    balance = std::clamp(balance, 0, 100);
    pcmLevel = std::clamp(pcmLevel, 0, 100);
    masterLevel = std::clamp(masterLevel, 0, 255);
    m_shaper.setVolume(balance, pcmLevel, masterLevel);
    sendEvent(EngineEvent::OutputVolume, false, {masterLevel, pcmLevel, balance});
    sendEvent(EngineEvent::OutputPcmLevel, false, {pcmLevel});
    sendEvent(EngineEvent::OutputBalance, false, {balance});
}

void Engine::registerModule(const QString &text)
{
    // "entry@library". The one module known is the DirectSound output, whose device
    // name "/dev/dsound/0" this engine serves through the sound server.
    const qsizetype at = text.indexOf(QLatin1Char('@'));
    const QString entry = at < 0 ? text : text.left(at);
    const QString library = at < 0 ? QString() : text.mid(at + 1);
    if (entry == QLatin1String("dsound_output_module_register")
        && library.compare(QLatin1String("xoutput.dll"), Qt::CaseInsensitive) == 0)
        return;
    nack(TXaudioPlayer::CommandOutputModuleRegister, TXaudioPlayer::ErrorUnknownModule, false);
}

void Engine::setEnvironment(const QString &name, int value)
{
    if (name == QLatin1String("OUTPUT.DIRECTSOUND.PITCH")) {
        m_shaper.setPitch(value);
        return;
    }
    // The sound server needs no window to play; the value is taken and not used.
    if (name == QLatin1String("OUTPUT.DIRECTSOUND.WINDOW"))
        return;
    nack(TXaudioPlayer::CommandSetPlayerEnvironmentInteger, TXaudioPlayer::ErrorUnknownEnvironment, false);
}

} // namespace zelbar::engine
