#pragma once
// The binary channel memory of an Ixon logger, as a memory read-out delivers it: little-endian 16-bit
// words in segments. Each segment begins with a 32-byte header:
//
//    0  uint16  0xFFFF or 0xFFFE
//    2  8 ASCII digits: year, month, day of the first sample
//   10  8 ASCII digits: hour, minute, second, hundredths
//   18  int32   sample interval in milliseconds
//   22  10 bytes unused
//
// then the samples, each of 1, 2 or 3 words by the channel's storage mode (minimum, maximum, actual
// value, each when the mode keeps it). A word 0xFFFD ends the data, 0xFFFC marks a sample without
// values (its time passes), a header marker starts the next segment; words before the first header
// are skipped.
//
// Sample times: an interval of whole seconds counts in seconds from the header's second; any other
// interval counts in milliseconds from the header's hundredths, so sample k lies exactly k intervals
// after the start. decodeChannelMemory is pure: it reads a byte buffer and returns the samples.

#include "measuring/line/reply_values.h"

#include <QByteArrayView>

#include <cstdint>
#include <functional>
#include <vector>

namespace measuring::line {

inline constexpr int kSegmentHeaderSize = 32;
inline constexpr std::uint16_t kSegmentMarker = 0xFFFF;
inline constexpr std::uint16_t kSegmentMarker2 = 0xFFFE;
inline constexpr std::uint16_t kMemoryEnd = 0xFFFD;
inline constexpr std::uint16_t kMemoryEmpty = 0xFFFC;

// Words per sample of a storage mode (0 for mode 0).
int wordsPerSample(std::uint8_t storageMode);

struct ChannelMemoryFormat {
    std::uint8_t storageMode = 1;
    float low = 0;  // the channel's display range
    float high = 0;
};

// Which samples are wanted. Whole-second segments: samples at or after `from` (kInvalidTime: all).
// Millisecond segments: samples later than the line's newest sample (newestTime and newestMs; none
// when newestTime is kInvalidTime), and at or after `from`.
struct ChannelMemoryFilter {
    std::int32_t from = foundation::time::kInvalidTime;
    std::int32_t newestTime = foundation::time::kInvalidTime;
    std::int32_t newestMs = 0;
};

struct ChannelMemorySample {
    std::int32_t time = 0;
    std::int32_t ms = 0;
    bool hasMs = false;  // from a millisecond segment
    IxonValueRecord values;
};

// Turns a date "dd.mm.yyyy hh:mm:ss" into a system time; kInvalidTime when it does not parse.
using DateParser = std::function<std::int32_t(const QString& text)>;

// The samples of the buffer in stream order. `progress`, when set, gets the byte position now and
// then.
std::vector<ChannelMemorySample> decodeChannelMemory(
    QByteArrayView memory, const ChannelMemoryFormat& format, const ChannelMemoryFilter& filter,
    const DateParser& parse, const std::function<void(qint64 position)>& progress = {});

}  // namespace measuring::line
