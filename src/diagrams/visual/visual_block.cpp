/*
 * Writes and reads the fixed parts of the block one piece at a time, each through a small zeroed
 * buffer and a single stream call. The caller keeps the order: the head, then for each screen its
 * head, its item count and its items. Counts are checked against the rest of the stream before
 * they are handed out, so a caller can loop on them.
 */
#include "diagrams/visual/visual_block.h"

#include "foundation/util/ansi.h"
#include "foundation/util/le_bytes.h"

#include <QIODevice>

#include <array>

namespace diagrams::visual {

namespace {

using foundation::util::getLE;
using foundation::util::putLE;

// True only when the whole array was written; a short write counts as a failure.
template <std::size_t N>
bool writeBytes(QIODevice& stream, const std::array<std::uint8_t, N>& bytes) {
    return stream.write(reinterpret_cast<const char*>(bytes.data()), N) == static_cast<qint64>(N);
}

// A stream that ends early gives false and may leave the array partly filled, so callers drop it
// then.
template <std::size_t N>
bool readBytes(QIODevice& stream, std::array<std::uint8_t, N>& bytes) {
    return stream.read(reinterpret_cast<char*>(bytes.data()), N) == static_cast<qint64>(N);
}

bool writeInt16(QIODevice& stream, int value) {
    std::array<std::uint8_t, 2> b{};
    putLE<std::int16_t>(b, 0, static_cast<std::int16_t>(value));
    return writeBytes(stream, b);
}

// The stored value is signed: the bytes FF FF give -1.
std::optional<int> readInt16(QIODevice& stream) {
    std::array<std::uint8_t, 2> b{};
    if (!readBytes(stream, b)) {
        return std::nullopt;
    }
    return getLE<std::int16_t>(b, 0);
}

// A count as stored (negative reads as none), refused when each entry's smallest size would not fit
// into what remains of the stream.
std::optional<int> boundedCount(QIODevice& stream, int entryBytes) {
    const auto count = readInt16(stream);
    if (!count) {
        return std::nullopt;
    }
    const int n = *count < 0 ? 0 : *count;
    // Taken after the count was read, so it covers only the bytes behind it. With 1028 bytes left
    // and 514 per entry, a count of 2 passes and 3 is refused.
    const qint64 remaining = stream.isSequential() ? stream.bytesAvailable() : stream.size() - stream.pos();
    if (static_cast<qint64>(n) * entryBytes > remaining) {
        return std::nullopt;
    }
    return n;
}

}  // namespace

bool writeVisualHead(QIODevice& stream, int screenCount) {
    std::array<std::uint8_t, 6> b{};
    putLE<std::uint32_t>(b, 0, kVisualBlockTag);
    putLE<std::int16_t>(b, 4, static_cast<std::int16_t>(screenCount));
    return writeBytes(stream, b);
}

bool writeScreenHead(QIODevice& stream, const QString& picturePath, const QString& name) {
    std::array<std::uint8_t, kScreenHeadBytes> b{};
    foundation::util::writeShortString(std::span(b).subspan(0, 256), picturePath);
    foundation::util::writeShortString(std::span(b).subspan(256, 256), name);
    return writeBytes(stream, b);
}

bool writeItemCount(QIODevice& stream, int itemCount) {
    return writeInt16(stream, itemCount);
}

// Bytes 0 to 3 keep the zeros of the buffer as the reserved field.
bool writeItemHead(QIODevice& stream, std::int32_t kind, std::int32_t lineHandle) {
    std::array<std::uint8_t, kItemHeadBytes> b{};
    putLE<std::int32_t>(b, 4, kind);
    putLE<std::int32_t>(b, 8, lineHandle);
    return writeBytes(stream, b);
}

BlockRead readVisualHead(QIODevice& stream, int& screenCount) {
    const qint64 start = stream.pos();
    std::array<std::uint8_t, 4> tag{};
    // A stream with fewer than 4 bytes left also counts as having no tag.
    if (!readBytes(stream, tag) || getLE<std::uint32_t>(tag, 0) != kVisualBlockTag) {
        stream.seek(start);
        return BlockRead::NoTag;
    }
    // The smallest screen is its head plus a 2-byte item count, 514 bytes. On refusal the stream
    // stays behind the tag and screenCount is left unchanged.
    const auto count = boundedCount(stream, kScreenHeadBytes + 2);
    if (!count) {
        return BlockRead::Damaged;
    }
    screenCount = *count;
    return BlockRead::Read;
}

std::optional<ScreenHead> readScreenHead(QIODevice& stream) {
    std::array<std::uint8_t, kScreenHeadBytes> b{};
    if (!readBytes(stream, b)) {
        return std::nullopt;
    }
    return ScreenHead{foundation::util::readShortString(std::span<const std::uint8_t>(b).subspan(0, 256)),
                      foundation::util::readShortString(std::span<const std::uint8_t>(b).subspan(256, 256))};
}

std::optional<int> readItemCount(QIODevice& stream) {
    return boundedCount(stream, kItemHeadBytes);
}

// The reserved field at 0 is read with the rest but not checked.
std::optional<ItemHead> readItemHead(QIODevice& stream) {
    std::array<std::uint8_t, kItemHeadBytes> b{};
    if (!readBytes(stream, b)) {
        return std::nullopt;
    }
    return ItemHead{getLE<std::int32_t>(b, 4), getLE<std::int32_t>(b, 8)};
}

}  // namespace diagrams::visual
