// The instruments' memory read-out over the real routes: the program's serial connection on a
// pseudo-terminal with the simulated instruments behind it, and its TCP connection through ser2net.
// The engine's clock runs in real time with the program's own ticks, so every answer has the time a
// loaded machine needs; five seconds of silence cost nothing, because the test moves the clock past
// them once the instruments have gone silent.
#include "foundation/settings/ini.h"
#include "logger/connect/connection_manager.h"
#include "logger/protocol/dect_settings.h"
#include "platform/qt_test_app.h"
#include "rovora_support.h"
#include "support/tcp_rig.h"

#include <gtest/gtest.h>

namespace logger::protocol::testing {
namespace {

std::string joinedReadOutCommands(const std::vector<QString>& c) {
    return QStringList(c.begin(), c.end()).join(u' ').toStdString();
}

// Real-time ticks of 55 ms that a test can also move on at once.
class SkippingTickClock final : public platform::TickClock {
public:
    std::int64_t now() const override {
        return (std::chrono::steady_clock::now() - start_) / kTick + skipped_.load();
    }
    std::optional<Moment> momentOf(std::int64_t tick) const override {
        return start_ + kTick * (tick - skipped_.load());
    }
    void skip(std::int64_t ticks) {
        skipped_ += ticks;
        wakeWaiters();
    }

private:
    static constexpr std::chrono::milliseconds kTick{platform::kTickMilliseconds};
    const Moment start_ = std::chrono::steady_clock::now();
    std::atomic<std::int64_t> skipped_{0};
};

// Once the instruments have sent their last line before going silent, the clock skips the read-out's
// five seconds of silence.
class SilenceSkippingReadout : public RecordingReadout {
public:
    SilenceSkippingReadout(SkippingTickClock& clock, int silenceAfterLines)
        : clock_(clock), silenceAfterLines_(silenceAfterLines) {}
    void spLesenLine(TTransfer& engine, std::int16_t index) override {
        RecordingReadout::spLesenLine(engine, index);
        if (++linesSeen_ == silenceAfterLines_)
            clock_.skip(platform::secondsToTicks(5) + 2);
    }

private:
    SkippingTickClock& clock_;
    const int silenceAfterLines_;
    int linesSeen_ = 0;
};

class RovoraReadout : public InstrumentSetupTest, public ::testing::WithParamInterface<RovoraRoute> {
protected:
    void SetUp() override {
        InstrumentSetupTest::SetUp();
        testsupport::coreApp();
        LoadDectSettings();
        platform::setTickClock(&ticks);
    }
    void TearDown() override {
        if (engine) {
            engine->setMemoryReadoutListener(nullptr);
            engine->SetOpen(false);
        }
        engine.reset();
        manager.reset();
        platform::setTickClock(nullptr);
        InstrumentSetupTest::TearDown();
    }
    void open(const RovoraProcess& peer) {
        using foundation::settings::WriteIniBoolean;
        using foundation::settings::WriteIniString;
        if (GetParam() == RovoraRoute::Ser2net) {
            WriteIniBoolean("COMSETTINGS", "TCPIP", true);
            WriteIniString("COMSETTINGS", "HOST", "127.0.0.1");
            WriteIniString("COMSETTINGS", "PORT", QString::number(peer.port()));
        } else {
            WriteIniString("COMSETTINGS", "Com", peer.ptyPath());
            WriteIniBoolean("COMSETTINGS", "Modem", false);
        }
        manager = std::make_unique<connect::TConnectionManager>();
        manager->setServerResetPort(resetStandIn.port());
        engine = std::make_unique<TTransfer>();
        engine->useConnectionManager(manager.get());
        engine->useMeasurementSetup(set.get(), &cycle);
        engine->SetOpen(true);
        ASSERT_TRUE(engine->getOpen()) << manager->lastErrorText().toStdString();
    }

    SkippingTickClock ticks;
    rig::ConnectionCounter resetStandIn;
    std::unique_ptr<connect::TConnectionManager> manager;
    std::unique_ptr<TTransfer> engine;
};

TEST_P(RovoraReadout, ReadsEveryInstrumentLineByLine) {
    struct Case {
        const char* what;
        std::vector<std::int16_t> addresses;
        const char* instruments;
        int cancelAfter;
        int silenceAfterLines;
        bool ok;
        std::vector<QString> lines;
        std::vector<std::array<int, 3>> moduleData;
        const char* commands;
    };
    const Case cases[] = {
        {"every CR-ended line, empty ones too; the ETX-ended rest is no line",
         {1},
         R"([{"address": 1, "cycle": 0, "printCycle": 60,
              "raw": {"P04": "a;1\r\r°C Größe\rRest\u0003"}}])",
         -1,
         -1,
         true,
         {"a;1", "", QStringLiteral("°C Größe")},
         {{1, 1, 0}},
         "G01 A1 A1 f1 t0 A1 N2 P04 P12 P11"},
        {"a module range 3..7 reads address 3 only",
         {3, 5, 7, 9},
         R"([{"address": 3, "module": [3, 7], "memory": ["m3"]}, {"address": 5, "memory": ["m5"]},
             {"address": 7, "memory": ["m7"]}, {"address": 9, "memory": ["m9"]}])",
         -1,
         -1,
         true,
         {"m3", "m9"},
         {{3, 7, 1}, {9, 9, 0}},
         "G03 A1 A1 f1 t0 A1 N2 P-04 P12 P11 G09 A1 A1 f1 t0 A1 N2 P04"},
        // The instrument holds back the rest of its output after two lines, so the cancel always
        // comes while the output is still open, however late a loaded machine serves it.
        {"a cancel mid-output sends X and ends the read-out",
         {1, 2},
         R"([{"address": 1, "memory": ["1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"],
              "silenceAfterLines": 2},
             {"address": 2, "memory": ["z"]}])",
         2,
         -1,
         false,
         {"1", "2"},
         {{1, 1, 0}},
         "G01 A1 A1 f1 t0 A1 N2 P04 X P12 P11 X"},
        {"silence mid-output keeps the lines and reports the read-out incomplete",
         {1},
         R"([{"address": 1, "memory": ["1", "2", "3"], "silenceAfterLines": 2}])",
         -1,
         2,
         false,
         {"1", "2"},
         {{1, 1, 0}},
         "G01 A1 A1 f1 t0 A1 N2 P04 P12 P11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set->Neu();
        for (std::int16_t a : c.addresses)
            ASSERT_TRUE(set->AddTonetzWerk(9, a));
        const QByteArray fixture = QByteArray(R"({"instruments": )") + c.instruments + "}";
        RovoraProcess peer(GetParam(), fixture, {});
        ASSERT_TRUE(peer.ok()) << peer.error().toStdString();
        open(peer);
        SilenceSkippingReadout readout(ticks, c.silenceAfterLines);
        readout.cancelAfter = c.cancelAfter;
        engine->setMemoryReadoutListener(&readout);
        int finished = 0;
        engine->setFinishedReading([&](TTransfer&) { ++finished; });

        EXPECT_EQ(engine->ReadToolMemoryBlock({}, false), c.ok);
        EXPECT_EQ(readout.lines, c.lines);
        EXPECT_EQ(readout.moduleData, c.moduleData);
        EXPECT_EQ(int(readout.starts.size()), int(c.moduleData.size()));
        EXPECT_EQ(finished, int(c.moduleData.size()));
        for (std::int16_t index : readout.lineIndexes)
            EXPECT_GE(index, 0);
        // The instruments log a command once they have read it: the last one may still be on its way.
        const qsizetype commandCount = QString::fromLatin1(c.commands).split(u' ').size();
        testsupport::eventually([&] { return qsizetype(peer.commands().size()) >= commandCount; });
        EXPECT_EQ(joinedReadOutCommands(peer.commands()), c.commands);
        // The buffers are free again between read-outs.
        EXPECT_FALSE(LineBuffers().allocated(kReceiveLineBuffer));
        for (std::int16_t a : c.addresses)
            EXPECT_FALSE(LineBuffers().allocated(a));
        engine->setMemoryReadoutListener(nullptr);
        engine->SetOpen(false);
    }
    // The first instrument's cycle of 0 s went into the cycle settings as 5 s (first case: its print
    // cycle 60 s; the last case's instrument answers 5 and 0).
    EXPECT_EQ(cycle.getZyklusZeit(), 5);
}

// A block number that cannot be sent because the engine does not open is not set.
TEST_F(InstrumentSetupTest, BlockNumberIsNotSetWhenTheEngineDoesNotOpen) {
    testsupport::coreApp();
    foundation::settings::WriteIniString("COMSETTINGS", "Com", folder() + "no-such-tty");
    foundation::settings::WriteIniBoolean("COMSETTINGS", "Modem", false);
    connect::TConnectionManager manager;
    TTransfer engine;
    engine.useConnectionManager(&manager);
    engine.OpenShouldHandleExceptions(false);
    EXPECT_FALSE(engine.TesteUndSetzeNummer(false, "12A"));
    EXPECT_FALSE(engine.getOpen());
}

INSTANTIATE_TEST_SUITE_P(Routes, RovoraReadout,
                         ::testing::Values(RovoraRoute::SocatPty, RovoraRoute::Ser2net),
                         [](const ::testing::TestParamInfo<RovoraRoute>& p) {
                             return p.param == RovoraRoute::SocatPty ? "SocatPty" : "Ser2net";
                         });

}  // namespace
}  // namespace logger::protocol::testing
