// Engine: the engine thread's state machine, from opening an input to the end of the
// stream.
#include "engine/Engine.h"

#include "engine/EngineThread.h"
#include "engine/XaudioPlayer.h"

#include <algorithm>
#include <utility>

namespace zelbar::engine {

using Clock = std::chrono::steady_clock;

namespace {
// Output duration of one block of sound for a libout123 device, which blocks while
// it is full: commands are looked at between blocks, so this bounds how long a
// command waits.
constexpr long BlocksPerSecond = 40;
// The sound server's stream takes what it has room for in one block, at most this
// many seconds of output; less than a twentieth of a second of room is waited for.
constexpr long QueuedBlockSeconds = 2;
constexpr long QueuedMinimumParts = 20;
// Longest wait for the stream's room: the time code goes on at least this often.
constexpr int QueuedWaitMs = 250;
// A drain the server does not finish within this (plus the stream's buffer) is
// taken as done.
constexpr int DrainSlackMs = 3000;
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
    closeOutput();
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
    if (m_output.queued()) {
        // The stream holds a second of sound: a pause corks it, so that the pause is
        // heard at once and nothing is lost; Play uncorks it.
        m_output.setPaused(state == TXaudioPlayer::StatePaused);
        m_thread.timeline().setRunning(Clock::now(), state == TXaudioPlayer::StatePlaying);
        if (state == TXaudioPlayer::StatePlaying && m_draining)
            restartDrainWait(); // what is left of a drain plays from now on
    }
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
        // The sound heard now: what was last written, unless the output holds it for
        // a while first.
        frame = m_thread.timeline().active() ? m_thread.timeline().heard(now).inputFrame : writtenInputFrame();
        if (!m_input->stream) {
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
        dropOutput();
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
    // A libout123 device plays out the little it holds, the sound server's stream is
    // corked (setState); nothing more is written until Play.
    if (m_state == TXaudioPlayer::StatePlaying)
        setState(TXaudioPlayer::StatePaused);
}

void Engine::stop()
{
    m_playWhenReady = false;
    dropOutput();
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
    dropOutput();
    tick(true);
    if (m_state == TXaudioPlayer::StateEndOfStream)
        setState(TXaudioPlayer::StatePlaying);
}

void Engine::open(const QString &location)
{
    // The input that plays now is replaced at once.
    m_playWhenReady = false;
    const bool held = m_state == TXaudioPlayer::StatePlaying || m_state == TXaudioPlayer::StatePaused;
    m_input.reset();
    if (held)
        dropOutput(); // with no input, what is heard next starts at frame 0
    m_shaper.reset();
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
        const bool playWaited = std::exchange(m_playWhenReady, false);
        m_input.reset();
        nack(command, error, true);
        // A Play that waited for the input is refused now as it would have been had
        // it come after the refusal: every Play after a refused open is answered alike.
        if (playWaited && command == TXaudioPlayer::CommandInputOpen)
            nack(TXaudioPlayer::CommandPlay, TXaudioPlayer::ErrorNoInput, true);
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

std::int64_t Engine::writtenInputFrame() const
{
    if (!m_input || !m_input->decoder)
        return 0;
    return m_input->stream ? m_input->streamFrames : m_input->decoder->tellFrames();
}

void Engine::playChunk()
{
    Input &in = *m_input;
    if (m_draining) {
        awaitDrain();
        return;
    }
    const long rate = in.decoder->rate();
    const std::size_t pitch = std::size_t(m_shaper.pitch());
    std::size_t block = std::max<std::size_t>(8, std::size_t(rate) * pitch / (1000 * BlocksPerSecond));
    if (m_output.isOpen() && m_output.queued()) {
        // As much as the stream has room for, in one block: input frames that become
        // `room` output frames at this pitch and rate.
        const std::int64_t room =
            std::min<std::int64_t>(m_output.writableFrames(), m_output.rate() * QueuedBlockSeconds);
        if (room < 0) {
            stopOnOutputFailure(TXaudioPlayer::ErrorOutputWrite);
            return;
        }
        if (room < m_output.rate() / QueuedMinimumParts) {
            waitForOutput(QueuedWaitMs);
            return;
        }
        block = std::max<std::size_t>(
            8, std::size_t(room) * pitch / 1000 * std::size_t(rate) / std::size_t(m_output.rate()));
    } else if (m_output.isOpen() && !m_output.isLive()) {
        block *= FileBlockFactor;
    }
    m_pcm.resize(block * 2);
    const std::int64_t inputBefore = writtenInputFrame();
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
    const bool queued = m_output.queued();
    const auto now = Clock::now();
    const bool measure = !queued && now - m_lastPeaks >= std::chrono::milliseconds(PeakMs);
    const ShapedSound sound = m_shaper.process(m_pcm.data(), frames, rate, m_output.rate(), measure);
    if (!m_output.play(sound.samples, sound.frames)) {
        stopOnOutputFailure(TXaudioPlayer::ErrorOutputWrite);
        return;
    }
    in.heard = true;
    in.streamFrames += static_cast<std::int64_t>(frames);
    if (queued) {
        // Marks for the time code and the VU meter, a stretch of PeakMs each, to be
        // released as the stream plays them.
        const std::int64_t inputAfter = writtenInputFrame();
        const std::size_t slice = std::max<std::size_t>(1, std::size_t(m_output.rate()) * PeakMs / 1000);
        HeardTimeline &timeline = m_thread.timeline();
        for (std::size_t done = 0; done < sound.frames;) {
            const std::size_t n = std::min(slice, sound.frames - done);
            int left = 0, right = 0;
            measurePeaks(sound.samples + 2 * done, n, left, right);
            done += n;
            const std::int64_t input =
                inputBefore + (inputAfter - inputBefore) * std::int64_t(done) / std::int64_t(sound.frames);
            timeline.add(std::int64_t(n), input, left, right);
        }
        followOutput();
    } else if (measure) {
        m_lastPeaks = now;
        m_thread.setPeaks(sound.peakLeft, sound.peakRight);
    }
    tick(false);
}

void Engine::waitForOutput(int waitMs)
{
    m_thread.waitForWake(waitMs);
    followOutput();
    tick(false);
}

void Engine::followOutput()
{
    if (!m_output.queued())
        return;
    if (const std::optional<std::int64_t> latency = m_output.latencyFrames())
        m_thread.timeline().anchor(Clock::now(), *latency);
}

void Engine::endOfStream()
{
    Input &in = *m_input;
    const bool failed = in.stream && in.source && in.source->status() == StreamSource::Status::Failed;
    if (in.stream && (!in.heard || failed)) {
        // The stream gave up before a sound of it was played, or failed (stalled)
        // after: it was not played to its end, and the play is refused. What the
        // output still holds was heard long before a stall is noticed.
        const int error = failed ? in.source->error() : int(TXaudioPlayer::ErrorNotMpegStream);
        nack(TXaudioPlayer::CommandPlay, error, true);
        stop();
        return;
    }
    if (m_output.queued()) {
        // The stream plays out its second of sound while commands are still taken;
        // the end is told once it has been heard (awaitDrain).
        m_output.startDrain();
        m_draining = true;
        restartDrainWait();
        return;
    }
    m_output.drain();
    finishEnd();
}

void Engine::restartDrainWait()
{
    m_heardBy.reset();
    m_drainDeadline = Clock::now() + std::chrono::milliseconds(PulseOutput::BufferMs + DrainSlackMs);
}

void Engine::awaitDrain()
{
    if (m_output.failed()) {
        stopOnOutputFailure(TXaudioPlayer::ErrorOutputWrite);
        return;
    }
    const auto now = Clock::now();
    if (!m_heardBy && m_output.drained()) {
        // The server has taken the last sound; the sink still holds what its latency
        // says, measured once here.
        const std::int64_t left = m_output.latencyFrames().value_or(0);
        m_heardBy = now + std::chrono::microseconds(left * 1000000 / std::max(1L, m_output.rate()));
    }
    if (now >= m_drainDeadline || (m_heardBy && now >= *m_heardBy)) {
        finishEnd();
        return;
    }
    int waitMs = QueuedWaitMs;
    if (m_heardBy)
        waitMs = int(std::clamp<std::int64_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(*m_heardBy - now).count() + 1, 1, QueuedWaitMs));
    waitForOutput(waitMs);
}

void Engine::finishEnd()
{
    Input &in = *m_input;
    m_draining = false;
    m_heardBy.reset();
    if (in.stream) {
        in.source.reset();
    }
    // Everything given has been heard: the time code is the input's end.
    m_thread.timeline().stop();
    tick(true); // the last time code and position, whatever throttling held back
    setState(TXaudioPlayer::StateEndOfStream);
    releaseLiveOutput();
}

void Engine::stopOnOutputFailure(int error)
{
    nack(TXaudioPlayer::CommandPlay, error, true);
    closeOutput();
    setState(TXaudioPlayer::StatePaused);
}

void Engine::dropOutput()
{
    m_output.drop();
    m_shaper.reset();
    m_draining = false;
    m_heardBy.reset();
    if (m_thread.timeline().active())
        m_thread.timeline().reset(writtenInputFrame());
}

void Engine::closeOutput()
{
    m_output.close();
    m_draining = false;
    m_heardBy.reset();
    m_thread.timeline().stop();
    m_shaper.setGainAtOutput(false);
}

bool Engine::ensureOutput(long rate)
{
    // A file keeps the rate it was opened with (one WAV file has one rate), and so
    // does the sound server's stream (a new one would wait for the second the old one
    // holds); the shaper resamples what comes at another. A libout123 device is
    // opened again at the new rate.
    if (m_output.isOpen() && (m_output.rate() == rate || !m_output.isLive() || m_output.queued()))
        return true;
    if (m_output.isOpen())
        m_output.drain();
    EngineThread *thread = &m_thread;
    const bool opened = m_output.open(outputTargets(m_outputName), rate, m_shaper.gainLeft(), m_shaper.gainRight(),
                                      [thread] { thread->wake(); });
    // The stream's volume on the server carries the gains, so that a change is heard
    // in the sound it already holds.
    m_shaper.setGainAtOutput(opened && m_output.queued());
    HeardTimeline &timeline = m_thread.timeline();
    if (opened && m_output.queued()) {
        timeline.start(m_output.rate(), writtenInputFrame());
        timeline.setGains(m_shaper.gainLeft(), m_shaper.gainRight());
        timeline.setRunning(Clock::now(), m_state == TXaudioPlayer::StatePlaying);
    } else {
        timeline.stop();
    }
    return opened;
}

void Engine::releaseLiveOutput()
{
    // A sound device is given back while nothing plays; a file output stays open so
    // that one song after another lands in the same file.
    if (m_output.isOpen() && m_output.isLive())
        closeOutput();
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
        closeOutput(); // playing goes on through the new device with the next block
    }
}

void Engine::setOutputVolume(int balance, int pcmLevel, int masterLevel)
{
    balance = std::clamp(balance, 0, 100);
    pcmLevel = std::clamp(pcmLevel, 0, 100);
    masterLevel = std::clamp(masterLevel, 0, 255);
    m_shaper.setVolume(balance, pcmLevel, masterLevel);
    if (m_output.queued()) {
        m_output.setVolume(m_shaper.gainLeft(), m_shaper.gainRight());
        m_thread.timeline().setGains(m_shaper.gainLeft(), m_shaper.gainRight());
    }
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
