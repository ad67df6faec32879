// An alarm of a line reaches the central actuator of its network through the program's own wiring: the
// main window (offscreen) measuring the simulated logger network on a socat pseudo-terminal, a line
// beyond its upper limit that logs its alarms and switches the central actuator; the simulator logs the
// relay command it received.

#include "logger/setup/darudezo.h"
#include "logger/tables/systemtabelle.h"
#include "mainwindow/demo_simulator.h"
#include "mainwindow/documents/documents.h"
#include "mainwindow/measurement/measurement.h"
#include "mainwindow/ui/program_wiring_fixture.h"
#include "measuring/list/multi_line.h"
#include "platform/qt_test_app.h"
#include "sim_process_support.h"

#include <QDir>

#include <gtest/gtest.h>

namespace mainwindow::ui {
namespace {

// A logger whose first channel answers about 41.6 (word 30000 on -50..150), and a central actuator.
const char* const kNetwork = R"({"devices": [
    {"canId": 1, "type": 1, "channels": [
        {"channel": 1, "loggingMode": 1, "storageMode": 1, "value": 30000}]},
    {"canId": 500, "type": 6}]})";

using AlarmActuatorEndToEnd = WiredProgramTest;

TEST_F(AlarmActuatorEndToEnd, AValueBeyondTheLimitSwitchesTheCentralActuatorOfItsNetwork) {
    // Only this test's network: the tables, set-up and lines of earlier tests go.
    measuring::list::MultiLine().FreeListe();
    logger::setup::MeasurementSetup().Neu();
    logger::tables::SystemTables().Neu();
    simtest::DemoSimulator network =
        simtest::startDemoSimulator(folder(), kNetwork, 1, {"--baud", "9600", "--turnaround-ms", "2"});
    ASSERT_TRUE(network.error.isEmpty()) << network.error.toStdString();
    logger::tables::TSystemtabelle& tables = logger::tables::SystemTables();
    tables.addCanID(tables.GetHandle(0), 500, 6);
    measuring::list::TDLine* line = measuring::list::MultiLine().FindALineByDeviceAndChannel(1, 1);
    ASSERT_NE(line, nullptr);
    ASSERT_NE(line->kanalRecord(), nullptr);
    line->kanalRecord()->setUpperLimit(10.0);
    line->SetEventProtokoll(1);
    line->SetZentralAktorAlarm(1);

    openWindow();
    QDir().mkpath(folder() + "Data");
    programDocuments()->setName(folder() + "Data/alarm.VRG");
    window->runCommand("Messungstarten");
    TMeasurement& measurement = *programMeasurement();
    ASSERT_TRUE(measurement.measuring());
    const bool switched = testsupport::pumpUntil(
        [&] { return !ixonsim::framesOf(network.sim->log(), true, "&B").empty(); }, 30000);
    window->runCommand("Messungbeenden1");
    ASSERT_TRUE(testsupport::pumpUntil([&] { return !measurement.measuring(); }, 30000));
    EXPECT_TRUE(switched) << "the central actuator got no alarm command";
    measuring::list::MultiLine().FreeListe();
    tables.Neu();
}

}  // namespace
}  // namespace mainwindow::ui
