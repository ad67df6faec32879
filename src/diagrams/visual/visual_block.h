#pragma once
// The visualisation block at the end of a document and of a layout file (little-endian, packed):
//
//   tag 0xFA52BCB9, int16 screen count S, then per screen
//     256 bytes picture path and 256 bytes name (length byte, up to 255 characters, zeros after),
//     int16 item count N, then per item
//       int32 reserved 0, int32 item kind, int32 line handle (-1 for none), the item window's own block.
//
// The item windows write and read their own blocks; this file handles the fixed parts. Readers trust
// nothing: a negative count reads as none, a count needing more bytes than the stream holds is
// refused, and a missing tag leaves the stream where it was.

#include <QString>

#include <cstdint>
#include <optional>

class QIODevice;

namespace diagrams::visual {

inline constexpr std::uint32_t kVisualBlockTag = 0xFA52BCB9;
inline constexpr int kScreenHeadBytes = 512;
inline constexpr int kItemHeadBytes = 12;

// Visual item kinds.
inline constexpr std::int32_t kItemDigitalDisplay = 0x101;
inline constexpr std::int32_t kItemSquareRow = 0x102;
inline constexpr std::int32_t kItemTextPanel = 0x103;
inline constexpr std::int32_t kItemWindRose = 0x104;
inline constexpr std::int32_t kItemBar = 0x105;

bool writeVisualHead(QIODevice& stream, int screenCount);
bool writeScreenHead(QIODevice& stream, const QString& picturePath, const QString& name);
bool writeItemCount(QIODevice& stream, int itemCount);
bool writeItemHead(QIODevice& stream, std::int32_t kind, std::int32_t lineHandle);

enum class BlockRead {
    Read,
    NoTag,     // no block here: the stream is where it was
    Damaged,   // a count the stream cannot hold, or the stream ends
};

// The screen count after the tag.
BlockRead readVisualHead(QIODevice& stream, int& screenCount);

struct ScreenHead {
    QString picturePath;
    QString name;
};
std::optional<ScreenHead> readScreenHead(QIODevice& stream);
// Item count of a screen: negative reads as 0; more items than the stream could hold is refused.
std::optional<int> readItemCount(QIODevice& stream);

struct ItemHead {
    std::int32_t kind = 0;
    std::int32_t lineHandle = -1;
};
std::optional<ItemHead> readItemHead(QIODevice& stream);

}  // namespace diagrams::visual
