// The measuring cycle end to end: the real cycle controller on its own thread (cycle 2 s) polls a
// two-channel logger on a socat pseudo-terminal and an eight-channel logger behind ser2net (the
// simulated network of tools/ixonsim), with a measure callback that does what the main window's
// does; the main thread runs the after-cycle checks. Fault scripts silence one logger for a cycle
// and leave one network's probe unanswered; an upper limit crossed with a two-cycle delay raises
// exactly one alarm. The engines run on short ticks (10 ms), so a dead logger costs a fraction of a
// cycle.
#include "foundation/app/global_notify.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/program_dir_fixture.h"
#include "list_fixture.h"
#include "logger/connect/connection_manager.h"
#include "logger/images/image_factory.h"
#include "logger/protocol/dect_settings.h"
#include "logger/protocol/transfer.h"
#include "logger/tables/ixon_array.h"
#include "measuring/cycle/cycle_calls.h"
#include "measuring/cycle/cycle_clock.h"
#include "measuring/cycle/cycle_thread.h"
#include "measuring/cycle/steuer.h"
#include "platform/idle_tick_clock.h"
#include "platform/qt_test_app.h"
#include "sim_process_support.h"
#include "support/tcp_rig.h"

#include <QMetaObject>

#include <gtest/gtest.h>

#include <map>

namespace ft = foundation::time;
using foundation::app::AlertRecord;
using ixonsim::testing::Route;
using ixonsim::testing::SimulatorProcess;
using namespace measuring;
using namespace measuring::testing;
using logger::images::TIxon200;
using measuring::line::TWertRecord;

namespace {

const char* const kTwoChannel = R"({"devices": [{"canId": 1, "type": 1, "channels": [
    {"channel": 1, "loggingMode": 1, "storageMode": 7, "min": 1000, "max": 3000, "value": 2000},
    {"channel": 2, "loggingMode": 1, "storageMode": 5, "min": 4000, "value": 5000}]}]})";
const char* const kEightChannel = R"({"devices": [{"canId": 291, "type": 10, "channels": [
    {"channel": 3, "loggingMode": 1, "storageMode": 7, "min": 7000, "max": 9000, "value": 8000}]}]})";

class SmallCycleSettings final : public CycleSettings {
public:
    std::int32_t getZyklusZeit() const override { return 2; }
    std::int32_t getAnfangsZeit() const override { return start_; }
    void SetAnfangsZeit(std::int32_t time) override { start_ = time; }
    std::int32_t getEndeZeit() const override { return ft::kInvalidTime; }
    void SetEndeZeit(std::int32_t) override {}
    std::int32_t getRelEndeZeit() const override { return ft::kInvalidTime; }

private:
    std::atomic<std::int32_t> start_{ft::kInvalidTime};
};

class NoQueue final : public TimeQueue {
public:
    bool isInQueue(std::int32_t) const override { return false; }
};

class OnlineCycle : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        testsupport::coreApp();
        logger::protocol::LoadDectSettings();
        foundation::settings::WriteIniBoolean("GWL", "BROKEN", false);  // markers raise no alarm here
        foundation::settings::RequeryZeit();
        platform::setTickClock(&shortTicks);
    }
    void TearDown() override {
        for (auto& e : engines) {
            e->SetOpen(false);
        }
        engines.clear();
        managers.clear();
        platform::setTickClock(nullptr);
        ProgramDirTest::TearDown();
    }
    logger::protocol::TTransfer& open(Route route, const SimulatorProcess& sim) {
        using foundation::settings::WriteIniBoolean;
        using foundation::settings::WriteIniString;
        WriteIniBoolean("COMSETTINGS", "TCPIP", route == Route::Ser2net);
        WriteIniString("COMSETTINGS", "HOST", "127.0.0.1");
        WriteIniString("COMSETTINGS", "PORT", QString::number(sim.port()));
        WriteIniString("COMSETTINGS", "Com", sim.ptyPath());
        auto& manager = managers.emplace_back(std::make_unique<logger::connect::TConnectionManager>());
        manager->setServerResetPort(resetStandIn.port());
        auto& engine = engines.emplace_back(std::make_unique<logger::protocol::TTransfer>());
        engine->useConnectionManager(manager.get());
        engine->SetOpen(true);
        EXPECT_TRUE(engine->getOpen()) << manager->lastErrorText().toStdString();
        return *engine;
    }

    // Runs the real cycle controller (cycle 2 s) on its own thread with the measure callback while
    // the main thread pumps, until done holds; false when it did not within a minute.
    bool runCycles(cycle::TSteuer::MessungEvent measure, const std::function<bool()>& done) {
        SmallCycleSettings settings;
        NoQueue queue;
        cycle::RlmCycleClock clock;
        cycle::tCycleCallClass calls;
        cycle::TSteuer steuer(settings, queue, clock, calls, [](bool) {});
        steuer.setOnMessung(std::move(measure));
        steuer.Initialize();
        cycle::CycleThread thread([&] { steuer.doUpDate(); });
        thread.start();
        const bool ran = testsupport::pumpUntil(done, 60000);
        thread.requestStop();
        testsupport::pumpUntil([&] { return !thread.running(); });
        return ran;
    }

    testsupport::IdleTickClock shortTicks{std::chrono::milliseconds(10)};
    rig::ConnectionCounter resetStandIn;
    std::vector<std::unique_ptr<logger::connect::TConnectionManager>> managers;
    std::vector<std::unique_ptr<logger::protocol::TTransfer>> engines;
};

std::shared_ptr<TIxon200> image(std::uint8_t type, std::vector<std::pair<int, std::uint8_t>> modes) {
    std::shared_ptr<TIxon200> i = logger::images::createImageForTypeCode(type);
    for (const auto& [channel, mode] : modes) {
        i->getKanal(channel)->setLoggingModus(1);
        i->getKanal(channel)->setSpeicherModus(mode);
        i->getKanal(channel)->setDarstellungsgroesse_min(-50.0f);
        i->getKanal(channel)->setDarstellungsgroesse_max(150.0f);
    }
    return i;
}

TEST_F(OnlineCycle, TenCyclesOverAPseudoTerminalAndSer2net) {
    SimulatorProcess simA(Route::SocatPty, {kTwoChannel, {}, {"--baud", "9600", "--turnaround-ms", "2"}});
    SimulatorProcess simB(Route::Ser2net, {kEightChannel, {}, {"--baud", "9600", "--turnaround-ms", "2"}});
    ASSERT_TRUE(simA.ok()) << simA.error().toStdString();
    ASSERT_TRUE(simB.ok()) << simB.error().toStdString();
    logger::protocol::TTransfer& engineA = open(Route::SocatPty, simA);
    logger::protocol::TTransfer& engineB = open(Route::Ser2net, simB);

    ListRig rig;
    const auto imageA = image(1, {{1, 7}, {2, 5}});
    const auto imageB = image(10, {{3, 7}});
    const auto channelOf = [](const std::shared_ptr<TIxon200>& i, int n) {
        return std::shared_ptr<const ChannelObject>(i, i->getKanal(n));
    };
    const std::pair<std::int16_t, std::int16_t> keys[] = {{1, 1},   {1, 101}, {1, 201},   {1, 2},
                                                          {1, 102}, {291, 3}, {291, 103}, {291, 203}};
    std::vector<TDLine*> lines;
    for (const auto& [id, ch] : keys) {
        const auto& img = id == 1 ? imageA : imageB;
        rig.lines.Add(&rig.record(id, ch, channelOf(img, ch % 100)));
        lines.push_back(rig.lines.FindALineByDeviceAndChannel(id, ch));
    }
    logger::tables::tIxonArray networkA;
    networkA.addCanID(1, 1);
    logger::tables::tIxonArray networkB;
    networkB.addCanID(291, 10);
    list::CycleHooks& hooks = list::cycleHooks();
    hooks.ixonCycle = [&](std::int32_t canId, std::int32_t channel, const ChannelObject* first,
                          const ChannelObject* second, logger::protocol::MeasurementRecord& reply) {
        (canId == 1 ? engineA : engineB).IxonCycle(canId, channel, first, second, reply);
    };
    hooks.stopRequested = [&] { return engineA.stopMeasurement() || engineB.stopMeasurement(); };
    hooks.deviceImage = [&](std::int32_t canId) -> std::shared_ptr<const TIxon200> {
        return canId == 1 ? imageA : imageB;
    };

    // Alarms reach the client on the main thread, which accepts them at once.
    foundation::app::CreateGlobalNotify();
    std::vector<std::pair<int, AlertRecord>> alarms;
    std::atomic<int> cycles{0};
    std::atomic<int> afterCycles{0};
    foundation::app::GlobalNotify()->SetOnAlert([&](std::unique_ptr<AlertRecord> r) {
        alarms.emplace_back(afterCycles.load() + 1, *r);
        foundation::app::AlertAnswerArgs args;
        r->answer(args);
    });

    rig.lines.StartMessung();
    TDLine& limited = *lines[3];  // channel 2 of the two-channel logger
    limited.SetAlertDelay(4);     // two cycles

    // What the main window's measure callback does, on the cycle thread.
    std::vector<std::int32_t> cycleTimes;
    std::mutex timesLock;
    const auto measure = [&](cycle::TSteuer&) {
        // Scripts for this cycle, in place before any query: B silent in cycle 4, A's probe
        // unanswered in cycle 6.
        const int next = cycles + 1;
        if (next == 4) {
            simB.setFaults(R"({"faults": [{"command": "?N", "action": "silent"}]})");
        } else if (next == 5) {
            simB.setFaults("{}");
        } else if (next == 6) {
            simA.setFaults(R"({"faults": [{"command": "!", "action": "silent"}]})");
        } else if (next == 7) {
            simA.setFaults("{}");
        }
        for (auto* e : {&engineA, &engineB}) {
            e->setStopMeasurement(false);
        }
        const std::pair<logger::protocol::TTransfer*, logger::tables::tIxonArray*> networks[] = {
            {&engineA, &networkA}, {&engineB, &networkB}};
        for (const auto& [engine, network] : networks) {
            if (engine->isSystemAvailable()) {
                rig.lines.MesseAlleIxon(*network);
            } else {
                rig.lines.AllSensBroken(*network);
            }
        }
        rig.lines.BerechnungenNachZyklus();
        {
            std::lock_guard guard(timesLock);
            cycleTimes.push_back(ft::rlm().GetTimeHolded());
        }
        const int n = ++cycles;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [&, n] {
                rig.lines.AfterCycle();
                if (n == 6) {
                    // Channel 2's upper limit lies below its value from cycle 7 on.
                    limited.kanalRecord()->setUpperLimit(-40);
                }
                ++afterCycles;
            },
            Qt::QueuedConnection);
        return true;
    };

    const bool ran = runCycles(measure, [&] { return afterCycles >= 10; });
    rig.lines.BeendeMessung();
    ASSERT_TRUE(ran);

    std::vector<std::int32_t> times;
    {
        std::lock_guard guard(timesLock);
        times.assign(cycleTimes.begin(), cycleTimes.begin() + 10);
    }
    for (std::int32_t t : times) {
        EXPECT_EQ(t % 2, 0);
    }
    // Expected values per line: (channel 1 of A: value 2000, min 1000, max 3000; channel 2: value
    // 5000, min 4000; B channel 3: value 8000, min 7000, max 9000).
    const std::uint16_t words[] = {2000, 1000, 3000, 5000, 4000, 8000, 7000, 9000};
    for (std::size_t l = 0; l < lines.size(); ++l) {
        SCOPED_TRACE(lines[l]->getErstelletext(3).toStdString());
        ASSERT_GE(lines[l]->getAnzahl(), 10);
        const bool onA = l < 5;
        for (int c = 0; c < 10; ++c) {
            TWertRecord r;
            lines[l]->getDaten(c + 1, r);
            EXPECT_EQ(r.Zeit, times[static_cast<std::size_t>(c)]) << c;
            const int cycleNo = c + 1;
            if (!onA && cycleNo == 4) {
                EXPECT_EQ(r.Wert, ft::kNoValue) << c;  // the silent logger: marker of kind 1
                EXPECT_EQ(r.Art, 1) << c;
            } else if (onA && cycleNo == 6) {
                EXPECT_EQ(r.Wert, ft::kNoValue) << c;  // no answer to the probe: marker of kind 0
                EXPECT_EQ(r.Art, 0) << c;
            } else {
                EXPECT_NEAR(r.Wert, scaled(words[l]), 0.01) << c;
            }
        }
    }
    ASSERT_EQ(alarms.size(), 1u);
    EXPECT_EQ(alarms[0].first, 9);  // raised in the after-cycle step of cycle 9
    EXPECT_EQ(alarms[0].second.time, times[6]);
    EXPECT_NEAR(alarms[0].second.value, scaled(5000), 0.01);
    EXPECT_EQ(rig.lock.locks, rig.lock.unlocks - 1);  // the measurement start unlocks once
}

// A logger that falls silent for two cycles while its network answers: each of its lines raises one
// sensor break, carrying the time of its own first no-value row. The main thread comes to the
// checks of the cycle before the silence only while the first silent cycle's values wait for their
// commit, and to that cycle's checks at once after it.
TEST_F(OnlineCycle, EachLineOfASilentLoggerRaisesItsSensorBreakAtItsFirstNoValueRow) {
    foundation::settings::WriteIniBoolean("GWL", "BROKEN", true);
    foundation::settings::RequeryZeit();
    SimulatorProcess sim(Route::SocatPty, {kTwoChannel, {}, {"--baud", "9600", "--turnaround-ms", "2"}});
    ASSERT_TRUE(sim.ok()) << sim.error().toStdString();
    logger::protocol::TTransfer& engine = open(Route::SocatPty, sim);

    ListRig rig;
    const auto img = image(1, {{1, 7}, {2, 5}});
    std::vector<TDLine*> lines;
    for (std::int16_t ch : {1, 2}) {
        rig.lines.Add(&rig.record(1, ch, std::shared_ptr<const ChannelObject>(img, img->getKanal(ch))));
        lines.push_back(rig.lines.FindALineByDeviceAndChannel(1, ch));
    }
    logger::tables::tIxonArray network;
    network.addCanID(1, 1);
    list::CycleHooks& hooks = list::cycleHooks();
    hooks.ixonCycle = [&](std::int32_t canId, std::int32_t channel, const ChannelObject* first,
                          const ChannelObject* second, logger::protocol::MeasurementRecord& reply) {
        engine.IxonCycle(canId, channel, first, second, reply);
    };
    hooks.stopRequested = [&] { return engine.stopMeasurement(); };
    hooks.deviceImage = [&](std::int32_t) -> std::shared_ptr<const TIxon200> { return img; };

    foundation::app::CreateGlobalNotify();
    std::vector<AlertRecord> alarms;
    foundation::app::GlobalNotify()->SetOnAlert([&](std::unique_ptr<AlertRecord> r) {
        alarms.push_back(*r);
        foundation::app::AlertAnswerArgs args;
        r->answer(args);
    });
    rig.lines.StartMessung();

    constexpr int kFirstSilent = 3;
    std::vector<std::int32_t> cycleTimes;
    std::mutex timesLock;
    std::atomic<int> cycles{0};
    std::atomic<int> afterCycles{0};
    const auto afterCycle = [&] {
        rig.lines.AfterCycle();
        ++afterCycles;
    };
    const auto measure = [&](cycle::TSteuer&) {
        const int next = cycles + 1;
        if (next == kFirstSilent) {
            sim.setFaults(R"({"faults": [{"command": "?N", "action": "silent"}]})");
        } else if (next == kFirstSilent + 2) {
            sim.setFaults("{}");
        }
        engine.setStopMeasurement(false);
        if (engine.isSystemAvailable()) {
            rig.lines.MesseAlleIxon(network);
        } else {
            rig.lines.AllSensBroken(network);
        }
        if (next == kFirstSilent) {
            // The checks of the cycle before, late: the silent cycle's values wait for their commit.
            QMetaObject::invokeMethod(QCoreApplication::instance(), afterCycle, Qt::BlockingQueuedConnection);
        }
        rig.lines.BerechnungenNachZyklus();
        {
            std::lock_guard guard(timesLock);
            cycleTimes.push_back(ft::rlm().GetTimeHolded());
        }
        if (++cycles != kFirstSilent - 1) {
            QMetaObject::invokeMethod(QCoreApplication::instance(), afterCycle, Qt::QueuedConnection);
        }
        return true;
    };

    const bool ran = runCycles(measure, [&] { return afterCycles >= 6; });
    rig.lines.BeendeMessung();
    ASSERT_TRUE(ran);

    std::int32_t firstSilent = 0;
    {
        std::lock_guard guard(timesLock);
        firstSilent = cycleTimes[kFirstSilent - 1];
    }
    ASSERT_EQ(alarms.size(), lines.size());
    for (std::size_t l = 0; l < lines.size(); ++l) {
        SCOPED_TRACE(l);
        TWertRecord r;
        lines[l]->getDaten(kFirstSilent, r);
        EXPECT_EQ(r.Zeit, firstSilent);
        EXPECT_EQ(r.Wert, ft::kNoValue);
        EXPECT_EQ(alarms[l].kind, 1);
        EXPECT_EQ(alarms[l].markerKind, 1);  // a query unanswered
        EXPECT_EQ(alarms[l].time, firstSilent);
        EXPECT_EQ(alarms[l].deviceChannel, QStringLiteral("1=%1").arg(l + 1));
    }
}

}  // namespace
