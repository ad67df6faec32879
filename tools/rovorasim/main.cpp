// rovorasim: simulated ROVORA instruments behind one byte stream, for tests and benchmarks.
//
//   rovorasim --fixture FIXTURE.json [--log COMMANDS.jsonl] [--baud 9600] [--bits-per-byte 10]
//             [--turnaround-ms 2] [--command-gap-ms 400] [--slow-byte-ms 0]
//             [--ready-file FILE] [--pid-file FILE]  ( --stdio | --tcp HOST:PORT | --pty LINK )
//
//   --stdio      commands on standard input, answers on standard output; for
//                socat PTY,link=/tmp/x/tty,raw,echo=0 EXEC:"rovorasim --stdio ..."
//   --tcp        listens itself (port 0: any free port); one program connection at a time, a new
//                one replaces the old
//   --pty        opens a pseudo-terminal of its own and makes LINK a symbolic link to it
//   --ready-file is written (atomically) once it listens: the port for --tcp, the terminal's path
//                for --pty, "ready" for --stdio
//   --pid-file   receives its process id (it runs as socat's child with --stdio)
// SIGTERM and SIGINT end it.

#include "rovorasim/instruments.h"

#include "ixonsim/json_file.h"
#include "ixonsim/stream_serve.h"

#include <QCoreApplication>
#include <QJsonDocument>

#include <unistd.h>

#include <cstdio>

namespace {

using ixonsim::stream::fail;

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QString fixturePath, logPath, readyPath, pidPath;
    ixonsim::stream::EndpointChoice endpoint;
    rovorasim::Options options;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        auto value = [&]() -> QString {
            if (i + 1 >= args.size())
                fail(a + " wants a value");
            return args[++i];
        };
        if (a == "--fixture")
            fixturePath = value();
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
        else if (a == "--command-gap-ms")
            options.commandGapUs = std::int64_t(value().toDouble() * 1000);
        else if (a == "--slow-byte-ms")
            options.slowByteUs = std::int64_t(value().toDouble() * 1000);
        else if (a == "--stdio")
            endpoint.stdio = true;
        else if (a == "--tcp")
            endpoint.tcpSpec = value();
        else if (a == "--pty")
            endpoint.ptyLink = value();
        else
            fail("unknown argument " + a);
    }
    if (fixturePath.isEmpty())
        fail("--fixture is required");
    if (options.baud <= 0 || options.bitsPerByte <= 0)
        fail("baud and bits per byte must be positive");
    if (!endpoint.valid())
        fail("give exactly one of --stdio, --tcp, --pty");

    QString error;
    const auto fixture = ixonsim::readJsonObject(fixturePath, &error);
    if (!fixture)
        fail(error);
    options.keepLog = false;
    auto bus = rovorasim::Bus::fromJson(*fixture, options, &error);
    if (!bus)
        fail(error);
    rovorasim::Bus& sim = *bus;

    FILE* logFile = nullptr;
    if (!logPath.isEmpty()) {
        logFile = std::fopen(logPath.toLocal8Bit().constData(), "w");
        if (!logFile)
            fail("cannot write " + logPath);
        sim.setLogSink([logFile](const rovorasim::CommandEntry& e) {
            const QByteArray line = QJsonDocument(e.toJson()).toJson(QJsonDocument::Compact);
            std::fwrite(line.constData(), 1, line.size(), logFile);
            std::fputc('\n', logFile);
            std::fflush(logFile);
        });
    }

    ixonsim::stream::installStopSignals();
    ixonsim::stream::writeReadyFile(pidPath, QByteArray::number(qint64(::getpid())));
    ixonsim::stream::serve(endpoint, readyPath, ixonsim::stream::peerOf(sim));
    if (logFile)
        std::fclose(logFile);
    return 0;
}
