#pragma once
// A TCP socket that listens on a free port of 127.0.0.1, for tests that serve a
// program under test, or see whether it connects at all.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

// Opens the socket (close-on-exec, with the further socket flags given, such as
// SOCK_NONBLOCK) and sets `port` to the port the system chose; returns its descriptor,
// or -1 when it could not listen (`port` is then left as it is).
inline int listenOnLoopback(int flags, int &port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | flags, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&address), size) != 0 || ::listen(fd, 16) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &size) != 0) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

} // namespace testsupport
