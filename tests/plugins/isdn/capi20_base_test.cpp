/*
 * Drives TCapi20Base through loading, registering, requests and a whole call, against an absent
 * library, the system's own one and a simulator that runs in this process or as a daemon. The
 * fixtures redirect the environment and the library setting before Loaded() loads the library and
 * registers. Errors arrive through OnError in a list guarded by a mutex, and what reached the
 * simulated controller is read back from its JSON log.
 */
#include "plugins/isdn/capi20_base.h"

#include "plugins/common/capi_library.h"
#include "plugins/common/plugin_registry.h"
#include "plugins/isdn/alaw.h"
#include "plugins/isdn/dtmf_detector.h"
#include "plugins/plugin_test_support.h"
#include "support/child_process.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>

#include <condition_variable>
#include <mutex>
#include <vector>

namespace plugins::isdn {
namespace {

using common::kCapiLibraryValue;
using common::kPluginsKey;
using common::PluginRegistry;

// The arguments of one OnError call. With the defaulted comparison a test can compare whole
// vectors, which checks the number and order of the reports too.
struct ErrorRecord {
    std::uint32_t command, sub, number;
    bool operator==(const ErrorRecord&) const = default;
};

// A user without any CAPI set-up: an empty home folder and program folder; the setting
// "CapiLibrary" written as each test wants it.
class Capi20BaseTest : public ::testing::Test {
protected:
    // The folders are declared before the overrides that use their paths, and so outlive them.
    QTemporaryDir home;
    QTemporaryDir program;
    plugins::testing::ScopedEnv h{"HOME", home.path()};
    plugins::testing::ScopedEnv x{"XDG_CONFIG_HOME", std::nullopt};
    plugins::testing::ScopedEnv p{"VRG_PROGRAM_DIR", program.path()};
    // Without a socket the simulator works inside this process; the call test sets one to reach
    // the daemon.
    plugins::testing::ScopedEnv s{"CAPISIM_SOCKET", std::nullopt};

    // Must run before Loaded(), which reads the setting. A failed ASSERT leaves only this helper,
    // not the calling test.
    void useLibrary(const QString& path) {
        ASSERT_TRUE(PluginRegistry().writeString(kPluginsKey, kCapiLibraryValue, path));
    }
    // The lock is needed because errors can be reported on the CAPI thread while the test thread
    // reads the list.
    void record(TCapi20Base& capi) {
        capi.OnError = [this](std::uint32_t c, std::uint32_t s, std::uint32_t n) {
            std::lock_guard l(lock);
            errors.push_back({c, s, n});
        };
    }
    // Returns a copy, so the caller can compare it without holding the lock.
    std::vector<ErrorRecord> recorded() {
        std::lock_guard l(lock);
        return errors;
    }
    std::mutex lock;
    std::vector<ErrorRecord> errors;
};

TEST_F(Capi20BaseTest, NoLibraryReports6001AndThenEveryRequest6004) {
    useLibrary(home.filePath("absent.so"));
    TCapi20Base capi;
    record(capi);
    capi.Loaded();
    EXPECT_FALSE(capi.libraryLoaded());
    EXPECT_FALSE(capi.registered());
    EXPECT_FALSE(capi.PutRequest(capi::kListen, CapiParameters{}));
    std::uint32_t c = 0, s = 0, id = 0;
    IndicationDatenType d;
    EXPECT_EQ(capi.GetMessage(c, s, id, d), kErrNotRegistered);
    // One record each from Loaded(), PutRequest and GetMessage, in that order. Command and
    // subcommand are 0 even for the listen request.
    EXPECT_EQ(recorded(), (std::vector<ErrorRecord>{{0, 0, 0x6001}, {0, 0, 0x6004}, {0, 0, 0x6004}}));
    EXPECT_EQ(capi.LastError(), 0x6004u);
}

TEST_F(Capi20BaseTest, TheRealLibraryWithoutAControllerSaysNotInstalledAndRegistersNothing) {
    // With no setting and no program folder the choice falls to the loader search path, so this
    // finds out whether the system has the library at all.
    common::CapiLibrary probe;
    if (probe.loadChoice(common::chooseCapiLibrary(QString(), QString())) != common::CapiLoadResult::Loaded) {
        GTEST_SKIP() << "libcapi20.so.3 is not installed";
    }
    TCapi20Base capi;
    record(capi);
    capi.Loaded();
    EXPECT_TRUE(capi.libraryLoaded());
    EXPECT_EQ(capi.library().path(), QString(common::kCapiLibraryName));
    EXPECT_FALSE(capi.registered());
    // The library loads but finds no controller, which gives 0x6002 where a missing library gives
    // 0x6001.
    EXPECT_EQ(recorded(), (std::vector<ErrorRecord>{{0, 0, 0x6002}}));
}

// The simulator in this process writes its log to one file for the whole test program; each test
// reads the lines written after it started.
class SimulatedControllerTest : public Capi20BaseTest {
protected:
    static QString logFile() {
        static QTemporaryDir dir;
        return dir.filePath("capisim.jsonl");
    }
    plugins::testing::ScopedEnv script{"CAPISIM_SCRIPT", std::nullopt};
    plugins::testing::ScopedEnv log{"CAPISIM_LOG", logFile()};
    // The size is 0 while the log does not exist yet, so the first test reads from the start.
    qint64 logStart = QFileInfo(logFile()).size();

    void SetUp() override { useLibrary(plugins::testing::capisimLibrary()); }

    // Reads one JSON object per line from the byte offset on. The empty piece after the last line
    // break is skipped. A file that cannot be opened gives an empty list, so checks made inside a
    // loop over the lines need a separate proof that a line was seen.
    std::vector<QJsonObject> logLines(const QString& file, qint64 from = 0) {
        QFile f(file);
        std::vector<QJsonObject> out;
        if (f.open(QIODevice::ReadOnly)) {
            f.seek(from);
            for (const QByteArray& line : f.readAll().split('\n')) {
                if (!line.isEmpty()) {
                    out.push_back(QJsonDocument::fromJson(line).object());
                }
            }
        }
        return out;
    }
};

TEST_F(SimulatedControllerTest, RegistersWithFourFourAnd2048AndCountsMessageNumbersFromZero) {
    TCapi20Base capi;
    record(capi);
    capi.Loaded();
    ASSERT_TRUE(capi.registered());
    EXPECT_EQ(capi.MessageBufferSize(), 10240);
    CapiParameters listen;
    listen.id = 1;
    EXPECT_TRUE(capi.PutRequest(capi::kListen, listen));
    EXPECT_FALSE(capi.PutRequest(0x99, listen));  // the controller refuses an unknown request
    EXPECT_TRUE(capi.PutRequest(capi::kListen, listen));
    capi.Release();
    capi.Register();
    EXPECT_TRUE(capi.PutRequest(capi::kListen, listen));
    capi.Release();

    // Only the refused request is reported, with its own command 0x99 and 0x80, the subcommand of
    // a request.
    EXPECT_EQ(recorded(), (std::vector<ErrorRecord>{{0x99, 0x80, 0x1102}}));
    std::vector<int> numbers;
    bool registerSeen = false;
    for (const auto& line : logLines(logFile(), logStart)) {
        if (line.value("event").toString() == "register") {
            registerSeen = true;
            EXPECT_EQ(line.value("maxLogicalConnection").toInt(), 4);
            EXPECT_EQ(line.value("maxBDataBlocks").toInt(), 4);
            EXPECT_EQ(line.value("maxBDataLen").toInt(), 2048);
        }
        if (line.value("msg").toString() == "LISTEN_REQ") {
            numbers.push_back(line.value("num").toInt());
        }
    }
    EXPECT_TRUE(registerSeen);
    // The refused request used up number 1, so the second listen request has 2. Registering again
    // starts the count at 0.
    EXPECT_EQ(numbers, (std::vector<int>{0, 2, 0}));
}

TEST_F(SimulatedControllerTest, ChangingASizeRegistersAgainAndReleaseEndsTheThread) {
    TCapi20Base capi;
    capi.Loaded();
    ASSERT_TRUE(capi.registered());
    const auto first = capi.applicationId();
    // Called while registered; the new application id shows that the old registration was given up
    // for another.
    capi.SetBDataBlocks(2);
    ASSERT_TRUE(capi.registered());
    EXPECT_NE(capi.applicationId(), first);
    capi.Release();
    EXPECT_FALSE(capi.registered());
    bool seen = false;
    // The first registration asked for 4 blocks, so a line with 2 can only come from the second
    // one.
    for (const auto& line : logLines(logFile(), logStart)) {
        if (line.value("event").toString() == "register" && line.value("maxBDataBlocks").toInt() == 2) {
            seen = true;
        }
    }
    EXPECT_TRUE(seen);
}

// A caller that dials the scripted peer, opens the B channel, sends two blocks, answers the peer's
// DTMF data and follows the peer's clearing; everything runs on the CAPI thread.
class TestCaller : public TCapi20Base {
public:
    // The lock and the condition cover finished and reason. The other members are filled on the
    // CAPI thread without it, so the test reads them only after Release().
    std::mutex lock;
    std::condition_variable done;
    bool finished = false;
    std::uint16_t reason = 0;
    QByteArray sent;
    QString keys;
    TDTMFDetector detector;

protected:
    // Each branch answers its indication with the same message number and, where the call has to
    // go on, sends the next request: active connection, then B channel, then data. The peer does
    // the clearing, so no disconnect request is sent.
    void HandleMessage(std::uint32_t command, std::uint32_t sub, std::uint32_t msgId,
                       IndicationDatenType& d) override {
        CapiParameters p;
        // CAPI numbers are little-endian: the bytes 01 01 00 00 give 0x0101.
        auto dword = [&d](int at) {
            return static_cast<std::uint32_t>(d.raw[at] | d.raw[at + 1] << 8 | d.raw[at + 2] << 16 |
                                              d.raw[at + 3] << 24);
        };
        if (sub == capi::kInd) {
            // An indication starts with the id of its connection, which goes back in the response
            // and addresses the requests that follow. A message too short for one gets 0.
            p.id = d.raw.size() >= 4 ? dword(0) : 0;
        }
        if (command == capi::kConnectActive && sub == capi::kInd) {
            PutResponse(capi::kConnectActive, static_cast<std::uint16_t>(msgId), p);
            PutRequest(capi::kConnectB3, p);
        } else if (command == capi::kConnectB3Active && sub == capi::kInd) {
            PutResponse(capi::kConnectB3Active, static_cast<std::uint16_t>(msgId), p);
            // Two blocks stay within the 4 that were registered, so neither has to wait for a
            // confirmation. They are filled with 0x10 and 0x11, so swapped or missing data would
            // show in the recording.
            for (int block = 0; block < 2; ++block) {
                CapiParameters data = p;
                data.b3Data = QByteArray(1000, static_cast<char>(0x10 + block));
                data.dataHandle = static_cast<std::uint16_t>(block);
                sent += data.b3Data;
                PutRequest(capi::kDataB3, data);
            }
        } else if (command == capi::kDataB3 && sub == capi::kInd) {
            // The handle follows the id (4 bytes), the data pointer (4) and the length (2), hence
            // offset 10. The response must carry it back so that CAPI can free that block.
            p.dataHandle = static_cast<std::uint16_t>(d.raw[10] | d.raw[11] << 8);
            // The detector is a member and not a local, because a tone can run over several
            // blocks.
            for (char b : d.b3Data) {
                const char k = detector.Detect(ALawToLinear(static_cast<std::uint8_t>(b)));
                if (k != '\0') {
                    keys += QLatin1Char(k);
                }
            }
            PutResponse(capi::kDataB3, static_cast<std::uint16_t>(msgId), p);
        } else if (command == capi::kDisconnectB3 && sub == capi::kInd) {
            PutResponse(capi::kDisconnectB3, static_cast<std::uint16_t>(msgId), p);
        } else if (command == capi::kDisconnect && sub == capi::kInd) {
            PutResponse(capi::kDisconnect, static_cast<std::uint16_t>(msgId), p);
            // The response goes out before finished is set, since the waiting test calls Release()
            // as soon as it sees the flag.
            std::lock_guard l(lock);
            // The reason follows the 4-byte id: the bytes 90 34 give 0x3490.
            reason = static_cast<std::uint16_t>(d.raw[4] | d.raw[5] << 8);
            finished = true;
            done.notify_all();
        }
    }
};

TEST_F(SimulatedControllerTest, ACallItsDataAndItsClearingThroughTheSimulatorProcess) {
    QTemporaryDir dir;
    const QString recordFile = dir.filePath("received.raw");
    const QString scriptFile = dir.filePath("script.json");
    const QString simLog = dir.filePath("capisimd.jsonl");
    const QString socket = dir.filePath("capi.sock");
    QFile f(scriptFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The peer answers after 50 ms, sends the tone for "5" and hangs up after 1500 ms, writing
    // what it receives to the file put in for %1.
    f.write(QStringLiteral(R"({"peers": [{"number": "123", "action": "answer", "afterMs": 50,
        "hangupAfterMs": 1500, "record": "%1", "dtmf": "5", "dtmfAfterMs": 0}]})")
                .arg(recordFile)
                .toUtf8());
    f.close();
    rig::ChildProcess daemon(plugins::testing::capisimDaemon().toStdString(),
                             {"--socket", socket.toStdString(), "--script", scriptFile.toStdString(), "--log",
                              simLog.toStdString()});
    // The daemon needs a moment to create its socket; 500 rounds of 10 ms allow it about 5
    // seconds.
    for (int i = 0; i < 500 && !QFileInfo::exists(socket); ++i) {
        QThread::msleep(10);
    }
    ASSERT_TRUE(QFileInfo::exists(socket));
    // Has to be set before Loaded(), or the library would simulate the controller in this process.
    plugins::testing::ScopedEnv useDaemon("CAPISIM_SOCKET", socket);

    TestCaller caller;
    record(caller);
    caller.Loaded();
    ASSERT_TRUE(caller.registered());
    CapiParameters call;
    call.id = 1;
    call.cip = 1;
    // The first byte holds the number's type and plan, and the digits follow. The literal is split
    // because "123" would otherwise be read as part of the hex escape.
    call.calledPartyNumber = QByteArray(
        "\x80"
        "123");
    // Transparent protocols on all layers pass the bytes through unchanged, which the comparison
    // with the recording relies on.
    call.bProtocol.b1 = 1;
    call.bProtocol.b2 = 1;
    call.bProtocol.b3 = 0;
    ASSERT_TRUE(caller.PutRequest(capi::kConnect, call));
    {
        std::unique_lock l(caller.lock);
        // The predicate covers a call that ended before the wait began as well as spurious
        // wake-ups. The limit is far above the script's 1.5 seconds.
        ASSERT_TRUE(caller.done.wait_for(l, std::chrono::seconds(20), [&] { return caller.finished; }));
    }
    caller.Release();

    // 0x34 marks a cause given by the network; 0x90 is cause 16, normal call clearing, with the
    // top bit set.
    EXPECT_EQ(caller.reason, 0x3490);
    EXPECT_EQ(caller.keys, "5");
    EXPECT_TRUE(recorded().empty());
    QFile received(recordFile);
    ASSERT_TRUE(received.open(QIODevice::ReadOnly));
    // Both blocks must have arrived completely and in order, 2000 bytes in all.
    EXPECT_EQ(received.readAll(), caller.sent);

    QStringList messages;
    int dataBlocks = 0;
    for (const auto& line : logLines(simLog)) {
        const QString msg = line.value("msg").toString();
        // "in" marks messages that came from the application, so the list holds only its requests
        // and responses. The daemon's log belongs to this test alone and is read from the start.
        if (!msg.isEmpty() && line.value("dir").toString() == "in") {
            messages << msg;
        }
        if (msg == "DATA_B3_REQ") {
            EXPECT_EQ(line.value("dataLength").toInt(), 1000);
            ++dataBlocks;
        }
        if (msg == "DISCONNECT_IND") {
            EXPECT_EQ(line.value("reason").toInt(), 0x3490);
        }
    }
    EXPECT_EQ(dataBlocks, 2);
    // Checks that each step of the call was sent, but not the order.
    for (const char* m : {"CONNECT_REQ", "CONNECT_ACTIVE_RESP", "CONNECT_B3_REQ", "CONNECT_B3_ACTIVE_RESP",
                          "DATA_B3_RESP", "DISCONNECT_B3_RESP", "DISCONNECT_RESP"}) {
        EXPECT_TRUE(messages.contains(m)) << m;
    }
}

}  // namespace
}  // namespace plugins::isdn
