#pragma once
// TWebServerControl: the web server as the main window owns it: activation from the settings
// (acActivateExecute), the text documents' credentials, the snapshot the pages read and the log
// line of a failed start.
//
// Threads: main thread; the server's hooks run on its connection threads.

#include "mainwindow/web/text_credentials.h"
#include "mainwindow/web/web_server.h"
#include "mainwindow/web/web_snapshot.h"

#include <functional>
#include <memory>
#include <mutex>

namespace mainwindow::web {

class TWebServerControl {
public:
    // The wait window of one activation: shown with the mode (true: starting) before the server
    // starts or stops, closed after.
    using WaitWindow = std::function<std::function<void()>(bool starting)>;

    // hooks: the server's hooks; proofArt and snapshot are filled here. host: the listening address
    // ("0.0.0.0": all local addresses).
    TWebServerControl(QString webRoot, THttpServer::Hooks hooks, THttpServer::Options options = {},
                      QString host = QStringLiteral("0.0.0.0"));
    ~TWebServerControl();

    // Starts the server when activate and [WEBEXT] ACTIVE; stops it otherwise. Never throws; a failed
    // start leaves the server inactive with a line in the log.
    void acActivateExecute(bool activate);
    bool active() const { return server_->Active(); }
    THttpServer& server() { return *server_; }
    WebSnapshotBoard& snapshots() { return board_; }
    void setWaitWindow(WaitWindow window) { waitWindow_ = std::move(window); }

private:
    void log(const QString& line) const;

    THttpServer::Hooks hooks_;
    QString host_;
    WebSnapshotBoard board_;
    std::mutex credentialsLock_;
    std::shared_ptr<const TextCredentials> credentials_;
    std::unique_ptr<THttpServer> server_;
    WaitWindow waitWindow_;
    int port_ = 80;
};

}  // namespace mainwindow::web
