#pragma once
// The real VRG7 process, offscreen, as the process tests start it: the demo document of a network
// written by mkdemo, the simulated logger network on a socat pseudo-terminal, the program restarted
// after an interruption ("/I") so it measures at once, its program and runtime folder a fresh one.

#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/settings/program_dir_fixture.h"
#include "sim_process_support.h"
#include "support/test_paths_qt.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace e2e_test {

using ixonsim::testing::Route;
using ixonsim::testing::SimulatorProcess;

inline const char* const kProgramProcessNetwork = R"({"devices": [
    {"canId": 1, "type": 1, "channels": [
        {"channel": 1, "loggingMode": 1, "storageMode": 7, "min": 1000, "max": 3000, "value": 2000}]}]})";

// One channel measured every second.
inline const char* const kOneChannelEverySecond = R"({"devices": [
    {"canId": 1, "type": 1, "channels": [
        {"channel": 1, "loggingMode": 1, "storageMode": 1, "min": 1000, "max": 3000, "value": 2000}]}]})";

class ProgramProcess : public ProgramDirTest {
protected:
    // The window tests of this program share the one application object, which must be a QApplication.
    static void SetUpTestSuite() { dialogs_test::ensureApplication(); }
    void TearDown() override {
        if (program && program->state() != QProcess::NotRunning) {
            program->terminate();
            if (!program->waitForFinished(10000)) {
                program->kill();
                program->waitForFinished(5000);
            }
        }
        program.reset();
        sim.reset();
        ProgramDirTest::TearDown();
    }

    // The demo document of the network with a storage rate of cycleSeconds, and the simulator
    // answering with its images; the program's settings name the simulator's terminal and the web port
    // (none: no web server).
    // simulatorArguments: more arguments of the simulator (--turnaround-ms for a slow network).
    void prepare(int cycleSeconds, quint16 webPort, const char* network = kProgramProcessNetwork,
                 const QStringList& simulatorArguments = {}) {
        QFile fixture(folder() + "fixture.json");
        ASSERT_TRUE(fixture.open(QIODevice::WriteOnly));
        fixture.write(network);
        fixture.close();
        document = folder() + "Data/Demo.VRG";
        QProcess mkdemo;
        mkdemo.start(testpaths::qTools("/demodoc/mkdemo"),
                     {"--fixture", fixture.fileName(), "--folder", folder() + "demo", "--document", document,
                      "--cycle", QString::number(cycleSeconds)});
        ASSERT_TRUE(mkdemo.waitForFinished(30000));
        ASSERT_EQ(mkdemo.exitCode(), 0) << mkdemo.readAllStandardError().toStdString();

        QFile images(folder() + "demo/network.json");
        ASSERT_TRUE(images.open(QIODevice::ReadOnly));
        sim = std::make_unique<SimulatorProcess>(
            Route::SocatPty, ixonsim::testing::SimulatorSetup{images.readAll(), {}, simulatorArguments});
        ASSERT_TRUE(sim->ok()) << sim->error().toStdString();

        ASSERT_TRUE(QFile::copy(testpaths::qBinary("/bin/LSWITCH.DBF"), folder() + "LSWITCH.DBF"));
        QFile ini(folder() + "VRG7.INI");
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        QString settings = QStringLiteral("[COMSETTINGS]\r\nCom=%1\r\nTCPIP=0\r\n").arg(sim->ptyPath());
        if (webPort != 0)
            settings += QStringLiteral("[WEBEXT]\r\nACTIVE=1\r\nPORT=%1\r\n").arg(webPort);
        ini.write(settings.toLocal8Bit());
    }

    // VRG7 restarting the document's measurement, offscreen, as the only instance of its folder;
    // childSetUp, when given, runs in the child before the program starts.
    void startProgram(std::function<void()> childSetUp = {}) {
        program = std::make_unique<QProcess>();
        if (childSetUp)
            program->setChildProcessModifier(std::move(childSetUp));
        startProgramAs(*program, {"/I", document});
    }

    // VRG7 in this folder with these arguments, on the Qt platform qpa ("xcb": the X server DISPLAY names).
    void startProgramAs(QProcess& process, const QStringList& arguments, const QString& qpa = "offscreen") {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("VRG_PROGRAM_DIR", programFolder.isEmpty() ? folder() : programFolder);
        environment.insert("XDG_RUNTIME_DIR", runtimeFolder.isEmpty() ? folder() : runtimeFolder);
        environment.insert("QT_QPA_PLATFORM", qpa);
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(errorOutputFile.isEmpty() ? QProcess::ForwardedChannels
                                                                : QProcess::ForwardedOutputChannel);
        if (!errorOutputFile.isEmpty())
            process.setStandardErrorFile(errorOutputFile);
        process.start(testpaths::qBinary("/bin/VRG7"), arguments);
        ASSERT_TRUE(process.waitForStarted(10000));
    }

    QString document;
    QString programFolder;    // the program's folder; empty: the test's folder
    QString runtimeFolder;    // the program's runtime folder; empty: the test's folder
    QString errorOutputFile;  // where the program's error output goes; empty: the test's own
    std::unique_ptr<SimulatorProcess> sim;
    std::unique_ptr<QProcess> program;
};

}  // namespace e2e_test
