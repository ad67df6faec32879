#pragma once
// The stored form of a Y/t diagram after its window, line and header blocks: a tag and a 297-byte
// record (grid, axis units, the two reserved values, overview and legend switches, the three value
// axes, the time axis, the legend configuration, the data cursor switch), or the 280-byte record of
// older files without the tag. Little-endian, packed.
//
//   0 grid   9 grid colour   13 grid pen style   42/46/50 axis units   54, 58 reserved values
//  62 overview   63 legend   64 tag 0x92458423   68/119/170 value axes (51 bytes each)
// 221 time axis (62 bytes)   283 tag 0x524EFA9C   287 legend configuration (8)   295 data cursor
//
// An unused value axis is written as its upper bound 1.7e308 alone; a reader leaves such an axis as
// it is. Older record: 0 grid, 9 grid colour, 13 grid pen style, 24 and 28 reserved values.

#include "diagrams/axis/axis_records.h"

#include <QByteArray>

#include <array>
#include <cstdint>
#include <optional>

class QIODevice;

namespace diagrams {

inline constexpr std::uint32_t kYtRecordTag = 0x91882137;
inline constexpr std::uint32_t kYtAxesTag = 0x92458423;
inline constexpr std::uint32_t kYtCursorTag = 0x524EFA9C;
inline constexpr int kYtRecordSize = 297;
inline constexpr int kYtOlderRecordSize = 280;
inline constexpr double kNoValue = 1.7e308;

struct YtRecord {
    bool grid = true;
    std::uint32_t gridColour = 0xFF00000F;  // button face
    std::uint8_t gridStyle = 0;             // pen style ordinal, 0 solid
    std::int32_t reserved1 = -1;
    std::int32_t reserved2 = -2;
    // Only in the tagged record:
    bool showOverview = true;
    bool showLegend = true;
    // nullopt: the axis is unused (written as 1.7e308 alone; read back: left as it is).
    std::array<std::optional<YAxisSet>, 3> axes{};
    std::array<std::int32_t, 3> units{-1, -1, -1};
    XAxisSet time;
    std::array<std::uint8_t, 8> legend{};
    bool cursorOn = true;
};

// What a reader found.
struct YtRecordRead {
    YtRecord record;
    bool older = false;        // the 280-byte record: only grid, colours and reserved values hold
    bool axesValid = false;    // the inner tag at 64 matched: axes and time axis hold
    bool cursorValid = false;  // the inner tag at 283 matched: the cursor switch holds
};

// The tag and the 297-byte record.
QByteArray encodeYtRecord(const YtRecord& record);
// Reads the tagged record, or, without the tag, the older one from the tag's place. A cut record
// answers nullopt and leaves the stream where it was.
std::optional<YtRecordRead> readYtRecord(QIODevice& stream);

}  // namespace diagrams
