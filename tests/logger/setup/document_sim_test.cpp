// A document whose table holds the simulated network's two loggers, saved and loaded into a fresh
// set-up: every channel record is bound to its image's channel, and the engine queries the simulator
// with those channels.

#include "logger/images/image_factory.h"
#include "logger/protocol/dect_settings.h"
#include "logger/protocol/sim_line_support.h"
#include "setup_fixture.h"

#include <gtest/gtest.h>

namespace logger::setup {
namespace {

using logger::testing::Sink;
using logger::testing::Stream;
using protocol::MeasurementRecord;
using protocol::testing::kLoggerNetwork;
using protocol::testing::ManualTime;
using protocol::testing::runWithClock;
using protocol::testing::SimLine;
using protocol::testing::StoredImages;

class DocumentWithSimulator : public testing::SetupTest {
protected:
    // This override replaces the base fixture's SetUp, so the base version has to be called
    // explicitly.
    void SetUp() override {
        testing::SetupTest::SetUp();
        protocol::LoadDectSettings();
    }
    // Runs one engine cycle against the simulated line and returns six value words. The first
    // record must exist, as it is dereferenced unchecked; a null second record makes it a query
    // for one channel.
    std::vector<int> query(SimLine& line, std::int32_t canId, int channel, const TKanalRecord* first,
                           const TKanalRecord* second) {
        MeasurementRecord r;
        runWithClock(time, line, [&] {
            engine.IxonCycle(canId, channel, first->channelObject().get(),
                             second ? second->channelObject().get() : nullptr, r);
        });
        std::vector<int> words;
        for (int i = 0; i < 6; ++i)
            words.push_back(r.valueWord(i).value_or(-1));
        return words;
    }

    ManualTime time;
    protocol::TTransfer engine;
};

TEST_F(DocumentWithSimulator, ALoadedDocumentQueriesTheLoggersThroughItsChannelRecords) {
    StoredImages images;
    // The identifiers 1 and 291 have to agree with the ones entered in the table and queried
    // later.
    images.twoChannel->Setkennung(1);
    images.eightChannel->Setkennung(291);
    tables.Add("Netz");
    const std::int32_t h = tables.GetHandle(0);
    tables.addCanID(h, 1, 1);
    tables.addCanID(h, 291, 10);
    tables.SetEEPromData(1, *images.twoChannel);
    tables.SetEEPromData(291, *images.eightChannel);
    // Both images are in the table before the channels are reconnected, and the set-up is saved
    // only after that.
    tables.ReconnectChannels();
    Sink saved;
    ASSERT_TRUE(setup->SaveToFile(saved.io()));

    const auto f = fresh();
    Stream in(saved.bytes());
    ASSERT_TRUE(f->setup->LoadFromFile(in.io())) << f->setup->lastError().toStdString();
    // Ten logger channels with three records each give 30.
    ASSERT_EQ(f->setup->channelCount(), 3 * (2 + 8));
    for (int i = 0; i < f->setup->channelCount(); ++i) {
        const TKanalRecord* r = f->setup->getpKanalrecord(i);
        const auto image = f->tables.getEEPromData(r->device());
        ASSERT_TRUE(image);
        // The pointers are compared, not the contents: a record must share the channel object
        // inside the loaded table's own image. The remainder drops the hundreds, so a record
        // numbered 103 would belong to channel 3.
        EXPECT_EQ(r->channelObject().get(), image->getKanal(r->channel() % 100))
            << r->device() << "/" << r->channel();
        EXPECT_EQ(r->inUse(), 1);
    }

    // The records passed to the queries belong to the loaded set-up, which therefore has to
    // outlive them.
    SimLine line(engine, kLoggerNetwork);
    EXPECT_EQ(query(line, 1, 1, f->setup->FindeKanalRecord(1, 1), f->setup->FindeKanalRecord(1, 2)),
              (std::vector<int>{100, 300, 200, 1000, 3000, 2000}));
    const auto eight = query(line, 291, 3, f->setup->FindeKanalRecord(291, 3), nullptr);
    EXPECT_EQ(eight[0], 7);
    // 65520 is above the signed 16-bit range; a word read as signed would come out as -16.
    EXPECT_EQ(eight[1], 65520);
}

}  // namespace
}  // namespace logger::setup
