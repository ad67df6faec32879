#pragma once
// HTTPServerCommandGet: the answer to one GET, POST or HEAD request, on its connection thread:
// closing check, session, authentication, the session's count, the picture hand-over, routing, and
// the static files with their refusals (AuthFailed, AccessDenied, 404, 400 for a document that does
// not decode, 500 for a builder that fails, 503 while the program closes).

#include "mainwindow/web/web_pages.h"
#include "mainwindow/web/web_server.h"

#include <atomic>
#include <chrono>
#include <memory>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace mainwindow::web {

inline constexpr char kRealm[] = "Corvada Web Server Extension";

class RequestHandler {
public:
    RequestHandler(QString webRoot, THttpServer::Hooks hooks, std::chrono::milliseconds pictureTimeout,
                   std::shared_ptr<SessionStore> sessions);

    void HTTPServerCommandGet(const httplib::Request& request, httplib::Response& response);
    // The server stops: requests still coming in get 503.
    void beginStop() { stopping_ = true; }

    static void AuthFailed(httplib::Response& response);
    static void AccessDenied(httplib::Response& response);
    static void NotFound(httplib::Response& response);
    static void errorPage(httplib::Response& response, int status, const char* reason);

private:
    bool closing() const;
    std::shared_ptr<WebSession> sessionOf(const httplib::Request& request, httplib::Response& response);
    // Paints a picture document on the main thread; false when it did not finish in time.
    bool renderOnMainThread(const QString& path);
    void route(const httplib::Request& request, httplib::Response& response, const QByteArray& document,
               const QByteArray& decoded, WebSession& session);
    void serveStaticFile(const httplib::Request& request, httplib::Response& response,
                         const QByteArray& decoded, WebSession& session);
    PageInput pageInput(const WebSnapshot& snapshot) const;

    QString webRoot_;
    THttpServer::Hooks hooks_;
    std::chrono::milliseconds pictureTimeout_;
    std::shared_ptr<SessionStore> sessions_;
    std::atomic<bool> stopping_{false};
};

}  // namespace mainwindow::web
