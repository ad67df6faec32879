// Reading 100 kB of instrument memory output through ser2net (its line set to 9600 baud): the
// engine's read-out with its line buffers and a counting line list, against the same commands and
// the same bytes moved by the benchmark alone through the same peers (socat, the simulated
// instruments and ser2net). The ratio of the pair is the figure: what the engine's receive path costs.

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <memory>

#include "foundation/settings/ini.h"
#include "logger/connect/connection_manager.h"
#include "logger/protocol/memory_readout_listener.h"
#include "logger/protocol/transfer.h"
#include "logger/setup/cycle_settings.h"
#include "logger/setup/darudezo.h"
#include "logger/setup/sensor_table.h"
#include "logger/setup/unit_table.h"
#include "logger/tables/systemtabelle.h"
#include "support/pty_rig.h"
#include "support/tcp_rig.h"

namespace {

constexpr int kLines = 2000;
constexpr int kLineLength = 50;  // + CR: about 100 kB

struct App {
    App() {
        static int argc = 1;
        static char name[] = "bench_logger";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
    }
};

// The instruments' fixture: instrument 1 with the memory lines.
QByteArray fixture() {
    QJsonArray memory;
    for (int i = 0; i < kLines; ++i)
        memory.append(QStringLiteral("%1;").arg(i, 6, 10, QLatin1Char('0')).leftJustified(kLineLength, u'x'));
    const QJsonObject instrument{{"address", 1}, {"memory", memory}};
    return QJsonDocument(QJsonObject{{"instruments", QJsonArray{instrument}}}).toJson();
}

// The simulated instruments behind a socat pty and ser2net.
struct Peers {
    explicit Peers(const QByteArray& fixtureText) {
        const QString path = QString::fromStdString(dir.path()) + "/fixture.json";
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(fixtureText);
        f.close();
        peer = std::make_unique<rig::PtyPeer>(
            dir, rig::toolPath("rovorasim"),
            std::vector<std::string>{"--fixture", path.toStdString(), "--baud", "1000000000", "--stdio"});
        server = std::make_unique<rig::Ser2Net>(dir, peer->path());
    }
    rig::ScratchDir dir;
    std::unique_ptr<rig::PtyPeer> peer;
    std::unique_ptr<rig::Ser2Net> server;
};

class CountingReadout : public logger::protocol::MemoryReadoutListener {
public:
    void SetLoadingModulData(std::int16_t, std::int16_t, bool) override {}
    void spLesenLine(logger::protocol::TTransfer&, std::int16_t) override { ++lines; }
    void NewAdress(logger::protocol::TTransfer&, std::int16_t, int) override {}
    int lines = 0;
};

void BM_InstrumentReadoutThroughEngine(benchmark::State& state) {
    App app;
    QTemporaryDir programDir;
    qputenv("VRG_PROGRAM_DIR", QFile::encodeName(programDir.path()));
    const QString folder = programDir.path() + "/";
    QByteArray record(512, '\0');
    record[0] = 6;
    std::memcpy(record.data() + 1, "ROVORA", 6);
    const std::int32_t type = 9;
    std::memcpy(record.data() + 20, &type, 4);
    QFile description(folder + "VRG7IXON.DAT");
    description.open(QIODevice::WriteOnly);
    description.write(record);
    description.close();
    logger::tables::TSystemtabelle tables;
    logger::setup::TZyklus cycle;
    logger::setup::TEinheitDat units(folder + "VRGEINH.DAT");
    logger::setup::TFuehlerDat sensors(folder + "VRGFUEHL.DAT");
    logger::setup::DArudezo set(tables, cycle, folder + "VRG7IXON.DAT", units, sensors);
    set.AddTonetzWerk(9, 1);

    Peers peers(fixture());
    foundation::settings::WriteIniBoolean("COMSETTINGS", "TCPIP", true);
    foundation::settings::WriteIniString("COMSETTINGS", "HOST", "127.0.0.1");
    foundation::settings::WriteIniString("COMSETTINGS", "PORT", QString::number(peers.server->port()));
    rig::ConnectionCounter resetStandIn;
    logger::connect::TConnectionManager manager;
    manager.setServerResetPort(resetStandIn.port());
    logger::protocol::TTransfer engine;
    engine.useConnectionManager(&manager);
    engine.useMeasurementSetup(&set, &cycle);
    engine.SetOpen(true);
    if (!engine.getOpen())
        return state.SkipWithError("the engine did not open");
    CountingReadout readout;
    engine.setMemoryReadoutListener(&readout);
    for (auto _ : state) {
        readout.lines = 0;
        if (!engine.ReadToolMemoryBlock({}, false) || readout.lines != kLines)
            return state.SkipWithError("read-out incomplete");
    }
    engine.setMemoryReadoutListener(nullptr);
    engine.SetOpen(false);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kLines * (kLineLength + 1));
}
BENCHMARK(BM_InstrumentReadoutThroughEngine)->UseRealTime()->Unit(benchmark::kMillisecond);

// Sends one command and reads until its ETX.
bool exchange(int fd, const char* command) {
    if (write(fd, command, std::strlen(command)) != ssize_t(std::strlen(command)))
        return false;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        if (std::memchr(buffer, 3, std::size_t(n)))
            return true;
    }
}

void BM_InstrumentReadoutSocatAlone(benchmark::State& state) {
    Peers peers(fixture());
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(peers.server->port());
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return state.SkipWithError("ser2net refused");
    // The commands of the engine's read-out, in its order (after the first round the engine skips the
    // selection of the instrument it selected last: three bytes).
    const char* const commands[] = {"G01", "A1", "A1", "f1", "t0", "A1", "N2", "P04", "P12", "P11"};
    for (auto _ : state) {
        for (const char* c : commands) {
            if (!exchange(fd, c))
                return state.SkipWithError("answer lost");
        }
    }
    close(fd);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kLines * (kLineLength + 1));
}
BENCHMARK(BM_InstrumentReadoutSocatAlone)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
