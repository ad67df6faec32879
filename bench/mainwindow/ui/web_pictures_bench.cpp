// The web pages' diagram picture over loopback, measured by wrk (Debian's) with 4 connections:
// /~1.jpg (a 600 x 400 window with children painted, encoded and written on the main thread for
// every request) against a static JPEG of the same size from the same server. "ratio" (picture /
// static) is what painting costs beyond serving the bytes; every picture request waits for the one
// main thread, so it stays far below 1.
#include "support/offscreen_app.h"
#include "mainwindow/ui/web_pictures.h"
#include "mainwindow/web/web_server.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <future>

namespace {

// wrk's requests per second on a thread of its own while this thread paints; 0 on a failure.
double picturesPerSecond(int port, const QString& path) {
    auto run = std::async(std::launch::async, [port, path] {
        QProcess wrk;
        wrk.start(QStringLiteral("wrk"), {QStringLiteral("-t2"), QStringLiteral("-c4"), QStringLiteral("-d3s"),
                                          QStringLiteral("--timeout"), QStringLiteral("5s"),
                                          QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path)});
        if (!wrk.waitForFinished(60000))
            return QString();
        return QString::fromLocal8Bit(wrk.readAllStandardOutput());
    });
    while (run.wait_for(std::chrono::milliseconds(2)) != std::future_status::ready)
        QCoreApplication::processEvents();
    const QString out = run.get();
    if (out.contains(QStringLiteral("Non-2xx")))
        return 0;
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Requests/sec:\\s+([0-9.]+)")).match(out);
    return m.hasMatch() ? m.captured(1).toDouble() : 0;
}

void BM_DiagramPictureAgainstStaticJpeg(benchmark::State& state) {
    bench::ensureOffscreenApp<QApplication>();
    QTemporaryDir dir;
    QWidget window;
    window.resize(600, 400);
    for (int i = 0; i < 8; ++i) {
        auto* label = new QLabel(QStringLiteral("Kanal %1: 21.%2 °C").arg(i + 1).arg(i), &window);
        label->setGeometry(10, 10 + i * 45, 580, 40);
    }
    mainwindow::ui::WebPictureSources sources;
    sources.diagram = [&window](int index) -> QWidget* { return index == 0 ? &window : nullptr; };
    mainwindow::web::THttpServer::Hooks hooks;
    hooks.renderPicture = [sources](const QString& path) { mainwindow::ui::CreateDynamicJPg(path, sources); };
    mainwindow::web::THttpServer server(dir.path(), hooks);
    if (!server.Start(QStringLiteral("127.0.0.1"), 0)) {
        state.SkipWithError("the server did not start");
        return;
    }
    // The static twin: the picture as painted once, under a name that is not painted.
    mainwindow::ui::CreateDynamicJPg(dir.filePath(QStringLiteral("~1.jpg")), sources);
    QFile::copy(dir.filePath(QStringLiteral("~1.jpg")), dir.filePath(QStringLiteral("same-size.jpg")));
    double pictures = 0;
    double statics = 0;
    for (auto _ : state) {
        pictures = picturesPerSecond(server.port(), QStringLiteral("/~1.jpg"));
        statics = picturesPerSecond(server.port(), QStringLiteral("/same-size.jpg"));
    }
    state.counters["pictures_per_s"] = pictures;
    state.counters["static_per_s"] = statics;
    state.counters["ratio"] = statics > 0 ? pictures / statics : 0;
}
BENCHMARK(BM_DiagramPictureAgainstStaticJpeg)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
