#pragma once
// The logging page's rate rules: the ladder the rate spinners step on, the rate texts, the minimum
// rate of a channel, the time until the logger's memory is full and the alarm delay text. Pure
// functions; the service menu shows rates with the same texts.

#include <QString>

#include <cstdint>

namespace logger::images {
class TIxon200;
class tIxon200Kanal;
}  // namespace logger::images

namespace devconfig {

using logger::images::TIxon200;
using logger::images::tIxon200Kanal;

// Storage mode bits of a channel.
inline constexpr std::uint8_t kStoreMean = 1;
inline constexpr std::uint8_t kStoreMax = 2;
inline constexpr std::uint8_t kStoreMin = 4;
inline constexpr std::uint8_t kStoreSum = 8;

// Memory organisation of a channel.
inline constexpr std::uint8_t kRingMemory = 0;
inline constexpr std::uint8_t kStartStopMemory = 1;

inline constexpr std::uint32_t kMaxSampleRate = 60000;
inline constexpr std::uint32_t kMaxStorageRate = 86400000;
inline constexpr std::uint32_t kFlushingStep = 10000;
inline constexpr std::uint32_t kMinFlushingTime = 10000;
inline constexpr std::uint32_t kMaxFlushingTime = 18000000;

// One step up the ladder 100, 1000, 10000, 30000, 60000, then 60000 more each step; a rate below a
// minute between two rungs goes to the next rung up. At most a and b.
std::uint32_t IncreaseValue(std::uint32_t value, std::uint32_t a, std::uint32_t b);
// One step down the same ladder (between two rungs: to the rung below); at least 100, a and b.
std::uint32_t DecreaseValue(std::uint32_t value, std::uint32_t a, std::uint32_t b);

// A rate in milliseconds as shown beside its spinner (" 999 ms", " 59 s", " 5 min", " 1 h 30 min").
QString ShowPanelValue(std::uint32_t ms);
// The same text followed by what it leaves out, so that a rate off the whole units (62000 after
// stepping up from 2000) reads as stored: " 1 min 2 s", " 1 s 500 ms".
QString storedRateText(std::uint32_t ms);
// A particle counter's flushing time (" 1 h 30 min 10 sec"), each part left out when 0.
QString flushingTimeText(std::uint32_t ms);

// A channel with a resistance range (codes 32 to 35) is sampled at most once a second.
bool isResistanceRange(std::uint8_t rangeCode);
// The least rate of a channel: 100 ms on start/stop memory, 1000 ms on ring memory and for
// resistance ranges.
std::uint32_t minimumRate(std::uint8_t memoryKind, std::uint8_t rangeCode);

// The number of values a channel stores per storage interval (mean or sum, max, min).
int valuesPerInterval(std::uint8_t storageMode);
// Seconds until the 60000 bytes of the logger's memory are full; -1 when nothing is stored.
std::int64_t BerechneZeitBisSpeicherVoll(std::uint8_t storageMode, std::uint32_t storageRate);
// The same as a text: "?" when nothing is stored, otherwise a duration "days/ hh:nn:ss".
QString memoryFullText(std::uint8_t storageMode, std::uint32_t storageRate);

// The alarm delay in seconds: whole seconds of the storage rate times (delay - 1); and as "hh:nn:ss".
std::int64_t alarmDelaySeconds(std::uint32_t storageRate, std::uint8_t delay);
QString alarmDelayText(std::uint32_t storageRate, std::uint8_t delay);

// The catalogue ids and names of the two rate captions (the particle counter's measuring and
// flushing time, otherwise sample and storage rate); the printed configuration uses the same.
struct RateCaption {
    int id;
    const char* name;
};
struct RateCaptions {
    RateCaption sampleRate;
    RateCaption storageRate;
};
RateCaptions rateCaptions(bool particleCounter);

// The spinners on the image. Each returns whether anything was written. A road sensor's rates are
// also written to channel 2.
bool stepSampleRate(TIxon200& image, int channel, int sign, bool roadSensor);
bool stepStorageRate(TIxon200& image, int channel, int sign, bool roadSensor);
// The particle counter's flushing time: channel 1's storage rate becomes its sample rate plus the
// stepped flushing time; channels 2 to 8 take channel 1's storage rate.
bool stepFlushingTime(TIxon200& image, int sign);
// The flushing time shown for a particle counter's channel: its storage rate minus its sample rate.
std::uint32_t flushingTime(const tIxon200Kanal& channel);

// Raises the channel's sample rate (and, unless the device is a particle counter, its storage rate)
// to the minimum rate. Returns whether anything was written.
bool raiseToMinimum(tIxon200Kanal& channel, std::uint32_t minimum, bool particleCounter);

}  // namespace devconfig
