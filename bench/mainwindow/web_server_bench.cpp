// The web server over loopback, each document against a static file of the same server in the same
// run, measured by wrk (Debian's) with 40 connections.
//
// BM_ValuesAsciiAgainstStaticFile: "valuesascii" of 100 lines (authenticated, built from the line list
// on every request) against a static file of the same size. "ratio" (values / static) is the figure
// to keep close to 1: what building the text and checking the credentials cost beyond serving the
// bytes.
//
// BM_PagesAgainstStaticFile: 10 s each, kept alive and with "Connection: close": the value list page
// and the information page against a static file as large as the information page. "ratio_*"
// (page / static) is what building a page costs beyond serving its bytes.
//
// BM_KeepAliveLatency: one kept-alive connection makes 100 requests of each document; the median
// time of the 2nd to 100th against the first ("later_to_first" should stay at most 2): a response
// written in pieces would make every later request wait for the client's delayed acknowledgement.
#include "foundation/settings/program_folder.h"
#include "mainwindow/web/text_credentials.h"
#include "mainwindow/web/web_server.h"
#include "measuring/list/list_fixture.h"
#include "support/kept_alive.h"
#include "support/offscreen_app.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace mainwindow::web;

// wrk's requests per second; 0 when it could not run or saw answers other than 2xx.
double requestsPerSecond(int port, const QString& path, const QStringList& headers, int seconds = 3) {
    QStringList args{QStringLiteral("-t4"), QStringLiteral("-c40"), QStringLiteral("-d%1s").arg(seconds),
                     QStringLiteral("--timeout"), QStringLiteral("5s")};
    for (const QString& header : headers)
        args << QStringLiteral("-H") << header;
    args << QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path);
    QProcess wrk;
    wrk.start(QStringLiteral("wrk"), args);
    if (!wrk.waitForFinished(60000))
        return 0;
    const QString out = QString::fromLocal8Bit(wrk.readAllStandardOutput());
    if (qEnvironmentVariableIsSet("VRG_BENCH_VERBOSE"))
        qWarning("%s%s", qPrintable(out), wrk.readAllStandardError().constData());
    if (out.contains(QStringLiteral("Non-2xx")))
        return 0;
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Requests/sec:\\s+([0-9.]+)")).match(out);
    return m.hasMatch() ? m.captured(1).toDouble() : 0;
}

void BM_ValuesAsciiAgainstStaticFile(benchmark::State& state) {
    bench::ensureOffscreenApp<QCoreApplication>();
    QTemporaryDir dir;
    qputenv("VRG_PROGRAM_DIR", QFile::encodeName(dir.path()));
    QDir(dir.path()).mkdir(QStringLiteral("Web"));
    measuring::testing::ListRig rig;
    std::vector<measuring::line::TDLine*> lines;
    for (int i = 1; i <= 100; ++i) {
        measuring::line::TDLine& line = rig.add(4, static_cast<std::int16_t>(i), rig.channel());
        line.kanalRecord()->setDecimals(2);
        lines.push_back(&line);
    }
    rig.lines.StartMessung();
    for (std::size_t i = 0; i < lines.size(); ++i)
        lines[i]->setLastValue(20.0 + static_cast<double>(i) / 7.0);
    const QString values = rig.lines.BuildValuesForHTTP();
    QFile file(dir.path() + QStringLiteral("/Web/same-size.txt"));
    file.open(QIODevice::WriteOnly);
    file.write(values.toLatin1());
    file.close();

    THttpServer::Hooks hooks;
    std::shared_ptr<TextCredentials> credentials = TextCredentials::load();
    hooks.proofArt = [credentials](const QString& u, const QString& p) {
        return credentials->proofArt(u, p);
    };
    hooks.valuesAscii = [&rig] { return rig.lines.BuildValuesForHTTP(); };
    THttpServer server(dir.path() + QStringLiteral("/Web"), hooks);
    if (!server.Start(QStringLiteral("127.0.0.1"), 0)) {
        state.SkipWithError("the server did not start");
        return;
    }
    const QString auth =
        QStringLiteral("Authorization: Basic ") +
        QString::fromLatin1(QByteArray("bildarchivum zep morlawind:regenmesserin").toBase64());
    double valuesRate = 0;
    double staticRate = 0;
    for (auto _ : state) {
        staticRate = requestsPerSecond(server.port(), QStringLiteral("/same-size.txt"), {auth});
        valuesRate = requestsPerSecond(server.port(), QStringLiteral("/valuesascii"), {auth});
    }
    server.Stop();
    rig.lines.BeendeMessung();
    if (valuesRate <= 0 || staticRate <= 0) {
        state.SkipWithError("wrk did not report (is it installed?)");
        return;
    }
    state.counters["values_per_s"] = valuesRate;
    state.counters["static_per_s"] = staticRate;
    state.counters["ratio"] = valuesRate / staticRate;
    qunsetenv("VRG_PROGRAM_DIR");
}
BENCHMARK(BM_ValuesAsciiAgainstStaticFile)->Iterations(1)->Unit(benchmark::kMillisecond);

// A server over a temporary web root with a snapshot of a running measurement.
struct PageServer {
    PageServer() {
        bench::ensureOffscreenApp<QCoreApplication>();
        qputenv("VRG_PROGRAM_DIR", QFile::encodeName(dir.path()));
        QDir(dir.path()).mkdir(QStringLiteral("Web"));
        auto snapshot = std::make_shared<WebSnapshot>();
        snapshot->documentName = QStringLiteral("Halle.VRG");
        snapshot->measuring = true;
        snapshot->cycleTime = QStringLiteral("00:01:00");
        snapshot->activeUser = QStringLiteral("Betrieb");
        snapshot->valueListOpen = true;
        board.publish(snapshot);
        THttpServer::Hooks hooks;
        hooks.snapshot = [this] { return board.current(); };
        server = std::make_unique<THttpServer>(dir.path() + QStringLiteral("/Web"), hooks);
        ok = server->Start(QStringLiteral("127.0.0.1"), 0);
    }
    ~PageServer() {
        server->Stop();
        qunsetenv("VRG_PROGRAM_DIR");
    }
    void writeStatic(const QString& name, const std::string& bytes) {
        QFile file(dir.path() + QStringLiteral("/Web/") + name);
        file.open(QIODevice::WriteOnly);
        file.write(bytes.data(), qint64(bytes.size()));
    }

    QTemporaryDir dir;
    WebSnapshotBoard board;
    std::unique_ptr<THttpServer> server;
    bool ok = false;
};

void BM_PagesAgainstStaticFile(benchmark::State& state) {
    PageServer s;
    if (!s.ok) {
        state.SkipWithError("the server did not start");
        return;
    }
    {
        bench::KeptAlive client(s.server->port());
        s.writeStatic(QStringLiteral("same-size.html"), client.get("/Info"));
    }
    const int port = s.server->port();
    for (auto _ : state) {
        for (bool close : {false, true}) {
            const char* mode = close ? "_close" : "_keepalive";
            const QStringList headers =
                close ? QStringList{QStringLiteral("Connection: close")} : QStringList{};
            const double list = requestsPerSecond(port, QStringLiteral("/Messwertliste"), headers, 10);
            const double info = requestsPerSecond(port, QStringLiteral("/Info"), headers, 10);
            const double file = requestsPerSecond(port, QStringLiteral("/same-size.html"), headers, 10);
            if (list <= 0 || info <= 0 || file <= 0) {
                state.SkipWithError("wrk did not report (is it installed?) or saw errors");
                return;
            }
            state.counters[std::string("list_per_s") + mode] = list;
            state.counters[std::string("info_per_s") + mode] = info;
            state.counters[std::string("static_per_s") + mode] = file;
            state.counters[std::string("ratio_list") + mode] = list / file;
            state.counters[std::string("ratio_info") + mode] = info / file;
        }
    }
}
BENCHMARK(BM_PagesAgainstStaticFile)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_KeepAliveLatency(benchmark::State& state) {
    PageServer s;
    if (!s.ok) {
        state.SkipWithError("the server did not start");
        return;
    }
    s.writeStatic(QStringLiteral("static.html"), std::string(2000, 'x'));
    const struct {
        const char* name;
        const char* path;
    } documents[] = {{"list", "/Messwertliste"}, {"info", "/Info"}, {"static", "/static.html"}};
    for (auto _ : state) {
        for (const auto& d : documents) {
            bench::KeptAlive client(s.server->port());
            std::vector<double> us;
            for (int i = 0; i < 100; ++i) {
                const auto start = std::chrono::steady_clock::now();
                if (client.get(d.path).empty()) {
                    state.SkipWithError("a request failed");
                    return;
                }
                us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                                 .count());
            }
            std::vector<double> later(us.begin() + 1, us.end());
            std::nth_element(later.begin(), later.begin() + 49, later.end());
            const double median = later[49];
            state.counters[std::string(d.name) + "_first_us"] = us[0];
            state.counters[std::string(d.name) + "_later_median_us"] = median;
            state.counters[std::string(d.name) + "_later_to_first"] = median / us[0];
        }
    }
}
BENCHMARK(BM_KeepAliveLatency)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
