#pragma once
// GuardedServer: the HTTP library's server with connections of our own. Each accepted connection
// reads every request's header section itself (RequestHeadScanner), within one read time-out that
// counts over the whole request, not per byte; a section that breaks a limit is answered with its
// status and the connection closes, before the library or a handler sees anything. What passed is
// handed to the library's request processing through a stream of ours, which also gathers each
// response and sends it in one piece on a socket without send delay (a response written in pieces
// would wait for the client's delayed acknowledgement on a kept-alive connection).

#include "mainwindow/web/request_head.h"

#include <httplib.h>

#include <chrono>

namespace mainwindow::web {

class GuardedServer : public httplib::Server {
public:
    struct Limits {
        RequestHeadLimits head;
        // The whole request (header section and body) must arrive within this time.
        std::chrono::milliseconds readTimeout{5000};
        std::chrono::milliseconds writeTimeout{5000};
        std::chrono::milliseconds keepAliveIdle{5000};
        std::size_t keepAliveMaxCount = 100;
    };

    explicit GuardedServer(Limits limits) : limits_(limits) {}

protected:
    bool process_and_close_socket(socket_t sock) override;

private:
    Limits limits_;
};

}  // namespace mainwindow::web
