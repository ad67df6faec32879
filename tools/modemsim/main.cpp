// modemsim: a simulated AT modem on a serial line, with simulated logger networks behind its
// telephone line (at_modem.h), for tests.
//
//   modemsim --tty PATH --fixture FIXTURE.json [--log LOG.jsonl] [--control FILE]
//            [--ready-file FILE] [--pid-file FILE]
//
//   --tty        the modem's end of the line: one end of a socat pty pair (the program opens the
//                other end as its serial port)
//   --log        every command, reply and event as a JSON line {"t": ms, "dir": "rx"|"tx"|"event",
//                "text": ...}
//   --control    on SIGUSR1 each line of this file is an injection: hangup, silent, ring, mute-next,
//                mute, unmute
//   --ready-file is written (atomically) once the modem listens
// SIGTERM and SIGINT end it.
//
// Fixture: {"replies": {"ok": "OK", ...}, "commands": {"ATZ7": "NO CARRIER"}, "guardMs": 500,
//           "numbers": {"0815": {"outcome": "connect", "rate": 9600, "delayMs": 50,
//                                "network": "net.json"}, "0816": {"outcome": "busy"}}}

#include "modemsim/at_modem.h"

#include "ixonsim/stream_serve.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

volatile sig_atomic_t g_stop = 0;
volatile sig_atomic_t g_control = 0;

void onStop(int) {
    g_stop = 1;
}
void onControl(int) {
    g_control = 1;
}

using ixonsim::stream::fail;
using ixonsim::stream::nowUs;

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QString ttyPath, fixturePath, logPath, controlPath, readyPath, pidPath;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        auto value = [&]() -> QString {
            if (i + 1 >= args.size())
                fail(a + " wants a value");
            return args[++i];
        };
        if (a == "--tty")
            ttyPath = value();
        else if (a == "--fixture")
            fixturePath = value();
        else if (a == "--log")
            logPath = value();
        else if (a == "--control")
            controlPath = value();
        else if (a == "--ready-file")
            readyPath = value();
        else if (a == "--pid-file")
            pidPath = value();
        else
            fail("unknown argument " + a);
    }
    if (ttyPath.isEmpty() || fixturePath.isEmpty())
        fail("--tty and --fixture are required");
    QString error;
    auto fixture = modemsim::Fixture::load(fixturePath, &error);
    if (!fixture)
        fail(error);

    FILE* logFile = nullptr;
    if (!logPath.isEmpty() && !(logFile = std::fopen(QFile::encodeName(logPath).constData(), "w")))
        fail("cannot write " + logPath);
    modemsim::AtModem modem(
        std::move(*fixture), [logFile](const QString& dir, const QString& text, std::int64_t us) {
            if (!logFile)
                return;
            const QJsonObject entry{{"t", double(us) / 1000.0}, {"dir", dir}, {"text", text}};
            const QByteArray line = QJsonDocument(entry).toJson(QJsonDocument::Compact);
            std::fwrite(line.constData(), 1, size_t(line.size()), logFile);
            std::fputc('\n', logFile);
            std::fflush(logFile);
        });

    const int fd = ::open(QFile::encodeName(ttyPath).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        fail("cannot open " + ttyPath);
    termios t{};
    if (::tcgetattr(fd, &t) == 0) {
        ::cfmakeraw(&t);
        ::tcsetattr(fd, TCSANOW, &t);
    }

    struct sigaction stop {
    }, control{};
    stop.sa_handler = onStop;
    control.sa_handler = onControl;
    ::sigaction(SIGTERM, &stop, nullptr);
    ::sigaction(SIGINT, &stop, nullptr);
    ::sigaction(SIGUSR1, &control, nullptr);
    ixonsim::stream::writeReadyFile(pidPath, QByteArray::number(qint64(::getpid())));
    ixonsim::stream::writeReadyFile(readyPath, "ready");

    char buffer[4096];
    while (!g_stop) {
        if (g_control) {
            g_control = 0;
            QFile f(controlPath);
            if (f.open(QIODevice::ReadOnly)) {
                for (const QByteArray& line : f.readAll().split('\n')) {
                    if (!line.trimmed().isEmpty())
                        modem.inject(QString::fromLatin1(line.trimmed()), nowUs());
                }
            }
        }
        // A side that has gone misses what it would not have read.
        ixonsim::stream::writeAll(fd, modem.takeDue(nowUs()));
        pollfd p{fd, POLLIN, 0};
        timespec wait{0, 50'000'000};  // also the pace at which signals are noticed
        if (const auto next = modem.nextEventUs()) {
            const std::int64_t us = std::max<std::int64_t>(0, *next - nowUs());
            if (us < 50'000)
                wait = {0, long(us * 1000)};
        }
        if (::ppoll(&p, 1, &wait, nullptr) <= 0)
            continue;
        if (p.revents & POLLIN) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0)
                modem.receive(QByteArrayView(buffer, n), nowUs());
        } else if (p.revents & (POLLHUP | POLLERR)) {
            // The program's side is closed for now; it may open the line again.
            ::usleep(10'000);
        }
    }
    if (logFile)
        std::fclose(logFile);
    ::close(fd);
    return 0;
}
