// Block transfers with the replies handed over from another thread than the one that waits (as the
// I/O thread hands them to an exchange on the main thread): the owed acknowledgements, the block
// buffer, the read-out stream and the raw dump are shared between the two.
#include "foundation/time/rlm.h"
#include "logger/images/image_factory.h"
#include "logger/protocol/readout_stream.h"
#include "sim_line_support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace logger::protocol::testing {
namespace {

TEST(BlockTransferThreads, ImageAndMemoryTransfersWithRepliesFromAnotherThread) {
    ManualTime time;
    TTransfer engine;
    SimLine line(engine, R"({"devices": [{"canId": 291, "type": 10},
        {"canId": 1, "type": 1, "channels": [{"channel": 1, "memoryBlocks": 8}]}]})");
    line.setFaults(R"({"faults": [{"command": "$?T", "from": 3, "count": 2, "action": "badcrc"},
                                  {"command": "$?E", "from": 4, "count": 1, "action": "badcrc"}]})");
    QTemporaryDir dumps;
    engine.SetCreateMemFiles(true);
    engine.SetMemFilePath(dumps.path());
    createMemStream();
    auto image = images::createImage(images::ImageKind::Ixon208);
    for (std::size_t i = 0; i < image->getEEPromData().size(); ++i)
        image->getEEPromData()[i] = std::uint8_t(i % 101);

    std::atomic<bool> done{false};
    bool written = false, read = false, memory = false;
    std::thread exchange([&] {
        packImage(*image, engine.blockBuffer());
        written = engine.IxonSendE2(291, *image);
        read = engine.IxonQueryE2(291, 10);
        memory = engine.LeseKanalDaten(1, 1, foundation::time::kInvalidTime);
        done = true;
    });
    while (!done) {
        std::this_thread::sleep_for(std::chrono::microseconds(100));
        if (engine.clockCanMove())
            time.clock().advance(1);
        line.deliverDue();
    }
    exchange.join();
    EXPECT_TRUE(written);
    EXPECT_TRUE(read);
    EXPECT_TRUE(memory);
    const auto back = unpackImage(images::ImageKind::Ixon208, engine.blockBuffer());
    ASSERT_TRUE(back);
    EXPECT_TRUE(std::equal(back->getEEPromData().begin(), back->getEEPromData().end(),
                           image->getEEPromData().begin()));
    EXPECT_EQ(getMemStream().size(), 8 * 126);
    DestroyMemStream();
}

}  // namespace
}  // namespace logger::protocol::testing
