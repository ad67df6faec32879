// The web server over loopback, with curl as the client: routing, the refusals, HEAD and POST,
// sessions, hostile documents, closing, oversized requests, a taken port and stopping under
// keep-alive connections.

#include "mainwindow/web/web_server_support.h"

#include "mainwindow/web/connection_sweep.h"
#include "platform/qt_test_app.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <gtest/gtest.h>

#include <future>

namespace {

using namespace web_test;
using namespace mainwindow::web;

// The refusal bodies are compared whole, so the lone \r and the exact spelling belong to what the
// server must send.
const QByteArray kAuthFailedBody =
    "<html><head><title>Error</title></head><body><h1>Authentication failed</h1>\r</body></html>";
const QByteArray kAccessDeniedBody =
    "<html><head><title>Error</title></head><body><h1>Access denied</h1>\rYou do not have sufficient "
    "priviligies to access this document.</body></html>";
const QByteArray kNotFoundBody =
    "<html><head><title>Error</title></head><body><h1>Not Found</h1></body></html>";

// Arguments that make curl send a user name and password by Basic authentication.
QStringList basic(const QString& user, const QString& password) {
    return {QStringLiteral("-u"), user + QLatin1Char(':') + password};
}

// Publishes three diagrams but does not start the server. Each test calls start() itself, after
// any changes to hooks, options or the board.
class WebServer : public WebServerFixture {
protected:
    void SetUp() override {
        WebServerFixture::SetUp();
        auto snapshot = std::make_shared<WebSnapshot>();
        snapshot->documentName = QStringLiteral("Halle.VRG");
        snapshot->diagrams = {
            {1, QStringLiteral("Eins")}, {2, QStringLiteral("Zwei")}, {3, QStringLiteral("Drei")}};
        board.publish(snapshot);
    }
};

TEST_F(WebServer, RoutesEachDocumentToItsAnswer) {
    start();
    struct Case {
        QByteArray path;
        QByteArray contains;
    };
    // Covers the generated pages and one real file. "/information.txt" and "/Info" both lead to
    // the information page, although no file of the first name is in the root.
    const Case cases[] = {
        {"/", "<h2>Übersicht</h2>"},
        {"/Dia%203", "<b><u>Drei</u></b><br><br><img src=\"~3.jpg\">"},
        {"/information.txt", "<h2>Dateiinformation</h2>"},
        {"/Info", "Dateiname: Halle.VRG"},
        {"/Messwertliste", "<img src=\"Values.jpg\">"},
        {"/index.html", "Startseite des Betreibers"},
    };
    for (const Case& c : cases) {
        const CurlAnswer answer = get(c.path);
        EXPECT_EQ(answer.status, 200) << c.path.toStdString();
        EXPECT_TRUE(QString::fromUtf8(answer.body).contains(QString::fromUtf8(c.contains)))
            << c.path.toStdString() << "\n"
            << answer.body.toStdString();
        EXPECT_EQ(answer.header("Server"), "Corvada");
    }
    // The differing case tells the two sources apart: generated pages say "text/HTML", files from
    // the root "text/html".
    EXPECT_TRUE(get("/").header("Content-Type").startsWith("text/HTML"));
    EXPECT_EQ(get("/index.html").header("Content-Type"), "text/html");
}

// A document that asks for the diagram page but names no diagram that exists is not found, like any
// other unknown page; "dia" still wins over a file of that name.
TEST_F(WebServer, PagesOfDiagramsThatDoNotExistAreNotFound) {
    start();
    // Only 1 to 3 exist. SetUp() does write media/a.png, but "media" contains "dia", so the
    // request is taken for a diagram page without a number.
    for (const QByteArray& path :
         {QByteArray("/Dia%200"), QByteArray("/Dia%204"), QByteArray("/Dia%20-1"),
          QByteArray("/Dia%20999999999999"), QByteArray("/Dia%20x"), QByteArray("/media/a.png")}) {
        const CurlAnswer answer = get(path);
        EXPECT_EQ(answer.status, 404) << path.toStdString();
        EXPECT_EQ(answer.body, kNotFoundBody) << path.toStdString();
    }
    EXPECT_EQ(get("/Dia%203").status, 200);
}

TEST_F(WebServer, TextDocumentsNeedTheirPairInAnyLetterCase) {
    start();
    struct Case {
        QByteArray path;
        QStringList arguments;
        int status;
        QByteArray body;
    };
    // The texts go out in Latin-1, where the degree sign is the single byte 0xb0. The literals are
    // split after it because the following C would otherwise be read as another hex digit. The
    // wrong rows differ in one half of the pair each, to show that both halves count.
    const Case cases[] = {
        {"/valuesascii", {}, 401, kAuthFailedBody},
        {"/valuesascii", basic(kTextUser, QStringLiteral("falsch")), 401, kAuthFailedBody},
        {"/asciichanneldesc", basic(QStringLiteral("admin"), kTextPassword), 401, kAuthFailedBody},
        {"/valuesascii", basic(kTextUser, kTextPassword), 200, "12.5;-"},
        {"/ValuesAscii", basic(kTextUser.toUpper(), kTextPassword.toUpper()), 200, "12.5;-"},
        {"/asciichanneldesc", basic(kTextUser, QStringLiteral("RegenMesserin")), 200,
         "G1M1 NTC \xb0"
         "C Halle\r\nG1M2 NTC \xb0"
         "C Keller"},
    };
    for (const Case& c : cases) {
        const CurlAnswer answer = get(c.path, c.arguments);
        EXPECT_EQ(answer.status, c.status) << c.path.toStdString();
        EXPECT_EQ(answer.body, c.body) << c.path.toStdString();
        // The challenge header is what makes a client ask for the pair, so every 401 has to carry
        // it.
        if (c.status == 401) {
            EXPECT_EQ(answer.header("WWW-Authenticate"), "Basic realm=\"Corvada Web Server Extension\"");
        }
    }
}

TEST_F(WebServer, UserAccountsGuardEveryOtherDocumentWithTheVariant) {
    // Replaces the snapshot from SetUp(): the variant is on and there are no diagrams.
    auto snapshot = std::make_shared<WebSnapshot>();
    snapshot->talvenorVariant = true;
    board.publish(snapshot);
    hooks.proofUser = [](const QString& user, const QString& password) {
        return user == QStringLiteral("Meier") && password == QStringLiteral("Passwort1");
    };
    start();
    // A generated page, a file and a picture: the account check has to come before each of these
    // routes. The picture is refused although no paint hook is set.
    for (const QByteArray& path : {QByteArray("/"), QByteArray("/index.html"), QByteArray("/~1.jpg")})
        EXPECT_EQ(get(path).status, 401) << path.toStdString();
    EXPECT_EQ(get("/index.html", basic(QStringLiteral("Meier"), QStringLiteral("Passwort1"))).status, 200);
    // The text documents keep their own pair.
    EXPECT_EQ(get("/valuesascii", basic(QStringLiteral("Meier"), QStringLiteral("Passwort1"))).status, 401);
    // The text pair works without being known to proofUser, so these documents do not pass through
    // the account check.
    EXPECT_EQ(get("/valuesascii", basic(kTextUser, kTextPassword)).status, 200);
}

TEST_F(WebServer, HeadGivesTypeAndLengthWithoutBodyAndPostAnswersLikeGet) {
    start();
    // With -I curl sends HEAD instead of GET.
    const CurlAnswer head = get("/index.html", {QStringLiteral("-I")});
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.header("Content-Type"), "text/html");
    // The length of the index.html written by the fixture: 12 characters of opening tags, 25 of
    // text and 14 of closing tags.
    EXPECT_EQ(head.header("Content-Length"), "51");
    EXPECT_TRUE(head.body.isEmpty());
    // Both requests end at the not-found page, because "media" contains "dia". HEAD must report
    // the right length for an error body too.
    EXPECT_EQ(get("/media/a.png", {QStringLiteral("-I")}).header("Content-Length"),
              get("/media/a.png").header("Content-Length"));

    for (const QByteArray& path :
         {QByteArray("/"), QByteArray("/Dia%202"), QByteArray("/index.html"), QByteArray("/nix.html")}) {
        const CurlAnswer viaGet = get(path);
        // Sends a small form body, which must not influence the answer. The list includes a
        // missing page, so errors are compared as well.
        const CurlAnswer viaPost = get(path, {QStringLiteral("-X"), QStringLiteral("POST"),
                                              QStringLiteral("-d"), QStringLiteral("a=1")});
        EXPECT_EQ(viaPost.status, viaGet.status) << path.toStdString();
        EXPECT_EQ(viaPost.body, viaGet.body) << path.toStdString();
    }
    const CurlAnswer missing = get("/nix.html");
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.body, kNotFoundBody);
}

TEST_F(WebServer, ASessionCountsItsAcceptedRequestsOnly) {
    start();
    const QString jar = folder() + QStringLiteral("cookies.txt");
    // -b reads the cookies and -c writes them back to the same file, so separate curl runs
    // continue one session.
    const QStringList keep{QStringLiteral("-b"), jar, QStringLiteral("-c"), jar};
    // The five requests answer 200, 401, 200, 401, 200. Only the accepted ones count, which gives
    // the "3" expected for NumViews.
    EXPECT_EQ(get("/", keep).status, 200);
    EXPECT_EQ(get("/valuesascii", keep + basic(kTextUser, QStringLiteral("x"))).status, 401);
    // This page needs no login, so the name and password sent along are ignored. The checks below
    // show that neither ends up in the session.
    EXPECT_EQ(get("/index.html", keep + basic(QStringLiteral("anna"), QStringLiteral("geheim"))).status, 200);
    EXPECT_EQ(get("/valuesascii", keep).status, 401);
    EXPECT_EQ(get("/Dia%201", keep).status, 200);
    // One session for five requests: the cookie was recognised each time, also after a refusal.
    ASSERT_EQ(server->sessions().count(), 1u);

    const QByteArray cookies = readFile(jar);
    const qsizetype at = cookies.indexOf(kSessionCookie);
    ASSERT_GE(at, 0) << cookies.toStdString();
    // Takes everything after the cookie's name to the end of the file, which works because no
    // other cookie follows it.
    const QString id = QString::fromLatin1(cookies.mid(at + qstrlen(kSessionCookie)).trimmed());
    const std::shared_ptr<WebSession> session = server->sessions().find(id);
    ASSERT_NE(session, nullptr);
    // Guards the session's values. It is declared after the shared pointer and so released before
    // the pointer lets go of the session.
    std::lock_guard guard(session->lock);
    EXPECT_EQ(session->values[QStringLiteral("NumViews")], QStringLiteral("3"));
    EXPECT_EQ(session->values[QStringLiteral("UserName")], QString());
    EXPECT_FALSE(session->values[QStringLiteral("StartTime")].isEmpty());
    // Asked with count(), since operator[] would itself create the entry.
    EXPECT_EQ(session->values.count(QStringLiteral("Password")), 0u);
}

TEST_F(WebServer, HostileDocumentsNeverReachOutsideTheRoot) {
    std::vector<QString> painted;
    // Only records the path, so any picture request that gets past the path check becomes visible.
    hooks.renderPicture = [&painted](const QString& path) { painted.push_back(path); };
    start();
    struct Case {
        QByteArray path;
        int status;
    };
    // The ways out are dots, plain or escaped, backslashes (%5c), the sibling folder, the link
    // "up", a zero byte and picture names behind such paths. Files that do not exist outside get
    // the same 403 as those that do, so the answer does not reveal which is which. A broken escape
    // is a bad request and gets 400 before any path is formed.
    const Case cases[] = {
        {"/../x.txt", 403},           {"/../nothing.txt", 403},
        {"/%2e%2e%2fx.txt", 403},     {"/%2e%2e%2fnothing.txt", 403},
        {"/../Web2/secret.txt", 403}, {"/up/x.txt", 403},
        {"/up/Web2/secret.txt", 403}, {"/index.html%00.png", 403},
        {"/..%5cx.txt", 403},         {"/%5c..%5cx.txt", 403},
        {"/../../d/~1.jpg", 403},     {"/jpg/../../x.txt", 403},
        {"/up/~1.jpg", 403},          {"/%zz.html", 400},
        {"/index%2.html", 400},
    };
    for (const Case& c : cases) {
        const CurlAnswer answer = get(c.path);
        EXPECT_EQ(answer.status, c.status) << c.path.toStdString();
        if (c.status == 403) {
            EXPECT_EQ(answer.body, kAccessDeniedBody) << c.path.toStdString();
        }
        // These words are the contents of x.txt and Web2/secret.txt, so a leak would show whatever
        // the status says.
        EXPECT_FALSE(answer.body.contains("outside") || answer.body.contains("sibling"))
            << c.path.toStdString();
    }
    EXPECT_TRUE(painted.empty());
    EXPECT_EQ(readFile(base + QStringLiteral("/x.txt")), "outside");
    EXPECT_FALSE(QFile::exists(base + QStringLiteral("/~1.jpg")));
    // Header texts and the diagram number stay text.
    const CurlAnswer page = get("/Dia%201%22%3E%3Cscript%3Ealert(1)%3C/script%3E");
    EXPECT_EQ(page.status, 404);
    EXPECT_FALSE(page.body.contains("<script>")) << page.body.toStdString();
}

TEST_F(WebServer, PictureDocumentsArePaintedOnTheMainThreadAtTheirCheckedPath) {
    std::vector<QString> painted;
    QThread* paintThread = nullptr;
    // Plays the painter by writing a file at the given path, which the server then sends. The
    // shared variables need no lock, because the hook runs on the test's own thread while it pumps
    // events.
    hooks.renderPicture = [&](const QString& path) {
        paintThread = QThread::currentThread();
        painted.push_back(path);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write("jpeg");
    };
    start();
    // The request runs on another thread because this one has to process events for the painting
    // to happen. Called directly, curl would block it and the picture would never be painted.
    auto answer = std::async(std::launch::async, [this] { return get("/~2thumb.jpg"); });
    // A wait of zero seconds only polls, so events keep running between the checks.
    ASSERT_TRUE(testsupport::pumpUntil(
        [&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    const CurlAnswer got = answer.get();
    EXPECT_EQ(got.status, 200);
    EXPECT_EQ(got.body, "jpeg");
    EXPECT_EQ(got.header("Content-Type"), "image/jpeg");
    // Exactly one call, with the full path below the root.
    EXPECT_EQ(painted, std::vector<QString>{root + QStringLiteral("/~2thumb.jpg")});
    EXPECT_EQ(paintThread, QThread::currentThread());
}

TEST_F(WebServer, APictureTheMainThreadDoesNotPaintInTimeGets503) {
    hooks.renderPicture = [](const QString&) {};
    // Short, so that the test does not sit out the normal wait.
    options.pictureTimeout = std::chrono::milliseconds(200);
    start();
    EXPECT_EQ(get("/~1.jpg").status, 503);  // the main thread runs no events meanwhile
}

TEST_F(WebServer, RequestsWhileClosingGet503) {
    start();
    // Set after the start: the hook reads the flag anew on each call, so a running server notices
    // it.
    closingFlag = true;
    // The right pair is sent along, so a 401 cannot hide the 503 for the text document.
    for (const QByteArray& path : {QByteArray("/"), QByteArray("/index.html"), QByteArray("/valuesascii")})
        EXPECT_EQ(get(path, basic(kTextUser, kTextPassword)).status, 503) << path.toStdString();
}

TEST_F(WebServer, OversizedRequestsAreRefused) {
    start();
    const QString big(200 * 1024, QLatin1Char('a'));
    const QString bodyFile = folder() + QStringLiteral("big.txt");
    writeFile(bodyFile, big.toLatin1());
    // The @ makes curl read the body from the file, here 200 * 1024 = 204800 bytes.
    EXPECT_EQ(get("/index.html", {QStringLiteral("--data-binary"), QLatin1Char('@') + bodyFile}).status, 413);
    EXPECT_EQ(get("/" + QByteArray(10000, 'a')).status, 414);
    const CurlAnswer header = get(
        "/index.html", {QStringLiteral("-H"), QStringLiteral("X-Big: ") + QString(9000, QLatin1Char('b'))});
    // Any refusal will do for an oversized header; the exact status is left open.
    EXPECT_GE(header.status, 400);
    EXPECT_EQ(get("/index.html").status, 200);  // the server goes on
}

TEST_F(WebServer, ATakenPortIsLoggedAndLeavesTheServerInactive) {
    QTcpServer taken;
    // Holds a port chosen by the system for the whole test, so the second listener cannot get it.
    ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
    // Made directly, since start() asserts that starting succeeds.
    THttpServer second(root, hooks, options);
    EXPECT_FALSE(second.Start(QStringLiteral("127.0.0.1"), taken.serverPort()));
    EXPECT_FALSE(second.Active());
    const std::vector<QString> lines = logLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].contains(QString::number(taken.serverPort()))) << lines[0].toStdString();
}

TEST_F(WebServer, StopEndsFortyIdleKeepAliveConnections) {
    // Idle connections would otherwise hold their threads four times longer than the stop waits.
    options.keepAliveIdle = std::chrono::seconds(120);
    options.readTimeout = std::chrono::seconds(120);
    options.stopTimeout = std::chrono::milliseconds(30000);
    // One thread for each of the forty connections, because an idle keep-alive connection keeps
    // its thread occupied.
    options.threads = 40;
    start();
    std::vector<std::unique_ptr<QTcpSocket>> clients;
    for (int i = 0; i < 40; ++i) {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QHostAddress::LocalHost, static_cast<quint16>(server->port()));
        ASSERT_TRUE(socket->waitForConnected(10000));
        // Written by hand because a curl run closes its connection at the end, and these must stay
        // open.
        socket->write("GET /index.html HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: keep-alive\r\n\r\n");
        // Once the answer is here, the connection is being served and goes idle, which is the
        // state Stop() has to deal with.
        ASSERT_TRUE(socket->waitForReadyRead(10000));
        EXPECT_TRUE(socket->readAll().startsWith("HTTP/1.1 200"));
        clients.push_back(std::move(socket));
    }
    // Every connection thread ends within the stop's wait, far shorter than the idle time.
    EXPECT_TRUE(server->Stop());
    EXPECT_FALSE(server->Active());
    for (auto& socket : clients) {
        socket->waitForDisconnected(5000);
        // The state is checked instead of the wait's result, because the wait also returns false
        // for a socket that has already disconnected.
        EXPECT_NE(socket->state(), QAbstractSocket::ConnectedState);
    }
    // It starts again on a port of its own.
    ASSERT_TRUE(server->Start(QStringLiteral("127.0.0.1"), 0));
    EXPECT_EQ(get("/index.html").status, 200);
}

}  // namespace
