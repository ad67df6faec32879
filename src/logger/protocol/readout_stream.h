#pragma once
// The read-out stream: one program-wide memory stream that exists during a channel memory read-out
// (the line list's read step creates and destroys it). The engine appends the data bytes of every
// memory block it has received and checked; the line list decodes them afterwards.
//
// Threads: the blocks are appended on the thread that receives them; the functions take one lock.

#include <QByteArray>

#include <cstdint>
#include <span>

namespace logger::protocol {

// Creates the stream when there is none; true when it exists afterwards.
bool createMemStream();
// Frees the stream; true when there was none or it was freed.
bool DestroyMemStream();
// Whether the stream exists, and a copy of what it holds (empty without stream).
bool hasMemStream();
QByteArray getMemStream();
// Appends the block without its last two bytes (its CRC), when the stream exists.
void WriteSPInStream(std::span<const std::uint8_t> block);

// The read-out time-out: seconds a memory read-out waits for each further byte. Loaded from the
// settings when the system tables are created (LoadSpLeseDelay), changed by the time-out dialog.
int SpLeseDelay();
void setSpLeseDelay(int seconds);
void LoadSpLeseDelay();

}  // namespace logger::protocol
