// One exchange at a time, between the main thread and the cycle thread, over a slow echo peer.

#include <QCoreApplication>
#include <QMetaObject>

#include <thread>

#include "logger/connect/connect_fixture.h"
#include "platform/message_target.h"

namespace connecttest {
namespace {

// The peer answers 200 ms late, so that every exchange is still waiting when the other thread acts.
class ExchangeTest : public ConnectTest {
protected:
    // The peer comes first because its path is the port to open. A failed assertion here is fatal,
    // so the test body does not run without an open line.
    void SetUp() override {
        ConnectTest::SetUp();
        peer_ = std::make_unique<rig::PtyPeer>(scratch_, rig::toolPath("echopeer"),
                                               std::vector<std::string>{"--delay-ms", "200"});
        openSerial(peer_->path());
        ASSERT_TRUE(manager_->getOpen()) << manager_->lastErrorText().toStdString();
    }
    // Reverse order of SetUp(): the base fixture is taken down while the peer still holds the
    // other end of the line.
    void TearDown() override {
        ConnectTest::TearDown();
        peer_.reset();
    }

    // A flag that one thread sets and another waits for.
    struct Signal {
        platform::WaitPoint point;
        std::atomic<bool> on{false};
        // The flag is stored before the wake, so a woken waiter finds it set. Nothing clears it
        // again: an await() that starts after set() is satisfied at once, and a Signal serves for
        // one event only.
        void set() {
            on = true;
            point.wake();
        }
        bool await() {
            const platform::TickTimer limit(platform::secondsToTicks(10));
            return platform::waitFor(
                point, [this] { return on.load(); }, platform::Deadline::at(limit));
        }
    };

    std::unique_ptr<rig::PtyPeer> peer_;
};

constexpr int kLockMessage = platform::WM_USER + 1;

// The cycle thread waits until the main thread is inside its exchange, then sends it a blocking
// message. If the exchange did not serve that message, the main thread would go on to join() a
// thread still blocked in send().
TEST_F(ExchangeTest, MainThreadExchangeServesTheLockMessageAndTheCycleWaitsItsTurn) {
    platform::MessageTarget mainWindow;
    std::atomic<bool> mainInExchange{false};
    std::atomic<bool> lockServedDuringExchange{false};
    mainWindow.setHandler(kLockMessage, [&](platform::WParam, platform::LParam) {
        // Records the state at the moment of serving: the flag is true only between the two
        // callbacks of the main thread's exchange.
        lockServedDuringExchange = mainInExchange.load();
        return platform::LResult(1);
    });
    Signal mainHasTurn;
    std::atomic<bool> mainFinished{false};
    std::atomic<bool> gateBusyWhenCycleAsked{false};
    std::atomic<bool> cycleSawMainFinished{false};
    std::optional<QByteArray> cycleReply;

    std::thread cycle([&] {
        mainHasTurn.await();
        // The value-table lock: a blocking message to the main thread, served inside its wait.
        mainWindow.send(kLockMessage);
        // Read after the message was answered but before this thread asks for its own turn, so a
        // busy gate can only be the main thread's exchange, still waiting for its late reply.
        gateBusyWhenCycleAsked = engine_->gate().busy();
        cycleReply = engine_->exchange("CYCLE", [&] { cycleSawMainFinished = mainFinished.load(); });
    });
    const std::optional<QByteArray> mainReply = engine_->exchange(
        "MAIN",
        [&] {
            mainInExchange = true;
            mainHasTurn.set();
        },
        [&] {
            mainInExchange = false;
            mainFinished = true;
        });
    // cycleReply is a plain optional written by the cycle thread; joining first makes it safe to
    // read below.
    cycle.join();

    EXPECT_EQ(mainReply, QByteArray("MAIN"));
    EXPECT_EQ(cycleReply, QByteArray("CYCLE")) << "each exchange gets its own reply";
    EXPECT_TRUE(lockServedDuringExchange);
    EXPECT_TRUE(gateBusyWhenCycleAsked);
    EXPECT_TRUE(cycleSawMainFinished) << "the cycle thread's exchange began after the main thread's ended";
}

// The reverse case: the cycle thread takes the turn first, and the main thread starts its exchange
// only after cycleHasTurn is set.
TEST_F(ExchangeTest, MainThreadWaitingForItsTurnKeepsItsEventsFlowing) {
    Signal cycleHasTurn;
    std::atomic<bool> cycleHolds{false};
    std::optional<QByteArray> cycleReply;
    std::thread cycle([&] {
        cycleReply = engine_->exchange(
            "CYCLE",
            [&] {
                cycleHolds = true;
                cycleHasTurn.set();
            },
            [&] { cycleHolds = false; });
    });
    ASSERT_TRUE(cycleHasTurn.await());
    // A plain int is enough, since the queued calls run on the main thread, which also reads it.
    // Each call adds 1 only while the cycle thread still holds the turn, so 3 means that all of
    // them ran during the wait and none after it.
    int queuedWhileCycleHeld = 0;
    for (int i = 0; i < 3; ++i) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [&] { queuedWhileCycleHeld += cycleHolds.load() ? 1 : 0; },
            Qt::QueuedConnection);
    }
    bool cycleDoneAtTurn = false;
    const std::optional<QByteArray> mainReply =
        engine_->exchange("MAIN", [&] { cycleDoneAtTurn = !cycleHolds.load(); });
    cycle.join();

    EXPECT_EQ(queuedWhileCycleHeld, 3) << "queued calls ran while the main thread waited for its turn";
    EXPECT_TRUE(cycleDoneAtTurn);
    EXPECT_EQ(mainReply, QByteArray("MAIN"));
    EXPECT_EQ(cycleReply, QByteArray("CYCLE"));
}

TEST_F(ExchangeTest, ExchangeStartedInsideTheMainThreadsWaitIsRefused) {
    // Starts with a value, so that the nullopt expected below proves that the inner exchange was
    // tried and refused, and not that the queued call never ran.
    std::optional<QByteArray> inner = QByteArray("not tried");
    const std::optional<QByteArray> outer = engine_->exchange("OUTER", [&] {
        // Runs inside the outer exchange's wait, as a timer or a window would.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [&] { inner = engine_->exchange("INNER"); }, Qt::QueuedConnection);
    });
    EXPECT_EQ(inner, std::nullopt) << "refused at once instead of waiting for itself";
    EXPECT_EQ(outer, QByteArray("OUTER")) << "the refused exchange sent nothing";
}

}  // namespace
}  // namespace connecttest
