/*
 * Moves bytes between one stream and a Peer in a single-threaded poll loop. serve() opens the
 * chosen endpoint and then, turn by turn, expires stale input, writes the bytes that are due,
 * sleeps until the next one or 200 ms at most, and hands over what it reads. The signal handler
 * and the loop share only g_stop, so installStopSignals() must run before serve() if a signal is
 * to end the loop and have the link removed. Setup errors end the program through fail().
 */
#include "ixonsim/stream_serve.h"

#include <QCoreApplication>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ixonsim::stream {

namespace {

// A type that a signal handler may write. serve() sets it too, when standard input ends.
volatile sig_atomic_t g_stop = 0;

void onStop(int) {
    g_stop = 1;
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
    // A new terminal would echo input and turn CR into NL; raw mode passes the bytes unchanged.
    // The setting belongs to the terminal, so it also holds for a program that opens the link
    // later.
    termios t{};
    ::tcgetattr(*slaveKeep, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(*slaveKeep, TCSANOW, &t);
    // symlink() fails on a name that exists, so a link left by an earlier run has to go first.
    const QByteArray l = link.toLocal8Bit();
    ::unlink(l.constData());
    if (::symlink(slavePath->constData(), l.constData()) != 0)
        fail("cannot make the link " + link);
    return master;
}

}  // namespace

bool writeAll(int fd, const QByteArray& bytes) {
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN) {
                // Waits up to 100 ms for room and then tries again whatever poll() returned, so a
                // full descriptor holds up the caller.
                pollfd w{fd, POLLOUT, 0};
                ::poll(&w, 1, 100);
                continue;
            }
            return false;
        }
        // write() may take only part of the bytes; the next round continues after them.
        p += n;
        left -= n;
    }
    return true;
}

std::int64_t nowUs() {
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start)
        .count();
}

void fail(const QString& what) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()), qPrintable(what));
    std::exit(2);
}

void writeReadyFile(const QString& path, const QByteArray& text) {
    if (path.isEmpty())
        return;
    // The temporary file lies in the same folder, so rename() stays within one file system.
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

void installStopSignals() {
    struct sigaction stop {};
    stop.sa_handler = onStop;
    ::sigaction(SIGTERM, &stop, nullptr);
    ::sigaction(SIGINT, &stop, nullptr);
    ::signal(SIGPIPE, SIG_IGN);
}

void serve(const EndpointChoice& choice, const QString& readyPath, const Peer& peer) {
    int inFd = -1, outFd = -1, listenFd = -1, slaveKeep = -1;
    if (choice.stdio) {
        inFd = 0;
        outFd = 1;
        writeReadyFile(readyPath, "ready");
    } else if (!choice.tcpSpec.isEmpty()) {
        QByteArray port;
        listenFd = listenTcp(choice.tcpSpec, &port);
        // The socket is already listening here, so whoever waits for the ready file can connect at
        // once.
        writeReadyFile(readyPath, port);
    } else {
        QByteArray path;
        inFd = outFd = openPty(choice.ptyLink, &path, &slaveKeep);
        writeReadyFile(readyPath, path);
    }

    char buffer[4096];
    while (!g_stop) {
        if (peer.eachTurn)
            peer.eachTurn();
        const std::int64_t now = nowUs();
        peer.expireStale(now);
        // Due bytes leave the queue even while no client is connected; they are then dropped, not
        // kept for the next one.
        const QByteArray due = peer.takeDue(now);
        if (!due.isEmpty() && outFd >= 0 && !writeAll(outFd, due) && listenFd >= 0) {
            ::close(inFd);
            inFd = outFd = -1;
        }

        pollfd fds[2];
        int nfds = 0;
        // The connection comes before the listener, so when both are ready the old client's bytes
        // are read before a new client replaces it.
        if (inFd >= 0)
            fds[nfds++] = {inFd, POLLIN, 0};
        if (listenFd >= 0)
            fds[nfds++] = {listenFd, POLLIN, 0};
        timespec wait{0, 200'000'000};  // also the pace at which signals and stale input are noticed
        if (auto next = peer.nextDueUs()) {
            // A byte due in 1,500 us gives a wait of 1,500,000 ns; an overdue one gives 0, so
            // ppoll() returns at once.
            const std::int64_t us = std::max<std::int64_t>(0, *next - nowUs());
            if (us < 200'000)
                wait = {0, long(us * 1000)};
        }
        const int ready = ::ppoll(fds, nfds_t(nfds), &wait, nullptr);
        // Covers the timeout and a call interrupted by a signal; both go back to the test of
        // g_stop.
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
                peer.receive(QByteArrayView(buffer, n), nowUs());
            } else if (n == 0 || (errno != EINTR && errno != EAGAIN && errno != EIO)) {
                // Reached at end of input or on a lasting error; EINTR, EAGAIN and EIO leave the
                // stream open. Over TCP only the client is closed, and the listener takes the next
                // one.
                if (choice.stdio)
                    g_stop = 1;  // the other side has gone
                if (listenFd >= 0) {
                    ::close(inFd);
                    inFd = outFd = -1;
                }
            }
        }
    }
    if (!choice.ptyLink.isEmpty())
        ::unlink(choice.ptyLink.toLocal8Bit().constData());
    if (slaveKeep >= 0)
        ::close(slaveKeep);
}

}  // namespace ixonsim::stream
