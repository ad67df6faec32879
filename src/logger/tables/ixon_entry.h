#pragma once
// One device of a logger network: the 97-byte entry record that the network block stores, and the
// device's EEPROM image beside it.
//
// Entries and their images are shared with the threads that read them (the cycle thread looks devices
// up while the main thread edits): a network never changes an entry or image that it has handed out.
// A change makes a new entry (and a new image) and puts it in the list in place of the old one, so a
// reader's entry stays whole for as long as it holds it.

#include "logger/images/ixon200.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>

namespace logger::tables {

inline constexpr std::size_t kEntryRecordSize = 97;
// The older layout stored identifier and name only.
inline constexpr std::size_t kOldEntryRecordSize = 45;
inline constexpr std::uint8_t kCentralActuatorType = 6;
inline constexpr std::uint8_t kGroupActuatorType = 7;

class TIxonEntry {
public:
    using Record = std::array<std::uint8_t, kEntryRecordSize>;

    // A new entry: identifier, empty name, type code, has-image = (type code is not 6), no image.
    TIxonEntry(std::int32_t canId, std::uint8_t typeCode);
    // An entry from a stored record; the reserved bytes are not kept (they are written as zeros).
    explicit TIxonEntry(const Record& record);

    std::int32_t canId() const;
    QString name() const;  // String[40] at 4; a length byte above 40 reads as 40
    std::uint8_t typeCode() const { return record_[45]; }
    bool hasImage() const { return record_[46] != 0; }
    const std::shared_ptr<const images::TIxon200>& image() const { return image_; }

    // The record as stored; the reserved bytes are zeros.
    const Record& record() const { return record_; }

    // Copies with one thing changed (the entry itself never changes once a network holds it).
    TIxonEntry withName(const QString& name) const;
    TIxonEntry withImage(std::shared_ptr<const images::TIxon200> image) const;
    TIxonEntry withTypeCode(std::uint8_t typeCode) const;
    TIxonEntry withHasImage(bool hasImage) const;

private:
    Record record_{};
    std::shared_ptr<const images::TIxon200> image_;
};

using EntryPtr = std::shared_ptr<const TIxonEntry>;

}  // namespace logger::tables
