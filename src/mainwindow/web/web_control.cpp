/*
 * Starts and stops the web server from the settings and supplies it with data. The server's hooks
 * read the current snapshot from board_ and the credentials from credentials_, which each
 * activation replaces under credentialsLock_ before the server is started. Failures on the way are
 * caught and end as log lines.
 */
#include "mainwindow/web/web_control.h"

#include "mainwindow/web/web_settings.h"

#include <exception>

namespace mainwindow::web {

TWebServerControl::TWebServerControl(QString webRoot, THttpServer::Hooks hooks, THttpServer::Options options,
                                     QString host)
    : hooks_(std::move(hooks)), host_(std::move(host)) {
    // The server gets a copy with two hooks replaced; hooks_ keeps the caller's set, which log
    // uses.
    THttpServer::Hooks serverHooks = hooks_;
    serverHooks.snapshot = [this] { return board_.current(); };
    serverHooks.proofArt = [this](const QString& user, const QString& password) {
        std::shared_ptr<const TextCredentials> credentials;
        {
            // Only the pointer is copied under the lock. The copy keeps the credentials alive
            // during the check even if an activation replaces them meanwhile.
            std::lock_guard guard(credentialsLock_);
            credentials = credentials_;
        }
        return credentials && credentials->proofArt(user, password);
    };
    server_ = std::make_unique<THttpServer>(std::move(webRoot), std::move(serverHooks), std::move(options));
}

TWebServerControl::~TWebServerControl() {
    // The hooks capture this, so the server is stopped before the members they read are destroyed.
    server_->Stop();
}

void TWebServerControl::log(const QString& line) const {
    if (hooks_.log)
        hooks_.log(line);
}

void TWebServerControl::acActivateExecute(bool activate) {
    try {
        const bool start = activate && readActive();
        // While the server runs, port_ keeps its value; a changed port setting is picked up by an
        // activation that finds the server inactive.
        if (!server_->Active())
            port_ = readPort();
        std::function<void()> closeWait;
        if (waitWindow_)
            closeWait = waitWindow_(start);
        if (start) {
            // LOGGING is read as before; the server keeps no access log.
            (void)readLogging();
            QString writeFailed;
            std::shared_ptr<const TextCredentials> credentials = TextCredentials::load(&writeFailed);
            if (!writeFailed.isEmpty())
                log(QStringLiteral("Web server: the password hash could not be stored: %1").arg(writeFailed));
            {
                std::lock_guard guard(credentialsLock_);
                credentials_ = std::move(credentials);
            }
            if (port_ <= 0)
                log(QStringLiteral("Web server: port %1 is not usable").arg(port_));
            else
                server_->Start(host_, port_);
        } else {
            server_->Stop();
        }
        if (closeWait)
            closeWait();
    } catch (const std::exception& e) {
        log(QStringLiteral("Web server: %1").arg(QString::fromLocal8Bit(e.what())));
    } catch (...) {
        log(QStringLiteral("Web server: activation failed"));
    }
}

}  // namespace mainwindow::web
