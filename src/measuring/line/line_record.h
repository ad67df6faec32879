#pragma once
// How a data line is stored in documents, period files and single-line diagram files: one line
// stream per line, little-endian and packed, in this order:
//
//   uint32 0xFA145BC2, then the 270-byte line record              always (absent in older streams)
//   uint32 0x30BD887C, then the 126-byte extension                 only for a line whose `Used` is set
//   uint32 0x89324792, int16 count, count x 5-byte axis entries    always written
//   uint32 0xEDEC5648, then 40-byte comfort parameters             comfort-value lines (kind -4)
//   uint32 0x8465CEDE, then 40-byte comfort parameters             turbulence lines (kind -6)
//   uint32 0x323898AA, uint32 0xDAA20002                           always
//   int16 block count, then the sample blocks of 20020 bytes       always (sample_store.h)
//
// The line record carries eight marker words; a reader takes the fields behind a marker only when
// the marker holds its value, else the values of a new line. Older streams begin with a 799-byte or
// a 412-byte record and carry their samples as 12012-byte blocks, which are skipped.
//
// This file is the pure codec of the record and the small blocks; dline_file.cpp reads and writes
// whole lines with it.

#include "measuring/line/dline_parts.h"

#include <QByteArray>

#include <array>
#include <cstdint>
#include <limits>
#include <span>

namespace measuring::line {

inline constexpr std::uint32_t kLineTag = 0xFA145BC2;
inline constexpr std::uint32_t kExtensionTag = 0x30BD887C;
inline constexpr std::uint32_t kAxisTag = 0x89324792;
inline constexpr std::uint32_t kComfortTag = 0xEDEC5648;
inline constexpr std::uint32_t kTurbulenceTag = 0x8465CEDE;
inline constexpr std::uint32_t kSampleTag = 0x323898AA;
inline constexpr std::uint32_t kSampleTag2 = 0xDAA20002;

inline constexpr int kLineRecordSize = 270;
inline constexpr int kExtensionSize = 126;
inline constexpr int kAxisEntrySize = 5;
inline constexpr int kPdParamsSize = 40;
inline constexpr int kOldLineRecordSize = 799;
inline constexpr int kOldestLineRecordSize = 412;
inline constexpr int kOldBlockSize = 12012;
// The int16 at this offset of a 799-byte record tells it from a 412-byte one.
inline constexpr std::size_t kOldLayoutMarkOffset = 424;
inline constexpr std::int16_t kOldLayoutMark = -7718;

// The fields of the line record.
struct TLineRecord {
    std::int32_t LineHandle = -1;
    std::int32_t Farbe = 0x808000;
    std::uint8_t LineStyle = 1;
    std::uint8_t LineDicke = 1;
    std::int16_t device = 0;
    std::int16_t channel = 0;
    std::uint8_t ShowLV = 0;
    std::uint8_t StoredSpare = 0;
    std::int32_t LocalCycle = 1;
    std::uint8_t CalcMittel = 0;
    std::uint8_t HasIntervalSamples = 0;
    std::uint8_t IsTextLine = 0;
    std::uint8_t IsPelvaroLine = 0;
    std::array<std::int32_t, 5> PelvaroHandles{-1, -1, -1, -1, -1};
    std::array<std::int32_t, 3> TimeLineHandles{-1, -1, -1};
    std::int32_t AlertDelay = 0;
    std::uint8_t FireCount = 0;
    std::uint8_t TimeLineReserved = 0;
    std::uint8_t IsTimeLine = 0;
    std::array<TStatAchse, 3> StatAchse{defaultStatAchse(), defaultStatAchse(), defaultStatAchse()};
    std::uint8_t ShowMinMax = 0;
    std::int32_t LastExportTime = foundation::time::kInvalidTime;
    std::int32_t CellWidth = 120;
    QByteArray SignChar;  // Windows-1252, at most 3 characters
    std::uint8_t AlarmFenster = 1;
    std::uint8_t ZentralAktorAlarm = 1;
    std::uint8_t EventProtokoll = 1;
};

using LineRecordBytes = std::array<std::uint8_t, kLineRecordSize>;

// The record with its eight markers; the bytes no field uses are zero.
LineRecordBytes encodeLineRecord(const TLineRecord& record);
// The fields of a record; a field behind a marker that does not hold its value comes from `fresh`
// (the values of a new line).
TLineRecord decodeLineRecord(std::span<const std::uint8_t, kLineRecordSize> bytes, const TLineRecord& fresh);

// A line handle as the program gives them out (from 0 below the top of the 32-bit range); a record
// with any other handle is damaged: the next handle after it could not be counted.
inline bool isStoredLineHandle(std::int32_t handle) {
    return handle >= 0 && handle < std::numeric_limits<std::int32_t>::max();
}
// The current record an older one stands for: handle, colour, style, width, device and channel,
// and from a 799-byte record also the settings it holds at its offsets 543 to 777; everything else
// as `fresh` has it. `bytes` is 799 or 412 bytes long.
LineRecordBytes convertOldLineRecord(std::span<const std::uint8_t> bytes, const TLineRecord& fresh);

// The derived-line extension (126 bytes, zero-filled around the fields).
struct TLineExtension {
    std::uint8_t Used = 0;
    std::uint8_t FormelVerzoegerung = 1;
    std::uint8_t IsItSumme = 0;
    std::uint8_t IsItMittel = 0;
    std::uint8_t MittelType = 0;
    std::int32_t ExtStart = 0;
    std::int32_t ExtEnde = 0;
    std::int32_t ExtInterval = 0;
    std::uint8_t ExtInterValType = 0;
    std::int32_t ExtCanId = -1;
    std::int32_t ExtKanal = -1;
};
std::array<std::uint8_t, kExtensionSize> encodeExtension(const TLineExtension& e);
TLineExtension decodeExtension(std::span<const std::uint8_t, kExtensionSize> bytes);

std::array<std::uint8_t, kPdParamsSize> encodePdParams(const TPdParams& p);
TPdParams decodePdParams(std::span<const std::uint8_t, kPdParamsSize> bytes);

}  // namespace measuring::line
