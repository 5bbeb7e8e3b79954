#pragma once
// Decoder: one libmpg123 decoding handle, fed from a file or by the caller (streams).
// It always yields signed 16-bit samples on two channels at the stream's own rate; a
// single-channel stream is decoded onto both channels.
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

struct mpg123_handle_struct;

namespace zelbar::engine {

struct StreamFacts {
    int level = 0;   // 1 MPEG 1, 2 MPEG 2 and 2.5
    int layer = 0;   // 1..3
    int bitrate = 0; // kbit/s
    long rate = 0;   // Hz
    int mode = 0;    // 0 stereo, 1 joint stereo, 2 dual channel, 3 single channel
};

using EqualizerTable = std::array<std::int8_t, 64>;

// The factor libmpg123 is given for one equalizer level (0.15 dB a step).
double equalizerFactor(int level);

class Decoder
{
public:
    enum class Read { Data, NewFormat, NeedMore, Done, Failed };

    Decoder();
    ~Decoder();
    Decoder(const Decoder &) = delete;
    Decoder &operator=(const Decoder &) = delete;

    // Opens a local file and reads up to its first frame. Returns 0 or an engine
    // error code (file not found, unreadable, not an MPEG stream).
    int openFile(const QString &path);
    // Opens for data handed in with feed().
    int openFeed();
    bool feed(const unsigned char *data, std::size_t bytes);
    // For fed data: looks for the first frame. NewFormat once it is found (rate() and
    // facts() are then known), NeedMore while more data is needed, Failed when the
    // data cannot be MPEG audio.
    Read probe();

    // Decodes up to maxFrames frames into dst (two samples a frame). NewFormat tells
    // that the rate may have changed (rate()); NeedMore that fed data ran out.
    Read read(std::int16_t *dst, std::size_t maxFrames, std::size_t &frames);

    long rate() const { return m_rate; }
    StreamFacts facts() const;
    // Frames of the whole input, -1 when unknown (streams).
    std::int64_t lengthFrames() const;
    // Frame that the next read() starts with.
    std::int64_t tellFrames() const;
    bool seekFrames(std::int64_t frame);
    // None switches the equalizer off.
    void setEqualizer(const std::optional<EqualizerTable> &table);

private:
    struct HandleDeleter {
        void operator()(mpg123_handle_struct *h) const;
    };
    bool create();
    bool takeFormat();

    std::unique_ptr<mpg123_handle_struct, HandleDeleter> m_handle;
    int m_fd = -1;
    std::int64_t m_fileBytes = -1;
    long m_rate = 0;
    std::optional<EqualizerTable> m_equalizer;
};

} // namespace zelbar::engine
