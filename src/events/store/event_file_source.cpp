/*
 * Serves single records from a block of up to 256, refilled from the requested number whenever
 * that lies outside it, so reading backwards goes to the file for each record.
 */
#include "events/store/event_file_source.h"

#include <algorithm>
#include <cstring>

namespace events {
namespace {

constexpr std::uint32_t kRecordsPerBlock = 256;

}  // namespace

EventFileSource::EventFileSource(std::unique_ptr<QFile> file, qint64 firstRecord)
    : file_(std::move(file)), firstRecord_(firstRecord), block_(kRecordsPerBlock * kEventRecordSize) {}

bool EventFileSource::read(std::uint32_t number, EventRecord& out) {
    if (number < blockFirst_ || number >= blockFirst_ + blockCount_) {
        // The buffer is about to be overwritten; if the seek or read fails, an empty block makes
        // the next call try the file again.
        blockCount_ = 0;
        const qint64 at = firstRecord_ + qint64(number) * qint64(kEventRecordSize);
        if (!file_->seek(at))
            return false;
        const qint64 got = file_->read(reinterpret_cast<char*>(block_.data()), qint64(block_.size()));
        if (got < qint64(kEventRecordSize))
            return false;
        blockFirst_ = number;
        // A partial record at the end is not counted: 2000 bytes hold 2 records of 893.
        blockCount_ = static_cast<std::uint32_t>(got / qint64(kEventRecordSize));
    }
    const std::uint8_t* at = block_.data() + std::size_t(number - blockFirst_) * kEventRecordSize;
    std::memcpy(out.bytes().data(), at, kEventRecordSize);
    return true;
}

}  // namespace events
