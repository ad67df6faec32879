#pragma once
// A kept-alive HTTP client over loopback making one GET after another, for the web server benchmarks.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>

namespace bench {

// One connection kept alive, making one request after another.
class KeptAlive {
public:
    explicit KeptAlive(int port) {
        sock_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<std::uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ok_ = ::connect(sock_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~KeptAlive() { ::close(sock_); }
    bool ok() const { return ok_; }
    // The body of one GET; empty when the answer did not come whole.
    std::string get(const std::string& path) {
        const std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        if (::send(sock_, request.data(), request.size(), MSG_NOSIGNAL) != ssize_t(request.size()))
            return {};
        std::string all;
        for (;;) {
            char piece[16384];
            const ssize_t n = ::recv(sock_, piece, sizeof piece, 0);
            if (n <= 0)
                return {};
            all.append(piece, std::size_t(n));
            const std::size_t end = all.find("\r\n\r\n");
            const std::size_t length = all.find("Content-Length: ");
            if (end == std::string::npos || length == std::string::npos)
                continue;
            const std::size_t size = std::stoul(all.substr(length + 16));
            if (all.size() >= end + 4 + size)
                return all.substr(end + 4, size);
        }
    }

private:
    int sock_ = -1;
    bool ok_ = false;
};

}  // namespace bench
