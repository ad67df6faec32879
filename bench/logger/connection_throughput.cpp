// Bytes per second through the I/O thread, over a pseudo-terminal (serial connection) and over
// loopback TCP through ser2net, each against the same bytes moved by the test program alone through
// the same peers (socat and the echo peer). The ratio of the pairs is the figure: what the I/O
// thread, its hand-overs and the observer cost.

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <memory>

#include "foundation/settings/ini.h"
#include "logger/connect/connection_manager.h"
#include "platform/event_wait.h"
#include "support/pty_rig.h"
#include "support/tcp_rig.h"

namespace {

using namespace logger::connect;

constexpr int kBlock = 1024;

// Holds each byte value four times (1024 / 256), since char(i) keeps only the low eight bits.
// Control bytes are therefore part of the data, and the whole path has to pass them unchanged.
QByteArray block() {
    QByteArray bytes;
    for (int i = 0; i < kBlock; ++i)
        bytes.append(char(i));
    return bytes;
}

// The application object, made on the main thread before anything else touches Qt.
struct App {
    App() {
        static int argc = 1;
        static char name[] = "bench_logger";
        static char* argv[] = {name, nullptr};
        // Qt allows one application object per process, so later fixtures reuse the first. It is
        // never deleted, and argc and argv are static because Qt keeps referring to them.
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
    }
};

// A manager with one open, active connection and an observer that counts what comes back.
class EchoThroughIoThread {
public:
    // The program folder is set before the settings are written, so that they land in the
    // temporary folder. app_ is the first member because the application must exist before the
    // manager is built.
    explicit EchoThroughIoThread(const QString& com) {
        qputenv("VRG_PROGRAM_DIR", QFile::encodeName(programDir_.path()));
        foundation::settings::WriteIniString("COMSETTINGS", "Com", com);
        // Takes the reported bytes out of the connection, then adds them to the total, and wakes
        // the waiter last, so that it finds the new total when it checks its condition.
        manager_.SetComTriggerAvail([this](TBasisConnection& c, int count) {
            for (int i = 0; i < count; ++i)
                c.GetChar();
            received_ += count;
            arrived_.wake();
        });
    }
    // The results of opening and attaching are not looked at; the state read back at the end
    // decides.
    bool open(std::int32_t handle) {
        manager_.SetSingleOpen(handle, true);
        manager_.Attach(handle, false);
        return manager_.GetSingleOpen(handle);
    }
    TConnectionManager& manager() { return manager_; }

    // Sends one block and waits until it has come back.
    bool roundTrip(const QByteArray& bytes) {
        // The target is a running total, 1024 for the first block and 2048 for the second. It is
        // read before sending, since an echo that came back before the reading would otherwise be
        // waited for twice.
        const long target = received_.load() + bytes.size();
        manager_.PutBlock(
            {reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())});
        // Bytes lost on the way end the wait with false after five seconds instead of hanging the
        // run.
        const platform::TickTimer limit(platform::secondsToTicks(5));
        return platform::waitFor(
            arrived_, [&] { return received_.load() >= target; }, platform::Deadline::at(limit));
    }

private:
    App app_;
    QTemporaryDir programDir_;
    TConnectionManager manager_;
    std::atomic<long> received_{0};
    platform::WaitPoint arrived_;
};

// write may accept fewer bytes than offered, so the loop goes on from done. If 600 of 1024 are
// taken, the next call offers the remaining 424. An error or a result of 0 ends it with false.
bool writeAll(int fd, const QByteArray& bytes) {
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = write(fd, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// Counts bytes without comparing them. A read may return more than is still missing, which does no
// harm as long as only one block is under way.
bool readBack(int fd, qsizetype count) {
    char buffer[4096];
    for (qsizetype got = 0; got < count;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        got += n;
    }
    return true;
}

// Each block counts once although it travels out and back. All four benchmarks count this way, so
// their rates can be compared directly.
void finish(benchmark::State& state) {
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kBlock);
}

void BM_PtyThroughIoThread(benchmark::State& state) {
    rig::ScratchDir dir;
    rig::PtyPeer peer(dir, rig::toolPath("echopeer"));
    // AddStandardSerial below is given no path; the pty's path is handed over only through the
    // setting written here.
    EchoThroughIoThread echo(QString::fromStdString(peer.path()));
    bool created = false;
    if (!echo.open(echo.manager().AddStandardSerial(created)))
        return state.SkipWithError("serial line did not open");
    const QByteArray bytes = block();
    for (auto _ : state) {
        if (!echo.roundTrip(bytes))
            return state.SkipWithError("echo lost");
    }
    finish(state);
}
// Most of a round trip is spent waiting for other threads and processes, which CPU time would
// leave out, so the rate is based on wall-clock time.
BENCHMARK(BM_PtyThroughIoThread)->UseRealTime();

void BM_PtySocatAlone(benchmark::State& state) {
    rig::ScratchDir dir;
    rig::PtyPeer peer(dir, rig::toolPath("echopeer"));
    // The block contains bytes such as 3 and 13, which a terminal in its normal mode would act on
    // or translate, so the line has to be raw.
    const int fd = rig::openRawTty(peer.path());
    if (fd < 0)
        return state.SkipWithError("pty did not open");
    const QByteArray bytes = block();
    for (auto _ : state) {
        // Sends the next block only after the last one is back, as roundTrip does, so that both
        // sides of the pair measure the same pattern.
        if (!writeAll(fd, bytes) || !readBack(fd, bytes.size()))
            return state.SkipWithError("echo lost");
    }
    close(fd);
    finish(state);
}
BENCHMARK(BM_PtySocatAlone)->UseRealTime();

void BM_TcpThroughIoThread(benchmark::State& state) {
    rig::ScratchDir dir;
    rig::PtyPeer peer(dir, rig::toolPath("echopeer"));
    // Declared after the peer because it needs the peer's path; being destroyed in reverse order,
    // it also goes before the pty it serves.
    rig::Ser2Net server(dir, peer.path());
    EchoThroughIoThread echo{QString()};
    bool created = false;
    // Host and port travel as one text separated by a comma, with the port asked from the running
    // server.
    if (!echo.open(echo.manager().AddTcpIp(QStringLiteral("127.0.0.1,%1").arg(server.port()), created))) {
        return state.SkipWithError("TCP connection did not open");
    }
    const QByteArray bytes = block();
    for (auto _ : state) {
        if (!echo.roundTrip(bytes))
            return state.SkipWithError("echo lost");
    }
    finish(state);
}
BENCHMARK(BM_TcpThroughIoThread)->UseRealTime();

void BM_TcpSocatAlone(benchmark::State& state) {
    rig::ScratchDir dir;
    rig::PtyPeer peer(dir, rig::toolPath("echopeer"));
    rig::Ser2Net server(dir, peer.path());
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(server.port());
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        return state.SkipWithError("ser2net refused");
    }
    const QByteArray bytes = block();
    for (auto _ : state) {
        if (!writeAll(fd, bytes) || !readBack(fd, bytes.size()))
            return state.SkipWithError("echo lost");
    }
    close(fd);
    finish(state);
}
BENCHMARK(BM_TcpSocatAlone)->UseRealTime();

}  // namespace
