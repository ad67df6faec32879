// The cycle thread looks devices up while the main thread adds, replaces and deletes them, and while
// channel records are bound again to the newest images: run under the thread sanitizer.

#include "logger/images/image_factory.h"
#include "logger/setup/channel_record.h"
#include "logger/tables/systemtabelle.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace logger::tables {
namespace {

// The mode goes into two fields, the storage mode and the upper display limit, so that images of
// successive rounds differ and the last one can be recognised at the end.
std::unique_ptr<images::TIxon200> loggerWithMode(std::uint8_t mode) {
    auto image = images::createImageForTypeCode(1);
    image->getKanal(1)->setLoggingModus(1);
    image->getKanal(1)->setSpeicherModus(mode);
    image->getKanal(1)->setDarstellungsgroesse_max(float(mode));
    return image;
}

// One thread runs lookups in a loop while the main thread makes 300 rounds of edits. The
// expectations at the end are few; the sanitizer finds the races, and it can do so only for
// accesses that really overlap.
TEST(TablesThreads, CycleLookupsWhileTheMainThreadEdits) {
    TSystemtabelle tables;
    tables.Add("Netz");
    const std::int32_t h = tables.GetHandle(0);
    for (std::int32_t id : {1, 2, 3}) {
        tables.addCanID(h, id, 1);
        tables.SetEEPromData(id, *loggerWithMode(1));
    }
    // Device 7 gets no image. The cycle thread meets it through Iterate and entries(), where it
    // reads only name and identifier.
    tables.addCanID(h, 7, 7);
    setup::TKanalRecord record;
    const auto bind = [&] {
        const auto image = tables.getEEPromData(1);
        // The pointer addresses the channel but shares ownership of the whole image. A record
        // bound to an image that has since been replaced therefore keeps it alive while the cycle
        // thread reads the channel.
        record.setChannelObject(std::shared_ptr<const images::ChannelObject>(image, image->getKanal(1)));
    };
    bind();

    std::atomic<bool> stop{false};
    std::atomic<long> reads{0};
    std::atomic<int> passes{0};
    std::thread cycle([&] {
        bool pump = false;
        while (!stop) {
            // Devices 1 to 3 stay, 4 comes and goes, and 5 is not added at all, so both hits and
            // misses are looked up.
            for (std::int32_t id = 1; id <= 5; ++id) {
                if (const auto network = tables.FindeIxonArrayForCanID(id)) {
                    if (const auto image = network->getEEPromData(id))
                        reads += image->getKanal(1)->getSpeicherModus();
                }
                if (tables.GetCanIDExists(id)) {
                    // The device may be deleted between the question above and this lookup, so the
                    // entry has to be tested again; a fresh entry may also have no image yet.
                    if (const EntryPtr e = tables.getIxonEntry(id); e && e->image())
                        reads += e->image()->getKanal(1)->getLoggingModus() + e->typeCode();
                }
            }
            tables.Iterate([&](std::int32_t, const EntryPtr& e) { reads += e->name().size(); });
            for (int i = 0; i < tables.GetCount(); ++i) {
                // The table count can drop after the loop condition was checked, so the index may
                // be out of range and the pointer needs its test.
                if (const auto network = tables.getIIxonArray(i)) {
                    for (const EntryPtr& e : network->entries())
                        reads += e->canId() + network->connectionHandle();
                }
            }
            reads += tables.getZAIxonArray(0) != nullptr;
            // This thread also writes: it flips the pump of device 2 while the main thread
            // replaces that device's image and name.
            tables.SetPumpenStatus(2, false, pump = !pump);
            if (const auto channel = record.channelObject())
                reads += static_cast<long>(channel->getDarstellungsgroesse_max()) + record.device();
            ++passes;
        }
    });
    // Starting a thread takes time. Without this wait the 300 rounds could be over before the
    // first lookup, with nothing overlapping.
    while (passes == 0)
        std::this_thread::yield();

    for (int round = 0; round < 300; ++round) {
        const auto mode = static_cast<std::uint8_t>(1 + round % 7);
        tables.SetEEPromData(1 + round % 3, *loggerWithMode(mode));
        tables.SetIxonName(2, QStringLiteral("Gerät %1").arg(round));
        if (round % 2 == 0) {
            tables.addCanID(h, 4, 1);
            tables.SetEEPromData(4, *loggerWithMode(mode));
        } else {
            tables.deleteWithCanID(4);
        }
        if (round % 10 == 0) {
            tables.Add(QStringLiteral("T%1").arg(round));
            // "Netz" sorts before "T...", so the last index is the table just added and the
            // network under test is not deleted.
            tables.Delete(tables.GetCount() - 1);
        }
        tables.getIxonArray(h)->SetPhoneEntry(QString::number(round));
        record.setDevice(static_cast<std::int16_t>(round));
        bind();
    }
    const int before = passes;
    // The first pass to finish may have begun before the last edit; the second began after it, so
    // one whole pass sees the final state.
    while (passes < before + 2)
        std::this_thread::yield();
    stop = true;
    cycle.join();
    EXPECT_GT(reads.load(), 0);
    // Device 1 is replaced in rounds divisible by 3, last in round 297. As 297 % 7 is 3, the mode
    // must be 4.
    EXPECT_EQ(tables.getEEPromData(1)->getKanal(1)->getSpeicherModus(), 1 + 297 % 7);
}

}  // namespace
}  // namespace logger::tables
