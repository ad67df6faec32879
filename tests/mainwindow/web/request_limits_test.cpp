// Requests that break the header limits, over a real loopback socket: each is refused with its status
// before any handler runs, the connection closes, and the server answers the next client at once. A
// body over the limit is refused before it arrives; the Keep-Alive header says what the server keeps.
// And the scanner's own edges: what is just within a limit passes.

#include "mainwindow/web/request_head.h"
#include "mainwindow/web/web_server_support.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace {

using namespace web_test;
using namespace mainwindow::web;

// A plain client socket: sends what a case asks, then reads until the server closes.
class RawClient {
public:
    explicit RawClient(int port) {
        sock_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<std::uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(sock_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~RawClient() { ::close(sock_); }
    bool connected() const { return connected_; }
    void send(const std::string& bytes) { ::send(sock_, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    // Whether an answer has started (waits up to ms).
    bool answered(int ms) {
        pollfd p{sock_, POLLIN, 0};
        return ::poll(&p, 1, ms) > 0;
    }
    // Everything up to the server's close (closed() tells whether it did within 20 s).
    std::string readToClose() {
        std::string all;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < end) {
            if (!answered(100))
                continue;
            char piece[4096];
            const ssize_t n = ::recv(sock_, piece, sizeof piece, 0);
            if (n <= 0) {
                closed_ = true;
                break;
            }
            all.append(piece, std::size_t(n));
        }
        return all;
    }
    // One response of a kept-alive connection (by its Content-Length).
    std::string readResponse() {
        std::string all;
        while (answered(10000)) {
            char piece[4096];
            const ssize_t n = ::recv(sock_, piece, sizeof piece, 0);
            if (n <= 0)
                break;
            all.append(piece, std::size_t(n));
            const std::size_t end = all.find("\r\n\r\n");
            const std::size_t length = all.find("Content-Length: ");
            if (end != std::string::npos && length != std::string::npos &&
                all.size() >= end + 4 + std::stoul(all.substr(length + 16)))
                break;
        }
        return all;
    }
    bool closed() const { return closed_; }

private:
    int sock_ = -1;
    bool connected_ = false;
    bool closed_ = false;
};

int statusOfAnswer(const std::string& response) {
    return response.rfind("HTTP/1.1 ", 0) == 0 ? std::stoi(response.substr(9, 3)) : 0;
}

std::string requestWith(const std::string& headers) {
    return "GET /index.html HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + "\r\n";
}

std::string manyHeaderLines(int count, int length) {
    std::string lines;
    for (int i = 0; i < count; ++i)
        lines += "X-" + std::to_string(i) + ": " + std::string(std::size_t(length), 'v') + "\r\n";
    return lines;
}

class RequestLimits : public WebServerFixture {
protected:
    void SetUp() override {
        WebServerFixture::SetUp();
        // Every request that reaches the handler asks first whether the program closes.
        hooks.closing = [this] {
            ++handlerCalls;
            return false;
        };
        options.readTimeout = std::chrono::milliseconds(500);
    }
    std::atomic<int> handlerCalls{0};
};

TEST_F(RequestLimits, EachBrokenHeaderSectionIsRefusedBeforeAnyHandlerAndTheServerGoesOn) {
    start();
    struct Case {
        const char* what;
        std::string bytes;
        bool trickle;       // the bytes, then one more every 50 ms until the server answers
        bool afterAnother;  // as the second request of a kept-alive connection
        int status;
    };
    const Case cases[] = {
        {"header line above 8 KiB", requestWith("X-Big: " + std::string(9000, 'b') + "\r\n"), false, false, 431},
        {"101 header lines", requestWith(manyHeaderLines(100, 4)), false, false, 431},
        {"header section above 64 KiB", requestWith(manyHeaderLines(70, 1000)), false, false, 431},
        {"header line above 8 KiB on a kept-alive connection", requestWith("X-Big: " + std::string(9000, 'b') + "\r\n"),
         false, true, 431},
        {"trickling client", "GET /index.html HTTP/1.1\r\nX-Slow: ", true, false, 408},
        {"Content-Length: abc", requestWith("Content-Length: abc\r\n"), false, false, 400},
        {"header line without a colon", requestWith("NoColonHere\r\n"), false, false, 400},
        {"folded header line", requestWith("X-A: 1\r\n  folded\r\n"), false, false, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RawClient client(server->port());
        ASSERT_TRUE(client.connected());
        int callsBefore = handlerCalls.load();
        if (c.afterAnother) {
            client.send(requestWith(""));
            EXPECT_EQ(statusOfAnswer(client.readResponse()), 200);
            callsBefore = handlerCalls.load();
        }
        // Before the first byte goes out: the server's time-out cannot start earlier.
        const auto start = std::chrono::steady_clock::now();
        client.send(c.bytes);
        if (c.trickle) {
            while (!client.answered(50) && std::chrono::steady_clock::now() - start < std::chrono::seconds(20))
                client.send("s");
        }
        const std::string answer = client.readToClose();
        EXPECT_EQ(statusOfAnswer(answer), c.status) << answer.substr(0, 200);
        EXPECT_TRUE(client.closed());
        EXPECT_EQ(handlerCalls.load(), callsBefore);
        if (c.trickle) {
            // Cut off by the time-out over the whole request, although a byte came every 50 ms.
            EXPECT_GE(std::chrono::steady_clock::now() - start, options.readTimeout);
        }
        EXPECT_EQ(get("/index.html").status, 200);
    }
}

TEST_F(RequestLimits, ABodyOverTheLimitIsRefusedAsSoonAsItsLengthIsIn) {
    // Time-outs far beyond the client's patience: an answer that waited for the body would not come.
    options.readTimeout = std::chrono::seconds(120);
    options.keepAliveIdle = std::chrono::seconds(120);
    start();
    const std::string over = "POST /index.html HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " +
                             std::to_string(options.maxBody + 1) + "\r\n\r\n";
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"the header section alone", over},
        {"with the first part of the body", over + std::string(20000, 'b')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RawClient client(server->port());
        ASSERT_TRUE(client.connected());
        client.send(c.bytes);
        const std::string answer = client.readToClose();
        EXPECT_EQ(statusOfAnswer(answer), 413) << answer.substr(0, 200);
        EXPECT_TRUE(client.closed());
        EXPECT_EQ(handlerCalls.load(), 0);
    }
    // A body just at the limit is still taken.
    RawClient client(server->port());
    client.send("POST /index.html HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " +
                std::to_string(options.maxBody) + "\r\n\r\n" + std::string(options.maxBody, 'b'));
    EXPECT_EQ(statusOfAnswer(client.readResponse()), 200);
}

TEST_F(RequestLimits, TheKeepAliveHeaderStatesTheLimitsTheConnectionKeeps) {
    options.keepAliveMaxCount = 3;
    options.keepAliveIdle = std::chrono::milliseconds(7900);
    start();
    RawClient client(server->port());
    ASSERT_TRUE(client.connected());
    for (int i = 1; i <= 2; ++i) {
        SCOPED_TRACE(i);
        client.send(requestWith(""));
        const std::string answer = client.readResponse();
        EXPECT_EQ(statusOfAnswer(answer), 200);
        EXPECT_NE(answer.find("\r\nKeep-Alive: timeout=7, max=3\r\n"), std::string::npos)
            << answer.substr(0, 300);
    }
    // The third request is the connection's last: it says so and closes.
    client.send(requestWith(""));
    const std::string last = client.readToClose();
    EXPECT_EQ(statusOfAnswer(last), 200);
    EXPECT_NE(last.find("\r\nConnection: close\r\n"), std::string::npos) << last.substr(0, 300);
    EXPECT_EQ(last.find("Keep-Alive:"), std::string::npos);
    EXPECT_TRUE(client.closed());
}

TEST(RequestHeadScanner, LimitsHoldExactlyAndLineEndsMayBeBare) {
    const RequestHeadLimits limits{100, 3, 400, 1000};
    struct Case {
        const char* what;
        std::string head;
        RequestHeadScanner::State state;
        int status;
    };
    using S = RequestHeadScanner::State;
    const std::string line100 = "X: " + std::string(97, 'a');  // exactly the line limit
    const Case cases[] = {
        {"lines at the limit, CRLF", "GET / HTTP/1.1\r\n" + line100 + "\r\n\r\n", S::Complete, 0},
        {"bare LF", "GET / HTTP/1.1\nA: 1\n\n", S::Complete, 0},
        {"one byte over the line limit", "GET / HTTP/1.1\r\n" + line100 + "a\r\n\r\n", S::Refused, 431},
        {"a line too long before its end came", "GET / HTTP/1.1\r\n" + line100 + "aa", S::Refused, 431},
        {"request line too long", "GET /" + std::string(120, 'p') + " HTTP/1.1\r\n", S::Refused, 414},
        {"three header lines", "GET / HTTP/1.1\r\nA: 1\r\nB: 2\r\nC: 3\r\n\r\n", S::Complete, 0},
        {"four header lines", "GET / HTTP/1.1\r\nA: 1\r\nB: 2\r\nC: 3\r\nD: 4\r\n", S::Refused, 431},
        {"section over its limit",
         "GET / HTTP/1.1\r\n" + line100 + "\r\n" + line100 + "\r\n" + line100 + "\r\n" + line100, S::Refused,
         431},
        {"Content-Length with blanks", "POST / HTTP/1.1\r\nContent-Length:  12 \r\n\r\n", S::Complete, 0},
        {"Content-Length at the body limit", "POST / HTTP/1.1\r\nContent-Length: 1000\r\n\r\n", S::Complete,
         0},
        {"Content-Length over the body limit", "POST / HTTP/1.1\r\nContent-Length: 1001\r\n\r\n", S::Refused,
         413},
        {"Content-Length negative", "POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n", S::Refused, 400},
        {"two Content-Lengths that differ",
         "POST / HTTP/1.1\r\nContent-Length: 1\r\ncontent-length: 2\r\n\r\n", S::Refused, 400},
        {"an empty name", "GET / HTTP/1.1\r\n: x\r\n\r\n", S::Refused, 400},
        {"incomplete", "GET / HTTP/1.1\r\nA: 1\r\n", S::Incomplete, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fed in pieces of 7 bytes, as a slow client sends: the verdict is the same.
        RequestHeadScanner scanner(limits);
        for (std::size_t n = 7; n < c.head.size() + 7 && scanner.state() == S::Incomplete; n += 7)
            scanner.scan(std::string_view(c.head).substr(0, std::min(n, c.head.size())));
        EXPECT_EQ(scanner.state(), c.state);
        EXPECT_EQ(scanner.status(), c.status);
        if (c.state == S::Complete) {
            EXPECT_EQ(scanner.sectionLength(), c.head.size());
        }
    }
}

}  // namespace
