// A channel memory read-out of 1000 blocks of 128 bytes through ser2net at 9600 baud, against the
// wire time of its bytes (each block 128 bytes from the logger and a 5-byte acknowledgement back,
// 10 bits a byte) plus one tick per block: the pause the protocol itself makes before each
// acknowledgement. The ratio is the figure to keep close to 1; above it lie the engine, the I/O
// thread and ser2net. The simulator answers without turnaround of its own.
#include "foundation/settings/ini.h"
#include "foundation/time/rlm.h"
#include "logger/connect/connection_manager.h"
#include "logger/protocol/readout_stream.h"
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

constexpr int kBlocks = 1000;
constexpr int kBlockBytes = 128;
constexpr double kTickMs = 55.0;
constexpr double kWireMs = kBlocks * (kBlockBytes + 5) * 10 * 1000.0 / 9600 + kBlocks * kTickMs;

const char* kNetwork = R"({"devices": [{"canId": 1, "type": 1, "channels": [
    {"channel": 1, "memoryBlocks": 1000}]}]})";

void BM_MemoryReadoutThroughSer2net(benchmark::State& state) {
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
    double ms = 0;
    for (auto _ : state) {
        logger::protocol::createMemStream();
        if (!engine.SpVorbereiten(1, 1)) {
            state.SkipWithError("the logger refused the read");
            break;
        }
        const auto start = std::chrono::steady_clock::now();
        const bool ok = engine.SpTimeSenden(1, foundation::time::kInvalidTime);
        ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        const bool complete = logger::protocol::getMemStream().size() == kBlocks * (kBlockBytes - 2);
        logger::protocol::DestroyMemStream();
        if (!ok || !complete) {
            state.SkipWithError("the read-out failed");
            break;
        }
    }
    state.counters["wire_ms"] = kWireMs;
    state.counters["ratio"] = ms / double(state.iterations()) / kWireMs;
    engine.SetOpen(false);
    qunsetenv("VRG_PROGRAM_DIR");
}

BENCHMARK(BM_MemoryReadoutThroughSer2net)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
