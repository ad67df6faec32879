#pragma once
// The value record: one sample as it travels between the protocol decoding, the line store, diagrams,
// lists, reports and the alarm logic.

#include "foundation/time/markers.h"
#include "foundation/time/time_scale.h"

#include <cstdint>

namespace measuring::line {

// What Zeit2 holds.
inline constexpr std::int16_t kZeitTagNone = 0;
inline constexpr std::int16_t kZeitTagMilliseconds = static_cast<std::int16_t>(0xCDF0);
inline constexpr std::int16_t kZeitTagIntervalEnd = static_cast<std::int16_t>(0xCDEF);

struct TWertRecord {
    double Wert = foundation::time::kNoValue;  // a marker value instead of a measurement
    std::int32_t Zeit = foundation::time::kInvalidTime;
    std::uint8_t Flag1 = 0;   // carried through the store unchanged
    std::uint8_t Flag2 = 1;   // 1 valid; 0 is a gap for statistics and drawing
    std::uint8_t Fehler = 0;  // 1 marks an error entry
    std::int16_t ZeitTag = kZeitTagNone;
    std::int32_t Zeit2 = foundation::time::kInvalidTime;  // milliseconds or interval end time
    double Min = foundation::time::kNoValue;              // of the sampling interval
    double Max = foundation::time::kNoValue;
    std::uint8_t Art = 0;  // kind byte of the sample
};

// A fresh record: value, time and kind; flags of a valid sample; Min and Max are left as they are.
inline void BelegeWertRecord(TWertRecord& record, std::int32_t time, std::uint8_t kind, double value) {
    record.Wert = value;
    record.Zeit = time;
    record.Flag1 = 0;
    record.Flag2 = 1;
    record.Fehler = 0;
    record.ZeitTag = kZeitTagNone;
    record.Zeit2 = foundation::time::kInvalidTime;
    record.Art = kind;
}

// The sample stands for an interval that ends at endTime.
inline void BelegeWertRecordEx(TWertRecord& record, std::int32_t time, std::int32_t endTime) {
    record.Zeit = time;
    record.Zeit2 = endTime;
    record.ZeitTag = kZeitTagIntervalEnd;
}

inline void BelegeWertRecordMilliSec(TWertRecord& record, std::int32_t milliseconds) {
    record.Zeit2 = milliseconds;
    record.ZeitTag = kZeitTagMilliseconds;
}

}  // namespace measuring::line
