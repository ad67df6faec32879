#pragma once
// A web server on 127.0.0.1 (a port the system picks) over a small web root, and curl as its client.

#include "foundation/settings/program_dir_fixture.h"
#include "mainwindow/web/curl_support.h"
#include "mainwindow/web/web_server.h"

#include <QStringList>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace web_test {

class WebServerFixture : public ProgramDirTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Makes and starts the server with the hooks and options as they are now.
    void start();
    CurlAnswer get(const QByteArray& path, const QStringList& arguments = {}) {
        return curl(server->port(), path, arguments);
    }
    std::vector<QString> logLines();

    QString base;  // holds the root "Web", a sibling "Web2" and x.txt
    QString root;
    mainwindow::web::WebSnapshotBoard board;
    std::atomic<bool> closingFlag{false};
    mainwindow::web::THttpServer::Hooks hooks;
    mainwindow::web::THttpServer::Options options;
    std::unique_ptr<mainwindow::web::THttpServer> server;

private:
    std::mutex logLock_;
    std::vector<QString> log_;
};

// The installation's pair for the two text documents.
inline const QString kTextUser = QStringLiteral("bildarchivum zep morlawind");
inline const QString kTextPassword = QStringLiteral("regenmesserin");

}  // namespace web_test
