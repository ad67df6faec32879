// The scripted peers of the simulated controller as the plug-ins meet them: clearing causes of busy,
// rejecting, unknown and incompatible numbers, and the block rules of the B channel.

#include "plugins/common/capi_library.h"
#include "plugins/common/plugin_registry.h"
#include "plugins/isdn/capi20_base.h"
#include "plugins/plugin_test_support.h"
#include "support/child_process.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace plugins::isdn {
namespace {

// One message copied out of the callback, so that the test can look at it after the callback has
// returned. Responses hand msgId back as the number of the indication they answer.
struct Received {
    std::uint32_t command, sub, msgId;
    IndicationDatenType daten;
};

// Puts four bytes together with the lowest first: 01 01 00 00 gives 0x101. In these tests offset 0
// is the PLCI or NCCI, so raw begins behind the message header. The index is not checked; at + 3
// must lie within raw.
std::uint32_t dwordAt(const std::vector<std::uint8_t>& raw, std::size_t at) {
    return static_cast<std::uint32_t>(raw[at] | raw[at + 1] << 8 | raw[at + 2] << 16 | raw[at + 3] << 24);
}

std::uint16_t wordAt(const std::vector<std::uint8_t>& raw, std::size_t at) {
    return static_cast<std::uint16_t>(raw[at] | raw[at + 1] << 8);
}

// capisimd with a script of peers; a TCapi20Base whose received messages queue up for the test.
class SimulatedPeers : public ::testing::Test {
protected:
    // The order of the members matters: h reads dir.path() while it is built, and destruction in
    // reverse order stops using the folder before it is removed.
    QTemporaryDir dir;
    plugins::testing::ScopedEnv h{"HOME", dir.path()};
    plugins::testing::ScopedEnv x{"XDG_CONFIG_HOME", std::nullopt};
    std::unique_ptr<rig::ChildProcess> daemon;
    std::unique_ptr<plugins::testing::ScopedEnv> socketEnv;
    TCapi20Base capi;
    // Guards received and errors, which the callbacks fill and the tests read.
    std::mutex lock;
    std::condition_variable arrived;
    std::deque<Received> received;
    std::vector<std::uint32_t> errors;

    void SetUp() override {
        QFile script(dir.filePath("script.json"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // 999 is left out on purpose and serves as the unknown number. 500 is set to CIP 2 and
        // other protocols than callTo offers, which makes it the incompatible peer.
        script.write(R"({"peers": [
            {"number": "200", "action": "busy"},
            {"number": "400", "action": "reject"},
            {"number": "500", "action": "answer", "cip": 2, "b": [1, 0, 0]},
            {"number": "600", "action": "answer", "afterMs": 10},
            {"number": "700", "action": "noAnswer"}]})");
        script.close();
        const QString socket = dir.filePath("capi.sock");
        daemon = std::make_unique<rig::ChildProcess>(
            plugins::testing::capisimDaemon().toStdString(),
            std::vector<std::string>{"--socket", socket.toStdString(), "--script",
                                     script.fileName().toStdString(), "--log",
                                     dir.filePath("log.jsonl").toStdString()});
        // Waits at most 500 times 10 ms, five seconds, for the socket file. The loop itself
        // reports nothing when the time runs out.
        for (int i = 0; i < 500 && !QFileInfo::exists(socket); ++i) {
            QThread::msleep(10);
        }
        socketEnv = std::make_unique<plugins::testing::ScopedEnv>("CAPISIM_SOCKET", socket);
        ASSERT_TRUE(common::PluginRegistry().writeString(common::kPluginsKey, common::kCapiLibraryValue,
                                                         plugins::testing::capisimLibrary()));
        // Both callbacks are in place before Loaded(), so that nothing arriving from the
        // registration onwards is lost. The data comes by reference and is copied into the queue.
        capi.MessageReceived = [this](std::uint32_t c, std::uint32_t s, std::uint32_t id,
                                      IndicationDatenType& d) {
            std::lock_guard l(lock);
            received.push_back({c, s, id, d});
            arrived.notify_all();
        };
        capi.OnError = [this](std::uint32_t, std::uint32_t, std::uint32_t n) {
            std::lock_guard l(lock);
            errors.push_back(n);
        };
        capi.Loaded();
        ASSERT_TRUE(capi.registered());
    }
    // Runs before the members are destroyed, so the daemon and the socket variable still exist
    // while the application is released.
    void TearDown() override { capi.Release(); }

    // The next message of that kind (others before it are dropped); fails the test after 10 s.
    Received next(std::uint8_t command, std::uint8_t sub) {
        std::unique_lock l(lock);
        // Set once for the whole call: messages of other kinds wake the loop but do not extend the
        // ten seconds.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;) {
            // The queue is emptied before each wait, so a message that came before the call is
            // found as well. Since the ones passed over are gone, a test must ask for messages in
            // the order in which they arrive.
            while (!received.empty()) {
                Received r = received.front();
                received.pop_front();
                if (r.command == command && r.sub == sub) {
                    return r;
                }
            }
            if (arrived.wait_until(l, deadline) == std::cv_status::timeout) {
                ADD_FAILURE() << "no message " << int(command) << "/" << int(sub);
                return {};
            }
        }
    }

    // The id is the controller here, because no PLCI exists before the call is set up. The number
    // goes out with the byte 0x80 before its digits, so "200" becomes 80 32 30 30.
    CapiParameters callTo(const char* number, std::uint16_t cip = 1) {
        CapiParameters p;
        p.id = 1;
        p.cip = cip;
        p.calledPartyNumber = QByteArray("\x80") + number;
        p.bProtocol.b1 = 1;
        p.bProtocol.b2 = 1;
        p.bProtocol.b3 = 0;
        return p;
    }

    // Returns the PLCI as soon as the controller confirms the request, with the info word behind
    // the PLCI at offset 4. That says nothing about the peer yet: whether it takes or refuses the
    // call arrives as a later indication.
    std::uint32_t dial(const char* number) {
        EXPECT_TRUE(capi.PutRequest(capi::kConnect, callTo(number)));
        const Received conf = next(capi::kConnect, capi::kConf);
        EXPECT_EQ(wordAt(conf.daten.raw, 4), 0) << "CONNECT_CONF info";
        return dwordAt(conf.daten.raw, 0);
    }
};

TEST_F(SimulatedPeers, ClearingCausesOfPeersThatDoNotTakeTheCall) {
    struct Case {
        const char* number;
        std::uint16_t reason;
    };
    // The low byte of each reason is the Q.850 cause with its top bit set: 0x91 is 0x80 + 17, user
    // busy; 0x95 is 21, call rejected; 0x81 is 1, unassigned number; 0xD8 is 88, incompatible
    // destination.
    for (const Case& c :
         {Case{"200", 0x3491}, Case{"400", 0x3495}, Case{"999", 0x3481}, Case{"500", 0x34D8}}) {
        SCOPED_TRACE(c.number);
        const std::uint32_t plci = dial(c.number);
        EXPECT_EQ(plci & 0xFF, 1u);  // controller 1
        const Received ind = next(capi::kDisconnect, capi::kInd);
        EXPECT_EQ(dwordAt(ind.daten.raw, 0), plci);
        EXPECT_EQ(wordAt(ind.daten.raw, 4), c.reason);
        // The response carries the message number of the indication and gives the PLCI back before
        // the next number is dialled.
        CapiParameters resp;
        resp.id = plci;
        EXPECT_TRUE(capi.PutResponse(capi::kDisconnect, static_cast<std::uint16_t>(ind.msgId), resp));
    }
}

TEST_F(SimulatedPeers, ACallerThatGivesUpClearsAnUnansweredCall) {
    const std::uint32_t plci = dial("700");
    CapiParameters p;
    p.id = plci;
    ASSERT_TRUE(capi.PutRequest(capi::kDisconnect, p));
    // The confirmation is fetched before the indication, since next() would drop it while looking
    // for the latter.
    EXPECT_EQ(wordAt(next(capi::kDisconnect, capi::kConf).daten.raw, 4), 0);
    EXPECT_EQ(dwordAt(next(capi::kDisconnect, capi::kInd).daten.raw, 0), plci);
}

TEST_F(SimulatedPeers, BlocksAboveTheRegisteredSizeAndTooManyUnconfirmedBlocksAreRefused) {
    const std::uint32_t plci = dial("600");
    const Received active = next(capi::kConnectActive, capi::kInd);
    CapiParameters p;
    p.id = plci;
    ASSERT_TRUE(capi.PutResponse(capi::kConnectActive, static_cast<std::uint16_t>(active.msgId), p));
    ASSERT_TRUE(capi.PutRequest(capi::kConnectB3, p));
    const std::uint32_t ncci = dwordAt(next(capi::kConnectB3, capi::kConf).daten.raw, 0);
    // The low word of an NCCI is the PLCI it belongs to: 0x10101 & 0xFFFF is 0x101.
    EXPECT_EQ(ncci & 0xFFFF, plci);
    const Received b3 = next(capi::kConnectB3Active, capi::kInd);
    CapiParameters data;
    data.id = ncci;
    ASSERT_TRUE(capi.PutResponse(capi::kConnectB3Active, static_cast<std::uint16_t>(b3.msgId), data));

    data.b3Data = QByteArray(2049, 'x');  // one byte above maxBDataLen 2048
    // The request itself is accepted; the refusal comes in the confirmation, where the info word
    // follows the NCCI and the data handle at offset 6. Fetching it here also leaves no block
    // unconfirmed before the four below.
    ASSERT_TRUE(capi.PutRequest(capi::kDataB3, data));
    EXPECT_EQ(wordAt(next(capi::kDataB3, capi::kConf).daten.raw, 6), 0x300C);

    // Four blocks of 2048 bytes take a second on the line; the fifth finds the queue full.
    data.b3Data = QByteArray(2048, 'x');
    for (int i = 0; i < 4; ++i) {
        data.dataHandle = static_cast<std::uint16_t>(i);
        EXPECT_TRUE(capi.PutRequest(capi::kDataB3, data)) << i;
    }
    // Unlike the block that was too long, this one is refused within the call: PutRequest gives
    // false and OnError receives the code.
    EXPECT_FALSE(capi.PutRequest(capi::kDataB3, data));
    {
        std::lock_guard l(lock);
        EXPECT_EQ(errors, std::vector<std::uint32_t>{0x1103});
    }
    // The confirmations come in the order of sending, handles 0 to 3.
    for (int i = 0; i < 4; ++i) {
        const Received conf = next(capi::kDataB3, capi::kConf);
        EXPECT_EQ(wordAt(conf.daten.raw, 4), i);  // the data handle
        EXPECT_EQ(wordAt(conf.daten.raw, 6), 0);
    }
}

}  // namespace
}  // namespace plugins::isdn
