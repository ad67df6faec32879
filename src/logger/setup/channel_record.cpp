/*
 * Keeps a channel record's bytes, its channel object and a packed search key consistent for
 * several threads. After construction, reads and writes of the bytes hold the record's mutex, and
 * writes that can touch the address or channel number recompute key_ before releasing it, which
 * lets is() compare without locking. Whole images go through repairChannelLayout in setBytes,
 * while single fields are reached by offset.
 */
#include "logger/setup/channel_record.h"

#include "foundation/time/markers.h"
#include "foundation/util/ansi.h"
#include "foundation/util/le_bytes.h"
#include "logger/setup/channel_layout.h"

namespace logger::setup {

using namespace channel_field;

// Bytes not written here stay 0, so a new record has address 0 and channel 0. No lock is taken
// because no other thread can know the object yet.
TKanalRecord::TKanalRecord() {
    std::span<std::uint8_t> b(bytes_);
    foundation::util::putLE<double>(b, 135, 1.0);
    foundation::util::putLE<double>(b, 151, 1.0);
    foundation::util::putLE<std::uint32_t>(b, kFormulaTag, kFormulaTagValue);
    foundation::util::putLE<std::uint32_t>(b, kThresholdTag, kThresholdTagValue);
    foundation::util::putLE<double>(b, kThreshold, foundation::time::kNoValue);
    foundation::util::putLE<std::uint32_t>(b, kInNetworkTag, kInNetworkTagValue);
    b[kInNetwork] = 1;
    foundation::util::putLE<std::uint32_t>(b, kPreAlarmTag, kPreAlarmTagValue);
    foundation::util::putLE<std::int16_t>(b, kPreAlarmLow, kRawNone);
    foundation::util::putLE<std::int16_t>(b, kPreAlarmHigh, kRawNone);
    foundation::util::putLE<std::int16_t>(b, kLayoutMark, kLayoutMarkValue);
    updateKey();
}

void TKanalRecord::updateKey() {
    // Address 5 and channel 2 give 0x00020005; negative numbers enter as their 16-bit pattern, so
    // -1 becomes 0xFFFF.
    key_ = keyOf(foundation::util::getLE<std::int16_t>(bytes_, kAddress),
                 foundation::util::getLE<std::int16_t>(bytes_, kChannel));
}

TKanalRecord::TKanalRecord(const TKanalRecord& other) {
    std::lock_guard lock(other.lock_);
    bytes_ = other.bytes_;
    channel_ = other.channel_;
    updateKey();
}

TKanalRecord& TKanalRecord::operator=(const TKanalRecord& other) {
    if (this == &other)
        return *this;
    // Copying through locals means the two locks are never held together; otherwise two threads
    // assigning a = b and b = a could block each other for good.
    Bytes bytes;
    ChannelPtr channel;
    {
        std::lock_guard lock(other.lock_);
        bytes = other.bytes_;
        channel = other.channel_;
    }
    std::lock_guard lock(lock_);
    bytes_ = bytes;
    channel_ = std::move(channel);
    updateKey();
    return *this;
}

TKanalRecord::Bytes TKanalRecord::bytes() const {
    std::lock_guard lock(lock_);
    return bytes_;
}

void TKanalRecord::setBytes(const Bytes& bytes) {
    std::lock_guard lock(lock_);
    bytes_ = bytes;
    repairChannelLayout(bytes_);  // a record never holds what it must not write
    updateKey();
}

TKanalRecord::ChannelPtr TKanalRecord::channelObject() const {
    std::lock_guard lock(lock_);
    return channel_;
}

void TKanalRecord::setChannelObject(ChannelPtr channel) {
    std::lock_guard lock(lock_);
    channel_ = std::move(channel);
}

bool TKanalRecord::sameAs(const Bytes& bytes, const images::ChannelObject* channel) const {
    std::lock_guard lock(lock_);
    // The channel object is compared by address, so an equal copy counts as different.
    return bytes_ == bytes && channel_.get() == channel;
}

template <typename T>
T TKanalRecord::get(std::size_t offset) const {
    std::lock_guard lock(lock_);
    return foundation::util::getLE<T>(bytes_, offset);
}

template <typename T>
void TKanalRecord::set(std::size_t offset, T value) {
    std::lock_guard lock(lock_);
    foundation::util::putLE<T>(bytes_, offset, value);
    // Bytes 1-2 and 16-17 make up the key: an int32 at 7 ends before 16 and leaves it alone, a
    // double at 11 covers 11 to 18 and renews it.
    const bool keyField = offset < kAddress + 2 || (offset < kChannel + 2 && offset + sizeof(T) > kChannel);
    if (keyField)
        updateKey();
}

QString TKanalRecord::text(std::size_t offset, std::size_t field) const {
    std::lock_guard lock(lock_);
    // The field size counts the length byte too, which is why a String[64] is passed as 65.
    return foundation::util::readShortString(std::span<const std::uint8_t>(bytes_).subspan(offset, field));
}

void TKanalRecord::setText(std::size_t offset, std::size_t field, const QString& value) {
    std::lock_guard lock(lock_);
    foundation::util::writeShortString(std::span<std::uint8_t>(bytes_).subspan(offset, field), value);
}

// The template bodies are visible only in this file, so a further field type needs its
// instantiation here and its extern line in the header.
template std::int16_t TKanalRecord::get<std::int16_t>(std::size_t) const;
template std::int32_t TKanalRecord::get<std::int32_t>(std::size_t) const;
template std::uint32_t TKanalRecord::get<std::uint32_t>(std::size_t) const;
template std::uint8_t TKanalRecord::get<std::uint8_t>(std::size_t) const;
template double TKanalRecord::get<double>(std::size_t) const;
template void TKanalRecord::set<std::int16_t>(std::size_t, std::int16_t);
template void TKanalRecord::set<std::int32_t>(std::size_t, std::int32_t);
template void TKanalRecord::set<std::uint32_t>(std::size_t, std::uint32_t);
template void TKanalRecord::set<std::uint8_t>(std::size_t, std::uint8_t);
template void TKanalRecord::set<double>(std::size_t, double);

}  // namespace logger::setup
