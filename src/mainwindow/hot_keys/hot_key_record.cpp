/*
 * Packs a key combination into one number and takes it apart again, and turns a list of hot-key
 * records into the bytes of the key file and back. Both directions of the file work on one byte
 * image with fixed offsets: header block, active flag, record count, then the records without
 * gaps. Writing gives version 2; reading tries the version 2 header, then version 1, and the match
 * decides the record size. Nothing is kept between calls.
 */
#include "mainwindow/hot_keys/hot_key_record.h"

#include "foundation/util/ansi.h"
#include "foundation/util/le_bytes.h"

#include <array>
#include <span>

namespace mainwindow {

namespace {

using foundation::util::getLE;
using foundation::util::putLE;

// The header block is a length byte and 50 bytes of room for the text. The active flag follows at
// 51 and the 4-byte count at 52 to 55, so the records start at 56.
constexpr std::size_t kHeaderSize = 51;
constexpr std::size_t kActiveOffset = 51;
constexpr std::size_t kCountOffset = 52;
constexpr std::size_t kRecordsOffset = 56;

// The id takes bytes 256 to 259, the state byte 260 and the key 261 to 264, so a version 1 record
// of 265 bytes ends just before the catalogue name. In version 2 the last field is at 521; the
// bytes from 522 to 777 are neither read nor filled in.
constexpr std::size_t kNameOffset = 0;
constexpr std::size_t kTextFieldSize = 256;
constexpr std::size_t kIdOffset = 256;
constexpr std::size_t kStateOffset = 260;
constexpr std::size_t kKeyOffset = 261;
constexpr std::size_t kCatalogueNameOffset = 265;
constexpr std::size_t kHiddenOffset = 521;

// The text is 37 bytes long for a one-digit version, the closing byte 3 included, and so fits the
// room behind the length byte.
QByteArray headerText(int version) {
    return QByteArrayLiteral("Corvada Keymappings-File Version ") + QByteArray::number(version) +
           QByteArrayLiteral(".0\x03");
}

// The length byte and the characters it counts; the filler is not compared.
bool headerMatches(std::span<const std::uint8_t> bytes, int version) {
    const QByteArray expected = headerText(version);
    if (bytes.size() < kHeaderSize || bytes[0] != expected.size())
        return false;
    return std::equal(expected.begin(), expected.end(), bytes.begin() + 1,
                      [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

HotKeyRecord readRecord(std::span<const std::uint8_t> r, bool version1) {
    HotKeyRecord record;
    record.name = foundation::util::readShortString(r.subspan(kNameOffset, kTextFieldSize));
    record.procedureId = getLE<std::int32_t>(r, kIdOffset);
    record.state = r[kStateOffset];
    record.key = getLE<std::uint32_t>(r, kKeyOffset);
    // A version 1 record has no bytes past the key. Its catalogue name stays empty and hidden
    // stays 0, so the record is listed.
    if (!version1) {
        record.catalogueName = foundation::util::readShortString(r.subspan(kCatalogueNameOffset, kTextFieldSize));
        record.hidden = r[kHiddenOffset];
    }
    return record;
}

void writeRecord(std::span<std::uint8_t> r, const HotKeyRecord& record) {
    foundation::util::writeShortString(r.subspan(kNameOffset, kTextFieldSize), record.name);
    putLE<std::int32_t>(r, kIdOffset, record.procedureId);
    r[kStateOffset] = record.state;
    putLE<std::uint32_t>(r, kKeyOffset, record.key);
    foundation::util::writeShortString(r.subspan(kCatalogueNameOffset, kTextFieldSize), record.catalogueName);
    r[kHiddenOffset] = record.hidden;
}

}  // namespace

// Ctrl and Shift (2 | 4 = 6) with F1 (112 = 0x70) give 0x70 | 0x2000 | 0x4000 = 0x6070. The system
// numbers its modifiers differently, so each bit is translated singly.
std::uint32_t GetHotKey(std::uint32_t systemModifiers, std::uint32_t keyCode) {
    using namespace hot_key_value;
    std::uint32_t value = keyCode & kKeyMask;
    if (systemModifiers & kSystemShift)
        value |= kShift;
    if (systemModifiers & kSystemCtrl)
        value |= kCtrl;
    if (systemModifiers & kSystemAlt)
        value |= kAlt;
    if (systemModifiers & kSystemWin)
        value |= kWin;
    return value;
}

// The reverse of GetHotKey: 0x6070 gives modifiers 6 and key code 112. Bits outside the key byte
// and the four modifiers are dropped.
SeparatedHotKey SeparateHotKey(std::uint32_t value) {
    using namespace hot_key_value;
    SeparatedHotKey out;
    out.keyCode = value & kKeyMask;
    if (value & kShift)
        out.systemModifiers |= kSystemShift;
    if (value & kCtrl)
        out.systemModifiers |= kSystemCtrl;
    if (value & kAlt)
        out.systemModifiers |= kSystemAlt;
    if (value & kWin)
        out.systemModifiers |= kSystemWin;
    return out;
}

QByteArray hotKeyFileBytes(bool active, const std::vector<HotKeyRecord>& records) {
    // The zero fill matters: the header's filler and the unused end of each record are not written
    // later. Two records make 56 + 2 * 778 = 1612 bytes.
    QByteArray out(static_cast<qsizetype>(kRecordsOffset + records.size() * HotKeyRecord::kSize), '\0');
    const std::span<std::uint8_t> bytes(reinterpret_cast<std::uint8_t*>(out.data()), static_cast<std::size_t>(out.size()));
    const QByteArray header = headerText(2);
    bytes[0] = static_cast<std::uint8_t>(header.size());
    std::copy(header.begin(), header.end(), bytes.begin() + 1);
    bytes[kActiveOffset] = active ? 1 : 0;
    putLE<std::int32_t>(bytes, kCountOffset, static_cast<std::int32_t>(records.size()));
    for (std::size_t i = 0; i < records.size(); ++i)
        writeRecord(bytes.subspan(kRecordsOffset + i * HotKeyRecord::kSize, HotKeyRecord::kSize), records[i]);
    return out;
}

std::optional<HotKeyFile> readHotKeyFile(const QByteArray& data) {
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(data.constData()),
                                              static_cast<std::size_t>(data.size()));
    if (bytes.size() < kRecordsOffset)
        return std::nullopt;
    HotKeyFile file;
    if (headerMatches(bytes, 2))
        file.version = 2;
    else if (headerMatches(bytes, 1))
        file.version = 1;
    else
        return std::nullopt;
    const std::size_t recordSize = file.version == 2 ? HotKeyRecord::kSize : HotKeyRecord::kVersion1Size;
    // With 1612 bytes in version 2 there is room for (1612 - 56) / 778 = 2 records, so a count of
    // 3 is refused. Dividing the room, not multiplying the count, cannot overflow. Bytes after the
    // counted records are ignored.
    const std::int32_t count = getLE<std::int32_t>(bytes, kCountOffset);
    // The count is checked against the bytes before anything is reserved for it.
    if (count < 0 || static_cast<std::size_t>(count) > (bytes.size() - kRecordsOffset) / recordSize)
        return std::nullopt;
    // A version 1 file loads as inactive, whatever its flag byte holds.
    file.active = file.version == 2 && bytes[kActiveOffset] != 0;
    file.records.reserve(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i)
        file.records.push_back(readRecord(bytes.subspan(kRecordsOffset + i * recordSize, recordSize), file.version == 1));
    return file;
}

}  // namespace mainwindow
