// A network's connection through the connection manager, its actuators, and the CAN displays that
// follow the loggers they show.

#include "foundation/settings/ini.h"
#include "foundation/settings/program_dir_fixture.h"
#include "logger/connect/connection_manager.h"
#include "logger/images/can_display.h"
#include "logger/images/image_factory.h"
#include "logger/protocol/transfer.h"
#include "logger/tables/network_services.h"
#include "logger/tables/systemtabelle.h"
#include "platform/qt_test_app.h"

#include <gtest/gtest.h>

namespace logger::tables {
namespace {

// Keeps the calls in order, so a test checks both which registrations were made and their
// sequence.
class RecordingActuators : public ActuatorRegistry {
public:
    void AddForIxonArray(tIxonArray&) override { calls << "AddForIxonArray"; }
    void AddGruppenAktoren(tIxonArray&) override { calls << "AddGruppenAktoren"; }
    void DeleteForIxonArray(tIxonArray&) override { calls << "DeleteForIxonArray"; }
    void DeleteGruppenAktoren(tIxonArray&) override { calls << "DeleteGruppenAktoren"; }
    QStringList calls;
};

// A transfer window whose runs end with the results given, one per run.
class ScriptedProgrammer : public DisplayProgrammer {
public:
    struct Run {
        std::int32_t canId;
        QString message;
        std::int32_t handle;
    };
    class Session : public DisplayProgrammingSession {
    public:
        // Counts the session on opening and keeps a reference, so a session must not outlive its
        // programmer.
        explicit Session(ScriptedProgrammer& p) : p_(p) { ++p_.sessions; }
        int Run(std::int32_t canId, const images::TIxon200&, const QString& message,
                std::int32_t handle) override {
            p_.runs.push_back({canId, message, handle});
            // The run was just added, so the size is at least 1 and the index starts at 0. When
            // the script is used up its last result repeats: with {1, 0}, run 3 gives min(3, 2) -
            // 1 = 1, again 0. An empty script gives 0.
            return p_.results.empty() ? 0 : p_.results[std::min(p_.runs.size(), p_.results.size()) - 1];
        }

    private:
        ScriptedProgrammer& p_;
    };
    std::unique_ptr<DisplayProgrammingSession> openSession() override {
        return std::make_unique<Session>(*this);
    }
    std::vector<int> results;
    // Also the position in the script: clearing it starts the results from the first one again.
    std::vector<Run> runs;
    int sessions = 0;
};

class NetworkConnect : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        engine.useConnectionManager(&manager);
        // Hands out addresses of fixture members, so TearDown must clear them before those members
        // are destroyed.
        networkServices() = {&actuators, &programmer, &engine};
    }
    void TearDown() override {
        networkServices() = {};
        ProgramDirTest::TearDown();
    }

    // The manager's I/O thread needs the application object.
    const bool app_ = (testsupport::coreApp(), true);
    // Members are built in order of declaration, so app_ exists before the manager. The engine
    // follows because it keeps using the manager and must be destroyed first.
    connect::TConnectionManager manager;
    protocol::TTransfer engine;
    RecordingActuators actuators;
    ScriptedProgrammer programmer;
};

TEST_F(NetworkConnect, TcpNetworksGetAConnectionOfTheirOwnAndGiveItBack) {
    tIxonArray network;
    // Type 6 is a central actuator and type 7 a group actuator. The central one is why
    // AddForIxonArray is expected here and missing for the empty networks of the next test.
    network.addCanID(3, 6);
    network.addCanID(7, 7);
    network.SetUseTCPIPEntry(true);
    network.SetIpEntry("127.0.0.1,8000");
    const std::int32_t handle = network.GenerateNecessaryConnection(true);
    EXPECT_NE(handle, -1);
    EXPECT_EQ(network.connectionHandle(), handle);
    EXPECT_EQ(manager.GetConnectionCount(), 1);
    EXPECT_EQ(actuators.calls, (QStringList{"AddForIxonArray", "AddGruppenAktoren"}));

    network.RemoveNecessaryConnection();
    // -1 stands for no connection; the handle must return to it so that a released connection is
    // not used again.
    EXPECT_EQ(network.connectionHandle(), -1);
    EXPECT_EQ(manager.GetConnectionCount(), 0);
    // Skips the two Add calls, leaving just those made by the removal.
    EXPECT_EQ(actuators.calls.mid(2), (QStringList{"DeleteForIxonArray", "DeleteGruppenAktoren"}));
}

TEST_F(NetworkConnect, OtherNetworksShareTheStandardConnection) {
    // Must be written before the first connection is made. The path lies in the test folder, so no
    // serial port of the machine is named.
    foundation::settings::WriteIniString("COMSETTINGS", "Com", folder() + "tty");
    tIxonArray first;
    tIxonArray second;
    const std::int32_t a = first.GenerateNecessaryConnection(true);
    const std::int32_t b = second.GenerateNecessaryConnection(true);
    EXPECT_NE(a, -1);
    EXPECT_EQ(a, b);
    // Two networks with equal handles count as one connection, unlike a TCP network, which gets
    // its own.
    EXPECT_EQ(manager.GetConnectionCount(), 1);
    EXPECT_EQ(actuators.calls,
              (QStringList{"AddGruppenAktoren", "AddGruppenAktoren"}));  // no central actuator
    first.RemoveNecessaryConnection();
    second.RemoveNecessaryConnection();
}

// A registry with logger 5 and a display 20 whose slot shows logger 5 with stale settings.
struct DisplayFixture {
    TSystemtabelle tables;
    std::shared_ptr<tIxonArray> network;
    DisplayFixture() {
        tables.Add("Netz");
        const std::int32_t h = tables.GetHandle(0);
        network = tables.getIxonArray(h);
        // The ids are entered before their images are set: 5 and 8 as two-channel loggers, 20 as a
        // CAN display.
        tables.addCanID(h, 5, 1);
        tables.addCanID(h, 8, 1);
        tables.addCanID(h, 20, 30);
        for (std::int32_t id : {5, 8}) {
            auto logger = images::createImageForTypeCode(1);
            logger->Setkennung(static_cast<std::uint16_t>(id));
            logger->getKanal(1)->setLoggingModus(1);
            logger->getKanal(1)->setSpeicherModus(1);
            // The display below never gets its decimal places set, so this 2 can only reach its
            // slot when the display is adapted.
            logger->getKanal(1)->setKommastelle(2);
            tables.SetEEPromData(id, *logger);
        }
        images::TCanDisplay display;
        display.Setkennung(20);
        // Slot 1 shows logger 5 and slot 2 logger 8. The second slot lets the deletion test see
        // the remaining one move up.
        display.SetAktKanaele(2);
        display.SetCDCanKennung(1, 5);
        display.SetCDKanal(1, 1);
        display.SetCDCanKennung(2, 8);
        display.SetCDKanal(2, 1);
        tables.SetEEPromData(20, display);
    }
    const images::TCanDisplay& display(const std::shared_ptr<tIxonArray>& in) const {
        // The cast relies on id 20 having been entered with type 30 and on its image being
        // present.
        return static_cast<const images::TCanDisplay&>(*in->getEEPromData(20));
    }
};

// Adapting a display's settings and writing them to the device are separate steps: in all three
// cases the settings end up matching, but only a successful run clears the changed flag.
TEST_F(NetworkConnect, ChangedDisplaysAreProgrammedAndKeepTheirFlagUntilWritten) {
    struct Case {
        const char* what;
        bool wired;
        std::vector<int> results;
        bool stillChanged;
    };
    for (const Case& c : {Case{"written", true, {1}, false}, Case{"refused", true, {0}, true},
                          Case{"no transfer window", false, {}, true}}) {
        SCOPED_TRACE(c.what);
        programmer.runs.clear();
        programmer.results = c.results;
        // A null programmer stands for a program without a transfer window; nothing can run then,
        // so the flag has to stay.
        networkServices().displays = c.wired ? &programmer : nullptr;
        DisplayFixture f;
        EXPECT_FALSE(f.network->PruefeAlleCandisplays());
        f.network->UpdateAllCandisplays(true);
        const auto& d = f.display(f.network);
        EXPECT_EQ(d.getCDKommastelle(1), 2);  // adapted to the logger
        EXPECT_EQ(d.GetisChanged(), c.stillChanged);
        EXPECT_TRUE(f.network->PruefeAlleCandisplays());
        if (c.wired) {
            // Fatal, because the next lines index runs[0].
            ASSERT_EQ(programmer.runs.size(), 1u);
            EXPECT_EQ(programmer.runs[0].canId, 20);
            EXPECT_EQ(programmer.runs[0].message, "Programmiere Gerät ID 20");
            EXPECT_EQ(programmer.runs[0].handle, f.network->connectionHandle());
        }
        // A display that keeps its flag is tried again at the next programming.
        programmer.runs.clear();
        f.network->LowProgrammiereNeueCandisplays();
        // One retry is expected only after the refusal. A written display has lost its flag, and
        // without a transfer window no run can be recorded.
        EXPECT_EQ(programmer.runs.size(), c.wired && c.stillChanged ? 1u : 0u);
    }
}

TEST_F(NetworkConnect, DeletingALoggerFromATableTakesItOffTheDisplays) {
    DisplayFixture f;
    EXPECT_TRUE(f.network->AreThereAffectedDisplays(5));
    EXPECT_FALSE(f.network->AreThereAffectedDisplays(9));
    // While the block is set no display counts as affected, even though slot 1 still shows logger
    // 5. It is lifted again before the deletion.
    f.network->SetblockAutoCanDisplaySettings(true);
    EXPECT_FALSE(f.network->AreThereAffectedDisplays(5));
    f.network->SetblockAutoCanDisplaySettings(false);

    f.network->deleteWithCanID(5);
    // Both the registry's master table and the network's own table hold display 20, and both must
    // drop the slot. The count goes from 2 to 1 and logger 8 moves from slot 2 to slot 1.
    for (const auto& in : {f.tables.master(), f.network}) {
        const auto& d = f.display(in);
        EXPECT_EQ(d.GetAktKanaele(), 1);
        EXPECT_EQ(d.GetCDCanKennung(1), 8);
    }
    // The logger itself stays known to the registry, although its slot is gone from the display in
    // both tables.
    EXPECT_TRUE(f.tables.GetCanIDExists(5));  // only this table lost it
    EXPECT_EQ(f.network->FindCanID(5), -1);
}

}  // namespace
}  // namespace logger::tables
