/*
 * Keeps a device's fields directly in its byte record and reads and writes them there through
 * little-endian and short-string helpers. Each with method changes a copy and returns it, so the
 * source entry stays as it was.
 */
#include "logger/tables/ixon_entry.h"

#include "foundation/util/ansi.h"
#include "foundation/util/le_bytes.h"

#include <algorithm>

namespace logger::tables {

namespace {
constexpr std::size_t kName = 4;
// One length byte plus 40 characters: bytes 4 to 44, ending right before the type code at 45.
constexpr std::size_t kEntryNameField = 41;
constexpr std::size_t kReserved = 47;
}  // namespace

TIxonEntry::TIxonEntry(std::int32_t canId, std::uint8_t typeCode) {
    foundation::util::putLE<std::int32_t>(record_, 0, canId);
    record_[45] = typeCode;
    record_[46] = typeCode != kCentralActuatorType ? 1 : 0;
}

TIxonEntry::TIxonEntry(const Record& record) : record_(record) {
    std::fill(record_.begin() + kReserved, record_.end(), std::uint8_t{0});
}

std::int32_t TIxonEntry::canId() const {
    return foundation::util::getLE<std::int32_t>(record_, 0);
}

QString TIxonEntry::name() const {
    return foundation::util::readShortString(std::span(record_).subspan(kName, kEntryNameField));
}

TIxonEntry TIxonEntry::withName(const QString& name) const {
    TIxonEntry copy = *this;
    foundation::util::writeShortString(std::span(copy.record_).subspan(kName, kEntryNameField), name);
    return copy;
}

TIxonEntry TIxonEntry::withImage(std::shared_ptr<const images::TIxon200> image) const {
    TIxonEntry copy = *this;
    // The has-image byte at 46 is not touched here; withHasImage sets it separately.
    copy.image_ = std::move(image);
    return copy;
}

TIxonEntry TIxonEntry::withTypeCode(std::uint8_t typeCode) const {
    TIxonEntry copy = *this;
    copy.record_[45] = typeCode;
    return copy;
}

TIxonEntry TIxonEntry::withHasImage(bool hasImage) const {
    TIxonEntry copy = *this;
    copy.record_[46] = hasImage ? 1 : 0;
    return copy;
}

}  // namespace logger::tables
