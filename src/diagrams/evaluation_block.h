#pragma once
// The evaluation settings block of a data document: one program-wide 3336-byte record that is kept,
// written into every document saved and read from every document opened, and otherwise left alone.
// Documents write it after the relay block, with the tag 0xF941ABA9 in front; older documents carry
// only the first 1544 bytes behind the tag 0xF941ABA8.
//
// Main thread (the document commands).

#include <QByteArray>
#include <QIODevice>

#include <cstdint>

namespace diagrams {

inline constexpr std::uint32_t kEvaluationTag = 0xF941ABA9;
inline constexpr std::uint32_t kOldEvaluationTag = 0xF941ABA8;
inline constexpr int kEvaluationSize = 3336;
inline constexpr int kOldEvaluationSize = 1544;

// The program's record (set to the defaults when the program starts).
QByteArray& evaluationRecord();

// `TetraDurNeu`: all bytes zero, 0.5 at 1536 and the two period texts at 2568 and 3080.
void TetraDurNeu();
// Writes the tag and the record; false when the stream refused.
bool TetraDurSaveToFile(QIODevice& stream);
// Reads the block when its tag comes next. A cut block sets the record to the defaults and leaves the
// position at the block's start, as does any other tag (which keeps the record); an ended stream keeps
// both. Always true: the next block's reader decides what follows.
bool TetraDurLoadFromFile(QIODevice& stream);

}  // namespace diagrams
