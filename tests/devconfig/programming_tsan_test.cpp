// Programming a logger while the cycle thread goes on querying another one over the same engine:
// the write, the tables taking the image over, the channels re-linked and the data lines made again
// run beside the measurement queries, which go on answering.
#include "devconfig/programming_run.h"
#include "devconfig_fixture_support.h"
#include "logger/images/can_display_mediator.h"
#include "logger/images/image_factory.h"
#include "logger/protocol/image_blocks.h"
#include "logger/setup/cycle_settings.h"
#include "logger/setup/channel_record.h"
#include "logger/setup/darudezo.h"
#include "logger/setup/unit_table.h"
#include "logger/setup/sensor_table.h"
#include "logger/support/recording_line_list.h"
#include "logger/tables/network_services.h"

#include "../foundation/settings/program_dir_fixture.h"
#include "../logger/protocol/sim_line_support.h"
#include "platform/qt_test_app.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace devconfig {
namespace {

using logger::protocol::testing::kLoggerNetwork;
using logger::protocol::testing::ManualTime;
using logger::protocol::testing::SimLine;
using logger::protocol::testing::StoredImages;

// Writes through the engine as the transfer window does, without the window.
class EngineSession : public logger::tables::DisplayProgrammingSession {
public:
    explicit EngineSession(logger::protocol::TTransfer& engine) : engine_(engine) {}
    int Run(std::int32_t canId, const logger::images::TIxon200& image, const QString&,
            std::int32_t) override {
        logger::protocol::packImage(image, engine_.blockBuffer());
        return engine_.IxonSendE2(canId, image) ? 1 : 2;
    }

private:
    logger::protocol::TTransfer& engine_;
};
class EngineProgrammer : public logger::tables::DisplayProgrammer {
public:
    explicit EngineProgrammer(logger::protocol::TTransfer& engine) : engine_(engine) {}
    std::unique_ptr<logger::tables::DisplayProgrammingSession> openSession() override {
        return std::make_unique<EngineSession>(engine_);
    }

private:
    logger::protocol::TTransfer& engine_;
};

class ProgrammingThreads : public ProgramDirTest {};

TEST_F(ProgrammingThreads, CyclesGoOnWhileADeviceIsProgrammed) {
    testsupport::coreApp();
    ManualTime time;
    logger::protocol::TTransfer engine;
    SimLine line(engine, kLoggerNetwork);
    StoredImages images;
    fixture::ConfigTables t;
    fixture::NetworkFixture net;
    images.twoChannel->Setkennung(1);
    images.eightChannel->Setkennung(291);
    net.addDevice(*images.twoChannel, QStringLiteral("Kühlhaus"));
    net.addDevice(*images.eightChannel, QStringLiteral("Halle"));
    writeFile(folder() + "VRGFUEHL.DAT", QByteArray(85, '\0'));
    logger::setup::TFuehlerDat sensors(folder() + "VRGFUEHL.DAT");
    logger::setup::TZyklus cycle;
    logger::testing::RecordingLineList lines;
    logger::setup::DArudezo setup(net.tables, cycle, folder() + "VRG7IXON.DAT", t.units(), sensors);
    net.tables.setChannelRegistrar(&setup);
    setup.createLines();
    logger::images::TCanDisplayMediator mediator(t.units());
    EngineProgrammer programmer(engine);

    std::atomic<bool> programmingDone{false};
    std::atomic<int> running{2};
    std::atomic<int> cycles{0};
    std::atomic<int> goodCycles{0};
    bool programmed = false;
    auto working = logger::images::copyImage(*images.twoChannel);
    working->getKanal(1)->setKommastelle(2);
    working->getKanal(2)->setAbtastRate(20000);

    std::thread cycleThread([&] {
        // Queries channel 3 of the eight-channel logger until the programming is over, and a few more.
        for (int after = 0; after < 3;) {
            const auto stored = net.tables.getEEPromData(291);
            logger::protocol::MeasurementRecord r;
            engine.IxonCycle(291, 3, stored->getKanal(3), nullptr, r);
            ++cycles;
            if (r.measured() && !r.timedOut() && !r.checksumFailed())
                ++goodCycles;
            if (programmingDone)
                ++after;
        }
        --running;
    });
    // The replies and the hand-moved clock come from a thread of their own, as the I/O thread hands
    // them over; the programming runs on this thread, the program's main thread.
    std::thread pump([&] {
        while (running > 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(100));
            if (engine.clockCanMove())
                time.clock().advance(1);
            line.deliverDue();
        }
    });
    // The programming starts once the cycles are running.
    while (cycles.load() == 0)
        std::this_thread::yield();
    {
        ProgrammingRun run(
            {net.tables, *net.network(), &setup, -1},
            {engine,
             programmer,
             mediator,
             {[](const QString&, BoxKind) { return true; }, [](const QString&, BoxKind, int) {}}});
        programmed = run.LowProgrammIxon(1, *working);
    }
    programmingDone = true;
    --running;
    cycleThread.join();
    pump.join();

    EXPECT_TRUE(programmed);
    EXPECT_GE(cycles.load(), 4);  // one before the programming, three after it
    EXPECT_EQ(goodCycles.load(), cycles.load());
    const auto stored = net.tables.getEEPromData(1);
    EXPECT_TRUE(std::equal(stored->getEEPromData().begin(), stored->getEEPromData().end(),
                           working->getEEPromData().begin()));
    // The data lines' channel records now hold the channels of the stored image.
    const logger::setup::TKanalRecord* record = setup.FindeKanalRecord(1, 2);
    ASSERT_NE(record, nullptr);
    ASSERT_TRUE(record->channelObject());
    EXPECT_EQ(record->channelObject().get(), stored->getKanal(2));
    EXPECT_FALSE(lines.added.empty());
    const QByteArray device = line.sim().network().find(1)->image;
    ASSERT_EQ(device.size(), qsizetype(working->getEEPromData().size()));
    EXPECT_TRUE(std::equal(device.begin(), device.end(), working->getEEPromData().begin()));
}

}  // namespace
}  // namespace devconfig
