/*
 * Translates line records, extensions and comfort parameters between structs and fixed-size byte
 * arrays, field by field at explicit offsets, so struct padding and host byte order never reach
 * the stored form. Encoders start from zeroed arrays and write every marker. The record decoder
 * starts from the caller's new-line values and overwrites a marked group only if its marker
 * matches. Older records are first converted to the current byte layout, starting from an encoded
 * new line, and can then go through the same decoder. Each encoder and its decoder must change
 * together.
 */
#include "measuring/line/line_record.h"

#include "foundation/util/le_bytes.h"

#include <algorithm>

namespace fu = foundation::util;

namespace measuring::line {

namespace {

// Offsets in the 270-byte record.
namespace at {
constexpr std::size_t kHandle = 0;
constexpr std::size_t kColour = 4;
constexpr std::size_t kStyle = 8;
constexpr std::size_t kWidth = 9;
constexpr std::size_t kDevice = 10;
constexpr std::size_t kChannel = 12;
constexpr std::size_t kShowLV = 14;
// Bytes 15 to 18 belong to no field and are encoded as zero.
constexpr std::size_t kStoredSpare = 19;
constexpr std::size_t kCycleMark = 20;
constexpr std::size_t kLocalCycle = 24;
constexpr std::size_t kCalcMittel = 28;
constexpr std::size_t kIntervalMark = 29;
constexpr std::size_t kHasIntervalSamples = 33;
constexpr std::size_t kTextMark = 34;
constexpr std::size_t kIsTextLine = 38;
constexpr std::size_t kComposedMark = 39;
constexpr std::size_t kIsPelvaroLine = 43;
constexpr std::size_t kPelvaroHandles = 44;
// These two handles directly follow the five Pelvaro handles (44 + 5 * 4 = 64), but they are
// governed by the time line marker at 81, as is the third handle at 87.
constexpr std::size_t kTimeLineHandle1 = 64;
constexpr std::size_t kTimeLineHandle2 = 68;
constexpr std::size_t kAlarmMark = 72;
constexpr std::size_t kAlertDelay = 76;
constexpr std::size_t kFireCount = 80;
constexpr std::size_t kTimeLineMark = 81;
constexpr std::size_t kTimeLineReserved = 85;
constexpr std::size_t kIsTimeLine = 86;
constexpr std::size_t kTimeLineHandle3 = 87;
constexpr std::size_t kAxisMark = 91;
// The three axis arrays must end before kShowMinMax at 248, which leaves 153 bytes, or 51 for
// each.
constexpr std::size_t kStatAchse = 95;
constexpr std::size_t kShowMinMax = 248;
constexpr std::size_t kLastExportTime = 249;
constexpr std::size_t kCellMark = 253;
constexpr std::size_t kCellWidth = 257;
// A length byte at 261, then room for three characters at 262 to 264.
constexpr std::size_t kSignChar = 261;
constexpr std::size_t kAlarmFenster = 265;
constexpr std::size_t kZentralAktorAlarm = 266;
constexpr std::size_t kEventProtokoll = 267;
}  // namespace at

// These are the marker values; the constants of the same names in `at` are the offsets where they
// are stored. Changing a value would make existing records lose that group to the new-line values.
constexpr std::uint32_t kCycleMark = 0xCAA20003;
constexpr std::uint32_t kIntervalMark = 0xCDEFFEDC;
constexpr std::uint32_t kTextMark = 0xFD84F019;
constexpr std::uint32_t kComposedMark = 0x910F48DF;
constexpr std::uint32_t kAlarmMark = 0xFE4197DA;
constexpr std::uint32_t kTimeLineMark = 0xDCFA782A;
constexpr std::uint32_t kAxisMark = 0xED5EE9C9;
constexpr std::uint32_t kCellMark = 0xF48BA65D;

constexpr int kSignCharCapacity = 3;
constexpr std::size_t kStatAchseSize = std::tuple_size_v<TStatAchse>;

// In the 799-byte record.
namespace old {
constexpr std::size_t kDevice = 11;
constexpr std::size_t kChannel = 26;
constexpr std::size_t kSettings = 543;  // what the current record holds at offsets 14 to 247
// Directly behind the copied settings: 543 + (248 - 14) = 777.
constexpr std::size_t kShowMinMax = 777;
}  // namespace old

template <typename T>
T get(std::span<const std::uint8_t> b, std::size_t offset) {
    return fu::getLE<T>(b, offset);
}

// T is deduced from the value, so a field's declared type decides how it is stored. Changing that
// type in the struct changes the layout without any change here, while the decoder names its type
// explicitly.
template <typename T>
void put(std::span<std::uint8_t> b, std::size_t offset, T value) {
    fu::putLE<T>(b, offset, value);
}

bool marked(std::span<const std::uint8_t> b, std::size_t offset, std::uint32_t value) {
    return get<std::uint32_t>(b, offset) == value;
}

}  // namespace

LineRecordBytes encodeLineRecord(const TLineRecord& r) {
    // Zeroed first, so unused bytes and the unused tail of SignChar are the same on every encode.
    LineRecordBytes b{};
    put(b, at::kHandle, r.LineHandle);
    put(b, at::kColour, r.Farbe);
    b[at::kStyle] = r.LineStyle;
    b[at::kWidth] = r.LineDicke;
    put(b, at::kDevice, r.device);
    put(b, at::kChannel, r.channel);
    b[at::kShowLV] = r.ShowLV;
    b[at::kStoredSpare] = r.StoredSpare;
    put(b, at::kCycleMark, kCycleMark);
    put(b, at::kLocalCycle, r.LocalCycle);
    b[at::kCalcMittel] = r.CalcMittel;
    put(b, at::kIntervalMark, kIntervalMark);
    b[at::kHasIntervalSamples] = r.HasIntervalSamples;
    put(b, at::kTextMark, kTextMark);
    b[at::kIsTextLine] = r.IsTextLine;
    put(b, at::kComposedMark, kComposedMark);
    b[at::kIsPelvaroLine] = r.IsPelvaroLine;
    for (std::size_t i = 0; i < r.PelvaroHandles.size(); ++i) {
        put(b, at::kPelvaroHandles + 4 * i, r.PelvaroHandles[i]);
    }
    put(b, at::kTimeLineHandle1, r.TimeLineHandles[0]);
    put(b, at::kTimeLineHandle2, r.TimeLineHandles[1]);
    put(b, at::kAlarmMark, kAlarmMark);
    put(b, at::kAlertDelay, r.AlertDelay);
    b[at::kFireCount] = r.FireCount;
    put(b, at::kTimeLineMark, kTimeLineMark);
    b[at::kTimeLineReserved] = r.TimeLineReserved;
    b[at::kIsTimeLine] = r.IsTimeLine;
    put(b, at::kTimeLineHandle3, r.TimeLineHandles[2]);
    put(b, at::kAxisMark, kAxisMark);
    for (std::size_t i = 0; i < r.StatAchse.size(); ++i) {
        std::copy(r.StatAchse[i].begin(), r.StatAchse[i].end(),
                  b.begin() + at::kStatAchse + i * kStatAchseSize);
    }
    b[at::kShowMinMax] = r.ShowMinMax;
    put(b, at::kLastExportTime, r.LastExportTime);
    put(b, at::kCellMark, kCellMark);
    put(b, at::kCellWidth, r.CellWidth);
    // Limited to 3 before the narrowing cast, so a longer text is cut and cannot run into
    // kAlarmFenster at 265.
    const auto length = static_cast<std::uint8_t>(std::min<qsizetype>(r.SignChar.size(), kSignCharCapacity));
    b[at::kSignChar] = length;
    std::copy_n(r.SignChar.constData(), length, b.begin() + at::kSignChar + 1);
    b[at::kAlarmFenster] = r.AlarmFenster;
    b[at::kZentralAktorAlarm] = r.ZentralAktorAlarm;
    b[at::kEventProtokoll] = r.EventProtokoll;
    return b;
}

TLineRecord decodeLineRecord(std::span<const std::uint8_t, kLineRecordSize> b, const TLineRecord& fresh) {
    // Starting from the new-line values is what lets each group below be skipped when its marker
    // does not match. The fields read without a marker test are always taken from the bytes.
    TLineRecord r = fresh;
    r.LineHandle = get<std::int32_t>(b, at::kHandle);
    r.Farbe = get<std::int32_t>(b, at::kColour);
    r.LineStyle = b[at::kStyle];
    r.LineDicke = b[at::kWidth];
    r.device = get<std::int16_t>(b, at::kDevice);
    r.channel = get<std::int16_t>(b, at::kChannel);
    r.ShowLV = b[at::kShowLV];
    r.StoredSpare = b[at::kStoredSpare];
    if (marked(b, at::kCycleMark, kCycleMark)) {
        r.LocalCycle = get<std::int32_t>(b, at::kLocalCycle);
        r.CalcMittel = b[at::kCalcMittel];
    }
    if (marked(b, at::kIntervalMark, kIntervalMark)) {
        r.HasIntervalSamples = b[at::kHasIntervalSamples];
    }
    if (marked(b, at::kTextMark, kTextMark)) {
        r.IsTextLine = b[at::kIsTextLine];
    }
    if (marked(b, at::kComposedMark, kComposedMark)) {
        r.IsPelvaroLine = b[at::kIsPelvaroLine];
        for (std::size_t i = 0; i < r.PelvaroHandles.size(); ++i) {
            r.PelvaroHandles[i] = get<std::int32_t>(b, at::kPelvaroHandles + 4 * i);
        }
    }
    if (marked(b, at::kAlarmMark, kAlarmMark)) {
        r.AlertDelay = get<std::int32_t>(b, at::kAlertDelay);
        r.FireCount = b[at::kFireCount];
    }
    if (marked(b, at::kTimeLineMark, kTimeLineMark)) {
        r.TimeLineReserved = b[at::kTimeLineReserved];
        r.IsTimeLine = b[at::kIsTimeLine];
        // The first two handles lie ahead of the marker, in bytes 64 to 71, yet count only when it
        // matches; otherwise all three stay as in `fresh`.
        r.TimeLineHandles = {get<std::int32_t>(b, at::kTimeLineHandle1),
                             get<std::int32_t>(b, at::kTimeLineHandle2),
                             get<std::int32_t>(b, at::kTimeLineHandle3)};
    }
    if (marked(b, at::kAxisMark, kAxisMark)) {
        for (std::size_t i = 0; i < r.StatAchse.size(); ++i) {
            const auto from = b.begin() + static_cast<std::ptrdiff_t>(at::kStatAchse + i * kStatAchseSize);
            std::copy(from, from + kStatAchseSize, r.StatAchse[i].begin());
        }
    }
    r.ShowMinMax = b[at::kShowMinMax];
    r.LastExportTime = get<std::int32_t>(b, at::kLastExportTime);
    if (marked(b, at::kCellMark, kCellMark)) {
        r.CellWidth = get<std::int32_t>(b, at::kCellWidth);
    }
    // The length byte comes from the stored record, so it is limited again: 200 reads as 3 and the
    // copy stays within 262 to 264.
    const int length = std::min<int>(b[at::kSignChar], kSignCharCapacity);
    r.SignChar = QByteArray(reinterpret_cast<const char*>(b.data() + at::kSignChar + 1), length);
    r.AlarmFenster = b[at::kAlarmFenster];
    r.ZentralAktorAlarm = b[at::kZentralAktorAlarm];
    r.EventProtokoll = b[at::kEventProtokoll];
    return r;
}

LineRecordBytes convertOldLineRecord(std::span<const std::uint8_t> old, const TLineRecord& fresh) {
    // Encoding `fresh` first puts all eight markers and the new-line values in place, so whatever
    // an old record does not supply decodes as for a new line.
    LineRecordBytes b = encodeLineRecord(fresh);
    put(b, at::kHandle, get<std::int32_t>(old, at::kHandle));
    put(b, at::kColour, get<std::int32_t>(old, at::kColour));
    b[at::kStyle] = old[at::kStyle];
    b[at::kWidth] = old[at::kWidth];
    // Handle, colour, style and width have the same offsets in old and current records; device and
    // channel moved from 11 and 26 to 10 and 12.
    put(b, at::kDevice, get<std::int16_t>(old, old::kDevice));
    put(b, at::kChannel, get<std::int16_t>(old, old::kChannel));
    // A 412-byte record ends before offset 543, so its settings stay those of `fresh`.
    if (old.size() >= static_cast<std::size_t>(kOldLineRecordSize)) {
        const auto from = old.begin() + static_cast<std::ptrdiff_t>(old::kSettings);
        // Copies 234 bytes, old 543 to 776 onto 14 to 247. This also overwrites the markers from
        // the cycle mark to the axis mark, so decoding then accepts those groups only where the
        // old record held the right marker. The cell marker at 253 lies outside and remains valid.
        std::copy(from, from + static_cast<std::ptrdiff_t>(at::kShowMinMax - at::kShowLV),
                  b.begin() + at::kShowLV);
        b[at::kShowMinMax] = old[old::kShowMinMax];
    }
    return b;
}

std::array<std::uint8_t, kExtensionSize> encodeExtension(const TLineExtension& e) {
    std::array<std::uint8_t, kExtensionSize> b{};
    b[0] = e.Used;
    b[1] = e.FormelVerzoegerung;
    b[2] = e.IsItSumme;
    b[3] = e.IsItMittel;
    b[4] = e.MittelType;
    // The 32-bit fields sit unaligned behind the five single bytes. The last one, at 22, ends at
    // byte 25; bytes 26 to 125 stay zero.
    put(b, 5, e.ExtStart);
    put(b, 9, e.ExtEnde);
    put(b, 13, e.ExtInterval);
    b[17] = e.ExtInterValType;
    put(b, 18, e.ExtCanId);
    put(b, 22, e.ExtKanal);
    return b;
}

// Takes every field as stored, whatever Used says. The struct's defaults do not survive: a
// zero-filled block gives ExtCanId 0, not -1.
TLineExtension decodeExtension(std::span<const std::uint8_t, kExtensionSize> b) {
    TLineExtension e;
    e.Used = b[0];
    e.FormelVerzoegerung = b[1];
    e.IsItSumme = b[2];
    e.IsItMittel = b[3];
    e.MittelType = b[4];
    e.ExtStart = get<std::int32_t>(b, 5);
    e.ExtEnde = get<std::int32_t>(b, 9);
    e.ExtInterval = get<std::int32_t>(b, 13);
    e.ExtInterValType = b[17];
    e.ExtCanId = get<std::int32_t>(b, 18);
    e.ExtKanal = get<std::int32_t>(b, 22);
    return e;
}

// Three doubles (24 bytes) and four 32-bit line handles (16 bytes) fill the 40 bytes exactly, so a
// further field would need a larger block.
std::array<std::uint8_t, kPdParamsSize> encodePdParams(const TPdParams& p) {
    std::array<std::uint8_t, kPdParamsSize> b{};
    put(b, 0, p.clothing);
    put(b, 8, p.metabolicRate);
    put(b, 16, p.externalWork);
    put(b, 24, p.airTemperatureLine);
    put(b, 28, p.radiantTemperatureLine);
    put(b, 32, p.airVelocityLine);
    put(b, 36, p.humidityLine);
    return b;
}

// The offsets are plain numbers repeated from encodePdParams, so a change to one must be made in
// both.
TPdParams decodePdParams(std::span<const std::uint8_t, kPdParamsSize> b) {
    TPdParams p;
    p.clothing = get<double>(b, 0);
    p.metabolicRate = get<double>(b, 8);
    p.externalWork = get<double>(b, 16);
    p.airTemperatureLine = get<std::int32_t>(b, 24);
    p.radiantTemperatureLine = get<std::int32_t>(b, 28);
    p.airVelocityLine = get<std::int32_t>(b, 32);
    p.humidityLine = get<std::int32_t>(b, 36);
    return p;
}

}  // namespace measuring::line
