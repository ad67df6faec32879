// The real VRG7 process, offscreen, observed from outside only: the demo document written by mkdemo,
// the simulated logger network on a socat pseudo-terminal, the program restarted after an interruption
// ("/I") so it measures at once, and its web server asked over loopback HTTP.

#include "platform/qt_test_app.h"
#include "program_process_fixture.h"
#include "sim_process_support.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <memory>

namespace {

using e2e_test::ProgramProcess;

// A loopback port below 32768 (the program keeps its web port as a 16-bit Integer) that is free now.
quint16 freeWebPort() {
    for (quint16 port = quint16(20000 + QCoreApplication::applicationPid() % 5000); port < 32000; ++port) {
        QTcpServer probe;
        if (probe.listen(QHostAddress::LocalHost, port))
            return port;
    }
    return 0;
}

// The body of a GET of the document from the program's web server; empty when it did not answer.
// headers: further request header lines, each ending in CR LF.
QByteArray httpGet(quint16 port, const QByteArray& document, const QByteArray& headers = {}) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(2000))
        return {};
    socket.write("GET " + document + " HTTP/1.0\r\nHost: 127.0.0.1\r\n" + headers + "\r\n");
    QByteArray reply;
    while (socket.waitForReadyRead(5000))
        reply += socket.readAll();
    reply += socket.readAll();
    const qsizetype body = reply.indexOf("\r\n\r\n");
    return body < 0 ? QByteArray() : reply.mid(body + 4);
}


// The information page shows the cycle the program measures with, and the start page lists the
// document's diagram.
TEST_F(ProgramProcess, TheWebPagesShowTheMeasuringCycleTimeAndTheDocumentsDiagram) {
    const quint16 port = freeWebPort();
    ASSERT_NE(port, 0);
    prepare(3, port);
    startProgram();
    // The program measures with the smallest storage rate of the loggers as its cycle.
    QByteArray page;
    const bool shown = testsupport::pumpUntil(
        [&] {
            if (program->state() == QProcess::NotRunning)
                return true;
            page = httpGet(port, "/info");
            return page.contains("00:00:03");
        },
        60000);
    EXPECT_TRUE(shown && page.contains("00:00:03")) << page.toStdString();
    const QByteArray start = httpGet(port, "/");
    EXPECT_TRUE(start.contains("<a href=\"Dia 1\">")) << start.toStdString();
    EXPECT_FALSE(start.contains("<a href=\"Dia 2\">")) << "mkdemo writes one diagram";
    // The start-up check found every slot the program needs filled: the text log names none.
    QFile log(folder() + "Logfile.txt");
    const QByteArray logged = log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
    EXPECT_FALSE(logged.contains("Program wiring")) << logged.toStdString();
}

// A formula line MEAN of a polled line gives that line's mean over the measurement in the value list
// the web server exports as text ("valuesascii", behind the installation's text user and password).
TEST_F(ProgramProcess, AMeanFormulaLineExportsTheMeanOfItsPolledLine) {
    // The first reply is word 30000 on the display range -50..150 (41.58); each further one about 2
    // higher, so the mean stays half-way between the first value and the latest.
    const char* const network = R"({"devices": [
        {"canId": 1, "type": 1, "channels": [
            {"channel": 1, "loggingMode": 1, "storageMode": 1, "value": 30000, "step": 655,
             "decimals": 2, "meanLine": true}]}]})";
    constexpr double kFirst = 41.58;
    const quint16 port = freeWebPort();
    ASSERT_NE(port, 0);
    prepare(1, port, network);
    startProgram();
    const QByteArray login =
        "Authorization: Basic " + QByteArray("bildarchivum zep morlawind:regenmesserin").toBase64() + "\r\n";
    // The lines of the two-channel logger (each channel's value, minimum and maximum series), then the
    // formula line.
    QList<QByteArray> values;
    testsupport::pumpUntil(
        [&] {
            if (program->state() == QProcess::NotRunning)
                return true;
            values = httpGet(port, "/valuesascii", login).split(';');
            return values.size() == 7 && values[0].toDouble() > kFirst + 5 && values[6].toDouble() > 0;
        },
        60000);
    ASSERT_EQ(values.size(), 7) << values.join(';').toStdString();
    bool polledIsNumber = false;
    bool meanIsNumber = false;
    const double polled = values[0].toDouble(&polledIsNumber);
    const double mean = values[6].toDouble(&meanIsNumber);
    ASSERT_TRUE(polledIsNumber && meanIsNumber) << values.join(';').toStdString();
    EXPECT_GT(polled, kFirst + 5) << "the line has not been polled three times";
    // Not the latest value: the mean of all the line's samples (one step of slack for a lost reply).
    EXPECT_NEAR(mean, (kFirst + polled) / 2, 2.0) << values.join(';').toStdString();
    EXPECT_LT(mean, polled - 1.0) << values.join(';').toStdString();
}

// A value beyond the upper alarm limit of a line that switches the central actuator makes the program
// send the actuator its alarm command; the simulator logs it.
TEST_F(ProgramProcess, AValueBeyondTheLimitSendsTheCentralActuatorItsAlarmCommand) {
    // About 41.58 against an upper limit of 10 (word 19656).
    const char* const network = R"({"devices": [
        {"canId": 1, "type": 1, "channels": [
            {"channel": 1, "loggingMode": 1, "storageMode": 1, "value": 30000, "alarm": [-3, 19656],
             "centralActuator": true}]},
        {"canId": 500, "type": 6}]})";
    const quint16 port = freeWebPort();
    ASSERT_NE(port, 0);
    prepare(1, port, network);
    startProgram();
    const auto switched = [this] { return !ixonsim::framesOf(sim->log(), true, "&B").empty(); };
    testsupport::pumpUntil([&] { return program->state() == QProcess::NotRunning || switched(); }, 60000);
    EXPECT_TRUE(switched()) << "the central actuator got no alarm command";
}

}  // namespace
