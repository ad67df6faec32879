// The simulator program on each of its routes: socat pseudo-terminal, ser2net in front of it, and its
// own TCP port. These are the ways every later device test reaches it.
#include "sim_process_support.h"

#include "platform/qt_test_app.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>

namespace ixonsim::testing {
namespace {

// The channel values are chosen to be recognisable in the expected reply: 100, 300 and 200 appear
// there as 6400, 2c01 and c800, low byte first.
const char* kNetwork = R"({"devices": [{"canId": 1, "type": 1, "channels": [
    {"channel": 1, "loggingMode": 1, "storageMode": 7, "min": 100, "max": 300, "value": 200},
    {"channel": 2, "loggingMode": 1, "storageMode": 7, "min": 1000, "max": 3000, "value": 2000}]}]})";

// "?N", then the id 1 in four bytes, then the sum of the bytes before it, low byte first: 3f + 4e
// + 01 = 8e.
const QByteArray kQuery = QByteArray::fromHex("3f4e010000008e00");
// Three parts, each closed by its own two-byte sum: 24 + 3f + 4e = b1, then ten bytes giving 0244,
// then six giving 019a. Together that is 25 bytes. A change to the channel values above changes
// the sums too.
const QByteArray kReply = QByteArray::fromHex("243f4eb100000064002c01c800e80344020000b80bd0079a01");

// Returns an open descriptor that the caller must close, or a negative value on failure. Ser2net
// and the simulator's own port are both reached as TCP on the loopback address.
int openRoute(Route route, const SimulatorProcess& sim) {
    if (route == Route::SocatPty) {
        const int fd = ::open(sim.ptyPath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
        // Raw mode is needed because the frames are binary. A terminal in its normal mode would
        // wait for line ends and act on control bytes such as the 03 in the reply.
        termios t{};
        ::tcgetattr(fd, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(fd, TCSANOW, &t);
        return fd;
    }
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(sim.port());
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Returns what has arrived when `count` bytes are there or the time is up, so a short or empty
// result means a time-out. One read takes up to 256 bytes, so the result can also be longer than
// `count`.
QByteArray readFor(int fd, int count, int timeoutMs) {
    QByteArray got;
    // The end is fixed once and each poll gets only the time left, so a reply trickling in byte by
    // byte cannot stretch the wait.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (got.size() < count) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, int(left.count())) <= 0)
            continue;
        char buf[256];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0)
            got.append(buf, n);
    }
    return got;
}

class IxonSimProgram : public ::testing::TestWithParam<Route> {};

TEST_P(IxonSimProgram, AnswersAQueryPacedAndLogsBothFrames) {
    SimulatorProcess sim(GetParam(), {kNetwork, {}, {"--baud", "9600", "--turnaround-ms", "5"}});
    ASSERT_TRUE(sim.ok()) << sim.error().toStdString();
    const int fd = openRoute(GetParam(), sim);
    ASSERT_GE(fd, 0);
    // The time is taken before the write, so it covers query, turnaround and reply. The lower
    // bound below is 26 ms for the reply plus the 5 ms turnaround set above, 31 ms in all.
    const auto sent = std::chrono::steady_clock::now();
    ASSERT_EQ(::write(fd, kQuery.constData(), size_t(kQuery.size())), kQuery.size());
    const QByteArray reply = readFor(fd, int(kReply.size()), 3000);
    const auto elapsed = std::chrono::steady_clock::now() - sent;
    EXPECT_EQ(reply.toHex(), kReply.toHex());
    // 25 bytes at 9600 baud take 26 ms on a real line; the simulator keeps to that.
    EXPECT_GE(elapsed, std::chrono::microseconds(26'000 + 5'000));

    const auto log = sim.log();
    const auto queries = framesOf(log, true, "?N");
    const auto replies = framesOf(log, false, "?N");
    ASSERT_EQ(queries.size(), 1u);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(queries[0].bytes, kQuery);
    EXPECT_EQ(queries[0].canId, 1);
    EXPECT_EQ(replies[0].bytes, kReply);

    // A new fault script takes effect without a restart.
    sim.setFaults(R"({"faults": [{"command": "?N", "action": "silent"}]})");
    ASSERT_EQ(::write(fd, kQuery.constData(), size_t(kQuery.size())), kQuery.size());
    // An unfaulted reply needs roughly 31 ms, so 300 ms without a byte shows that the device is
    // silent and not just slow.
    EXPECT_EQ(readFor(fd, 1, 300).size(), 0);
    ::close(fd);
}

// A stopped simulator leaves no stale process id behind (the demo's folder stays clean).
TEST(IxonSimProgramEnd, AStoppedSimulatorRemovesItsPidFile) {
    testsupport::coreApp();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString network = folder.filePath("network.json");
    QFile out(network);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(kNetwork);
    // Closing writes out the buffered text before the simulator opens the file.
    out.close();
    const QString pid = folder.filePath("ixonsim.pid");
    QProcess sim;
    // Port 0 lets the system pick a free port, so runs side by side do not collide.
    sim.start(QString::fromStdString(rig::toolPath("ixonsim")),
              {"--network", network, "--tcp", "127.0.0.1:0", "--pid-file", pid});
    ASSERT_TRUE(sim.waitForStarted());
    // Waiting for content, not just for the file, makes sure the id was really written. Otherwise
    // the final check could pass because the file had never existed.
    ASSERT_TRUE(testsupport::pumpUntil([&] { return QFileInfo(pid).size() > 0; }, 10000));
    // `terminate` sends SIGTERM, which a program can catch to tidy up; a kill would leave it no
    // chance to remove the file.
    sim.terminate();
    ASSERT_TRUE(sim.waitForFinished(10000));
    EXPECT_FALSE(QFileInfo::exists(pid));
}

INSTANTIATE_TEST_SUITE_P(Routes, IxonSimProgram,
                         ::testing::Values(Route::SocatPty, Route::Ser2net, Route::Tcp),
                         [](const ::testing::TestParamInfo<Route>& p) {
                             switch (p.param) {
                                 case Route::SocatPty:
                                     return "SocatPty";
                                 case Route::Ser2net:
                                     return "Ser2net";
                                 default:
                                     return "Tcp";
                             }
                         });

}  // namespace
}  // namespace ixonsim::testing
