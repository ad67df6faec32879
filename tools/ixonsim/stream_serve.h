#pragma once
// The byte stream a simulator program serves, and the loop that feeds the simulator what arrives and
// writes what it has due. The stream is one of: standard input and output (as socat's child), a TCP
// port of its own (one program connection at a time, a new one replaces the old), or a
// pseudo-terminal of its own with a symbolic link to it. SIGTERM and SIGINT end the loop; with
// standard input and output so does the other side going away.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace ixonsim::stream {

// Microseconds of a steady clock since the first call.
std::int64_t nowUs();
// Prints "<program>: <what>" and ends the program with exit code 2.
[[noreturn]] void fail(const QString& what);
// Writes the text and a line break to the file atomically (temporary file and rename); nothing when
// the path is empty.
void writeReadyFile(const QString& path, const QByteArray& text);
// Writes all bytes, waiting while the descriptor is full; false when the other side has gone.
bool writeAll(int fd, const QByteArray& bytes);
// SIGTERM and SIGINT end the loop; SIGPIPE is ignored (a write to a closed peer fails instead).
void installStopSignals();

struct EndpointChoice {
    bool stdio = false;
    QString tcpSpec;  // HOST:PORT, port 0: any free port
    QString ptyLink;
    // Exactly one of the three.
    bool valid() const { return int(stdio) + int(!tcpSpec.isEmpty()) + int(!ptyLink.isEmpty()) == 1; }
};

// What the loop drives: a simulator's clocked byte exchange.
struct Peer {
    std::function<void(std::int64_t nowUs)> expireStale;
    std::function<QByteArray(std::int64_t nowUs)> takeDue;
    std::function<std::optional<std::int64_t>()> nextDueUs;
    std::function<void(QByteArrayView bytes, std::int64_t nowUs)> receive;
    std::function<void()> eachTurn;  // optional: before every turn of the loop
};

template <class Simulator>
Peer peerOf(Simulator& sim) {
    Peer p;
    p.expireStale = [&sim](std::int64_t now) { sim.expireStale(now); };
    p.takeDue = [&sim](std::int64_t now) { return sim.takeDue(now); };
    p.nextDueUs = [&sim] { return sim.nextDueUs(); };
    p.receive = [&sim](QByteArrayView bytes, std::int64_t now) { sim.receive(bytes, now); };
    return p;
}

// Opens the stream, writes the ready file (the port for TCP, the terminal's path for a
// pseudo-terminal, "ready" for standard input and output), serves the peer until asked to stop, and
// closes the stream and removes the link.
void serve(const EndpointChoice& choice, const QString& readyPath, const Peer& peer);

}  // namespace ixonsim::stream
