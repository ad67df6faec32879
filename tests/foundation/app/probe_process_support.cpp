/*
 * Runs the helper program as a child process for the tests that need a second instance. A test
 * either starts the probe, reads its lines while it runs and then finishes it, or lets runProbe do
 * start and finish in one go. The probe ends when its input is closed, so it lives as long as the
 * test keeps that channel open.
 */
#include "foundation/app/probe_process_support.h"
#include "support/test_paths_qt.h"

#include <QProcessEnvironment>

namespace appsvc_test {

namespace {

const QString kProbe = testpaths::qTools("/appsvc_probe/appsvc_probe");

}  // namespace

std::unique_ptr<QProcess> startProbe(const QStringList& arguments, const QStringList& environment) {
    auto probe = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& entry : environment) {
        // Splits at the first '=' only, so "A=b=c" sets A to "b=c". An inherited variable of the
        // same name is replaced.
        const qsizetype at = entry.indexOf(QLatin1Char('='));
        env.insert(entry.left(at), entry.mid(at + 1));
    }
    probe->setProcessEnvironment(env);
    // Keeps error output out of the lines that readProbeLine returns.
    probe->setProcessChannelMode(QProcess::SeparateChannels);
    probe->start(kProbe, arguments);
    if (!probe->waitForStarted(10000)) {
        return nullptr;
    }
    return probe;
}

QString readProbeLine(QProcess& probe, int limitMs) {
    // New data may hold only part of a line, hence the loop. The limit applies to each wait, not
    // to the whole call.
    while (!probe.canReadLine()) {
        if (!probe.waitForReadyRead(limitMs)) {
            return {};
        }
    }
    return QString::fromUtf8(probe.readLine()).trimmed();
}

int finishProbe(QProcess& probe) {
    probe.closeWriteChannel();
    // A probe that ignores the end of its input is killed after 20 seconds, so a hanging child
    // cannot block the test run.
    if (!probe.waitForFinished(20000)) {
        probe.kill();
        probe.waitForFinished();
        return -1;
    }
    return probe.exitStatus() == QProcess::NormalExit ? probe.exitCode() : -1;
}

int runProbe(const QStringList& arguments, const QStringList& environment, int* signal) {
    auto probe = startProbe(arguments, environment);
    if (!probe) {
        // *signal is left unchanged when the probe does not start.
        return -1;
    }
    const int code = finishProbe(*probe);
    if (signal) {
        // QProcess tells a crash but not its signal; the exit code of a crashed process is the signal.
        *signal = probe->exitStatus() == QProcess::CrashExit ? probe->exitCode() : 0;
    }
    return code;
}

}  // namespace appsvc_test
