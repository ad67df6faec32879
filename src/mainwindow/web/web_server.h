#pragma once
// THttpServer: the main program's HTTP server on cpp-httplib. One listening thread, a pool of
// connection threads, our own sessions and Basic authentication; GET, POST and HEAD go to one
// handler (HTTPServerCommandGet), which routes on the lower-cased document in this order: "/"
// start page, "asciichanneldesc", "valuesascii", "dia", "messwertliste", "/info", else a static
// file below the web root. A picture document ("jpg") is first handed to the picture renderer on
// the main thread, after its path was checked.
//
// Threads: Start and Stop on the main thread; the handler on the connection threads, where it reads
// only the published snapshot, the settings, the hooks and the line list's text builders.

#include "mainwindow/web/request_head.h"
#include "mainwindow/web/web_sessions.h"
#include "mainwindow/web/web_settings.h"
#include "mainwindow/web/web_snapshot.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace mainwindow::web {

class THttpServer {
public:
    struct Options {
        int threads = 40;
        // Keep-alive: requests per connection and idle time, so idle clients cannot hold the pool.
        std::size_t keepAliveMaxCount = 100;
        std::chrono::milliseconds keepAliveIdle{5000};
        // The whole request (header section and body) must arrive within the read time-out.
        std::chrono::milliseconds readTimeout{5000};
        std::chrono::milliseconds writeTimeout{5000};
        RequestHeadLimits requestHead;
        std::size_t maxBody = 64 * 1024;
        // How long Stop waits for the connection threads.
        std::chrono::milliseconds stopTimeout{1000};
        // How long a picture request waits for the main thread.
        std::chrono::milliseconds pictureTimeout{10000};
        SessionStore::Options sessions;
    };

    // The running program fills closing, valuesAscii, channelDescriptions, proofUser, renderPicture
    // and log (its start-up check names one left empty); the control fills snapshot and proofArt.
    struct Hooks {
        // The program has agreed to close: requests get 503.
        std::function<bool()> closing;
        std::function<std::shared_ptr<const WebSnapshot>()> snapshot;
        // Default: readPageSettings.
        std::function<WebPageSettings()> pageSettings;
        std::function<QString()> valuesAscii;
        std::function<QString()> channelDescriptions;
        // The two text documents' credentials; the user accounts for every other document (with
        // the snapshot's talvenorVariant).
        std::function<bool(const QString& user, const QString& password)> proofArt;
        std::function<bool(const QString& user, const QString& password)> proofUser;
        // Paints a picture document at path (below the web root, checked); runs on the main
        // thread. Empty: the request goes on to the static file.
        std::function<void(const QString& path)> renderPicture;
        // A line for the log window.
        std::function<void(const QString& line)> log;

        // The slots above, for the start-up check of the wiring (foundation/app/slot_walk.h).
        template <class Walk>
        void listSlots(Walk& walk) const {
            walk.need("closing", closing);
            walk.optional("snapshot", snapshot);
            walk.optional("pageSettings", pageSettings);
            walk.need("valuesAscii", valuesAscii);
            walk.need("channelDescriptions", channelDescriptions);
            walk.optional("proofArt", proofArt);
            walk.need("proofUser", proofUser);
            walk.need("renderPicture", renderPicture);
            walk.need("log", log);
        }
    };

    // webRoot: the web root folder. Made on the main thread.
    THttpServer(QString webRoot, Hooks hooks, Options options);
    THttpServer(QString webRoot, Hooks hooks);
    ~THttpServer();
    THttpServer(const THttpServer&) = delete;
    THttpServer& operator=(const THttpServer&) = delete;

    // Listens on host and port (0: a port the system picks). False, and a line in the log, when it
    // cannot. Does nothing while active.
    bool Start(const QString& host, int port);
    // Closes the listener and every connection; true when all connection threads ended within the
    // stop time-out (else they end on their own and free what they hold).
    bool Stop();
    bool Active() const;
    int port() const { return port_; }
    SessionStore& sessions();
    const QString& webRoot() const { return webRoot_; }

private:
    struct Running;
    QString webRoot_;
    Hooks hooks_;
    Options options_;
    int port_ = 0;
    std::shared_ptr<Running> running_;
    std::thread listener_;
    std::shared_ptr<SessionStore> sessions_;
};

}  // namespace mainwindow::web
