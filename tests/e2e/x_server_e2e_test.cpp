// Test programs started at the same moment each get an X server of their own: the end-to-end tests of
// one program run as separate processes side by side, and a program that took another's display would
// lose its windows when that other program ends. A program that connects while the last other client
// leaves is served.
#include "support/xvfb_display.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

namespace {

constexpr char kHolderVariable[] = "VRG_TEST_HOLD_X_SERVER";
constexpr char kHolderSays[] = "X server:";

// In a child of the test below: starts an X server, says its display and keeps the server until its
// standard input closes.
TEST(XServers, HolderChild) {
    if (qEnvironmentVariableIsEmpty(kHolderVariable))
        GTEST_SKIP() << "started by XServers.ProgramsStartedAtOnceNeverShareADisplay";
    QProcess server;
    ASSERT_TRUE(testsupport::startXvfb(server));
    std::printf("%s %s\n", kHolderSays, qPrintable(qEnvironmentVariable("DISPLAY")));
    std::fflush(stdout);
    char byte = 0;
    while (::read(STDIN_FILENO, &byte, 1) > 0) {
    }
    server.kill();
    server.waitForFinished();
}

TEST(XServers, ProgramsStartedAtOnceNeverShareADisplay) {
    constexpr int kPrograms = 12;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kHolderVariable, "1");
    std::vector<std::unique_ptr<QProcess>> programs;
    for (int i = 0; i < kPrograms; ++i) {
        auto& program = programs.emplace_back(std::make_unique<QProcess>());
        program->setProcessEnvironment(env);
        program->start(QStringLiteral("/proc/self/exe"), {"--gtest_filter=XServers.HolderChild"});
    }
    std::set<QString> displays;
    for (auto& program : programs) {
        ASSERT_TRUE(program->waitForStarted());
        QByteArray said;
        while (!said.contains(kHolderSays) || !said.mid(said.indexOf(kHolderSays)).contains('\n')) {
            if (!program->waitForReadyRead(60000))
                break;
            said += program->readAllStandardOutput();
        }
        const QList<QByteArray> words = said.mid(said.indexOf(kHolderSays)).split('\n').front().split(' ');
        ASSERT_EQ(words.size(), 3) << said.toStdString() << program->readAllStandardError().toStdString();
        displays.insert(QString::fromLatin1(words[2]));
    }
    // All of them hold their servers at once: no display is named twice.
    EXPECT_EQ(displays.size(), static_cast<std::size_t>(kPrograms));
    for (auto& program : programs) {
        program->closeWriteChannel();
        EXPECT_TRUE(program->waitForFinished(60000));
        EXPECT_EQ(program->exitCode(), 0);
    }
}

// A program that has connected but not yet opened its session (its first request still on the way, as
// on a busy machine) when the server's last client leaves: the server serves it all the same. A server
// that resets at that moment dropped it, and the program found no display.
TEST(XServers, AClientOpeningWhileTheLastOtherOneLeavesIsServed) {
    QProcess server;
    ASSERT_TRUE(testsupport::startXvfb(server));
    const QByteArray display = qgetenv("DISPLAY");
    const QByteArray path = "/tmp/.X11-unix/X" + display.mid(1);

    const int opening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(opening, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    ASSERT_EQ(::connect(opening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0)
        << path.toStdString();

    // The only client that completes its session comes and goes.
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), {QStringLiteral("getdisplaygeometry")});
    ASSERT_TRUE(tool.waitForFinished(60000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    // A resetting server hangs up on the opening client; a server that serves it says nothing yet.
    pollfd hangUp{opening, POLLRDHUP, 0};
    ::poll(&hangUp, 1, 1000);

    // The session's opening: byte order, protocol 11.0, no authorization.
    const std::uint8_t setup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const bool sent = ::send(opening, setup, sizeof setup, MSG_NOSIGNAL) == ssize_t(sizeof setup);
    std::uint8_t answer = 0xFF;
    const bool answered = sent && ::recv(opening, &answer, 1, 0) == 1;
    ::close(opening);
    server.terminate();
    server.waitForFinished();
    ASSERT_TRUE(answered) << "the server dropped the client";
    EXPECT_EQ(answer, 1) << "the server refused the session";
}

}  // namespace
