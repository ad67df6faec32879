// Time per measurement query of a fully set-up two-channel logger (both channels with minimum,
// maximum and mean: 8 bytes out, 25 back) through ser2net at 9600 baud, against the wire time of
// those bytes: 33 bytes x 10 bits / 9600 baud = 34.4 ms. The ratio is the figure to keep close to 1;
// what lies above it is the engine, the connection, ser2net and the wake-up every three seconds.
// The simulator answers without turnaround of its own.
#include "foundation/settings/ini.h"
#include "logger/connect/connection_manager.h"
#include "logger/images/channel.h"
#include "logger/images/image_factory.h"
#include "logger/protocol/transfer.h"
#include "support/child_process.h"
#include "support/pty_rig.h"
#include "support/tcp_rig.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr double kWireMs = 33 * 10 * 1000.0 / 9600;

const char* kNetwork = R"({"devices": [{"canId": 1, "type": 1, "channels": [
    {"channel": 1, "loggingMode": 1, "storageMode": 7, "min": 100, "max": 300, "value": 200},
    {"channel": 2, "loggingMode": 1, "storageMode": 7, "min": 1000, "max": 3000, "value": 2000}]}]})";

void BM_MeasurementQueryThroughSer2net(benchmark::State& state) {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
    QTemporaryDir programDir;
    qputenv("VRG_PROGRAM_DIR", QFile::encodeName(programDir.path()));

    rig::ScratchDir scratch;
    const std::string network = scratch.uniquePath("network") + ".json";
    {
        QFile f(QString::fromStdString(network));
        f.open(QIODevice::WriteOnly);
        f.write(kNetwork);
    }
    rig::PtyPeer pty(scratch, rig::toolPath("ixonsim"),
                     {"--network", network, "--stdio", "--baud", "9600", "--turnaround-ms", "0"});
    rig::Ser2Net ser2net(scratch, pty.path());
    rig::ConnectionCounter resetStandIn;
    foundation::settings::WriteIniBoolean("COMSETTINGS", "TCPIP", true);
    foundation::settings::WriteIniString("COMSETTINGS", "HOST", "127.0.0.1");
    foundation::settings::WriteIniString("COMSETTINGS", "PORT", QString::number(ser2net.port()));

    logger::connect::TConnectionManager manager;
    manager.setServerResetPort(resetStandIn.port());
    logger::protocol::TTransfer engine;
    engine.useConnectionManager(&manager);
    engine.SetOpen(true);
    if (!engine.getOpen()) {
        state.SkipWithError("the connection did not open");
        return;
    }
    auto image = logger::images::createImageForTypeCode(1);
    for (int ch : {1, 2}) {
        image->getKanal(ch)->setLoggingModus(1);
        image->getKanal(ch)->setSpeicherModus(7);
    }

    logger::protocol::MeasurementRecord record;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        engine.IxonCycle(1, 1, image->getKanal(1), image->getKanal(2), record);
        if (!record.measured() || record.timedOut() || record.checksumFailed()) {
            state.SkipWithError("a query failed");
            break;
        }
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.counters["wire_ms"] = kWireMs;
    state.counters["ratio"] = ms / double(state.iterations()) / kWireMs;
    engine.SetOpen(false);
    qunsetenv("VRG_PROGRAM_DIR");
}

BENCHMARK(BM_MeasurementQueryThroughSer2net)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(100);

}  // namespace
