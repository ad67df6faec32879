/*
 * Carries length-prefixed frames over a Unix stream socket opened by connectTo(). Both frame
 * functions use all(), which moves a complete buffer or reports failure.
 */
#include "wire.h"

#include <cerrno>
#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace capisim::wire {
namespace {

bool all(int fd, std::uint8_t* p, std::size_t n, bool reading) {
    while (n > 0) {
        // A stream may move fewer bytes than asked, hence the loop. MSG_NOSIGNAL makes a closed
        // peer an error instead of a SIGPIPE.
        const ssize_t done = reading ? ::read(fd, p, n) : ::send(fd, p, n, MSG_NOSIGNAL);
        if (done < 0 && errno == EINTR) {
            continue;
        }
        if (done <= 0) {
            return false;
        }
        p += done;
        n -= static_cast<std::size_t>(done);
    }
    return true;
}

}  // namespace

bool writeFrame(int fd, const Bytes& frame) {
    Out o;
    o.u32(static_cast<std::uint32_t>(frame.size()));
    o.b.insert(o.b.end(), frame.begin(), frame.end());
    return all(fd, o.b.data(), o.b.size(), false);
}

bool readFrame(int fd, Bytes& frame) {
    std::uint8_t length[4];
    if (!all(fd, length, 4, true)) {
        return false;
    }
    const std::uint32_t n = rd32(length);
    // Refused before allocating; the body stays unread, so the connection cannot be used for
    // further frames.
    if (n > (1u << 20)) {
        return false;
    }
    frame.assign(n, 0);
    return n == 0 || all(fd, frame.data(), n, true);
}

int connectTo(const std::string& path) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The path must leave room for its terminating zero.
    if (path.size() >= sizeof addr.sun_path) {
        return -1;
    }
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace capisim::wire
