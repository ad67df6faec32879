/*
 * Builds the surroundings of a web server test: a small web root with files outside it, and hooks
 * that answer from the fixture's own members. SetUp() only prepares folders, hooks and options;
 * start() then makes the server from them, so a test changes them in between. TearDown() ends the
 * server before anything it uses goes away.
 */
#include "mainwindow/web/web_server_support.h"

#include "events/users/password_hash.h"
#include "mainwindow/web/text_credentials.h"
#include "platform/qt_test_app.h"

#include <QDir>
#include <QFile>

namespace web_test {

void WebServerFixture::SetUp() {
    ProgramDirTest::SetUp();
    testsupport::coreApp();
    events::users::setIterationsForNewHashes(1000);
    // Links are resolved here because tests compare the server's checked paths with root as text.
    base = QDir(folder()).canonicalPath();
    root = base + QStringLiteral("/Web");
    QDir(base).mkpath(QStringLiteral("Web/media"));
    // The name begins like the root's, so a check that merely compares the start of the path would
    // let it through.
    QDir(base).mkpath(QStringLiteral("Web2"));
    writeFile(root + QStringLiteral("/index.html"), "<html><body>Startseite des Betreibers</body></html>");
    writeFile(root + QStringLiteral("/media/a.png"), "png");
    writeFile(base + QStringLiteral("/x.txt"), "outside");
    writeFile(base + QStringLiteral("/Web2/secret.txt"), "sibling");
    // A link inside the root that leads out to its parent folder.
    QFile::link(base, root + QStringLiteral("/up"));

    hooks.closing = [this] { return closingFlag.load(); };
    hooks.snapshot = [this] { return board.current(); };
    std::shared_ptr<mainwindow::web::TextCredentials> credentials = mainwindow::web::TextCredentials::load();
    hooks.proofArt = [credentials](const QString& user, const QString& password) {
        return credentials->proofArt(user, password);
    };
    hooks.valuesAscii = [] { return QStringLiteral("12.5;-"); };
    hooks.channelDescriptions = [] { return QStringLiteral("G1M1 NTC °C Halle\r\nG1M2 NTC °C Keller"); };
    // Shares its lock with logLines(), which hands out a copy.
    hooks.log = [this](const QString& line) {
        std::lock_guard guard(logLock_);
        log_.push_back(line);
    };
    options.sessions.cleanerInterval = std::chrono::milliseconds(50);
}

void WebServerFixture::start() {
    server = std::make_unique<mainwindow::web::THttpServer>(root, hooks, options);
    ASSERT_TRUE(server->Start(QStringLiteral("127.0.0.1"), 0));
    ASSERT_GT(server->port(), 0);
}

void WebServerFixture::TearDown() {
    server.reset();
    events::users::setIterationsForNewHashes(0);
    ProgramDirTest::TearDown();
}

std::vector<QString> WebServerFixture::logLines() {
    std::lock_guard guard(logLock_);
    return log_;
}

}  // namespace web_test
