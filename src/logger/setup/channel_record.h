#pragma once
// The channel record of the measurement set-up: the record of one data line, 416 bytes stored in the
// data-file head, and in memory the channel object of the device image beside it (a device channel's;
// none for derived lines). The set-up owns the records; every data line keeps a pointer to its record
// for its whole life.
//
// Threads: the set-up changes records on the main thread while the cycle thread reads them through the
// data lines; every access holds the record's own lock, and the channel object is handed out as a
// shared pointer that keeps its image alive for as long as the reader holds it.

#include "logger/images/channel_object.h"

#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace logger::setup {

inline constexpr std::size_t kChannelRecordSize = 416;

// Offsets in the channel record.
namespace channel_field {
inline constexpr std::size_t kUnusable = 0;     // uint8, 1: to be deleted
inline constexpr std::size_t kAddress = 1;      // int16 network address (CAN id, ROVORA address, < 0 derived)
inline constexpr std::size_t kSensor = 3;       // int32 sensor number
inline constexpr std::size_t kUnit = 7;         // int32 unit index
inline constexpr std::size_t kUnitText = 11;    // String[4]
inline constexpr std::size_t kChannel = 16;     // int16 channel number, < 0 for derived lines
inline constexpr std::size_t kScale1 = 18;      // double
inline constexpr std::size_t kScale2 = 26;      // double
inline constexpr std::size_t kLowerLimit = 34;  // double, no-value marker: none
inline constexpr std::size_t kUpperLimit = 42;  // double
inline constexpr std::size_t kFlag50 = 50;      // uint8, 1 for device channels
inline constexpr std::size_t kShortName = 51;   // String[10]
inline constexpr std::size_t kDescription = 62;    // String[64]
inline constexpr std::size_t kMergeMark = 159;     // uint8, never stored
inline constexpr std::size_t kFormula = 160;       // String[50]
inline constexpr std::size_t kFormulaTag = 211;    // 5E1C4BADh
inline constexpr std::size_t kThresholdTag = 215;  // AFDE915Eh
inline constexpr std::size_t kThreshold = 219;     // double
inline constexpr std::size_t kExpiry = 227;        // int32 seconds
inline constexpr std::size_t kInNetworkTag = 231;  // AFDE915Dh
inline constexpr std::size_t kInNetwork = 235;     // uint8: device of a logger network (in use)
inline constexpr std::size_t kPreAlarmTag = 236;   // EB94D692h
inline constexpr std::size_t kPreAlarmLow = 240;   // int16 raw word, -3 none
inline constexpr std::size_t kPreAlarmHigh = 242;  // int16
inline constexpr std::size_t kDecimals = 406;      // uint8
inline constexpr std::size_t kDecimalsTag = 407;   // BB517EFDh
inline constexpr std::size_t kChannelMode = 411;   // uint8 ROVORA channel mode
inline constexpr std::size_t kForceNewDia = 413;   // uint8
inline constexpr std::size_t kLayoutMark = 414;    // int16 -7718

inline constexpr std::uint32_t kFormulaTagValue = 0x5E1C4BAD;
inline constexpr std::uint32_t kThresholdTagValue = 0xAFDE915E;
inline constexpr std::uint32_t kInNetworkTagValue = 0xAFDE915D;
inline constexpr std::uint32_t kPreAlarmTagValue = 0xEB94D692;
inline constexpr std::uint32_t kDecimalsTagValue = 0xBB517EFD;
inline constexpr std::int16_t kLayoutMarkValue = -7718;
inline constexpr std::int16_t kRawNone = -3;
}  // namespace channel_field

class TKanalRecord {
public:
    using Bytes = std::array<std::uint8_t, kChannelRecordSize>;
    using ChannelPtr = std::shared_ptr<const images::ChannelObject>;

    // A new record: the defaults of the set-up's record table.
    TKanalRecord();
    TKanalRecord(const TKanalRecord& other);
    TKanalRecord& operator=(const TKanalRecord& other);

    // The 416 stored bytes and the channel object: the 420 bytes of the record in memory.
    Bytes bytes() const;
    void setBytes(const Bytes& bytes);
    ChannelPtr channelObject() const;
    void setChannelObject(ChannelPtr channel);
    // Whether the record equals another in all 420 bytes (stored bytes and channel object).
    bool sameAs(const Bytes& bytes, const images::ChannelObject* channel) const;
    // Whether the record has this network address and channel number; without taking the lock, for
    // the searches through all records.
    bool is(std::int16_t address, std::int16_t channel) const { return key_ == keyOf(address, channel); }

    // Fields the data lines and the set-up read and write.
    std::uint8_t unusable() const { return u8(channel_field::kUnusable); }
    void setUnusable(std::uint8_t v) { setU8(channel_field::kUnusable, v); }
    std::int16_t device() const { return get<std::int16_t>(channel_field::kAddress); }
    void setDevice(std::int16_t v) { set(channel_field::kAddress, v); }
    std::int16_t channel() const { return get<std::int16_t>(channel_field::kChannel); }
    void setChannel(std::int16_t v) { set(channel_field::kChannel, v); }
    // The in-network byte: the channel's device is in a logger network, so the channel takes part.
    std::uint8_t inUse() const { return u8(channel_field::kInNetwork); }
    void setInUse(std::uint8_t v) { setU8(channel_field::kInNetwork, v); }
    std::int32_t unitIndex() const { return get<std::int32_t>(channel_field::kUnit); }
    void setUnitIndex(std::int32_t v) { set(channel_field::kUnit, v); }
    std::int32_t sensorIndex() const { return get<std::int32_t>(channel_field::kSensor); }
    void setSensorIndex(std::int32_t v) { set(channel_field::kSensor, v); }
    double lowerLimit() const { return get<double>(channel_field::kLowerLimit); }
    void setLowerLimit(double v) { set(channel_field::kLowerLimit, v); }
    double upperLimit() const { return get<double>(channel_field::kUpperLimit); }
    void setUpperLimit(double v) { set(channel_field::kUpperLimit, v); }
    double alarmThreshold() const { return get<double>(channel_field::kThreshold); }
    void setAlarmThreshold(double v) { set(channel_field::kThreshold, v); }
    std::int32_t alarmExpiry() const { return get<std::int32_t>(channel_field::kExpiry); }
    void setAlarmExpiry(std::int32_t v) { set(channel_field::kExpiry, v); }
    std::uint8_t decimals() const { return u8(channel_field::kDecimals); }
    void setDecimals(std::uint8_t v) { setU8(channel_field::kDecimals, v); }
    std::uint8_t forceNewDia() const { return u8(channel_field::kForceNewDia); }
    void setForceNewDia(std::uint8_t v) { setU8(channel_field::kForceNewDia, v); }
    std::uint8_t mergeMark() const { return u8(channel_field::kMergeMark); }
    void setMergeMark(std::uint8_t v) { setU8(channel_field::kMergeMark, v); }
    std::uint8_t channelMode() const { return u8(channel_field::kChannelMode); }
    QString description() const { return text(channel_field::kDescription, 65); }
    void setDescription(const QString& v) { setText(channel_field::kDescription, 65, v); }
    QString formula() const { return text(channel_field::kFormula, 51); }
    void setFormula(const QString& v) { setText(channel_field::kFormula, 51, v); }
    QString shortName() const { return text(channel_field::kShortName, 11); }

    // Any field by offset, for the set-up's own fields.
    template <typename T>
    T get(std::size_t offset) const;
    template <typename T>
    void set(std::size_t offset, T value);
    std::uint8_t u8(std::size_t offset) const { return get<std::uint8_t>(offset); }
    void setU8(std::size_t offset, std::uint8_t v) { set(offset, v); }
    QString text(std::size_t offset, std::size_t field) const;
    void setText(std::size_t offset, std::size_t field, const QString& value);

private:
    static std::uint32_t keyOf(std::int16_t address, std::int16_t channel) {
        return static_cast<std::uint16_t>(address) | std::uint32_t{static_cast<std::uint16_t>(channel)} << 16;
    }
    // Under the lock, after the bytes changed.
    void updateKey();

    mutable std::mutex lock_;
    Bytes bytes_{};
    ChannelPtr channel_;
    std::atomic<std::uint32_t> key_{0};
};

extern template std::int16_t TKanalRecord::get<std::int16_t>(std::size_t) const;
extern template std::int32_t TKanalRecord::get<std::int32_t>(std::size_t) const;
extern template std::uint32_t TKanalRecord::get<std::uint32_t>(std::size_t) const;
extern template std::uint8_t TKanalRecord::get<std::uint8_t>(std::size_t) const;
extern template double TKanalRecord::get<double>(std::size_t) const;
extern template void TKanalRecord::set<std::int16_t>(std::size_t, std::int16_t);
extern template void TKanalRecord::set<std::int32_t>(std::size_t, std::int32_t);
extern template void TKanalRecord::set<std::uint32_t>(std::size_t, std::uint32_t);
extern template void TKanalRecord::set<std::uint8_t>(std::size_t, std::uint8_t);
extern template void TKanalRecord::set<double>(std::size_t, double);

}  // namespace logger::setup
