// The pump control window offscreen against three particle-counter loggers of the simulated network
// (tools/ixonsim on a pseudo-terminal, the engine on short real ticks): switching all on with one
// already on, a refused switch, the marker samples and the event of a switch while measuring, the
// cycle's busy flag, and the rights of the plain user role.
#include "diagrams/ui/pump_window.h"
#include "diagrams/ui/multi_dia.h"
#include "engine_on_line.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/services.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/program_dir_fixture.h"
#include "foundation/time/rlm.h"
#include "foundation/util/ansi.h"
#include "foundation/util/le_bytes.h"
#include "logger/images/channel.h"
#include "logger/images/image_factory.h"
#include "logger/protocol/dect_settings.h"
#include "logger/protocol/transfer.h"
#include "logger/services.h"
#include "logger/tables/systemtabelle.h"
#include "measuring/cycle/cycle_calls.h"
#include "measuring/list/list_fixture.h"
#include "measuring/list/logger_line_list.h"
#include "measuring/pumps/pump_control.h"
#include "platform/idle_tick_clock.h"
#include "sim_process_support.h"

#include <QPointer>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <thread>

namespace diagrams::ui {
namespace {

using ixonsim::testing::Route;
using ixonsim::testing::SimulatorProcess;
namespace er = foundation::event_record;

// Three eight-channel loggers; the pump of 292 runs already.
const char* const kPumpNetwork =
    R"({"devices": [{"canId": 291, "type": 10}, {"canId": 292, "type": 10, "pump": true},
                                                 {"canId": 293, "type": 10}]})";

// Keeps a copy of each added record in call order, so a test can check both the number of events
// and their bytes.
class RecordingEvents final : public foundation::EventStore {
public:
    std::vector<foundation::EventRecordBytes> records;
    // Returns the new length of the list, so the first record gets number 1, not 0.
    std::int32_t Add(const foundation::EventRecordBytes& record) override {
        records.push_back(record);
        return static_cast<std::int32_t>(records.size());
    }
    // Bulk inserts need no handling: a record is in the list as soon as Add returns, with or
    // without a bulk insert around it.
    void StartMassenInsert() override {}
    void BeendeMassenInsert() override {}
};

// User accounts with a fixed user, "Anna", and a role that a test can change while a window is
// open. Writing role calls no handler; the test has to run the observers itself.
class PlainAccounts final : public foundation::UserAccounts {
public:
    int role = 1;
    QString activeUser() const override { return QStringLiteral("Anna"); }
    bool systemOpen() const override { return true; }
    int userRole() const override { return role; }
    void setSaveStart(bool) override {}
    void LoadUserFile() override {}
    void SetNewSystemoffenZeit() override {}
    void holdIdleLock(bool) override {}
    // One handler per key: a second registration under the same key replaces the first, and an
    // empty handler removes the entry. An empty map therefore shows that whoever registered has
    // also signed off.
    void AddFormOpenChanged(std::int32_t key, std::function<void()> handler, const void*) override {
        if (handler) {
            observers[key] = std::move(handler);
        } else {
            observers.erase(key);
        }
    }
    std::map<std::int32_t, std::function<void()>> observers;
};

// Does not own the object: the factory in SetUp hands the accounts over and keeps this pointer for
// the tests. Use it only between SetUp and TearDown of the same test.
PlainAccounts* g_pumpAccounts = nullptr;

class PumpWindow : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        dialogs_test::ensureApplication();
        logger::protocol::LoadDectSettings();
        // The clock goes in before open() creates the engine, and TearDown takes it out after the
        // engine is gone, so the engine does not outlive its clock.
        platform::setTickClock(&shortTicks);
        // The factory has to be registered before InitUserVerwaltung, so that the accounts set up
        // there are the PlainAccounts of this test.
        foundation::setUserAccountsFactory([] {
            auto accounts = std::make_unique<PlainAccounts>();
            g_pumpAccounts = accounts.get();
            return accounts;
        });
        foundation::InitUserVerwaltung();
        // This pointer and the line list below lead to members of the fixture, while the services
        // are global. TearDown sets both back to null before the members are destroyed.
        foundation::services().eventStore = &events;
        logger::loggerServices().lineList = &lineList;

        // The master list: the three loggers as particle counters, and a two-channel logger.
        const std::int32_t table = tables.GetHandle(tables.Add("Halle"));
        // Each logger gets its table entry first and then an image with its own id and
        // description. The description, such as "Zähler 292", is what the window's rows show and
        // what the event record carries as the channel.
        for (const std::int32_t id : {291, 292, 293}) {
            tables.addCanID(table, id, 10);
            auto image = logger::images::createImageForTypeCode(10);
            image->Setkennung(static_cast<std::uint16_t>(id));
            image->getKanal(1)->setSensorArt(35);
            image->SetGeraetebeschreibung(foundation::util::toAnsi(QStringLiteral("Zähler %1").arg(id)));
            tables.SetEEPromData(id, *image);
        }
        // This entry has another type and gets no image here; it is the counterexample that must
        // not produce a row in the window.
        tables.addCanID(table, 1, 1);
        measuring::list::cycleHooks().deviceImage = [this](std::int32_t id) {
            return tables.getEEPromData(id);
        };
    }
    // The engine is closed and destroyed first, while the services, the accounts and the tick
    // clock it ran with are still in place. The null check covers a test that ended before open(),
    // for example because the simulator did not start.
    void TearDown() override {
        if (engineLine)
            engineLine->engine.SetOpen(false);
        engineLine.reset();
        logger::loggerServices().lineList = nullptr;
        foundation::services().eventStore = nullptr;
        foundation::UserExit();
        foundation::setUserAccountsFactory({});
        platform::setTickClock(nullptr);
        ProgramDirTest::TearDown();
    }
    // Needs a running simulator, because the serial link is pointed at its pseudo-terminal before
    // the engine line is built. The function returns void because ASSERT_TRUE leaves it with a
    // plain return.
    void open(const SimulatorProcess& sim) {
        logger::protocol::testing::nameSerialLink(sim.ptyPath());
        engineLine = std::make_unique<logger::protocol::testing::EngineOnLine>();
        engineLine->engine.SetOpen(true);
        ASSERT_TRUE(engineLine->engine.getOpen()) << engineLine->manager.lastErrorText().toStdString();
    }
    // The window over the test's tables and engine, shown (its first show queries every pump).
    TfrmPumpensteuerung* show() {
        // The window has no parent, so the test must close or delete it. It has to go before
        // TearDown, since its pump control was given pointers to the tables and to the engine.
        auto* w = new TfrmPumpensteuerung(
            std::make_unique<measuring::pumps::PumpControl>(&tables, &engineLine->engine));
        w->show();
        return w;
    }
    // Counts the commands of one kind that the program sent, from the start of the simulator on.
    // The count never starts over, so tests compare running totals or take a value beforehand.
    // "?P" is the query of a pump, "%P" the switch.
    static std::size_t sent(const SimulatorProcess& sim, const char* kind) {
        std::size_t n = 0;
        for (const auto& e : sim.log()) {
            n += e.fromProgram && e.kind == kind ? 1 : 0;
        }
        return n;
    }
    static QString text(int id) { return measuring::pumps::pumpText(id); }

    testsupport::IdleTickClock shortTicks{std::chrono::milliseconds(10)};
    std::unique_ptr<logger::protocol::testing::EngineOnLine> engineLine;
    // The order matters: lineList is built from rig.lines, so rig must be declared before it and
    // is destroyed after it.
    measuring::testing::ListRig rig;
    measuring::list::LoggerLineList lineList{rig.lines};
    logger::tables::TSystemtabelle tables;
    RecordingEvents events;
};

TEST_F(PumpWindow, AllOnSendsTwoSwitchesAndARefusalShowsTheFailureText) {
    SimulatorProcess sim(Route::SocatPty, {kPumpNetwork, {}, {"--baud", "38400", "--turnaround-ms", "2"}});
    ASSERT_TRUE(sim.ok()) << sim.error().toStdString();
    open(sim);
    QPointer<TfrmPumpensteuerung> w = show();
    ASSERT_EQ(w->rows().size(), 3u);  // the two-channel logger has no row
    EXPECT_EQ(w->rows()[1]->Beschreibung(), QStringLiteral("Zähler 292"));
    EXPECT_EQ(w->rows()[1]->Status(), TIpStatus::ipAn);
    EXPECT_EQ(w->rows()[0]->Status(), TIpStatus::ipAus);
    EXPECT_TRUE(tables.getEEPromData(292)->GetPumpeIstAn());
    EXPECT_EQ(w->statusText(), QString());
    // One query for each of the three rows, sent by the first show.
    EXPECT_EQ(sent(sim, "?P"), 3u);

    // 292 runs already, so only 291 and 293 get a switch command: two commands and two events.
    QTest::mouseClick(w->allOnButton(), Qt::LeftButton);
    EXPECT_EQ(sent(sim, "%P"), 2u);
    for (TIndicatorPanel* row : w->rows()) {
        EXPECT_EQ(row->Status(), TIpStatus::ipAn);
    }
    EXPECT_EQ(w->statusText(), QString());
    // The size is tested first, so records[0] is not read from an empty list.
    EXPECT_TRUE(events.records.size() == 2 &&
                events.records[0][er::kAction] == measuring::pumps::kActionPumpOn);
    dialogs_test::saveScreenshot(w, QStringLiteral("pump_window_all_on"));

    // The second logger refuses: its row stays on, the status bar shows the failure after the run.
    sim.setFaults(R"({"faults": [{"command": "%P", "canId": 292, "action": "refuse"}]})");
    // All three pumps are on now, so three more commands go out, 2 + 3 = 5. The refused one counts
    // as sent, and the run still goes on to 293. Only the two accepted switches add events, 2 + 2
    // = 4.
    QTest::mouseClick(w->allOffButton(), Qt::LeftButton);
    EXPECT_EQ(sent(sim, "%P"), 5u);
    EXPECT_EQ(w->rows()[0]->Status(), TIpStatus::ipAus);
    EXPECT_EQ(w->rows()[1]->Status(), TIpStatus::ipAn);
    EXPECT_EQ(w->rows()[2]->Status(), TIpStatus::ipAus);
    EXPECT_EQ(w->statusText(), text(measuring::pumps::kPumpSwitchFailed));
    EXPECT_EQ(events.records.size(), 4u);  // no event for the refused switch
    w->close();
    // Closing the window only schedules its deletion. No event loop runs here, so the deferred
    // delete has to be delivered by hand before the QPointer can turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

TEST_F(PumpWindow, SwitchingOffWhileMeasuringMarksEveryActiveLineAndWritesTheEvent) {
    SimulatorProcess sim(Route::SocatPty, {kPumpNetwork, {}, {"--baud", "38400", "--turnaround-ms", "2"}});
    ASSERT_TRUE(sim.ok()) << sim.error().toStdString();
    open(sim);
    // Two channels of the switched logger and one of another logger: the markers must reach both a
    // and b, while other stays empty.
    measuring::line::TDLine& a = rig.add(292, 1, rig.channel());
    measuring::line::TDLine& b = rig.add(292, 3, rig.channel());
    measuring::line::TDLine& other = rig.add(291, 1, rig.channel());
    QPointer<TfrmPumpensteuerung> w = show();
    TIndicatorPanel* row = w->rowOf(292);
    ASSERT_NE(row, nullptr);

    // Not measuring: image and event, no samples.
    QTest::mouseClick(row->switchButton(), Qt::LeftButton);
    EXPECT_EQ(row->Status(), TIpStatus::ipAus);
    EXPECT_FALSE(tables.getEEPromData(292)->GetPumpeIstAn());
    EXPECT_EQ(a.getAnzahl(), 0);
    ASSERT_EQ(events.records.size(), 1u);

    // Measuring: the stop marker at the current time in both lines of the logger, none elsewhere.
    rig.lines.StartMessung();
    QTest::mouseClick(row->switchButton(), Qt::LeftButton);  // on again
    // The two readings enclose the press, so the marker's time must lie between them. Both bounds
    // are inclusive, because the clock may show the same value before and after.
    const std::int32_t from = foundation::time::rlm().GMD();
    QTest::mouseClick(row->switchButton(), Qt::LeftButton);  // off
    const std::int32_t to = foundation::time::rlm().GMD();
    rig.lines.BeendeMessung();
    for (measuring::line::TDLine* line : {&a, &b}) {
        // Two samples in each line: the first from switching on, the second from switching off.
        // The press before the measurement left none.
        ASSERT_EQ(line->getAnzahl(), 2);
        EXPECT_EQ(line->getDatenWert(1), 1.7e302);
        EXPECT_GE(line->getDatenTime(2), from);  // the current time
        EXPECT_LE(line->getDatenTime(2), to);
        EXPECT_EQ(line->getDatenWert(2), 1.7e301);
    }
    EXPECT_EQ(other.getAnzahl(), 0);
    // Off before the measurement, then on and off during it: three events, and the last belongs to
    // the same press as the second marker.
    ASSERT_EQ(events.records.size(), 3u);
    const foundation::EventRecordBytes& r = events.records.back();
    EXPECT_EQ(r[er::kKind], 3);
    EXPECT_EQ(r[er::kAction], 6);
    // The event and the marker must carry exactly the same time, not two separate readings of the
    // clock.
    EXPECT_EQ(foundation::util::getLE<std::int32_t>(r, er::kTime), b.getDatenTime(2));
    EXPECT_EQ(foundation::util::readShortString(std::span(r).subspan(er::kChannel, 21)),
              QStringLiteral("Zähler 292"));
    EXPECT_EQ(foundation::util::readShortString(std::span(r).subspan(er::kActionUser, 256)),
              QStringLiteral("Anna"));
    EXPECT_EQ(foundation::util::getLE<std::uint32_t>(r, er::kValidity), er::kValidityTag);
    delete w;
}

TEST_F(PumpWindow, APressBeforeADueCycleIsRefusedAndThePlainUserRoleDisablesTheSwitches) {
    SimulatorProcess sim(Route::SocatPty, {kPumpNetwork, {}, {"--baud", "38400", "--turnaround-ms", "2"}});
    ASSERT_TRUE(sim.ok()) << sim.error().toStdString();
    open(sim);
    QPointer<TfrmPumpensteuerung> w = show();
    TIndicatorPanel* row = w->rowOf(291);
    ASSERT_NE(row, nullptr);

    // The cycle controller runs the before-cycle callbacks two seconds before a due cycle.
    std::thread([] { measuring::cycle::CycleCallClass().RunBeforeCycle(); }).join();
    // Taken after the window is shown, so the refused press must leave this count as it is and the
    // accepted one must raise it by exactly one.
    const std::size_t before = sent(sim, "%P");
    QTest::mouseClick(row->switchButton(), Qt::LeftButton);
    EXPECT_EQ(w->statusText(), text(measuring::pumps::kPumpComBusy));
    EXPECT_EQ(row->Status(), TIpStatus::ipAus);
    EXPECT_EQ(sent(sim, "%P"), before);
    EXPECT_TRUE(events.records.empty());
    // Once the cycle is over, the same press on the same row goes through, so the refusal left
    // nothing blocked.
    std::thread([] { measuring::cycle::CycleCallClass().RunAfterCycle(); }).join();
    QTest::mouseClick(row->switchButton(), Qt::LeftButton);
    EXPECT_EQ(row->Status(), TIpStatus::ipAn);
    EXPECT_EQ(sent(sim, "%P"), before + 1);

    // The plain user role: switches and the three commands disabled, closing and help stay.
    ASSERT_NE(g_pumpAccounts, nullptr);
    g_pumpAccounts->role = 2;
    // Stands in for the notice of a changed role. The loop walks the live map, so a handler must
    // not remove its own entry while it runs.
    for (auto& [key, handler] : g_pumpAccounts->observers) {
        handler();
    }
    for (TIndicatorPanel* r : w->rows()) {
        EXPECT_FALSE(r->switchButton()->isEnabled());
    }
    EXPECT_FALSE(w->allOnButton()->isEnabled());
    EXPECT_FALSE(w->requeryButton()->isEnabled());
    EXPECT_TRUE(w->closeButton()->isEnabled());
    dialogs_test::saveScreenshot(w, QStringLiteral("pump_window_plain_user"));
    delete w;
    // Checked while the accounts still exist, as UserExit runs only in TearDown. The map can be
    // empty only if the window passed an empty handler for each key it had registered.
    EXPECT_TRUE(g_pumpAccounts->observers.empty());  // the window left the accounts
}

TEST_F(PumpWindow, NoParticleCounterShowsAnEmptyWindowAndTheHiddenQueryRecordsTheStates) {
    SimulatorProcess sim(Route::SocatPty, {kPumpNetwork, {}, {"--baud", "38400", "--turnaround-ms", "2"}});
    ASSERT_TRUE(sim.ok()) << sim.error().toStdString();
    open(sim);
    {
        // The hidden query at measurement start: every state into the images, nothing else.
        measuring::pumps::PumpControl control(&tables, &engineLine->engine);
        // Works without a window: the states land in the images, and the message stays empty when
        // all three loggers answer.
        control.queryAll();
        EXPECT_TRUE(tables.getEEPromData(292)->GetPumpeIstAn());
        EXPECT_FALSE(tables.getEEPromData(291)->GetPumpeIstAn());
        EXPECT_TRUE(control.queryMessage.isEmpty());
        EXPECT_TRUE(events.records.empty());
    }
    // A logger that does not answer: the query text.
    sim.setFaults(R"({"faults": [{"command": "?P", "canId": 293, "action": "silent"}]})");
    {
        // A fresh control, so the message can only come from this query. One silent logger out of
        // three is enough to set it.
        measuring::pumps::PumpControl control(&tables, &engineLine->engine);
        control.queryAll();
        EXPECT_EQ(control.queryMessage, text(measuring::pumps::kPumpQueryFailed));
    }
    // Leaves only the two-channel logger in the tables, which gets no row.
    for (const std::int32_t id : {291, 292, 293}) {
        tables.deleteWithCanID(id);
    }
    QPointer<TfrmPumpensteuerung> w = show();
    EXPECT_TRUE(w->rows().empty());
    EXPECT_TRUE(w->allOnButton()->isEnabled());  // as designed
    delete w;
}

// The diagram manager asks every pump once at each start of a measurement (the images learn the
// states; no event, no marker), and keeps one pump window at a time.
TEST_F(PumpWindow, TheManagersStartQueriesEveryPumpAndItsCommandKeepsOneWindow) {
    SimulatorProcess sim(Route::SocatPty, {kPumpNetwork, {}, {"--baud", "38400", "--turnaround-ms", "2"}});
    ASSERT_TRUE(sim.ok()) << sim.error().toStdString();
    open(sim);
    measuring::line::TDLine& line = rig.add(292, 1, rig.channel());
    TMultiDia multi(nullptr);
    // Gives the manager a pump control over the test's tables and engine. It must be set before
    // the first StartMessung, which already queries the pumps.
    multi.makePumpControl = [this] {
        return std::make_unique<measuring::pumps::PumpControl>(&tables, &engineLine->engine);
    };
    // With the image set to off beforehand, the state found after the start can only come from the
    // query.
    tables.SetPumpenStatus(292, true, false);  // the image says off; the pump runs
    ASSERT_FALSE(tables.getEEPromData(292)->GetPumpeIstAn());
    multi.StartMessung();
    EXPECT_EQ(sent(sim, "?P"), 3u);
    EXPECT_TRUE(tables.getEEPromData(292)->GetPumpeIstAn());
    multi.StartMessung();  // already measuring: nothing
    EXPECT_EQ(sent(sim, "?P"), 3u);
    multi.BeendeMessung();
    // A new start after a stop asks all three pumps again, 3 + 3 = 6.
    multi.StartMessung();
    EXPECT_EQ(sent(sim, "?P"), 6u);
    multi.BeendeMessung();
    EXPECT_TRUE(events.records.empty());
    // The line belongs to the logger whose state has just changed from off to on in the image, yet
    // a query leaves no marker in it.
    EXPECT_EQ(line.getAnzahl(), 0);
    EXPECT_EQ(sent(sim, "%P"), 0u);

    multi.PumpenSteuerung();
    QPointer<QWidget> first = multi.pumpWindow();
    ASSERT_FALSE(first.isNull());
    // The second command must bring back the same window, so the pointers are compared.
    multi.PumpenSteuerung();
    EXPECT_EQ(multi.pumpWindow(), first.data());
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    // After the deletion the manager must report no window instead of a dangling pointer; the next
    // command then creates a new one.
    EXPECT_EQ(multi.pumpWindow(), nullptr);
    multi.PumpenSteuerung();
    EXPECT_NE(multi.pumpWindow(), nullptr);
    // Deleted directly, so that the window is gone before the manager and the engine are.
    delete multi.pumpWindow();
}

}  // namespace
}  // namespace diagrams::ui
