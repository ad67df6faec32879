#pragma once
// The stored form of a diagram window: the 291-byte window record, the line references after it and,
// for windows with a header bar, the 523-byte header record. Little-endian, packed; strings are a
// length byte and a fixed capacity in Windows-1252.
//
// The readers trust nothing: every read is bounded by what the stream holds, a negative count reads as
// 0, a count that needs more bytes than remain is refused, and a refused block leaves the stream where
// it was.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class QIODevice;

namespace diagrams {

inline constexpr int kWindowRecordSize = 291;
inline constexpr int kHeaderRecordSize = 523;
inline constexpr std::uint32_t kAdaptationTag = 0x81882138;  // at 49: offsets 53..158 are valid
inline constexpr std::uint32_t kVisibleTag = 0xADFC879A;     // at 160: offset 159 is valid
inline constexpr std::uint32_t kLineRefsTag = 0xED617968;
inline constexpr std::uint32_t kHeaderStyleTag = 0xFACEECAF;  // at 298: style bytes 294..297 valid
inline constexpr std::int32_t kMissingTime = -2145830400;

// The window record's fields, in the record's order.
struct WindowRecord {
    std::int32_t Diahandle = 0;
    bool AreaBound = true;
    std::uint32_t BackGroundColor = 0;
    bool Framed = true;
    std::uint32_t FrameColor = 0;
    std::uint8_t BevelInner = 0;  // 0 none, 1 lowered, 2 raised, 3 space
    std::uint8_t BevelOuter = 2;
    std::int16_t BevelWidth = 1;
    bool Sizeable = true;
    bool Moveable = true;
    bool FreeBitMap = false;
    bool SavedSizeable = false;
    bool SavedMoveable = false;
    bool DrawOnSizeing = true;
    bool PosAndSizeLocked = false;
    bool Focused = false;
    bool UseBitMap = true;
    std::int16_t left = 0;
    std::int16_t top = 0;
    std::int16_t width = 0;
    std::int16_t height = 0;
    std::int16_t savedLeft = 0;
    std::int16_t savedTop = 0;
    std::int16_t savedRight = 0;
    std::int16_t savedBottom = 0;
    bool PosSaved = false;
    std::int32_t CallerHandle = -1;
    bool IsSubDia = false;
    // Read: the tag at 49 was there (the adaptation fields below are valid).
    bool adaptationValid = true;
    QString MorvenauPath;  // String[90]
    std::uint8_t MorvenauFlag = 0;
    std::int32_t LocalCycle = 1;
    bool CalcMean = false;
    bool isVisible = true;
    // Read: the tag at 160 was there (isVisible is valid).
    bool visibleValid = true;
};

// The 291 bytes; both tags are always written.
QByteArray encodeWindowRecord(const WindowRecord& record);
WindowRecord decodeWindowRecord(const QByteArray& bytes);

// One line reference: the line handle, device and channel (sign-extended 16-bit values).
struct LineRef {
    std::int32_t handle = -1;
    std::int32_t device = kMissingTime;
    std::int32_t channel = kMissingTime;
    bool operator==(const LineRef&) const = default;
};

// The tagged block; without a list (nullptr) only an int16 0.
QByteArray encodeLineRefs(const std::vector<LineRef>* refs);

struct LineRefsRead {
    bool tagged = true;  // false: the older form, handles only
    std::vector<LineRef> refs;
};
// Reads a tagged block or the older form at the stream's position; nullopt (stream where it was) when
// the block is cut or its count needs more bytes than the stream holds.
std::optional<LineRefsRead> readLineRefs(QIODevice& stream);

// The header record's fields.
struct HeaderRecord {
    std::uint8_t bevel = 1;
    std::uint32_t background = 0;
    std::uint32_t textColor = 0;
    QString text;                // String[255]
    std::uint8_t alignment = 2;  // 0 left, 1 right, 2 centred
    bool showHeader = true;
    std::uint32_t backEnd = 0;
    QString fontName;  // String[20]
    std::int16_t fontSize = 9;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    // Read: the tag at 298 was there (the style bytes are valid).
    bool styleValid = true;
};

QByteArray encodeHeaderRecord(const HeaderRecord& record);
HeaderRecord decodeHeaderRecord(const QByteArray& bytes);

// Reads exactly n bytes; nullopt (stream where it was) when fewer remain.
std::optional<QByteArray> readExactly(QIODevice& stream, qint64 n);
// Bytes left after the stream's position (sequential streams: what is buffered).
qint64 bytesLeft(QIODevice& stream);

}  // namespace diagrams
