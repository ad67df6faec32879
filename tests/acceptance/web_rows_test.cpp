// Rows of the program's web server as a browser meets it: the server switched on in its dialog (tool
// bar menu "Optionen > Integrierter Webserver..."), then the pages: each page's HTML as served, and the
// page as headless Chromium shows it (a screenshot kept in <build>/acceptance); the pictures the pages
// show are painted by the running program on request.

#include "acceptance_row.h"
#include "foundation/app/global_notify.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "mainwindow/web/curl_support.h"
#include "program_rig.h"
#include "support/test_paths_qt.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace acceptance {
// Named: the acceptance files are compiled as one unit, where helpers of the same name would meet.
namespace web_rows {

// A port nobody listens on now, for the server to take: the setting holds a 16-bit signed number,
// so only ports up to 32767 can be set.
quint16 freePort() {
    for (quint16 port = 32767 - QRandomGenerator::global()->bounded(2000); port > 20000; --port) {
        QTcpServer probe;
        if (probe.listen(QHostAddress::Any, port))
            return port;
    }
    return 0;
}

quint16& serverPort() {
    static quint16 port = 0;
    return port;
}

// The demo runs with user accounts in the variant whose pages ask for them: the browser logs on as
// the master.
QString webLogon() {
    return QString::fromLatin1(kMasterName) + QLatin1Char(':') + QString::fromLatin1(kMasterPassword);
}

QString pageUrl(const QString& document) {
    return QStringLiteral("http://%3@127.0.0.1:%1/%2").arg(serverPort()).arg(document, webLogon());
}

// Headless Chromium on one page, here for its screenshot. Chromium runs while the program
// keeps serving: the pictures are painted on this (the main) thread, so the event loop must run.
QString chromium(const QStringList& what, const QString& url) {
    static QTemporaryDir profile;
    QProcess browser;
    browser.setProcessChannelMode(QProcess::SeparateChannels);
    // No sandbox: the suite may run as root, where Chromium refuses its sandbox; it only ever opens
    // this program's pages on the loopback address.
    QStringList arguments{QStringLiteral("--headless=new"), QStringLiteral("--no-sandbox"),
                          QStringLiteral("--disable-gpu"), QStringLiteral("--no-first-run"),
                          QStringLiteral("--user-data-dir=") + profile.path(),
                          QStringLiteral("--window-size=1024,768")};
    browser.start(QStringLiteral("chromium"), arguments + what + QStringList{url});
    if (!browser.waitForStarted(kPatienceMs))
        return {};
    waitFor([&] { return browser.state() == QProcess::NotRunning; });
    return QString::fromUtf8(browser.readAllStandardOutput());
}

// Chromium's screenshot of the page in <build>/acceptance/<name>.png; the picture as loaded.
QImage pageShot(const QString& document, const QString& name) {
    const QString path = testpaths::qBinary("/acceptance/") + name + QStringLiteral(".png");
    QDir().mkpath(testpaths::qBinary("/acceptance"));
    QFile::remove(path);
    chromium({QStringLiteral("--screenshot=") + path}, pageUrl(document));
    return QImage(path);
}

// One document of the server as the browser fetches it (status and body), the event loop running.
struct Fetched {
    int status = 0;
    QByteArray body;
};

Fetched fetch(const QString& document) {
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(pageUrl(document)));
    request.setRawHeader("Authorization", "Basic " + webLogon().toLatin1().toBase64());
    QNetworkReply* reply = network.get(request);
    waitFor([reply] { return reply->isFinished(); });
    Fetched fetched{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
    reply->deleteLater();
    return fetched;
}

// The page's HTML as the server sends it.
QString pageText(const QString& document) {
    return QString::fromUtf8(fetch(document).body);
}

void switchesTheServerOn(const Row& row) {
    QAction* action = enabledEntry(row);
    if (!action)
        return;
    serverPort() = freePort();
    ASSERT_NE(serverPort(), 0);
    bool switchedOn = false;
    const Opened opened = openModal(action, QStringLiteral("web_server_dialog"), [&](QWidget* dialog) {
        auto* port = dialog->findChild<QLineEdit*>(QStringLiteral("edPort"));
        auto* activate = dialog->findChild<QCheckBox*>(QStringLiteral("cbActivate"));
        auto* close = dialog->findChild<QAbstractButton*>(QStringLiteral("btnClose"));
        if (!port || !activate || !close) {
            dialog->close();
            return;
        }
        port->setText(QString::number(serverPort()));
        activate->click();
        switchedOn = activate->isChecked() && !port->isEnabled();  // a running server's port is fixed
        screenshot(dialog, QStringLiteral("web_server_running"));
        close->click();
    });
    EXPECT_EQ(opened.name, QStringLiteral("frmHttpServerConfig"));
    EXPECT_TRUE(switchedOn) << "the dialog does not show the server running";
    EXPECT_EQ(fetch(QString()).status, 200) << "nothing answers on port " << serverPort();
}

// The start page lists the document's diagrams, each a link to its own page.
void servesTheStartPage(const Row&) {
    ASSERT_NE(serverPort(), 0) << "the server was not switched on";
    const QString dom = pageText(QString());
    EXPECT_TRUE(dom.contains(QStringLiteral("href=\"Dia 1\""))) << dom.toStdString();
    EXPECT_FALSE(pageShot(QString(), QStringLiteral("web_start_page")).isNull());
}

// A diagram's page shows its title and its picture, painted by the program for this request.
void servesADiagramWithItsPicture(const Row&) {
    ASSERT_NE(serverPort(), 0) << "the server was not switched on";
    const QString dom = pageText(QStringLiteral("Dia%201"));
    EXPECT_TRUE(dom.contains(QStringLiteral("<img src=\"~1.jpg\""))) << dom.toStdString();
    const Fetched picture = fetch(QStringLiteral("~1.jpg"));
    EXPECT_EQ(picture.status, 200);
    const QImage image = QImage::fromData(picture.body, "JPG");
    ASSERT_FALSE(image.isNull()) << "the diagram's picture is no JPEG";
    EXPECT_GT(image.width(), 100);
    EXPECT_GT(image.height(), 100);
    // Not one flat colour: the diagram is drawn into it.
    const QImage small = image.scaled(32, 32).convertToFormat(QImage::Format_RGB32);
    bool varied = false;
    for (int y = 0; y < small.height() && !varied; ++y)
        for (int x = 0; x < small.width() && !varied; ++x)
            varied = small.pixel(x, y) != small.pixel(0, 0);
    EXPECT_TRUE(varied) << "the diagram's picture is empty";
    const QImage shot = pageShot(QStringLiteral("Dia%201"), QStringLiteral("web_diagram_page"));
    EXPECT_FALSE(shot.isNull());
}

// The file information names the document the program has open now.
void servesTheFileInformation(const Row&) {
    ASSERT_NE(serverPort(), 0) << "the server was not switched on";
    const QString open = QFileInfo(foundation::app::GlobalNotify()->currentFile()).fileName();
    ASSERT_FALSE(open.isEmpty()) << "no document open";
    const QString dom = pageText(QStringLiteral("Info"));
    EXPECT_TRUE(dom.contains(open)) << open.toStdString() << " not in " << dom.toStdString();
    EXPECT_FALSE(pageShot(QStringLiteral("Info"), QStringLiteral("web_file_information")).isNull());
}

// Outside the web folder nothing is served, however the path is spelled.
void refusesPathsOutsideItsFolder(const Row&) {
    ASSERT_NE(serverPort(), 0) << "the server was not switched on";
    // Sent byte for byte as written: no client library normalises the path. The server refuses it
    // on its own thread, so the event loop may wait meanwhile.
    for (const char* document : {"/..%2F..%2FVRG7.INI", "/%2e%2e/VRG7.INI"})
        EXPECT_EQ(web_test::curl(serverPort(), document, {QStringLiteral("-u"), webLogon()}).status, 403)
            << document;
}

void switchesTheServerOff(const Row& row) {
    QAction* action = enabledEntry(row);
    if (!action)
        return;
    openModal(action, QStringLiteral("web_server_off"), [](QWidget* dialog) {
        auto* activate = dialog->findChild<QCheckBox*>(QStringLiteral("cbActivate"));
        if (activate && activate->isChecked())
            activate->click();
        dialog->close();
    });
    EXPECT_EQ(fetch(QString()).status, 0) << "the server still answers";
}

}  // namespace web_rows

std::vector<Row> webRows() {
    using namespace web_rows;
    return {
        {"Optionen > Integrierter Webserver... (tool bar menu, tag 189): port, Webserver aktivieren",
         "SpeedWebServer", "logged on, a document with diagrams", switchesTheServerOn},
        {"browser: the start page", "SpeedWebServer", "the server running", servesTheStartPage},
        {"browser: the page of diagram 1 with its picture", "SpeedWebServer", "the server running",
         servesADiagramWithItsPicture},
        {"browser: the file information (Info)", "SpeedWebServer", "the server running", servesTheFileInformation},
        {"browser: a path outside the web folder", "SpeedWebServer", "the server running",
         refusesPathsOutsideItsFolder},
        {"Optionen > Integrierter Webserver...: Webserver aktivieren off", "SpeedWebServer", "the server running",
         switchesTheServerOff},
    };
}

}  // namespace acceptance
