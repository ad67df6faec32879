#include "mainwindow/web/guarded_server.h"

#include "mainwindow/web/request_handler.h"
#include "mainwindow/web/web_pages.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

namespace mainwindow::web {

namespace {

using ConnectionClock = std::chrono::steady_clock;

// Waits until sock is readable (events POLLIN) or writable (POLLOUT), at most until deadline.
bool waitOnSocket(int sock, short events, ConnectionClock::time_point deadline) {
    for (;;) {
        // Rounded up: the wait never ends before the deadline.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - ConnectionClock::now());
        if (left.count() <= 0)
            return false;
        pollfd p{sock, events, 0};
        const int n = ::poll(&p, 1, int(std::min<long long>(left.count(), 100)));
        if (n > 0)
            return true;
        if (n < 0 && errno != EINTR)
            return false;
    }
}

void socketIpAndPort(const sockaddr_storage& address, std::string& ip, int& port) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto& a = reinterpret_cast<const sockaddr_in&>(address);
        ::inet_ntop(AF_INET, &a.sin_addr, text, sizeof text);
        port = ntohs(a.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& a = reinterpret_cast<const sockaddr_in6&>(address);
        ::inet_ntop(AF_INET6, &a.sin6_addr, text, sizeof text);
        port = ntohs(a.sin6_port);
    }
    ip = text;
}

const char* refusalReason(int status) {
    switch (status) {
        case 400: return "Bad Request";
        case 408: return "Request Timeout";
        case 413: return "Payload Too Large";
        case 414: return "URI Too Long";
        default: return "Request Header Fields Too Large";
    }
}

// One connection: reads through a buffer that holds what was received beyond the request being
// processed; gathers what the library writes and sends it in one piece (flush).
class ConnectionStream final : public httplib::Stream {
public:
    ConnectionStream(int sock, const GuardedServer::Limits& limits) : sock_(sock), limits_(limits) {}

    // Waits for the next request's first byte (at most the keep-alive idle time, while the server
    // runs); its read time-out starts then.
    bool awaitRequest(const std::atomic<socket_t>& listener) {
        if (buffered() == 0) {
            const auto idleEnd = ConnectionClock::now() + limits_.keepAliveIdle;
            while (!waitOnSocket(sock_, POLLIN, std::min(idleEnd, ConnectionClock::now() + std::chrono::milliseconds(100)))) {
                if (ConnectionClock::now() >= idleEnd || listener == INVALID_SOCKET)
                    return false;
            }
        }
        deadline_ = ConnectionClock::now() + limits_.readTimeout;
        return true;
    }

    // Reads the header section into the buffer; 0 when it is complete, else the status to refuse
    // the request with (-1: the client went away, nothing to answer).
    int readHead() {
        RequestHeadScanner scanner(limits_.head);
        for (;;) {
            const std::string_view pending(buffer_.data() + readAt_, buffered());
            switch (scanner.scan(pending)) {
                case RequestHeadScanner::State::Complete: return 0;
                case RequestHeadScanner::State::Refused: return scanner.status();
                case RequestHeadScanner::State::Incomplete: break;
            }
            const int got = receiveMore();
            if (got == 0)
                return -1;
            if (got < 0)
                return pending.empty() ? -1 : 408;
        }
    }

    void refuse(int status) {
        httplib::Response response;
        RequestHandler::errorPage(response, status, refusalReason(status));
        std::string head = "HTTP/1.1 " + std::to_string(status) + " " + refusalReason(status) + "\r\n";
        head += "Server: ";
        head += kServerName;
        head += "\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(response.body.size()) +
                "\r\nConnection: close\r\n\r\n";
        out_ += head + response.body;
        flush();
    }

    // After the answer to a refused body: the client may still be sending it. What comes is dropped
    // until the client closes (at most the read time-out, or until the server stops), so that our
    // close does not reset the connection before the client has read the answer.
    void dropUntilClientCloses(const std::atomic<socket_t>& listener) {
        ::shutdown(sock_, SHUT_WR);
        const auto end = ConnectionClock::now() + limits_.readTimeout;
        char piece[kReceivePiece];
        while (listener != INVALID_SOCKET) {
            const auto now = ConnectionClock::now();
            if (now >= end)
                return;
            if (!waitOnSocket(sock_, POLLIN, std::min(end, now + std::chrono::milliseconds(100))))
                continue;
            const ssize_t n = ::recv(sock_, piece, sizeof piece, 0);
            if (n == 0 || (n < 0 && errno != EINTR))
                return;
        }
    }

    bool flush() {
        const auto end = ConnectionClock::now() + limits_.writeTimeout;
        std::size_t sent = 0;
        while (sent < out_.size()) {
            if (!waitOnSocket(sock_, POLLOUT, end))
                break;
            const ssize_t n = ::send(sock_, out_.data() + sent, out_.size() - sent, MSG_NOSIGNAL);
            if (n < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            if (n <= 0)
                break;
            sent += std::size_t(n);
        }
        const bool all = sent == out_.size();
        out_.clear();
        return all;
    }

    bool is_readable() const override {
        return buffered() > 0 || waitOnSocket(sock_, POLLIN, deadline_);
    }
    bool is_writable() const override { return true; }

    ssize_t read(char* ptr, size_t size) override {
        if (buffered() == 0) {
            // The client may wait for what was written so far (an interim answer) before it sends.
            if (!out_.empty())
                flush();
            if (receiveMore() <= 0)
                return -1;
        }
        const std::size_t n = std::min(size, buffered());
        std::copy_n(buffer_.data() + readAt_, n, ptr);
        readAt_ += n;
        if (readAt_ == buffer_.size()) {
            buffer_.clear();
            readAt_ = 0;
        }
        return ssize_t(n);
    }

    ssize_t write(const char* ptr, size_t size) override {
        out_.append(ptr, size);
        // A large body goes out in pieces of a size that no delayed acknowledgement holds up.
        if (out_.size() >= kSendPiece && !flush())
            return -1;
        return ssize_t(size);
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage a{};
        socklen_t length = sizeof a;
        if (::getpeername(sock_, reinterpret_cast<sockaddr*>(&a), &length) == 0)
            socketIpAndPort(a, ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage a{};
        socklen_t length = sizeof a;
        if (::getsockname(sock_, reinterpret_cast<sockaddr*>(&a), &length) == 0)
            socketIpAndPort(a, ip, port);
    }
    socket_t socket() const override { return sock_; }

private:
    static constexpr std::size_t kSendPiece = 64 * 1024;
    static constexpr std::size_t kReceivePiece = 4096;

    std::size_t buffered() const { return buffer_.size() - readAt_; }

    // Appends what the socket has, waiting until the request's deadline: > 0 bytes received,
    // 0 the client closed, -1 time-out or error.
    int receiveMore() {
        if (!waitOnSocket(sock_, POLLIN, deadline_))
            return -1;
        char piece[kReceivePiece];
        ssize_t n = -1;
        do {
            n = ::recv(sock_, piece, sizeof piece, 0);
        } while (n < 0 && errno == EINTR);
        if (n <= 0)
            return n == 0 ? 0 : -1;
        if (readAt_ > 0 && readAt_ == buffer_.size()) {
            buffer_.clear();
            readAt_ = 0;
        }
        buffer_.append(piece, std::size_t(n));
        return int(n);
    }

    int sock_;
    const GuardedServer::Limits& limits_;
    ConnectionClock::time_point deadline_ = ConnectionClock::now();
    std::string buffer_;
    std::size_t readAt_ = 0;
    std::string out_;
};

}  // namespace

bool GuardedServer::process_and_close_socket(socket_t sock) {
    const int on = 1;
    ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    bool ok = true;
    {
        ConnectionStream stream(sock, limits_);
        for (std::size_t left = limits_.keepAliveMaxCount; left > 0 && svr_sock_ != INVALID_SOCKET; --left) {
            if (!stream.awaitRequest(svr_sock_))
                break;
            const int refusal = stream.readHead();
            if (refusal != 0) {
                if (refusal > 0)
                    stream.refuse(refusal);
                if (refusal == 413)
                    stream.dropUntilClientCloses(svr_sock_);
                ok = false;
                break;
            }
            bool closed = false;
            ok = process_request(stream, left == 1, closed, nullptr);
            ok = stream.flush() && ok;
            if (!ok || closed)
                break;
        }
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return ok;
}

}  // namespace mainwindow::web
