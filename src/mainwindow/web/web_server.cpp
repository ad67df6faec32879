#include "mainwindow/web/web_server.h"

#include "mainwindow/web/connection_sweep.h"
#include "mainwindow/web/guarded_server.h"
#include "mainwindow/web/request_handler.h"

#include <httplib.h>

#include <QCoreApplication>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <future>
#include <thread>

namespace mainwindow::web {

// What the listening thread and the connection threads use; shared with them, so that a thread
// that outlives a stop's wait still finds it.
struct THttpServer::Running {
    explicit Running(const GuardedServer::Limits& limits) : server(limits) {}
    GuardedServer server;
    std::shared_ptr<RequestHandler> handler;
    std::promise<void> finished;
    std::shared_future<void> done = finished.get_future().share();
};

THttpServer::THttpServer(QString webRoot, Hooks hooks, Options options)
    : webRoot_(std::move(webRoot)),
      hooks_(std::move(hooks)),
      options_(std::move(options)),
      sessions_(std::make_shared<SessionStore>(options_.sessions)) {}

THttpServer::THttpServer(QString webRoot, Hooks hooks)
    : THttpServer(std::move(webRoot), std::move(hooks), Options{}) {}

THttpServer::~THttpServer() {
    Stop();
}

SessionStore& THttpServer::sessions() {
    return *sessions_;
}

bool THttpServer::Active() const {
    return running_ != nullptr;
}

bool THttpServer::Start(const QString& host, int port) {
    if (running_)
        return true;
    // A body above the limit is refused as soon as its length is known, not after waiting for it.
    RequestHeadLimits head = options_.requestHead;
    head.maxBody = options_.maxBody;
    auto running =
        std::make_shared<Running>(GuardedServer::Limits{head, options_.readTimeout, options_.writeTimeout,
                                                        options_.keepAliveIdle, options_.keepAliveMaxCount});
    running->handler = std::make_shared<RequestHandler>(webRoot_, hooks_, options_.pictureTimeout, sessions_);
    httplib::Server& server = running->server;
    const int threads = options_.threads;
    server.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    // Keep-alive and the read time-out over the whole request are the guarded connections' own; the
    // library only writes the Keep-Alive header, which states the limits they keep (whole seconds
    // rounded down, so that a client never reuses a connection the server already closed).
    server.set_keep_alive_max_count(options_.keepAliveMaxCount);
    server.set_keep_alive_timeout(static_cast<time_t>(
        std::chrono::duration_cast<std::chrono::seconds>(options_.keepAliveIdle).count()));
    server.set_read_timeout(options_.readTimeout);
    server.set_write_timeout(options_.writeTimeout);
    server.set_payload_max_length(options_.maxBody);
    server.set_default_headers({{"Server", kServerName}});
    auto handle = [handler = running->handler.get()](const httplib::Request& request,
                                                     httplib::Response& response) {
        handler->HTTPServerCommandGet(request, response);
    };
    server.Get(".*", handle);
    server.Post(".*", handle);
    server.set_exception_handler(
        [](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
            RequestHandler::errorPage(response, 500, "Internal Server Error");
        });

    const std::string address = host.toStdString();
    int bound = port;
    bool ok = false;
    errno = 0;
    if (port == 0) {
        bound = server.bind_to_any_port(address);
        ok = bound > 0;
    } else if (port > 0 && port <= 65535) {
        ok = server.bind_to_port(address, port);
    }
    if (!ok) {
        const int error = errno;
        if (hooks_.log) {
            hooks_.log(
                QStringLiteral("Web server: cannot listen on %1 port %2: %3")
                    .arg(host)
                    .arg(port)
                    .arg(error ? QString::fromLocal8Bit(std::strerror(error)) : QStringLiteral("refused")));
        }
        return false;
    }
    sessions_->startCleaner();
    listener_ = std::thread([running] {
        running->server.listen_after_bind();
        running->finished.set_value();
    });
    // A stop has no effect before the listener runs: wait for it to run (it does at once).
    while (!server.is_running() &&
           running->done.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
    }
    port_ = bound;
    running_ = std::move(running);
    return true;
}

bool THttpServer::Stop() {
    if (!running_)
        return true;
    std::shared_ptr<Running> running = std::move(running_);
    running->handler->beginStop();
    running->server.stop();
    shutDownConnectionsOnPort(port_);
    const bool ended = running->done.wait_for(options_.stopTimeout) == std::future_status::ready;
    if (ended) {
        listener_.join();
    } else {
        // The connection threads end on their own (read and write time-outs); the listener holds
        // what they use until then.
        listener_.detach();
    }
    sessions_->stopCleaner();
    return ended;
}

}  // namespace mainwindow::web
