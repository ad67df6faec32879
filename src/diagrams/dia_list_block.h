#pragma once
// The diagram list block of documents, layout files, partial and single-diagram files:
//
//   int16 n, n x {int32 kind code, the diagram's own block}, int32 tail tag 0x010101AA,
//   int16 focused index (-1 none), byte arrangement state, 256 zero bytes
//
// Readers accept a block without its tail (older layouts). A diagram's block carries no length, so
// an entry of a kind that cannot be read ends the block: what follows cannot be found.
//
// These functions know the framing only; the manager makes and stores the diagrams through the
// callbacks. Little-endian.

#include <QString>

#include <cstdint>
#include <functional>

class QIODevice;

namespace diagrams {

inline constexpr std::uint32_t kDiagramListTailTag = 0x010101AA;
inline constexpr int kDiagramListTailRest = 259;  // after the tag

// Writes the count; false when the stream refused.
bool writeDiagramListCount(QIODevice& stream, std::int16_t count);
// Writes one entry's kind code (the caller writes the block after it).
bool writeDiagramKind(QIODevice& stream, std::int32_t kindCode);
bool writeDiagramListTail(QIODevice& stream, std::int16_t focused, std::uint8_t state);

// What a reader does with one entry.
enum class EntryRead {
    Read,     // the block was read
    Unknown,  // no diagram of this kind can be made: the block cannot be skipped
    Damaged,  // the block was cut or damaged
};

enum class ListTail {
    None,     // the stream ended after the last entry
    Whole,    // the tail was read
    Cut,      // the tag, but not the 259 bytes after it
    Foreign,  // other data follow; the stream stands at the first byte after the last entry
};

struct DiagramListRead {
    int entriesRead = 0;
    bool damaged = false;           // the block could not be read to its end (see error)
    std::int32_t unknownKind = -1;  // the kind code that stopped the reading, -1 when none did
    QString error;
    ListTail tail = ListTail::None;
    std::int16_t focused = -1;
    std::uint8_t state = 0;
};

// Reads the count (a count that the stream cannot hold, or a negative one, is damage), every entry
// through readEntry (called with the kind code, the stream standing at the block), then the tail.
// Stops at the first entry that is not Read.
DiagramListRead readDiagramList(
    QIODevice& stream, const std::function<EntryRead(std::int32_t kindCode, QIODevice& stream)>& readEntry);

}  // namespace diagrams
