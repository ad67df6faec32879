/*
 * Writes and reads the diagram's settings as fixed-offset bytes. The writer fills a zeroed record
 * and puts the tag in front; the reader uses that tag to choose between the two layouts. Two inner
 * tags guard parts of the larger record, and a mismatch there does not fail the read but clears a
 * flag that the caller has to check. The reader needs a seekable stream, since it goes back to its
 * start position to try the older layout or to report a cut record.
 */
#include "diagrams/yt/yt_record.h"

#include "diagrams/window_record.h"

#include <QIODevice>

#include <cstring>

namespace diagrams {

namespace {

void putYt32(QByteArray& b, int at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The cast through uint8 prevents sign extension: where char is signed, a byte 0x91 would
// otherwise become 0xFFFFFF91 and spoil the upper bytes.
std::uint32_t getYt32(const QByteArray& b, int at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + i])) << (8 * i);
    return v;
}

// No bounds are checked; at + N must fit within the array.
template <std::size_t N>
void putYtBytes(QByteArray& b, int at, const std::array<std::uint8_t, N>& bytes) {
    std::memcpy(b.data() + at, bytes.data(), N);
}

// The axis blocks are adjacent: 170 + 51 gives 221, where the time axis starts, and its 62 bytes
// end at 283, the cursor tag. A change in either block size moves everything behind it.
constexpr int kYtAxisOffset[3] = {68, 119, 170};
constexpr int kYtUnitOffset[3] = {42, 46, 50};

}  // namespace

QByteArray encodeYtRecord(const YtRecord& r) {
    QByteArray b(4 + kYtRecordSize, '\0');
    putYt32(b, 0, kYtRecordTag);
    // Offsets below count from the record, not from the tag in front of it. Bytes that no field
    // sets stay zero.
    QByteArray rec(kYtRecordSize, '\0');
    rec[0] = r.grid ? 1 : 0;
    putYt32(rec, 9, r.gridColour);
    rec[13] = static_cast<char>(r.gridStyle);
    putYt32(rec, 54, static_cast<std::uint32_t>(r.reserved1));
    putYt32(rec, 58, static_cast<std::uint32_t>(r.reserved2));
    rec[62] = r.showOverview ? 1 : 0;
    rec[63] = r.showLegend ? 1 : 0;
    putYt32(rec, 64, kYtAxesTag);
    for (int i = 0; i < 3; ++i) {
        if (const auto& axis = r.axes[static_cast<std::size_t>(i)]) {
            putYtBytes(rec, kYtAxisOffset[i], encodeYAxisSet(*axis));
            putYt32(rec, kYtUnitOffset[i], static_cast<std::uint32_t>(r.units[static_cast<std::size_t>(i)]));
        } else {
            // The upper bound sits 8 bytes into the axis block. The rest of the block and the unit
            // stay zero, which does no harm because the reader skips both when it meets the
            // marker.
            double upper = kNoValue;
            std::memcpy(rec.data() + kYtAxisOffset[i] + 8, &upper, 8);
        }
    }
    putYtBytes(rec, 221, encodeXAxisSet(r.time));
    putYt32(rec, 283, kYtCursorTag);
    putYtBytes(rec, 287, r.legend);
    rec[295] = r.cursorOn ? 1 : 0;
    b.replace(4, kYtRecordSize, rec);
    return b;
}

std::optional<YtRecordRead> readYtRecord(QIODevice& stream) {
    const qint64 start = stream.pos();
    const std::optional<QByteArray> tag = readExactly(stream, 4);
    YtRecordRead out;
    if (tag && getYt32(*tag, 0) == kYtRecordTag) {
        const std::optional<QByteArray> rec = readExactly(stream, kYtRecordSize);
        // Once the tag has matched, a short record is a failure; the older layout is not tried.
        if (!rec) {
            stream.seek(start);
            return std::nullopt;
        }
        const QByteArray& b = *rec;
        YtRecord& r = out.record;
        r.grid = b[0] != 0;
        r.gridColour = getYt32(b, 9);
        r.gridStyle = static_cast<std::uint8_t>(b[13]);
        r.reserved1 = static_cast<std::int32_t>(getYt32(b, 54));
        r.reserved2 = static_cast<std::int32_t>(getYt32(b, 58));
        r.showOverview = b[62] != 0;
        r.showLegend = b[63] != 0;
        out.axesValid = getYt32(b, 64) == kYtAxesTag;
        if (out.axesValid) {
            for (int i = 0; i < 3; ++i) {
                std::array<std::uint8_t, kYAxisSetSize> bytes{};
                std::memcpy(bytes.data(), b.constData() + kYtAxisOffset[i], kYAxisSetSize);
                const YAxisSet axis = decodeYAxisSet(bytes);
                // An unused axis keeps the nullopt and the unit -1 of a fresh YtRecord.
                if (axis.upper != kNoValue) {
                    r.axes[static_cast<std::size_t>(i)] = axis;
                    r.units[static_cast<std::size_t>(i)] =
                        static_cast<std::int32_t>(getYt32(b, kYtUnitOffset[i]));
                }
            }
            std::array<std::uint8_t, kXAxisSetSize> time{};
            std::memcpy(time.data(), b.constData() + 221, kXAxisSetSize);
            r.time = decodeXAxisSet(time);
        }
        // The legend bytes and the cursor switch are copied whether or not their neighbouring tag
        // matches, so cursorValid must be checked before cursorOn is used.
        std::memcpy(r.legend.data(), b.constData() + 287, 8);
        out.cursorValid = getYt32(b, 283) == kYtCursorTag;
        r.cursorOn = b[295] != 0;
        return out;
    }
    // Without the tag, the four bytes just read belong to the older record itself, whose grid byte
    // is the first of them.
    stream.seek(start);
    const std::optional<QByteArray> rec = readExactly(stream, kYtOlderRecordSize);
    if (!rec) {
        stream.seek(start);
        return std::nullopt;
    }
    // Fields the older layout lacks keep their defaults, and both validity flags stay false.
    out.older = true;
    out.record.grid = (*rec)[0] != 0;
    out.record.gridColour = getYt32(*rec, 9);
    out.record.gridStyle = static_cast<std::uint8_t>((*rec)[13]);
    out.record.reserved1 = static_cast<std::int32_t>(getYt32(*rec, 24));
    out.record.reserved2 = static_cast<std::int32_t>(getYt32(*rec, 28));
    return out;
}

}  // namespace diagrams
