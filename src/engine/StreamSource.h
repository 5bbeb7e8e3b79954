#pragma once
// StreamSource: the bytes of a network stream, gathered on the engine thread without
// ever blocking it for long. HTTP, HTTPS and FTP go through libcurl's multi interface;
// "udp://HOST:PORT" through a UDP socket (a multicast group is joined). Bytes wait in a
// bounded buffer; when it is full the transfer is held back.
#include <QString>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace zelbar::engine {

struct StreamTimeouts {
    int connectMs = 10000;
    int stallMs = 15000;
    // From ZELBAR_STREAM_CONNECT_MS and ZELBAR_STREAM_STALL_MS when they hold positive
    // numbers, else the defaults above.
    static StreamTimeouts fromEnvironment();
};

// True when the text names a stream ("scheme://..."), whatever the scheme.
bool looksLikeUrl(const QString &text);

class StreamSource
{
public:
    enum class Status { Running, Ended, Failed };

    virtual ~StreamSource() = default;

    // Moves the transfer on, waiting at most waitMs for something to happen.
    virtual void pump(int waitMs) = 0;
    // Takes up to `max` buffered bytes.
    std::size_t take(unsigned char *dst, std::size_t max);
    std::size_t buffered() const { return m_buffer.size() - m_head; }

    Status status() const { return m_status; }
    int error() const { return m_error; } // engine error code when Failed

protected:
    static constexpr std::size_t Capacity = 512 * 1024;

    explicit StreamSource(const StreamTimeouts &timeouts);
    void append(const char *data, std::size_t bytes);
    bool full() const { return buffered() >= Capacity; }
    void fail(int error);
    void end();
    // Called at the start of every pump: notes that the consumer is back after a
    // pause, so that the pause does not count as a stall.
    void notePump();
    // Fails the stream with "stalled" when no byte came for too long while the
    // buffer had room.
    void checkStall(bool connected);
    // True when no byte came for longer than the stall time-out while the buffer had
    // room.
    bool silentTooLong() const;
    // Called when bytes were taken; lets a held-back transfer go on.
    virtual void drained() {}

    StreamTimeouts m_timeouts;

private:
    std::string m_buffer;
    std::size_t m_head = 0;
    Status m_status = Status::Running;
    int m_error = 0;
    std::chrono::steady_clock::time_point m_lastData;
    std::chrono::steady_clock::time_point m_lastPump;
};

// Opens a stream for the URL. On an unsupported scheme or a malformed address
// returns null and sets `error`.
std::unique_ptr<StreamSource> openStream(const QString &url, const StreamTimeouts &timeouts,
                                         int &error);

} // namespace zelbar::engine
