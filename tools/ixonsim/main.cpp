// ixonsim: a simulated Ixon logger network behind one byte stream, for tests and benchmarks.
//
//   ixonsim --network FIXTURE.json [--faults SCRIPT.json] [--log FRAMES.jsonl]
//           [--baud 9600] [--bits-per-byte 10] [--turnaround-ms 5] [--scan-gap-ms 10]
//           [--probe-reply TEXT] [--refuse-bad-checksum] [--ready-file FILE] [--pid-file FILE]
//           ( --stdio | --tcp HOST:PORT | --pty LINK )
//
//   --stdio      telegrams on standard input, replies on standard output; for
//                socat PTY,link=/tmp/x/tty,raw,echo=0 EXEC:"ixonsim --stdio ..."
//   --tcp        listens itself (port 0: any free port); one program connection at a time, a new
//                one replaces the old
//   --pty        opens a pseudo-terminal of its own and makes LINK a symbolic link to it
//   --ready-file is written (atomically) once the simulator listens: the port for --tcp, the
//                terminal's path for --pty, "ready" for --stdio
//   --pid-file   receives the simulator's process id (it runs as socat's child with --stdio)
// SIGHUP reads the fault script again (rules start counting afresh); SIGTERM and SIGINT end it.

#include "ixonsim/simulator.h"
#include "ixonsim/stream_serve.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>

#include <signal.h>
#include <unistd.h>

#include <cstdio>

namespace {

using ixonsim::stream::fail;

volatile sig_atomic_t g_reload = 0;

void onReload(int) {
    g_reload = 1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QString networkPath, faultsPath, logPath, readyPath, pidPath;
    ixonsim::stream::EndpointChoice endpoint;
    ixonsim::Options options;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        auto value = [&]() -> QString {
            if (i + 1 >= args.size())
                fail(a + " wants a value");
            return args[++i];
        };
        if (a == "--network")
            networkPath = value();
        else if (a == "--faults")
            faultsPath = value();
        else if (a == "--log")
            logPath = value();
        else if (a == "--ready-file")
            readyPath = value();
        else if (a == "--pid-file")
            pidPath = value();
        else if (a == "--baud")
            options.baud = value().toInt();
        else if (a == "--bits-per-byte")
            options.bitsPerByte = value().toInt();
        else if (a == "--turnaround-ms")
            options.turnaroundUs = std::int64_t(value().toDouble() * 1000);
        else if (a == "--scan-gap-ms")
            options.scanGapUs = std::int64_t(value().toDouble() * 1000);
        else if (a == "--probe-reply")
            options.probeReply = value().toLatin1().replace("\\r", "\r");
        else if (a == "--refuse-bad-checksum")
            options.refuseBadChecksum = true;
        else if (a == "--stdio")
            endpoint.stdio = true;
        else if (a == "--tcp")
            endpoint.tcpSpec = value();
        else if (a == "--pty")
            endpoint.ptyLink = value();
        else
            fail("unknown argument " + a);
    }
    if (networkPath.isEmpty())
        fail("--network is required");
    if (options.baud <= 0 || options.bitsPerByte <= 0)
        fail("baud and bits per byte must be positive");
    if (!endpoint.valid())
        fail("give exactly one of --stdio, --tcp, --pty");

    QString error;
    auto network = ixonsim::Network::load(networkPath, &error);
    if (!network)
        fail(error);
    options.keepLog = false;
    ixonsim::Simulator sim(std::move(*network), options);
    auto loadFaults = [&] {
        if (faultsPath.isEmpty())
            return;
        auto faults = ixonsim::FaultScript::load(faultsPath, &error);
        if (!faults)
            fail(error);
        sim.setFaults(std::move(*faults));
    };
    loadFaults();

    FILE* logFile = nullptr;
    if (!logPath.isEmpty()) {
        logFile = std::fopen(logPath.toLocal8Bit().constData(), "w");
        if (!logFile)
            fail("cannot write " + logPath);
        sim.setLogSink([logFile](const ixonsim::LogEntry& e) {
            const QByteArray line = QJsonDocument(e.toJson()).toJson(QJsonDocument::Compact);
            std::fwrite(line.constData(), 1, line.size(), logFile);
            std::fputc('\n', logFile);
            std::fflush(logFile);
        });
    }

    ixonsim::stream::installStopSignals();
    struct sigaction reload {};
    reload.sa_handler = onReload;
    ::sigaction(SIGHUP, &reload, nullptr);

    ixonsim::stream::writeReadyFile(pidPath, QByteArray::number(qint64(::getpid())));
    ixonsim::stream::Peer peer = ixonsim::stream::peerOf(sim);
    peer.eachTurn = [&] {
        if (!g_reload)
            return;
        g_reload = 0;
        loadFaults();
        sim.note("fault script read", ixonsim::stream::nowUs());
    };
    ixonsim::stream::serve(endpoint, readyPath, peer);
    if (!pidPath.isEmpty())
        QFile::remove(pidPath);  // a stopped simulator leaves no stale process id behind
    if (logFile)
        std::fclose(logFile);
    return 0;
}
