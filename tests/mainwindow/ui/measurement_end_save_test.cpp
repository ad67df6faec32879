// The user's end of a measurement in the program as its entry wires it, with a Y/t diagram whose
// overview the measurement hides while it runs: the end's save holds the state the end leaves, so the
// document needs no further save. The program measures a simulated logger on a socat pseudo-terminal.

#include "diagrams/ui/multi_dia.h"
#include "diagrams/ui/yt_diag.h"
#include "foundation/services.h"
#include "foundation/settings/accessors.h"
#include "logger/setup/darudezo.h"
#include "logger/tables/systemtabelle.h"
#include "mainwindow/demo_simulator.h"
#include "mainwindow/documents/documents.h"
#include "mainwindow/measurement/measurement.h"
#include "measuring/list/multi_line.h"
#include "platform/idle_tick_clock.h"
#include "platform/idle_wait.h"
#include "platform/tick_clock.h"
#include "program_wiring_fixture.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace mainwindow::ui {
namespace {

// The test later looks its line up by these same numbers, device 2 and channel 1.
const char* const kOneChannelLogger = R"({"devices": [{"canId": 2, "type": 1, "channels": [
    {"channel": 1, "loggingMode": 1, "storageMode": 1, "value": 30000}]}]})";

class EndSave : public WiredProgramTest {
protected:
    void SetUp() override {
        // Installed before the base set-up, so whatever that builds already finds this clock.
        platform::setTickClock(&shortTicks_);
        WiredProgramTest::SetUp();
        simtest::DemoSimulator network =
            simtest::startDemoSimulator(folder(), kOneChannelLogger, 1, {"--turnaround-ms", "2"});
        ASSERT_TRUE(network.error.isEmpty()) << network.error.toStdString();
        // The fixture takes over the process; left in the local result, it would end with SetUp.
        sim_ = std::move(network.sim);
        foundation::settings::INIsetSave({100, true, false});
        foundation::settings::INIgetSave();
        openWindow();
        // A named document lets the test save without a file name being asked for.
        programDocuments()->setName(folder() + QStringLiteral("m.VRG"));
    }
    void TearDown() override {
        // A failed assertion can leave the measurement running, or SetUp can stop before there is
        // one, hence the null check. The run must end before the lines it fills are freed below.
        if (programMeasurement() && programMeasurement()->measuring()) {
            window->runCommand(QStringLiteral("Messungbeenden1"));
            until([] { return !programMeasurement()->measuring(); });
        }
        measuring::list::MultiLine().FreeListe();
        logger::tables::SystemTables().Neu();  // the network goes with the test
        logger::setup::MeasurementSetup().Neu();
        WiredProgramTest::TearDown();
        // The simulator goes only after the program's own tear-down, so the program never outlives
        // its logger while still wired.
        sim_.reset();
        // The global clock pointer is cleared last, before the member it points to is destroyed
        // with the fixture.
        platform::setTickClock(nullptr);
    }
    // Runs the event loop on the shortened ticks until the condition holds; false means the limit
    // of 3000 passed first.
    bool until(const std::function<bool()>& done) const {
        return testsupport::pumpUntil(done, shortTicks_, 3000);
    }

private:
    testsupport::IdleTickClock shortTicks_{std::chrono::milliseconds(20)};
    std::unique_ptr<ixonsim::testing::SimulatorProcess> sim_;
};

TEST_F(EndSave, TheUsersEndLeavesTheDocumentAsSaved) {
    auto* manager = dynamic_cast<diagrams::ui::TMultiDia*>(foundation::services().diagrams);
    ASSERT_NE(manager, nullptr);
    auto* diagram = dynamic_cast<diagrams::ui::TDiag*>(manager->AddDia(0, true, false));
    ASSERT_NE(diagram, nullptr);
    // Switched on before the save, so the document starts out clean with the overview in it, and a
    // later need to save can only come from the measurement.
    diagram->SetOverViewAn(true);
    ASSERT_TRUE(programDocuments()->SpeichereDatei());
    ASSERT_FALSE(programDocuments()->NeedToSave());

    window->runCommand(QStringLiteral("Messungstarten"));
    ASSERT_TRUE(programMeasurement()->measuring());
    measuring::list::TDLine* line = measuring::list::MultiLine().FindALineByDeviceAndChannel(2, 1);
    ASSERT_NE(line, nullptr);
    // Waits for at least one stored value, so that the end closes a run that really took data.
    ASSERT_TRUE(until([line] { return line->getAnzahl() > 0; })) << "no cycle";
    window->runCommand(QStringLiteral("Messungbeenden2"));
    // The command may return before the measurement is over; the checks below are meaningful only
    // once it has stopped.
    ASSERT_TRUE(until([] { return !programMeasurement()->measuring(); }));

    EXPECT_TRUE(diagram->ShouldShowOverView) << "the overview is back";
    EXPECT_FALSE(programDocuments()->NeedToSave()) << "the next open or start would ask to save";
}

}  // namespace
}  // namespace mainwindow::ui
