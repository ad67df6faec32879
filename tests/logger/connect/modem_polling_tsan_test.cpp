// Measuring over a dialled modem line: the engine's queries reach the simulated logger network behind
// the simulated modem; the far end hanging up, a silent line and an incoming call while polling.
#include "logger/protocol/transfer.h"
#include "modem_line_fixture.h"

namespace modemtest {
namespace {

using logger::protocol::MeasurementRecord;
using logger::protocol::TTransfer;
using logger::protocol::testing::StoredImages;

// Runs measuring queries through the whole chain of engine, connection manager, modem dialogue and
// simulated modem with the logger network behind it. SetUp() opens the engine, whose hook supplies
// the number to dial, and query() then runs one cycle and returns six words to compare with
// values_ or, after a time-out, with markers_. The tests disturb the line with a ring, a hang-up
// or silence and count the hang-up commands sent on closing. The last test uses an engine of its
// own and takes the number from the phone book. The engine holds a plain pointer to the manager,
// so it has to go first.
class ModemPollingTest : public DialledLineTest {
protected:
    void SetUp() override {
        DialledLineTest::SetUp();
        // A fatal failure in the base SetUp() only returns from that function, possibly before
        // manager_ exists.
        if (HasFatalFailure())
            return;
        engine_ = std::make_unique<TTransfer>();
        engine_->useConnectionManager(manager_.get());
        TTransfer::OpenHooks hooks;
        hooks.createNetworkConnections = [this] { manager_->SetNewPhoneNumber(kConnectNumber); };
        engine_->setOpenHooks(hooks);
        engine_->SetOpen(true);
        ASSERT_TRUE(engine_->getOpen()) << manager_->lastErrorText().toStdString();
        // The engine made this connection itself, so open() never set handle_; without this line
        // connection() would look up the initial -1.
        handle_ = engine_->TransferConnectionHandle();
    }
    // engine_ is null when SetUp() gave up early. Otherwise it is closed and destroyed before the
    // base resets the manager it points to.
    void TearDown() override {
        if (engine_)
            engine_->SetOpen(false);
        engine_.reset();
        DialledLineTest::TearDown();
    }
    // A missing word becomes -1, so the result has six entries in any case. timedOut_ describes
    // the latest call only and must be checked before the next query.
    std::vector<int> query() {
        MeasurementRecord r;
        engine_->IxonCycle(1, 1, images_.ch(1), images_.ch(2), r);
        timedOut_ = r.timedOut();
        std::vector<int> w;
        for (int i = 0; i < 6; ++i)
            w.push_back(r.valueWord(i).value_or(-1));
        return w;
    }
    bool monitorShows(const QString& line) {
        return logger::protocol::testing::eventually(
            [&] { return monitor_.copy(monitor_.lines).contains(line); });
    }

    StoredImages images_;
    std::unique_ptr<TTransfer> engine_;
    bool timedOut_ = false;
    const std::vector<int> values_{100, 300, 200, 1000, 3000, 2000};
    const std::vector<int> markers_ = std::vector<int>(6, logger::protocol::kNoValueWord);
};

TEST_F(ModemPollingTest, QueriesReachTheNetworkAndClosingHangsUp) {
    EXPECT_EQ(query(), values_);
    EXPECT_FALSE(timedOut_);
    // An incoming call on the busy line is only shown.
    ASSERT_TRUE(sim_->inject("ring"));
    EXPECT_TRUE(monitorShows("RING"));
    EXPECT_EQ(query(), values_);
    EXPECT_TRUE(dialler_->modemConnected(*connection()));

    engine_->SetOpen(false);
    EXPECT_FALSE(engine_->getOpen());
    // The modem's log covers the whole test, so a count of 1 also shows that the ring and the
    // queries caused no hang-up.
    EXPECT_EQ(sim_->texts("event").count("escape"), 1);
    EXPECT_EQ(sim_->texts("rx").count("ATH0"), 1);
    EXPECT_EQ(sim_->texts("event").count("hung up"), 1);
}

// After "hangup" the dialogue knows that the call is over and closing sends no ATH0. After
// "silent" it still counts as connected although the queries time out, so closing sends one.
TEST_F(ModemPollingTest, FarEndHangsUpOrLineGoesSilentWhilePolling) {
    struct Case {
        const char* what;
        const char* injection;
        bool stillConnected;
        int hangUps;  // hang-up commands sent when the line closes
    };
    const Case cases[] = {
        {"the far end hangs up", "hangup", false, 0},
        {"the line goes silent", "silent", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first row uses the line opened by SetUp(); each row closes it at its end, so the
        // second has to dial again.
        if (!engine_->getOpen()) {
            engine_->SetOpen(true);
            ASSERT_TRUE(engine_->getOpen()) << manager_->lastErrorText().toStdString();
        }
        // The log keeps growing from row to row, so only the difference counts.
        const qsizetype hangUpsBefore = sim_->texts("rx").count("ATH0");
        EXPECT_EQ(query(), values_);
        ASSERT_TRUE(sim_->inject(c.injection));
        for (int poll = 0; poll < 2; ++poll) {
            EXPECT_EQ(query(), markers_);
            EXPECT_TRUE(timedOut_);
        }
        // Asks the engine for its current handle, because handle_ dates from SetUp() and the line
        // may have been reopened since.
        EXPECT_EQ(
            dialler_->modemConnected(*manager_->GetConnectionClass(engine_->TransferConnectionHandle())),
            c.stillConnected);
        if (!c.stillConnected) {
            EXPECT_TRUE(monitor_.copy(monitor_.lines).contains("NO CARRIER"));
        }
        engine_->SetOpen(false);
        EXPECT_EQ(sim_->texts("rx").count("ATH0") - hangUpsBefore, c.hangUps);
    }
}

// The engine asks the phone book plugged in by the program entry when its open hooks bring no choice.
TEST_F(DialledLineTest, OpeningAsksThePluggedInPhoneBook) {
    TTransfer engine;
    engine.useConnectionManager(manager_.get());
    TTransfer::OpenHooks hooks;
    hooks.needsDialNumber = [] { return true; };
    engine.setOpenHooks(hooks);
    int asked = 0;
    logger::protocol::setPhoneBookChoice([&] {
        ++asked;
        return QString(kConnectNumber);
    });
    // Starts without a current number, so that the one found after opening must come from the
    // choice above.
    logger::protocol::setCurrentDialNumber({});
    engine.SetOpen(true);
    EXPECT_TRUE(engine.getOpen());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(logger::protocol::CurrentDialNumber(), kConnectNumber);
    engine.SetOpen(false);
    // The choice is global and its lambda refers to the local counter, so it must be removed
    // before the test returns.
    logger::protocol::setPhoneBookChoice({});
    logger::protocol::setCurrentDialNumber({});
}

}  // namespace
}  // namespace modemtest
