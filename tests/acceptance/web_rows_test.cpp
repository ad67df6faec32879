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

// The title the rows give the pages in the server's dialog.
const QString kPageTitle = QStringLiteral("Kesselhaus Nord");

// What an HTML checker (tidy) reports as errors in the page; empty when it finds none. Its warnings
// are left aside: the page frame the program writes (a head closed twice around the style sheet and
// the title, no document type, presentational attributes) is the frame the pages always had.
QString htmlErrors(const QByteArray& page) {
    QProcess tidy;
    tidy.start(QStringLiteral("tidy"), {QStringLiteral("-errors"), QStringLiteral("-quiet"), QStringLiteral("-utf8")});
    if (!tidy.waitForStarted(kPatienceMs))
        return QStringLiteral("tidy (Debian package tidy) does not start");
    tidy.write(page);
    tidy.closeWriteChannel();
    waitFor([&] { return tidy.state() == QProcess::NotRunning; });
    // 0: clean, 1: warnings only, 2: errors.
    if (tidy.exitStatus() == QProcess::NormalExit && tidy.exitCode() < 2)
        return {};
    return QString::fromUtf8(tidy.readAllStandardError());
}

// One page: served, carrying the configured title as its heading, without an error in its HTML.
QString checkedPage(const QString& document) {
    const Fetched page = fetch(document);
    EXPECT_EQ(page.status, 200) << document.toStdString();
    const QString dom = QString::fromUtf8(page.body);
    EXPECT_TRUE(dom.contains(QStringLiteral("<h1 align=\"left\">") + kPageTitle + QStringLiteral("</h1>")))
        << document.toStdString() << ": " << dom.toStdString();
    EXPECT_EQ(htmlErrors(page.body), QString()) << document.toStdString() << ": " << dom.toStdString();
    return dom;
}

// A picture the pages name: a JPEG of at least the given size.
QImage servedPicture(const QString& document) {
    const Fetched picture = fetch(document);
    EXPECT_EQ(picture.status, 200) << document.toStdString();
    return QImage::fromData(picture.body, "JPG");
}

// Opens the server's dialog, lets `set` change it, and closes it with "Schliessen".
void configure(const Row& row, const QString& shot, const std::function<void(QWidget* dialog)>& set) {
    QAction* action = enabledEntry(row);
    if (!action)
        return;
    openModal(action, shot, [&](QWidget* dialog) {
        set(dialog);
        auto* close = dialog->findChild<QAbstractButton*>(QStringLiteral("btnClose"));
        if (close)
            close->click();
        else
            dialog->close();
    });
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
        if (auto* title = dialog->findChild<QLineEdit*>(QStringLiteral("edPageTitle")))
            title->setText(kPageTitle);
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
    const QString dom = checkedPage(QString());
    EXPECT_TRUE(dom.contains(QStringLiteral("href=\"Dia 1\""))) << dom.toStdString();
    EXPECT_FALSE(pageShot(QString(), QStringLiteral("web_start_page")).isNull());
}

// A diagram's page shows its title and its picture, painted by the program for this request.
void servesADiagramWithItsPicture(const Row&) {
    ASSERT_NE(serverPort(), 0) << "the server was not switched on";
    const QString dom = checkedPage(QStringLiteral("Dia%201"));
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
    const QString dom = checkedPage(QStringLiteral("Info"));
    EXPECT_TRUE(dom.contains(open)) << open.toStdString() << " not in " << dom.toStdString();
    EXPECT_FALSE(pageShot(QStringLiteral("Info"), QStringLiteral("web_file_information")).isNull());
}

// The value list's page links its picture; the page is there whether or not the list is open.
void servesTheValueListPage(const Row&) {
    ASSERT_NE(serverPort(), 0) << "the server was not switched on";
    const QString dom = checkedPage(QStringLiteral("Messwertliste"));
    EXPECT_TRUE(dom.contains(QStringLiteral("<img src=\"Values.jpg\""))) << dom.toStdString();
}

// "Startseite mit Kleinansicht der Diagramme": the start page shows each diagram as a picture 100
// pixels high that links to the diagram's page.
void servesTheStartPageWithThumbnails(const Row& row) {
    ASSERT_NE(serverPort(), 0) << "the server was not switched on";
    configure(row, QStringLiteral("web_server_thumbnails"), [](QWidget* dialog) {
        auto* thumbs = dialog->findChild<QCheckBox*>(QStringLiteral("cbUseThumbs"));
        ASSERT_NE(thumbs, nullptr);
        if (!thumbs->isChecked())
            thumbs->click();
    });
    const QString dom = checkedPage(QString());
    EXPECT_TRUE(dom.contains(QStringLiteral("<a href=\"Dia 1\">"))) << dom.toStdString();
    EXPECT_TRUE(dom.contains(QStringLiteral("<img src=\"~1thumb.jpg\""))) << dom.toStdString();
    const QImage thumbnail = servedPicture(QStringLiteral("~1thumb.jpg"));
    ASSERT_FALSE(thumbnail.isNull()) << "the thumbnail is no JPEG";
    EXPECT_EQ(thumbnail.height(), 100);
    EXPECT_FALSE(pageShot(QString(), QStringLiteral("web_start_page_thumbnails")).isNull());
    configure(row, QStringLiteral("web_server_no_thumbnails"), [](QWidget* dialog) {
        auto* thumbs = dialog->findChild<QCheckBox*>(QStringLiteral("cbUseThumbs"));
        if (thumbs && thumbs->isChecked())
            thumbs->click();
    });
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
        {"browser: the value list's page (Messwertliste)", "SpeedWebServer", "the server running",
         servesTheValueListPage},
        {"Optionen > Integrierter Webserver...: Startseite mit Kleinansicht der Diagramme; browser: the start page",
         "SpeedWebServer", "the server running", servesTheStartPageWithThumbnails},
        {"browser: a path outside the web folder", "SpeedWebServer", "the server running",
         refusesPathsOutsideItsFolder},
        {"Optionen > Integrierter Webserver...: Webserver aktivieren off", "SpeedWebServer", "the server running",
         switchesTheServerOff},
    };
}

}  // namespace acceptance
