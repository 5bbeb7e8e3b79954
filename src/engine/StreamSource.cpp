// StreamSource: gathering a network stream's bytes on the engine thread, through libcurl
// or a UDP socket.
#include "engine/StreamSource.h"

#include "engine/CurlLibrary.h"

#include "engine/XaudioPlayer.h"

#include <QUrl>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zelbar::engine {

using Clock = std::chrono::steady_clock;

namespace {

// Only a positive integer overrides the default; an unset, non-numeric, zero or negative value
// gives the fallback.
int environmentMs(const char *name, int fallback)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok && v > 0 ? v : fallback;
}

constexpr long MaxRedirects = 5;

} // namespace

// Starts from the struct's defaults, so each variable overrides only its own time-out.
StreamTimeouts StreamTimeouts::fromEnvironment()
{
    StreamTimeouts t;
    t.connectMs = environmentMs("ZELBAR_STREAM_CONNECT_MS", t.connectMs);
    t.stallMs = environmentMs("ZELBAR_STREAM_STALL_MS", t.stallMs);
    return t;
}

bool looksLikeUrl(const QString &text)
{
    const qsizetype sep = text.indexOf(QStringLiteral("://"));
    if (sep <= 0)
        return false;
    for (qsizetype i = 0; i < sep; ++i) {
        const QChar c = text.at(i);
        if (!(c.isLetterOrNumber() || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('.')))
            return false;
    }
    return true;
}

// Both clocks start at construction, so the stall time-out also covers the time spent connecting.
StreamSource::StreamSource(const StreamTimeouts &timeouts)
    : m_timeouts(timeouts)
    , m_lastData(Clock::now())
    , m_lastPump(Clock::now())
{
}

// Reads from m_head without shifting on each call. The string is cleared once everything is read,
// and compacted only when the read prefix exceeds Capacity, which keeps erases rare. drained()
// runs only when bytes were taken, so a subclass can resume a held transfer.
std::size_t StreamSource::take(unsigned char *dst, std::size_t max)
{
    const std::size_t n = std::min(max, buffered());
    std::memcpy(dst, m_buffer.data() + m_head, n);
    m_head += n;
    if (m_head == m_buffer.size()) {
        m_buffer.clear();
        m_head = 0;
    } else if (m_head > Capacity) {
        m_buffer.erase(0, m_head);
        m_head = 0;
    }
    if (n)
        drained();
    return n;
}

// Only a non-empty append counts as data for the stall clock.
void StreamSource::append(const char *data, std::size_t bytes)
{
    m_buffer.append(data, bytes);
    if (bytes)
        m_lastData = Clock::now();
}

// The first terminal status wins, so a later fail() or end() keeps the first error.
void StreamSource::fail(int error)
{
    if (m_status != Status::Running)
        return;
    m_status = Status::Failed;
    m_error = error;
}

void StreamSource::end()
{
    if (m_status == Status::Running)
        m_status = Status::Ended;
}

// A gap of more than 500 ms between pumps is blamed on the caller, not the source, so the silence
// clock restarts. For example, with pumps at 0 ms and 800 ms, m_lastData becomes the 800 ms time.
void StreamSource::notePump()
{
    const auto now = Clock::now();
    if (now - m_lastPump > std::chrono::milliseconds(500))
        m_lastData = now;
    m_lastPump = now;
}

// A full buffer means the consumer is behind, so it never counts as silence.
bool StreamSource::silentTooLong() const
{
    return !full() && Clock::now() - m_lastData > std::chrono::milliseconds(m_timeouts.stallMs);
}

// Before a connection exists, no stall is reported; a slow connect is left to the connect
// time-out.
void StreamSource::checkStall(bool connected)
{
    if (m_status == Status::Running && connected && silentTooLong())
        fail(TXaudioPlayer::ErrorStreamStalled);
}

namespace {

// --- HTTP, HTTPS, FTP ---------------------------------------------------------------

struct MultiDeleter {
    void operator()(CURLM *m) const { curlLibrary()->multi_cleanup(m); }
};
struct EasyDeleter {
    void operator()(CURL *e) const { curlLibrary()->easy_cleanup(e); }
};

class CurlSource final : public StreamSource
{
public:
    // Any setup failure leaves the status Failed, and pump() then returns at once.
    CurlSource(const QByteArray &url, const StreamTimeouts &timeouts)
        : StreamSource(timeouts)
        , m_curl(curlLibrary())
    {
        if (!m_curl) {
            // Without libcurl no network protocol can be spoken.
            fail(TXaudioPlayer::ErrorUnsupportedProtocol);
            return;
        }
        m_multi.reset(m_curl->multi_init());
        m_easy.reset(m_curl->easy_init());
        if (!m_multi || !m_easy) {
            fail(TXaudioPlayer::ErrorInternal);
            return;
        }
        CURL *e = m_easy.get();
        m_curl->easy_setopt(e, CURLOPT_URL, url.constData());
        // Transfers may use only these three protocols, and redirects may lead only to http or
        // https.
        m_curl->easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,ftp");
        m_curl->easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        m_curl->easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        m_curl->easy_setopt(e, CURLOPT_MAXREDIRS, MaxRedirects);
        m_curl->easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(timeouts.connectMs));
        // An HTTP status of 400 or more ends the transfer with CURLE_HTTP_RETURNED_ERROR, which
        // finish() reports as a server refusal.
        m_curl->easy_setopt(e, CURLOPT_FAILONERROR, 1L);
        // Internet radio servers of the Shoutcast kind answer "ICY 200 OK", which
        // libcurl takes for HTTP/0.9 and refuses unless allowed.
        m_curl->easy_setopt(e, CURLOPT_HTTP09_ALLOWED, 1L);
        m_curl->easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        m_curl->easy_setopt(e, CURLOPT_USERAGENT, "Zelbar/1.4");
        m_curl->easy_setopt(e, CURLOPT_WRITEFUNCTION, &CurlSource::onData);
        // The callback gets this object back through its last argument.
        m_curl->easy_setopt(e, CURLOPT_WRITEDATA, this);
        m_curl->multi_add_handle(m_multi.get(), e);
    }

    ~CurlSource() override
    {
        // The easy handle leaves the multi handle before either is freed. Members are destroyed in
        // reverse order, easy before multi.
        if (m_multi && m_easy)
            m_curl->multi_remove_handle(m_multi.get(), m_easy.get());
    }

    // Runs ready transfers first. It waits up to waitMs only while the transfer runs and nothing
    // is buffered, so a caller that still has bytes to decode is not held up. A transfer that is
    // held because the buffer is full is left out of the stall check.
    void pump(int waitMs) override
    {
        if (status() != Status::Running)
            return;
        notePump();
        int running = 0;
        m_curl->multi_perform(m_multi.get(), &running);
        if (running && buffered() == 0 && waitMs > 0) {
            int fds = 0;
            m_curl->multi_poll(m_multi.get(), nullptr, 0, waitMs, &fds);
            m_curl->multi_perform(m_multi.get(), &running);
        }
        int left = 0;
        while (CURLMsg *msg = m_curl->multi_info_read(m_multi.get(), &left)) {
            if (msg->msg == CURLMSG_DONE)
                finish(msg->data.result);
        }
        curl_off_t connectTime = 0;
        m_curl->easy_getinfo(m_easy.get(), CURLINFO_CONNECT_TIME_T, &connectTime);
        checkStall(connectTime > 0 && !m_held);
    }

private:
    // Returning the pause code, not a byte count, leaves the transfer held until drained() resumes
    // it.
    static size_t onData(char *data, size_t size, size_t count, void *self)
    {
        auto *source = static_cast<CurlSource *>(self);
        if (source->full()) {
            source->m_held = true;
            return CURL_WRITEFUNC_PAUSE; // libcurl hands the same bytes again later
        }
        source->append(data, size * count);
        source->m_gotData = true;
        return size * count;
    }

    // Resuming only below half of Capacity keeps the transfer from pausing and resuming on every
    // small take.
    void drained() override
    {
        if (m_held && buffered() < Capacity / 2) {
            m_held = false;
            m_curl->easy_pause(m_easy.get(), CURLPAUSE_CONT);
        }
    }

    // Maps libcurl's result to the player's errors. Known failures are reported even after data
    // came, and only the default case treats a break after data as a normal end.
    void finish(CURLcode result)
    {
        switch (result) {
        case CURLE_OK:
            end();
            break;
        case CURLE_UNSUPPORTED_PROTOCOL:
            fail(TXaudioPlayer::ErrorUnsupportedProtocol);
            break;
        case CURLE_URL_MALFORMAT:
            fail(TXaudioPlayer::ErrorBadAddress);
            break;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            fail(TXaudioPlayer::ErrorHostNotFound);
            break;
        case CURLE_COULDNT_CONNECT:
            fail(TXaudioPlayer::ErrorConnectionRefused);
            break;
        case CURLE_OPERATION_TIMEDOUT:
            fail(TXaudioPlayer::ErrorConnectTimeout);
            break;
        case CURLE_HTTP_RETURNED_ERROR:
        case CURLE_REMOTE_FILE_NOT_FOUND:
        case CURLE_REMOTE_ACCESS_DENIED:
        case CURLE_LOGIN_DENIED:
            fail(TXaudioPlayer::ErrorServerRefused);
            break;
        case CURLE_TOO_MANY_REDIRECTS:
            fail(TXaudioPlayer::ErrorTooManyRedirects);
            break;
        default:
            // A connection that broke after sound came is the end of that stream.
            if (buffered() > 0 || m_gotData)
                end();
            else
                fail(TXaudioPlayer::ErrorNetwork);
            break;
        }
    }

    const CurlLibrary *m_curl;
    std::unique_ptr<CURLM, MultiDeleter> m_multi;
    std::unique_ptr<CURL, EasyDeleter> m_easy;
    bool m_held = false;
    bool m_gotData = false;
};

// --- UDP -----------------------------------------------------------------------------

class UdpSource final : public StreamSource
{
public:
    // Owns the socket and closes it on destruction.
    UdpSource(int fd, const StreamTimeouts &timeouts)
        : StreamSource(timeouts)
        , m_fd(fd)
    {
    }
    ~UdpSource() override { ::close(m_fd); }

    // Waits up to waitMs (negative counts as 0) only when there is room. It then reads queued
    // datagrams without blocking until none is left or the buffer is full.
    void pump(int waitMs) override
    {
        if (status() != Status::Running)
            return;
        notePump();
        if (!full()) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, std::max(waitMs, 0)) > 0) {
                char datagram[65536];
                for (;;) {
                    const ssize_t n = ::recv(m_fd, datagram, sizeof datagram, MSG_DONTWAIT);
                    if (n <= 0)
                        break;
                    append(datagram, static_cast<std::size_t>(n));
                    m_gotData = true;
                    if (full())
                        break;
                }
            }
        }
        // Datagrams have no end of their own: a sender that falls silent after it
        // sent has ended its stream. Silence from the start is a stall.
        if (m_gotData && silentTooLong())
            end();
        else
            checkStall(true);
    }

private:
    int m_fd;
    bool m_gotData = false;
};

// Parses "udp://HOST:PORT" (also "udp://@HOST:PORT" and "udp://@:PORT"). The host, a
// name or an address ([...] for IPv6), is the local address to listen on, or the
// multicast group to join; empty listens on every address.
std::unique_ptr<StreamSource> openUdp(const QString &url, const StreamTimeouts &timeouts, int &error)
{
    // Preset so that every early parse failure reports a bad address.
    error = TXaudioPlayer::ErrorBadAddress;
    // Assumes a three-letter scheme, which openStream checks before calling this.
    QString rest = url.mid(6); // after "udp://"
    if (rest.startsWith(QLatin1Char('@')))
        rest.remove(0, 1);
    if (rest.endsWith(QLatin1Char('/')))
        rest.chop(1);
    QString host, port;
    // A bracketed host needs ":" right after "]"; "[ff02::1]:5000" gives host "ff02::1" and port
    // "5000". Otherwise the last colon splits, so "@:1234" gives an empty host and port 1234.
    if (rest.startsWith(QLatin1Char('['))) {
        const qsizetype close = rest.indexOf(QLatin1Char(']'));
        if (close < 0 || rest.mid(close + 1, 1) != QStringLiteral(":"))
            return nullptr;
        host = rest.mid(1, close - 1);
        port = rest.mid(close + 2);
    } else {
        const qsizetype colon = rest.lastIndexOf(QLatin1Char(':'));
        if (colon < 0)
            return nullptr;
        host = rest.left(colon);
        port = rest.mid(colon + 1);
    }
    bool ok = false;
    const int portNumber = port.toInt(&ok);
    if (!ok || portNumber < 1 || portNumber > 65535 || host.contains(QLatin1Char('/')))
        return nullptr;

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    // With a null host, AI_PASSIVE yields the wildcard address; AI_NUMERICSERV takes the port as a
    // number without a service lookup.
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo *found = nullptr;
    const QByteArray hostBytes = host.toUtf8();
    const QByteArray portBytes = port.toLatin1();
    if (::getaddrinfo(host.isEmpty() ? nullptr : hostBytes.constData(), portBytes.constData(), &hints,
                      &found) != 0
        || !found) {
        error = TXaudioPlayer::ErrorHostNotFound;
        return nullptr;
    }
    std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> addresses(found, &::freeaddrinfo);
    // Only the first address found is used.
    const addrinfo *a = found;
    const int fd = ::socket(a->ai_family, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        error = TXaudioPlayer::ErrorNetwork;
        return nullptr;
    }
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    const int receiveBuffer = 1 << 20;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);

    // A multicast address is bound as it stands, and the group is then joined below.
    bool multicast = false;
    sockaddr_storage bindAddress{};
    std::memcpy(&bindAddress, a->ai_addr, a->ai_addrlen);
    if (a->ai_family == AF_INET) {
        auto *in = reinterpret_cast<sockaddr_in *>(&bindAddress);
        multicast = IN_MULTICAST(ntohl(in->sin_addr.s_addr));
    } else if (a->ai_family == AF_INET6) {
        auto *in6 = reinterpret_cast<sockaddr_in6 *>(&bindAddress);
        multicast = IN6_IS_ADDR_MULTICAST(&in6->sin6_addr);
    }
    if (::bind(fd, reinterpret_cast<sockaddr *>(&bindAddress), a->ai_addrlen) != 0) {
        ::close(fd);
        error = TXaudioPlayer::ErrorNetwork;
        return nullptr;
    }
    if (multicast) {
        int rc = -1;
        if (a->ai_family == AF_INET) {
            ip_mreq request{};
            request.imr_multiaddr = reinterpret_cast<sockaddr_in *>(a->ai_addr)->sin_addr;
            // The interface is left to the system, as is the IPv6 join with its zeroed interface
            // index.
            request.imr_interface.s_addr = htonl(INADDR_ANY);
            rc = ::setsockopt(fd, IPPROTO_IP, IP_ADD_MEMBERSHIP, &request, sizeof request);
        } else {
            ipv6_mreq request{};
            request.ipv6mr_multiaddr = reinterpret_cast<sockaddr_in6 *>(a->ai_addr)->sin6_addr;
            rc = ::setsockopt(fd, IPPROTO_IPV6, IPV6_JOIN_GROUP, &request, sizeof request);
        }
        if (rc != 0) {
            ::close(fd);
            error = TXaudioPlayer::ErrorNetwork;
            return nullptr;
        }
    }
    error = 0;
    return std::make_unique<UdpSource>(fd, timeouts);
}

} // namespace

std::unique_ptr<StreamSource> openStream(const QString &url, const StreamTimeouts &timeouts, int &error)
{
    // The scheme is compared in lower case. Text without "://" makes left(-1) return the whole
    // string, which matches no scheme and is reported as an unsupported protocol.
    const QString scheme = url.left(url.indexOf(QStringLiteral("://"))).toLower();
    if (scheme == QLatin1String("udp"))
        return openUdp(url, timeouts, error);
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("ftp")) {
        error = TXaudioPlayer::ErrorUnsupportedProtocol;
        return nullptr;
    }
    // Network URLs must parse strictly and name a host; libcurl then gets the encoded form.
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.host().isEmpty()) {
        error = TXaudioPlayer::ErrorBadAddress;
        return nullptr;
    }
    error = 0;
    // Failures inside the constructor show only through the source's status, since error is
    // already 0 here.
    return std::make_unique<CurlSource>(parsed.toEncoded(), timeouts);
}

} // namespace zelbar::engine
