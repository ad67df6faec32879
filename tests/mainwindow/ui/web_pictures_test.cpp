// The web pages' pictures over loopback: the real server hands picture documents to the main
// thread, which paints plain windows standing in for diagrams and the value list.

#include "mainwindow/ui/web_pictures.h"

#include "foundation/dialogs/dialog_test_support.h"
#include "mainwindow/web/web_server.h"
#include "mainwindow/web/web_server_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <future>
#include <map>

namespace mainwindow::ui {
namespace {

using web_test::CurlAnswer;

// A window with a coloured child, as a diagram paints itself with its controls.
std::unique_ptr<QWidget> windowOf(int width, int height, const QColor& colour) {
    auto window = std::make_unique<QWidget>();
    window->resize(width, height);
    window->setAutoFillBackground(true);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, Qt::white);
    window->setPalette(palette);
    auto* child = new QLabel(window.get());
    child->setAutoFillBackground(true);
    palette.setColor(QPalette::Window, colour);
    child->setPalette(palette);
    child->setGeometry(0, 0, width / 2, height);
    return window;
}

class WebPictureRequests : public ::testing::Test {
protected:
    static void SetUpTestSuite() { dialogs_test::ensureApplication(); }
    void SetUp() override {
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("old")));
        windows.push_back(windowOf(400, 300, Qt::red));
        windows.push_back(windowOf(1000, 250, Qt::blue));
        windows.push_back(windowOf(200, 200, Qt::green));
        valueList = windowOf(320, 240, Qt::darkGreen);
        WebPictureSources sources;
        sources.diagram = [this](int index) -> QWidget* {
            ++paints[index];
            return index < static_cast<int>(windows.size()) ? windows[static_cast<std::size_t>(index)].get() : nullptr;
        };
        sources.valueList = [this]() -> QWidget* { return listOpen ? valueList.get() : nullptr; };
        sources.drawThumbsAlways = [this] { return thumbsAlways; };
        mainwindow::web::THttpServer::Hooks hooks;
        hooks.renderPicture = [sources](const QString& path) { CreateDynamicJPg(path, sources); };
        server = std::make_unique<mainwindow::web::THttpServer>(dir.path(), hooks);
        ASSERT_TRUE(server->Start(QStringLiteral("127.0.0.1"), 0));
    }
    // curl on a thread of its own while this (main) thread paints.
    CurlAnswer get(const QByteArray& path) {
        auto answer = std::async(std::launch::async, [port = server->port(), path] { return web_test::curl(port, path); });
        while (answer.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
            QCoreApplication::processEvents();
        return answer.get();
    }
    static QImage picture(const CurlAnswer& answer) { return QImage::fromData(answer.body, "JPG"); }

    QTemporaryDir dir;
    std::vector<std::unique_ptr<QWidget>> windows;
    std::unique_ptr<QWidget> valueList;
    std::map<int, int> paints;
    bool listOpen = false;
    bool thumbsAlways = false;
    std::unique_ptr<mainwindow::web::THttpServer> server;
};

TEST_F(WebPictureRequests, ADiagramIsAJpegOfItsWindowMatchingTheDirectRender) {
    const CurlAnswer answer = get("/~1.jpg");
    ASSERT_EQ(answer.status, 200);
    const QImage served = picture(answer);
    ASSERT_EQ(served.size(), QSize(400, 300));
    // The child's colour on the left, the window's white on the right, as the window renders itself.
    const QImage direct = windows[0]->grab().toImage();
    for (const QPoint p : {QPoint(50, 150), QPoint(350, 150)}) {
        const QColor a = served.pixelColor(p);
        const QColor b = direct.pixelColor(p);
        EXPECT_NEAR(a.red(), b.red(), 12);
        EXPECT_NEAR(a.green(), b.green(), 12);
        EXPECT_NEAR(a.blue(), b.blue(), 12);
    }

    // Into the sub-folder it was asked for.
    ASSERT_EQ(get("/old/~1.jpg").status, 200);
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("old/~1.jpg"))));
    // Only three diagrams: nothing painted, no file, 404.
    EXPECT_EQ(get("/~7.jpg").status, 404);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("~7.jpg"))));
}

TEST_F(WebPictureRequests, AThumbnailIsPaintedOnceUnlessTheSettingAsksEveryTime) {
    const CurlAnswer first = get("/~2thumb.jpg");
    ASSERT_EQ(first.status, 200);
    EXPECT_EQ(picture(first).size(), QSize(400, 100));
    EXPECT_EQ(get("/~2thumb.jpg").status, 200);
    EXPECT_EQ(paints[1], 1);
    thumbsAlways = true;
    get("/~2thumb.jpg");
    EXPECT_EQ(paints[1], 2);
    EXPECT_EQ(picture(get("/~1thumb.jpg")).size(), QSize(133, 100));
}

TEST_F(WebPictureRequests, TheValueListIsPaintedOnlyWhileItIsOpen) {
    EXPECT_EQ(get("/Values.JPG").status, 404);
    listOpen = true;
    const CurlAnswer answer = get("/Values.JPG");
    ASSERT_EQ(answer.status, 200);
    EXPECT_EQ(picture(answer).size(), QSize(320, 240));
}

// Parallel requests of the same picture: each client gets a whole JPEG, never a half-written one.
TEST_F(WebPictureRequests, ParallelRequestsGetWholePictures) {
    std::vector<std::future<CurlAnswer>> answers;
    for (int i = 0; i < 20; ++i)
        answers.push_back(std::async(std::launch::async, [port = server->port()] { return web_test::curl(port, "/~1.jpg"); }));
    for (auto& answer : answers) {
        while (answer.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
            QCoreApplication::processEvents();
    }
    for (auto& answer : answers) {
        const CurlAnswer a = answer.get();
        ASSERT_EQ(a.status, 200);
        EXPECT_EQ(picture(a).size(), QSize(400, 300));
        EXPECT_TRUE(a.body.endsWith("\xFF\xD9"));
    }
}

}  // namespace
}  // namespace mainwindow::ui
