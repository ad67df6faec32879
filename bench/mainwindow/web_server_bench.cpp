// Requests per second of the web server over loopback, measured by wrk (Debian's) with 40
// connections: "valuesascii" of 100 lines (authenticated, built from the line list on every
// request) against a static file of the same size from the same server in the same run. "ratio"
// (values / static) is the figure to keep close to 1: what building the text and checking the
// credentials cost beyond serving the bytes.
#include "foundation/settings/program_folder.h"
#include "mainwindow/web/text_credentials.h"
#include "mainwindow/web/web_server.h"
#include "measuring/list/list_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace mainwindow::web;

void app() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

// wrk's requests per second; 0 when it could not run.
double requestsPerSecond(int port, const QString& path, const QStringList& headers) {
    QStringList args{QStringLiteral("-t4"), QStringLiteral("-c40"), QStringLiteral("-d3s"),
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
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Requests/sec:\\s+([0-9.]+)")).match(out);
    return m.hasMatch() ? m.captured(1).toDouble() : 0;
}

void BM_ValuesAsciiAgainstStaticFile(benchmark::State& state) {
    app();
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

}  // namespace
