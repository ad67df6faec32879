#pragma once
// The logging page's rules on one channel: the logging mode with its storage boxes, the memory
// organisation with its minimum rates and the start of storage. Pure functions of the channel.

#include <cstdint>

namespace logger::images {
class tIxon200Kanal;
}

namespace devconfig {

using logger::images::tIxon200Kanal;

inline constexpr std::uint8_t kLoggingInactive = 0;
inline constexpr std::uint8_t kLoggingActive = 1;
inline constexpr std::uint8_t kLoggingOffline = 2;

// The logging-mode buttons: writes the mode; with the box defaults "Inaktiv" stores nothing and an
// active mode without storage stores the mean value.
void setLoggingMode(tIxon200Kanal& channel, std::uint8_t mode, bool withBoxDefaults);

// A click on a storage box: the bits of the checked boxes afterwards, mean value and sum excluding
// each other.
std::uint8_t clickStorageBox(std::uint8_t checkedBits, std::uint8_t clickedBit, bool checked);
// The storage boxes' bits written; the logging mode follows: active when something is stored on an
// inactive channel, inactive when nothing is. Returns whether the logging mode changed.
bool storeStorageBoxes(tIxon200Kanal& channel, std::uint8_t bits);

// The start of storage: all six fields 0 means none is set.
bool hasStartOfStorage(const tIxon200Kanal& channel);
// Writes a moment of the system time scale as the six start fields (the year less 2000).
void setStartOfStorage(tIxon200Kanal& channel, std::int32_t secs);
// The stored start on the system time scale.
std::int32_t startOfStorage(const tIxon200Kanal& channel);

// `SchalteEdStartSpeicherung` on the channel: raises the rates to the memory organisation's minimum
// and, on start/stop memory without a start, writes the shown start (unless the start-time guard is
// set). Returns whether the start field is enabled (start/stop memory); written tells whether the
// image changed.
bool SchalteEdStartSpeicherung(tIxon200Kanal& channel, std::int32_t shownStart, bool startGuard,
                               bool particleCounter, bool& written);

}  // namespace devconfig
