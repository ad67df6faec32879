/*
 * Holds the measuring times and the print cycle in atomic fields and moves them to and from the
 * data-file head. The setters ignore an unchanged value; otherwise they store it and go through
 * markChanged, which raises the changed flag and notifies the hub. A new cycle time passes through
 * applyCycle, which also puts start and end in order. Saving fills a fixed block, while loading
 * and merging share readBlock, which recognises both block sizes and leaves the stream just behind
 * the one it found.
 */
#include "logger/setup/cycle_settings.h"

#include "foundation/app/global_notify.h"
#include "foundation/services.h"
#include "foundation/time/time_scale.h"
#include "foundation/util/le_bytes.h"
#include "logger/logger_settings.h"

#include <QByteArray>

#include <array>
#include <span>

namespace logger::setup {

using foundation::time::kInvalidTime;
using foundation::util::getLE;
using foundation::util::putLE;

namespace {
constexpr std::int32_t kDefaultCycle = 5;
constexpr std::int32_t kDefaultPrintCycle = 60;
}  // namespace

TZyklus::TZyklus() {
    SetDefault();
    fastScan_ = readFastScan();
    continuousScan_ = readContinuousScan();
}

// Neu runs this too, so the two scan flags and the observer stay as they are: they are kept for
// the life of the object.
void TZyklus::SetDefault() {
    cycleSeconds_ = kDefaultCycle;
    start_ = kInvalidTime;
    end_ = kInvalidTime;
    relativeEnd_ = kInvalidTime;
    printSeconds_ = kDefaultPrintCycle;
    usePrintCycle_ = false;
    changed_ = false;
}

void TZyklus::Neu() {
    SetDefault();
}

void TZyklus::markChanged() {
    // The flag is set before the shutdown test, so NeedToSave answers true even when no
    // notification goes out.
    changed_ = true;
    // The need-to-save notification, unless the program is shutting down.
    if (foundation::g_shuttingDown)
        return;
    if (auto* hub = foundation::app::GlobalNotify())
        hub->NeedToSave();
}

void TZyklus::SetZyklusZeit(std::int32_t seconds) {
    if (!applyCycle(seconds))
        return;
    markChanged();
    if (observer_)
        observer_();
}

void TZyklus::takeNetworkCycle(std::int32_t seconds) {
    if (applyCycle(seconds) && observer_)
        observer_();
}

bool TZyklus::applyCycle(std::int32_t seconds) {
    if (seconds == cycleSeconds_)
        return false;
    cycleSeconds_ = seconds;
    // With one of the times still kInvalidTime nothing is moved. Start 200 and end 100 become 100
    // and 200; 100 and 100 become 99 and 100.
    if (start_ != kInvalidTime && end_ != kInvalidTime) {
        if (start_ > end_) {
            const std::int32_t earlier = end_;
            end_ = start_.load();
            start_ = earlier;
        }
        if (start_ == end_)
            start_ = end_ - 1;
    }
    return true;
}

void TZyklus::SetAnfangsZeit(std::int32_t time) {
    if (time == start_)
        return;
    start_ = time;
    markChanged();
}

void TZyklus::SetEndeZeit(std::int32_t time) {
    if (time == end_)
        return;
    end_ = time;
    markChanged();
}

void TZyklus::SetDruckZyklus(std::int32_t seconds) {
    if (seconds == printSeconds_)
        return;
    printSeconds_ = seconds;
    markChanged();
}

bool TZyklus::SaveToFile(QIODevice& stream) {
    const bool written = writeBlock(stream);
    changed_ = false;
    return written;
}

bool TZyklus::writeBlock(QIODevice& stream) const {
    std::array<std::uint8_t, kCycleBlockSize> block{};
    const std::span<std::uint8_t> b(block);
    putLE(b, 0, cycleSeconds_.load());
    putLE(b, 4, start_.load());
    putLE(b, 8, end_.load());
    putLE(b, 12, relativeEnd_.load());
    // readBlock tells the two block sizes apart by this tag, which lies beyond the end of a
    // 12-byte block. Bytes 25 to 119 stay zero from the initialiser.
    putLE(b, 16, kCycleBlockTag);
    putLE(b, 20, printSeconds_.load());
    block[24] = usePrintCycle_ ? 1 : 0;
    return stream.write(reinterpret_cast<const char*>(block.data()), kCycleBlockSize) == kCycleBlockSize;
}

bool TZyklus::readBlock(QIODevice& stream, Block& out) {
    const qint64 start = stream.pos();
    const QByteArray data = stream.read(kCycleBlockSize);
    const std::span<const std::uint8_t> b(reinterpret_cast<const std::uint8_t*>(data.constData()),
                                          static_cast<std::size_t>(data.size()));
    if (data.size() == kCycleBlockSize && getLE<std::uint32_t>(b, 16) == kCycleBlockTag) {
        out = {getLE<std::int32_t>(b, 0),  getLE<std::int32_t>(b, 4),  getLE<std::int32_t>(b, 8),
               getLE<std::int32_t>(b, 12), getLE<std::int32_t>(b, 20), b[24] != 0};
        return true;
    }
    // The older block: cycle time, start and end only.
    if (!stream.seek(start) || data.size() < kOldCycleBlockSize) {
        stream.seek(start);
        return false;
    }
    // The first read may have run far past a 12-byte block, so the position is set again: a block
    // starting at 1000 leaves the stream at 1012, a tagged one at 1120.
    stream.seek(start + kOldCycleBlockSize);
    out = {getLE<std::int32_t>(b, 0), getLE<std::int32_t>(b, 4),
           getLE<std::int32_t>(b, 8), kInvalidTime,
           kDefaultPrintCycle,        false};
    return true;
}

bool TZyklus::LoadFromFile(QIODevice& stream) {
    // The local block keeps a failed read away from the fields. They are then assigned directly,
    // so neither the observer nor the hub is told of a load.
    Block block{};
    if (!readBlock(stream, block))
        return false;
    cycleSeconds_ = block.cycleSeconds;
    start_ = block.start;
    end_ = block.end;
    relativeEnd_ = block.relativeEnd;
    printSeconds_ = block.printSeconds;
    usePrintCycle_ = block.usePrintCycle;
    changed_ = false;
    return true;
}

bool TZyklus::DazuLaden(QIODevice& stream) {
    // The block still has to be read, because that moves the stream on to what follows it.
    Block ignored{};
    if (!readBlock(stream, ignored))
        return false;
    changed_ = false;
    return true;
}

TZyklus& Zyklus() {
    static TZyklus settings;
    return settings;
}

}  // namespace logger::setup
