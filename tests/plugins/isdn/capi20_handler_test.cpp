// The call handler against the simulated controller: one call at a time, the block window of the
// B channel, incoming calls nobody takes, and telephone keys in received audio.

#include "plugins/isdn/capi20_handler.h"

#include "plugins/sim_rig_support.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonObject>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace plugins::isdn {
namespace {

using namespace std::chrono_literals;

// Number 700 never answers, so a call to it stays open while the test acts on it. What 600
// receives goes to 600.raw, which the block test compares byte for byte. 610 sends key 5 by itself
// 50 ms after it answers.
constexpr char kHandlerPeersScript[] = R"({"peers": [
    {"number": "600", "action": "answer", "afterMs": 10, "record": "@DIR@/600.raw"},
    {"number": "610", "action": "answer", "afterMs": 10, "dtmf": "5", "dtmfAfterMs": 50},
    {"number": "700", "action": "noAnswer"}],
  "incoming": [{"afterMs": 20, "calling": "0301234", "called": "99", "cip": 1}]})";

// The callbacks may run on another thread than the test, so ncci is atomic and errors is used
// under lock. sim is declared before handler, so the simulated controller is set up before the
// handler is built and outlives it.
class HandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        handler.B1Protokol = TProtokolB1::TRANS_64K;
        handler.B2Protokol = TProtokolB2::BITTRANS;
        handler.OnError = [this](std::uint32_t, std::uint32_t, std::uint32_t n) {
            std::lock_guard l(lock);
            errors.push_back(n);
        };
        // The number is stored before the waiters are woken; the other way round a woken waiter
        // could still read 0 and go back to sleep.
        handler.OnBConnect = [this](std::uint32_t n) {
            ncci = n;
            handler.wakeWaiters();
        };
        handler.Loaded();
        ASSERT_TRUE(handler.registered());
    }

    bool waitFor(const std::function<bool()>& done) {
        return handler.waitUntil(done, platform::Deadline::after(10s));
    }
    // Returns 0 when the connection does not come up, so callers check for that. The checks here
    // are EXPECT because gtest's ASSERT cannot be used in a function that returns a value. ncci is
    // not set back, so this serves one call per test.
    std::uint32_t callUp(const char* number) {
        EXPECT_TRUE(handler.Connect(number, QByteArray(), 1));
        EXPECT_TRUE(waitFor([this] { return ncci.load() != 0; }));
        return ncci;
    }

    plugins::testing::SimRig sim{kHandlerPeersScript};
    TCapi20Handler handler;
    std::atomic<std::uint32_t> ncci{0};
    std::mutex lock;
    std::vector<std::uint32_t> errors;
};

// 700 does not answer, so the first call is still in state 1 when the second Connect comes. The
// count of CONNECT_REQ staying at 1 shows that the refusal happens before anything is put to the
// controller.
TEST_F(HandlerTest, ASecondConnectDuringACallIsRefusedWith6006AndPutsNothing) {
    ASSERT_TRUE(handler.Connect("700", QByteArray(), 1));
    EXPECT_EQ(handler.GetState(), 1);
    EXPECT_FALSE(handler.Connect("600", QByteArray(), 1));
    EXPECT_EQ(handler.LastError(), kErrCallInProgress);
    EXPECT_EQ(sim.messages("CONNECT_REQ", "in").size(), 1);
    EXPECT_TRUE(handler.Disconnect());
    EXPECT_EQ(handler.GetState(), 0);
}

TEST_F(HandlerTest, FiveThousandBytesGoOutAs2048_2048_904WithAtMostTwoUnconfirmed) {
    const std::uint32_t n = callUp("600");
    ASSERT_NE(n, 0u);
    QByteArray data(5000, '\0');
    for (int i = 0; i < data.size(); ++i) {
        // 7 is odd, so the pattern runs through all 256 byte values before it repeats, and a lost
        // or doubled byte shows in the recording.
        data[i] = static_cast<char>(i * 7);
    }
    EXPECT_EQ(handler.SendData(n, reinterpret_cast<const std::uint8_t*>(data.constData()), 5000), 5000);
    EXPECT_TRUE(handler.WaitAllSent(n));
    EXPECT_EQ(handler.QueuedBytes(n), 0);
    EXPECT_EQ(handler.Unconfirmed(n), 0);

    // The order of requests and confirmations as the line saw them.
    std::vector<int> lengths, handles;
    std::vector<std::string> order;
    // outstanding rises with each request and falls with each confirmation; most keeps its highest
    // value, which is the window actually used.
    int outstanding = 0, most = 0;
    for (const QJsonObject& o : sim.log()) {
        const QString msg = o.value("msg").toString();
        if (msg == "DATA_B3_REQ" && o.value("dir") == "in") {
            lengths.push_back(o.value("dataLength").toInt());
            handles.push_back(o.value("handle").toInt());
            order.push_back("R" + std::to_string(o.value("handle").toInt()));
            most = std::max(most, ++outstanding);
        } else if (msg == "DATA_B3_CONF" && o.value("dir") == "out") {
            // The confirmation's parameters start with the four-byte connection number, then the
            // handle with its low byte first: 01 00 at offsets 4 and 5 gives handle 1.
            const QByteArray params = QByteArray::fromHex(o.value("params").toString().toLatin1());
            const int handle = static_cast<std::uint8_t>(params[4]) | static_cast<std::uint8_t>(params[5])
                                                                          << 8;
            order.push_back("C" + std::to_string(handle));
            --outstanding;
        }
    }
    EXPECT_EQ(lengths, (std::vector<int>{2048, 2048, 904}));
    EXPECT_EQ(most, 2);
    // Two blocks go out; the first confirmation frees block 1 exactly, and only then does the third
    // block go out, in block 1 (the second confirmation may come before or after it).
    ASSERT_EQ(order.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 3),
              (std::vector<std::string>{"R1", "R2", "C1"}));
    // The two orders allowed are R1 R2 C1 R1 C2 C1 and R1 R2 C1 C2 R1 C1. Either way the last
    // confirmation is that of the 904-byte block, which reuses handle 1.
    EXPECT_TRUE(order[3] == "R1" || (order[3] == "C2" && order[4] == "R1")) << order[3] << order[4];
    EXPECT_EQ(order.back(), "C1");
    QFile recorded(sim.path("600.raw"));
    ASSERT_TRUE(recorded.open(QIODevice::ReadOnly));
    EXPECT_EQ(recorded.readAll(), data);
    std::lock_guard l(lock);
    EXPECT_TRUE(errors.empty());
}

// OnRing-style handling is left unset, so the handler itself has to answer the call: the
// controller logs reject value 1 and the state stays 0, leaving the line free.
TEST_F(HandlerTest, AnIncomingCallWithoutARingHandlerIsIgnored) {
    ASSERT_TRUE(handler.Listen(1));
    ASSERT_TRUE(waitFor([this] { return !sim.events("incomingRejected").isEmpty(); }));
    EXPECT_EQ(sim.events("incomingRejected").first().value("reject").toInt(), 1);
    EXPECT_EQ(handler.GetState(), 0);
}

// The key is added to a string rather than kept as a single value, so a second report of the same
// tone would give "55" and fail.
TEST_F(HandlerTest, ATonePairFromTheLineFiresTheKeyOnce) {
    std::mutex keysLock;
    std::string keys;
    handler.OnReceiveDTMF = [&](char key) {
        std::lock_guard l(keysLock);
        keys += key;
    };
    const std::uint32_t n = callUp("610");
    ASSERT_NE(n, 0u);
    // 70 ms of tone and 70 ms of silence at 8000 bytes a second.
    ASSERT_TRUE(waitFor([&] { return handler.ReceivedBytes(n) >= 1120; }));
    std::lock_guard l(keysLock);
    EXPECT_EQ(keys, "5");
}

// The connection has to end before the call that carries it, hence 'B' before 'D'. The list is
// read only after Release has returned, when both callbacks must already have run.
TEST_F(HandlerTest, ReleaseDuringACallEndsTheConnectionAndTheCallWith8005) {
    std::vector<std::pair<char, std::uint32_t>> ends;
    handler.OnBDisconnect = [&](std::uint32_t, std::uint32_t reason) { ends.push_back({'B', reason}); };
    handler.OnDisconnect = [&](std::uint32_t reason) { ends.push_back({'D', reason}); };
    ASSERT_NE(callUp("600"), 0u);
    EXPECT_EQ(handler.GetState(), 3);
    handler.Release();
    EXPECT_EQ(ends,
              (std::vector<std::pair<char, std::uint32_t>>{{'B', kReasonReleased}, {'D', kReasonReleased}}));
    EXPECT_EQ(handler.GetState(), 0);
    EXPECT_EQ(handler.Direction(), 0);
}

// With capacity 4 the ring holds three entries: pushing 4 drops 1, so 2, 3 and 4 come out in that
// order. Pop gives -1 when the ring is empty, both before the first push and after the last entry.
TEST(FiFoBuffer, KeepsAtMostCapacityLessOneEntriesDroppingTheOldest) {
    TFiFoBuffer ring(4);
    EXPECT_EQ(ring.Pop(), -1);
    for (int v : {1, 2, 3, 4}) {
        ring.Push(v);
    }
    EXPECT_EQ(ring.Pop(), 2);
    EXPECT_EQ(ring.Pop(), 3);
    EXPECT_EQ(ring.Pop(), 4);
    EXPECT_EQ(ring.Pop(), -1);
}

// Values out of range are moved to the nearest limit and not refused: 0 buffers become 1, 9 become
// 4, and a block size of 4096 becomes 2048. Loaded is not called, so the limits belong to the
// setters and need no controller.
TEST(HandlerProperties, BuffersStayWithinOneToFourAndBlocksWithinTheRegisteredSize) {
    TCapi20Handler h;
    for (const auto& [asked, kept] : {std::pair{0, 1}, {2, 2}, {4, 4}, {9, 4}}) {
        h.SetBuffers(asked);
        EXPECT_EQ(h.Buffers(), kept) << asked;
    }
    h.SetBufferSize(4096);
    EXPECT_EQ(h.BufferSize(), 2048);
}

}  // namespace
}  // namespace plugins::isdn
