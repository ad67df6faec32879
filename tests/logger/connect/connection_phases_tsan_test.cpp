// Opening all connections with the error report, and the connect phase in which the modem dialogue
// owns the line.

#include <QStringList>

#include "logger/connect/connect_fixture.h"

namespace connecttest {
namespace {

// Drives the connection manager over echoing pseudo-terminal peers, checking what is left when one
// of several connections cannot open and who receives a line's bytes around a modem dialogue. The
// first test pairs a working serial line with a refused TCP port and compares the recorded report
// with the shown one. The modem fixture replaces dialling and hanging up with fakes, so that
// opening a line runs dial(), which collects the echo under modemLock_. Its test then follows
// received bytes to the dialogue, to the engine, and back to the dialogue after the hang-up.
TEST_F(ConnectTest, OpeningAllStopsAtTheFirstFailureAndClosesEverything) {
    std::vector<bool> windowsEnabled;
    services_.enableOtherWindows = [&](bool enabled) { windowsEnabled.push_back(enabled); };
    makeManager();
    rig::PtyPeer peer(scratch_, rig::toolPath("echopeer"));
    setCom(peer.path());
    bool created = false;
    const std::int32_t serial = manager_->AddStandardSerial(created);
    // Added after the serial line, so the failure comes when one connection is already open and
    // has to be closed again.
    manager_->AddTcpIp(QStringLiteral("127.0.0.1,%1").arg(rig::refusedPort()), created);

    manager_->SetOpen(true);
    EXPECT_FALSE(manager_->getOpen());
    EXPECT_FALSE(manager_->GetSingleOpen(serial)) << "the serial line opened first and was closed again";
    const QString report = connectText(kTextErrorOnOpeningSeveral) + QStringLiteral("\r\n");
    EXPECT_EQ(manager_->lastErrorText(), report);
    EXPECT_EQ(shown(), std::vector<QString>{report});
    EXPECT_EQ(windowsEnabled, (std::vector<bool>{false, true}));

    manager_->SetOpenShouldHandleExceptions(false);
    manager_->SetOpen(true);
    EXPECT_EQ(manager_->lastErrorText(), report) << "recorded";
    // shown() still holds the report of the first attempt, so a size of 1 means that the second
    // one added nothing.
    EXPECT_EQ(shown().size(), 1u) << "not shown";
}

// A modem line: the settings ask for the modem and the dialogue is a fake that talks to the echo peer.
class ModemLineTest : public ConnectTest {
protected:
    // The settings and both fakes are in place before makeManager(), so the first opening already
    // finds them.
    void SetUp() override {
        ConnectTest::SetUp();
        foundation::settings::WriteIniString("COMSETTINGS", "Modem", "1");
        foundation::settings::WriteIniString("CURRENTMODEM", "MODEM", "Test modem");
        services_.connectModem = [this](TBasisConnection& c) { dial(c); };
        services_.disconnectModem = [this](TBasisConnection&) { ++hangUps_; };
        makeManager();
        peer_ = std::make_unique<rig::PtyPeer>(scratch_, rig::toolPath("echopeer"));
    }
    void TearDown() override {
        ConnectTest::TearDown();
        peer_.reset();
    }

    // Sends a command and waits for its echo, which reaches the connect-phase observer.
    void dial(TBasisConnection& c) {
        // Installed before anything is sent, so that the first echoed byte already has a receiver.
        c.setOnConnectPhaseChar([this](TBasisConnection&, std::uint8_t byte) {
            std::lock_guard lock(modemLock_);
            modemReply_.append(char(byte));
            modemBytes_.wake();
        });
        EXPECT_EQ(c.PutBlock(asBytes("ATD\r")), 0) << "not connected yet";
        // PutBlock() has just taken 0 bytes because the line does not count as connected yet; the
        // dialogue therefore writes to the port directly.
        c.PutBlockToPort(asBytes("ATD\r"));
        const platform::TickTimer limit(platform::secondsToTicks(5));
        // Four bytes are "ATD" and the carriage return. The result is not checked here: after a
        // time-out the test's comparison of modemReply() fails instead.
        platform::waitFor(
            modemBytes_, [this] { return modemReply().size() >= 4; }, platform::Deadline::at(limit));
        // dial() runs inside the opening, where a new number is refused by an exception. It is
        // caught here so that it does not leave the callback, and its text is kept for the test
        // body.
        try {
            c.SetNumber("0815");
        } catch (const eModemNowNewNumber& e) {
            numberRefusal_ = e.message();
        }
    }
    // Builds the result from pointer and size, which copies the bytes under the lock; the caller's
    // array shares no buffer with the one the observer appends to.
    QByteArray modemReply() {
        std::lock_guard lock(modemLock_);
        return QByteArray(modemReply_.constData(), modemReply_.size());
    }

    std::unique_ptr<rig::PtyPeer> peer_;
    std::mutex modemLock_;
    QByteArray modemReply_;
    platform::WaitPoint modemBytes_;
    QString numberRefusal_;
    std::atomic<int> hangUps_{0};
};

TEST_F(ModemLineTest, DialogueOwnsTheLineWhileOpeningAndAfterHangingUp) {
    const std::int32_t handle = openSerial(peer_->path());
    ASSERT_TRUE(manager_->GetSingleOpen(handle)) << manager_->lastErrorText().toStdString();
    EXPECT_TRUE(manager_->ConnectionUseModem());
    EXPECT_EQ(modemReply(), QByteArray("ATD\r"))
        << "the modem's reply went to the dialogue, not to the engine";
    EXPECT_EQ(numberRefusal_, connectText(kTextNewNumberWhileOpening));

    EXPECT_EQ(manager_->PutBlock(asBytes("data")), 4);
    ASSERT_TRUE(engine_->awaitBytes(4));
    EXPECT_EQ(engine_->received(), QByteArray("data")) << "once connected, bytes belong to the engine";

    manager_->DettachActive(true);  // hangs up; the port stays open
    EXPECT_EQ(hangUps_.load(), 1);
    const std::shared_ptr<TBasisConnection> line = manager_->GetConnectionClass(handle);
    EXPECT_TRUE(line->getIsConnected());
    line->PutBlock(asBytes("RING\r"));
    const platform::TickTimer limit(platform::secondsToTicks(5));
    // modemReply_ is never cleared, so the limit counts both phases: 4 bytes of "ATD\r" plus 5 of
    // "RING\r" make 9.
    platform::waitFor(
        modemBytes_, [this] { return modemReply().size() >= 9; }, platform::Deadline::at(limit));
    EXPECT_EQ(modemReply(), QByteArray("ATD\rRING\r"))
        << "after hanging up, the line belongs to the dialogue again";
}

}  // namespace
}  // namespace connecttest
