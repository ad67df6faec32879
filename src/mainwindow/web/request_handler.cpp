/*
 * Answers one HTTP request of the web pages: it refuses while the program closes, finds or creates
 * the session, checks the login, decodes the path, has a picture painted if one is asked for, and
 * then serves a generated page, a text document or a file below the web root. HTTPServerCommandGet
 * runs these steps in that order and ends early when one of them refuses; route picks the content.
 * Session values are changed under the session's lock, which is released while the main thread
 * paints. Program data comes through the hooks and the snapshot.
 */
#include "mainwindow/web/request_handler.h"

#include "foundation/text/date_words.h"
#include "foundation/util/ansi.h"
#include "mainwindow/web/basic_auth.h"
#include "mainwindow/web/http_decode.h"
#include "mainwindow/web/static_path.h"

#include <httplib.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>

#include <future>

namespace mainwindow::web {

namespace {

constexpr char kErrorHead[] = "<html><head><title>Error</title></head><body><h1>";
constexpr char kPlainText[] = "text/plain; charset=windows-1252";
constexpr char kHtmlType[] = "text/HTML; charset=utf-8";

void setHtml(httplib::Response& response, const QString& page) {
    response.status = 200;
    response.set_content(page.toUtf8().toStdString(), kHtmlType);
}

void setText(httplib::Response& response, const QString& text) {
    response.status = 200;
    response.set_content(foundation::util::toAnsi(text).toStdString(), kPlainText);
}

// The value of one cookie of the request; empty when it has none.
QString cookieValue(const httplib::Request& request, const char* name) {
    const std::size_t count = request.get_header_value_count("Cookie");
    for (std::size_t i = 0; i < count; ++i) {
        const QList<QByteArray> cookies =
            QByteArray::fromStdString(request.get_header_value("Cookie", i)).split(';');
        for (const QByteArray& cookie : cookies) {
            const QByteArray trimmed = cookie.trimmed();
            const qsizetype equals = trimmed.indexOf('=');
            // An entry without "=" or with nothing before it is skipped; in "a=b=c" the value is
            // "b=c". The first match wins.
            if (equals > 0 && trimmed.left(equals) == name)
                return QString::fromLatin1(trimmed.mid(equals + 1));
        }
    }
    return QString();
}

QString startTimeText() {
    const QDateTime now = QDateTime::currentDateTime();
    return foundation::text::shortDateText(now.date()) + QLatin1Char(' ') +
           now.time().toString(QStringLiteral("HH:mm:ss"));
}

}  // namespace

RequestHandler::RequestHandler(QString webRoot, THttpServer::Hooks hooks,
                               std::chrono::milliseconds pictureTimeout,
                               std::shared_ptr<SessionStore> sessions)
    : webRoot_(std::move(webRoot)),
      hooks_(std::move(hooks)),
      pictureTimeout_(pictureTimeout),
      sessions_(std::move(sessions)) {
    // pageInput calls this hook without testing it, and an empty std::function would throw; the
    // other hooks are tested before they are used.
    if (!hooks_.pageSettings)
        hooks_.pageSettings = [] { return readPageSettings(); };
}

void RequestHandler::errorPage(httplib::Response& response, int status, const char* reason) {
    response.status = status;
    std::string page = kErrorHead;
    page += reason;
    page += "</h1></body></html>";
    response.set_content(page, "text/html");
}

void RequestHandler::AuthFailed(httplib::Response& response) {
    response.status = 401;
    std::string challenge = "Basic realm=\"";
    challenge += kRealm;
    challenge += '"';
    response.set_header("WWW-Authenticate", challenge);
    std::string page = kErrorHead;
    page += "Authentication failed</h1>\r</body></html>";
    response.set_content(page, "text/html");
}

void RequestHandler::AccessDenied(httplib::Response& response) {
    response.status = 403;
    std::string page = kErrorHead;
    page += "Access denied</h1>\rYou do not have sufficient priviligies to access this document.</body></html>";
    response.set_content(page, "text/html");
}

void RequestHandler::NotFound(httplib::Response& response) {
    errorPage(response, 404, "Not Found");
}

bool RequestHandler::closing() const {
    return stopping_ || (hooks_.closing && hooks_.closing());
}

std::shared_ptr<WebSession> RequestHandler::sessionOf(const httplib::Request& request,
                                                      httplib::Response& response) {
    const QString id = cookieValue(request, kSessionCookie);
    if (!id.isEmpty()) {
        if (std::shared_ptr<WebSession> session = sessions_->find(id))
            return session;
    }
    // A missing cookie or an unknown id leads here. The client's own id is not adopted; the store
    // issues a new one.
    auto [newId, session] = sessions_->create();
    {
        std::lock_guard guard(session->lock);
        if (!closing())
            session->values[QStringLiteral("StartTime")] = startTimeText();
    }
    // HttpOnly hides the cookie from page scripts, SameSite=Strict keeps browsers from sending it
    // with requests that other sites start, and without an expiry it lasts for the browser
    // session.
    response.set_header("Set-Cookie", std::string(kSessionCookie) + "=" + newId.toStdString() +
                                          "; Path=/; HttpOnly; SameSite=Strict");
    return session;
}

PageInput RequestHandler::pageInput(const WebSnapshot& snapshot) const {
    PageInput in{snapshot, hooks_.pageSettings(), false};
    in.logoExists = QFileInfo(webRoot_ + QStringLiteral("/Logo.gif")).isFile();
    return in;
}

// Queues the painting to the application's thread and blocks the caller until it is done or
// pictureTimeout_ has passed. It must not be called on that thread: the queued call could not run
// while the thread waits here, and the wait would end in a time-out.
bool RequestHandler::renderOnMainThread(const QString& path) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return false;
    // Shared with the queued call, which may still run after the wait has timed out and this
    // function has returned.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    QMetaObject::invokeMethod(
        app,
        [render = hooks_.renderPicture, path, done] {
            try {
                render(path);
            } catch (...) {
                // A picture that cannot be painted leaves the file as it was.
            }
            // Reached after a failed painting too, so the caller is not kept waiting and goes on
            // with the existing file.
            done->set_value();
        },
        Qt::QueuedConnection);
    return finished.wait_for(pictureTimeout_) == std::future_status::ready;
}

void RequestHandler::HTTPServerCommandGet(const httplib::Request& request, httplib::Response& response) {
    if (closing()) {
        errorPage(response, 503, "Service Unavailable");
        return;
    }
    std::string target = request.target;
    if (const std::size_t query = target.find('?'); query != std::string::npos)
        target.resize(query);
    const QByteArray document = QByteArray::fromStdString(target);
    const QByteArray lower = document.toLower();
    const std::shared_ptr<WebSession> session = sessionOf(request, response);
    const BasicCredentials credentials = parseBasicAuthorization(request.get_header_value("Authorization"));
    const std::shared_ptr<const WebSnapshot> snapshot =
        hooks_.snapshot ? hooks_.snapshot() : std::make_shared<const WebSnapshot>();

    // route repeats these two tests on the same undecoded path, so the login checked here fits the
    // document served there; change both together.
    const bool textDocument = lower.contains("valuesascii") || lower.contains("asciichanneldesc");
    {
        std::lock_guard guard(session->lock);
        // Text documents need proofArt, other documents need proofUser if the variant is on, and
        // the rest passes without a login. An empty hook refuses.
        bool accepted = true;
        if (textDocument)
            accepted = hooks_.proofArt && hooks_.proofArt(credentials.userName, credentials.password);
        else if (snapshot->talvenorVariant)
            accepted = hooks_.proofUser && hooks_.proofUser(credentials.userName, credentials.password);
        if (!accepted) {
            AuthFailed(response);
            return;
        }
        // The session keeps the user name only, never the password.
        QString& views = session->values[QStringLiteral("NumViews")];
        // A new session has no entry, which reads as 0 and becomes "1"; refused requests are not
        // counted.
        views = QString::number(views.toInt() + 1);
        session->values[QStringLiteral("UserName")] = credentials.userName;
    }

    QByteArray decoded;
    try {
        decoded = HTTPDecode(document);
    } catch (const HttpDecodeError&) {
        errorPage(response, 400, "Bad Request");
        return;
    }

    if (lower.contains("jpg") && hooks_.renderPicture) {
        // Painting comes before route so that the file sent is the new one. A Missing path is
        // painted as well if the check gave one, since the file may not exist until then.
        const CheckedPath checked = checkDocumentPath(webRoot_, decoded);
        if (checked.check == PathCheck::Forbidden) {
            AccessDenied(response);
            return;
        }
        if (!checked.path.isEmpty() && !renderOnMainThread(checked.path)) {
            errorPage(response, 503, "Service Unavailable");
            return;
        }
    }

    try {
        std::lock_guard guard(session->lock);
        route(request, response, document, decoded, *session);
    } catch (const HttpDecodeError&) {
        response = httplib::Response();
        errorPage(response, 400, "Bad Request");
    } catch (const std::exception&) {
        errorPage(response, 500, "Internal Server Error");
    }
}

void RequestHandler::route(const httplib::Request& request, httplib::Response& response,
                           const QByteArray& document, const QByteArray& decoded, WebSession& session) {
    const QByteArray lower = document.toLower();
    // Fetched again, as the painting may have taken a while since the login check.
    const std::shared_ptr<const WebSnapshot> snapshot =
        hooks_.snapshot ? hooks_.snapshot() : std::make_shared<const WebSnapshot>();
    // The first match wins: a path with "dia" in it that reaches that test goes to ServeDiaPage
    // and is not looked up as a file.
    if (document == "/") {
        const PageInput in = pageInput(*snapshot);
        setHtml(response, in.settings.thumbs ? ServeStartPageWithThumbs(in) : ServeStartPage(in));
    } else if (lower.contains("asciichanneldesc")) {
        setText(response, hooks_.channelDescriptions ? hooks_.channelDescriptions() : QString());
    } else if (lower.contains("valuesascii")) {
        setText(response, hooks_.valuesAscii ? hooks_.valuesAscii() : QString());
    } else if (lower.contains("dia")) {
        if (const std::optional<QString> page = ServeDiaPage(pageInput(*snapshot), document))
            setHtml(response, *page);
        else
            NotFound(response);
    } else if (lower.contains("messwertliste")) {
        setHtml(response, ServeMWListPage(pageInput(*snapshot)));
    } else if (lower.startsWith("/info")) {
        setHtml(response, ServeFileInformation(pageInput(*snapshot)));
    } else if (closing()) {
        // Asked again because closing may have begun during the painting; the generated pages
        // above are still served.
        errorPage(response, 503, "Service Unavailable");
    } else {
        serveStaticFile(request, response, decoded, session);
    }
}

void RequestHandler::serveStaticFile(const httplib::Request&, httplib::Response& response,
                                     const QByteArray& decoded, WebSession&) {
    const CheckedPath checked = checkDocumentPath(webRoot_, decoded);
    if (checked.check == PathCheck::Forbidden) {
        AccessDenied(response);
        return;
    }
    if (checked.check == PathCheck::Missing) {
        NotFound(response);
        return;
    }
    // The library calls the provider after this function has returned, so the lambda shares
    // ownership and the file stays open until the response is done with it.
    auto file = std::make_shared<QFile>(checked.path);
    if (!file->open(QIODevice::ReadOnly)) {
        NotFound(response);
        return;
    }
    static const QMimeDatabase mimeTypes;
    const std::string mime =
        mimeTypes.mimeTypeForFile(checked.path, QMimeDatabase::MatchExtension).name().toStdString();
    response.status = 200;
    // writePictureFile renames a new picture over the old one, so this open file keeps its content
    // and the length announced here stays right.
    const auto size = static_cast<std::size_t>(file->size());
    // A HEAD answer takes its length from the provider, which the library then never calls.
    response.set_content_provider(
        size, mime, [file](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            if (!file->seek(static_cast<qint64>(offset)))
                return false;
            // A 150000-byte file goes out as 65536, 65536 and 18928 bytes, with the library asking
            // again at the next offset.
            const QByteArray chunk =
                file->read(static_cast<qint64>(std::min<std::size_t>(length, 64 * 1024)));
            // Nothing read means an error or a file shorter than announced; false ends the
            // transfer.
            if (chunk.isEmpty())
                return false;
            sink.write(chunk.constData(), static_cast<std::size_t>(chunk.size()));
            return true;
        });
}

}  // namespace mainwindow::web
