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

#include <QCoreApplication>
#include <QJsonDocument>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

volatile sig_atomic_t g_stop = 0;

void onStop(int) {
    g_stop = 1;
}

[[noreturn]] void fail(const QString& what) {
    std::fprintf(stderr, "rovorasim: %s\n", qPrintable(what));
    std::exit(2);
}

std::int64_t nowUs() {
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start)
        .count();
}

void writeReadyFile(const QString& path, const QByteArray& text) {
    if (path.isEmpty())
        return;
    const QByteArray tmp = (path + ".tmp").toLocal8Bit();
    FILE* f = std::fopen(tmp.constData(), "w");
    if (!f)
        fail("cannot write " + path);
    std::fwrite(text.constData(), 1, text.size(), f);
    std::fputc('\n', f);
    std::fclose(f);
    if (std::rename(tmp.constData(), path.toLocal8Bit().constData()) != 0)
        fail("cannot write " + path);
}

bool writeAll(int fd, const QByteArray& bytes) {
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN) {
                pollfd w{fd, POLLOUT, 0};
                ::poll(&w, 1, 100);
                continue;
            }
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

int listenTcp(const QString& spec, QByteArray* boundPort) {
    const int colon = int(spec.lastIndexOf(':'));
    if (colon < 0)
        fail("--tcp wants HOST:PORT");
    const QByteArray host = spec.left(colon).toLatin1();
    const int port = spec.mid(colon + 1).toInt();
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(std::uint16_t(port));
    if (::inet_pton(AF_INET, host.constData(), &a.sin_addr) != 1)
        fail("not an IPv4 address: " + spec);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 4) != 0)
        fail(QString("cannot listen on %1: %2").arg(spec, std::strerror(errno)));
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    *boundPort = QByteArray::number(ntohs(a.sin_port));
    return fd;
}

// Opens a pseudo-terminal in raw mode; returns the master and keeps a slave descriptor open so that
// the terminal survives the program side closing and opening it again.
int openPty(const QString& link, QByteArray* slavePath, int* slaveKeep) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
        fail("cannot open a pseudo-terminal");
    *slavePath = ::ptsname(master);
    *slaveKeep = ::open(slavePath->constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios t{};
    ::tcgetattr(*slaveKeep, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(*slaveKeep, TCSANOW, &t);
    const QByteArray l = link.toLocal8Bit();
    ::unlink(l.constData());
    if (::symlink(slavePath->constData(), l.constData()) != 0)
        fail("cannot make the link " + link);
    return master;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QString fixturePath, logPath, readyPath, pidPath, tcpSpec, ptyLink;
    bool stdio = false;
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
            stdio = true;
        else if (a == "--tcp")
            tcpSpec = value();
        else if (a == "--pty")
            ptyLink = value();
        else
            fail("unknown argument " + a);
    }
    if (fixturePath.isEmpty())
        fail("--fixture is required");
    if (options.baud <= 0 || options.bitsPerByte <= 0)
        fail("baud and bits per byte must be positive");
    if (int(stdio) + int(!tcpSpec.isEmpty()) + int(!ptyLink.isEmpty()) != 1)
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

    struct sigaction stop {};
    stop.sa_handler = onStop;
    ::sigaction(SIGTERM, &stop, nullptr);
    ::sigaction(SIGINT, &stop, nullptr);
    ::signal(SIGPIPE, SIG_IGN);

    writeReadyFile(pidPath, QByteArray::number(qint64(::getpid())));
    int inFd = -1, outFd = -1, listenFd = -1, slaveKeep = -1;
    if (stdio) {
        inFd = 0;
        outFd = 1;
        writeReadyFile(readyPath, "ready");
    } else if (!tcpSpec.isEmpty()) {
        QByteArray port;
        listenFd = listenTcp(tcpSpec, &port);
        writeReadyFile(readyPath, port);
    } else {
        QByteArray path;
        inFd = outFd = openPty(ptyLink, &path, &slaveKeep);
        writeReadyFile(readyPath, path);
    }

    char buffer[4096];
    while (!g_stop) {
        const std::int64_t now = nowUs();
        sim.expireStale(now);
        const QByteArray due = sim.takeDue(now);
        if (!due.isEmpty() && outFd >= 0 && !writeAll(outFd, due) && listenFd >= 0) {
            ::close(inFd);
            inFd = outFd = -1;
        }

        pollfd fds[2];
        int nfds = 0;
        if (inFd >= 0)
            fds[nfds++] = {inFd, POLLIN, 0};
        if (listenFd >= 0)
            fds[nfds++] = {listenFd, POLLIN, 0};
        timespec wait{0, 200'000'000};  // also the pace at which signals and stale input are noticed
        if (auto next = sim.nextDueUs()) {
            const std::int64_t us = std::max<std::int64_t>(0, *next - nowUs());
            if (us < 200'000)
                wait = {0, long(us * 1000)};
        }
        const int ready = ::ppoll(fds, nfds_t(nfds), &wait, nullptr);
        if (ready <= 0)
            continue;
        for (int i = 0; i < nfds; ++i) {
            if (!fds[i].revents)
                continue;
            if (fds[i].fd == listenFd) {
                const int client = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
                if (client < 0)
                    continue;
                int one = 1;
                ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                if (inFd >= 0)
                    ::close(inFd);
                inFd = outFd = client;
                continue;
            }
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sim.receive(QByteArrayView(buffer, n), nowUs());
            } else if (n == 0 || (errno != EINTR && errno != EAGAIN && errno != EIO)) {
                if (stdio)
                    g_stop = 1;  // the other side has gone
                if (listenFd >= 0) {
                    ::close(inFd);
                    inFd = outFd = -1;
                }
            }
        }
    }
    if (logFile)
        std::fclose(logFile);
    if (!ptyLink.isEmpty())
        ::unlink(ptyLink.toLocal8Bit().constData());
    if (slaveKeep >= 0)
        ::close(slaveKeep);
    return 0;
}
