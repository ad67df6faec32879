// The pages as a browser shows them: headless chromium loads them from the server over loopback and
// saves screenshots under <build>/screenshots for review.

#include "mainwindow/web/web_server_support.h"

#include "foundation/settings/ini.h"
#include "support/test_paths_qt.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

using namespace web_test;
using namespace mainwindow::web;

class WebPagesInABrowser : public WebServerFixture {
protected:
    QString screenshot(const QByteArray& path, const QString& name) {
        // The browser draws into the test's own folder, so that runs side by side never take each
        // other's picture; a copy goes to the screenshots for review.
        const QString file = this->folder() + QStringLiteral("web_") + name + QStringLiteral(".png");
        QFile::remove(file);
        QProcess browser;
        browser.start(
            QStringLiteral("chromium"),
            {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
             QStringLiteral("--no-first-run"), QStringLiteral("--disable-extensions"),
             QStringLiteral("--disable-background-networking"), QStringLiteral("--disable-dev-shm-usage"),
             QStringLiteral("--user-data-dir=") + this->folder() + QStringLiteral("chromium"),
             QStringLiteral("--window-size=1000,700"), QStringLiteral("--screenshot=") + file,
             QStringLiteral("http://127.0.0.1:%1").arg(server->port()) + QString::fromLatin1(path)});
        browser.waitForFinished(120000);
        // Whatever the browser said goes with the failure when it saved no picture.
        browserOutput = browser.readAllStandardError() + browser.readAllStandardOutput();
        browserOutput += "\nexit " + QByteArray::number(browser.exitCode());
        const QString review = testpaths::qBinary("/screenshots");
        QDir().mkpath(review);
        const QString copy = review + QStringLiteral("/web_") + name + QStringLiteral(".png");
        QFile::remove(copy);
        QFile::copy(file, copy);
        return file;
    }

    QByteArray browserOutput;
};

TEST_F(WebPagesInABrowser, PagesRenderWithTheirTablesAndTexts) {
    if (QStandardPaths::findExecutable(QStringLiteral("chromium")).isEmpty())
        GTEST_SKIP() << "chromium is not installed (./x installs it)";
    auto snapshot = std::make_shared<WebSnapshot>();
    snapshot->documentName = QStringLiteral("Kühlhaus.VRG");
    for (int i = 1; i <= 5; ++i)
        snapshot->diagrams.push_back({i, QStringLiteral("Temperaturen Halle %1").arg(i)});
    snapshot->valueListOpen = true;
    board.publish(snapshot);
    foundation::settings::WriteIniString(QStringLiteral("WEBEXT"), QStringLiteral("PAGETITLE"),
                                         QStringLiteral("Leitstand <Nord>"));
    start();
    struct Page {
        QByteArray path;
        QString name;
    };
    foundation::settings::WriteIniBoolean(QStringLiteral("WEBEXT"), QStringLiteral("THUMBS"), true);
    const Page pages[] = {{"/", QStringLiteral("start_thumbnails")},
                          {"/information.txt", QStringLiteral("information")}};
    for (const Page& page : pages) {
        const QImage image(screenshot(page.path, page.name));
        ASSERT_FALSE(image.isNull()) << page.name.toStdString() << "\n" << browserOutput.toStdString();
        EXPECT_EQ(image.width(), 1000);
        // Something is drawn on the white page: the headings and tables.
        int dark = 0;
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2)
                dark += qGray(image.pixel(x, y)) < 128;
        EXPECT_GT(dark, 100) << page.name.toStdString();
    }
}

}  // namespace
