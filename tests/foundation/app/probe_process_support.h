#pragma once
// The second program instance of the application-service tests (tools/appsvc_probe), run as a real
// child process.

#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

namespace appsvc_test {

// Starts the probe with the arguments and the extra environment ("NAME=value" entries). nullptr when
// it does not start.
std::unique_ptr<QProcess> startProbe(const QStringList& arguments, const QStringList& environment);
// The probe's next line of output without its line end; empty when none comes within the limit.
QString readProbeLine(QProcess& probe, int limitMs = 20000);
// Ends the probe's input and waits for it to finish; its exit code, or -1 when it did not end normally.
int finishProbe(QProcess& probe);
// Runs the probe to its end; the exit code, or -1 when it was ended by a signal (the signal then in
// *signal when given).
int runProbe(const QStringList& arguments, const QStringList& environment, int* signal = nullptr);

}  // namespace appsvc_test
