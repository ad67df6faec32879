// Test programs started at the same moment each get an X server of their own: the end-to-end tests of
// one program run as separate processes side by side, and a program that took another's display would
// lose its windows when that other program ends.
#include "support/xvfb_display.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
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

}  // namespace
