#pragma once
// The service menu's rules: its own sensor choice, which sensor may go on which channel of which
// logger, the record a channel of a pair takes, what applying a sensor record writes into a channel,
// the rate spinners' bounds and whether a device already carries the chosen values. They differ from
// the channel page's rules of the same names and are kept apart in their own namespace.

#include "logger/images/sensor_list.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace logger::images {
class TIxon200;
}
namespace logger::setup {
class TEinheitDat;
}

namespace devconfig::service {

using logger::images::TIxon200;
using logger::setup::TEinheitDat;
using logger::images::SensorRecord;
using logger::images::tIxonSensoren;

inline constexpr std::uint8_t kTwoChannelTypeCode = 1;
inline constexpr std::uint8_t kEightChannelTypeCode = 10;
inline constexpr std::int32_t kFirstSampleRate = 10000;
inline constexpr std::int32_t kFirstStorageRate = 60000;

// The device list takes two-channel loggers (type codes 1 to 4) and the eight-channel logger (10).
bool isServicedDevice(std::uint8_t typeCode);

// One entry of the sensor choice: its text and the sensor number it stands for.
struct SensorEntry {
    QString text;
    std::uint8_t number;
};
// `FillCbSens`: the list's records but 34 to 37, 98 and 255; records for any channel by their listed
// name, records of channel pairs as "name / partner"; sorted by text.
std::vector<SensorEntry> FillCbSens(const tIxonSensoren& list);

// `isSensAllowedOnChannel`: by the chosen record's number on a device of the type code.
bool isSensAllowedOnChannel(std::uint8_t typeCode, int channel, std::uint8_t number);

// The chosen sensor: its record and, for a record of a channel pair, the partner record.
struct ChosenSensor {
    SensorRecord record;
    std::optional<SensorRecord> partner;
    // The chosen record on odd channels and without a partner, the partner on even channels.
    const SensorRecord& targetFor(int channel) const;
};
ChosenSensor chooseSensor(const tIxonSensoren& list, std::uint8_t number);

// What is to be programmed into every channel of the chosen devices.
struct ServiceChoice {
    bool rates = false;
    std::int32_t sampleRate = kFirstSampleRate;
    std::int32_t storageRate = kFirstStorageRate;
    std::optional<ChosenSensor> sensor;  // set only with its box checked and an entry chosen
};

// The rate spinners: the sample rate between 1000 ms and the smaller of 60000 ms and the storage
// rate, the storage rate between the sample rate and 24 hours.
std::int32_t stepSampleRate(const ServiceChoice& choice, int sign);
std::int32_t stepStorageRate(const ServiceChoice& choice, int sign);

// The comparison of `TestIxon`: true when a channel's rates (the sample rate read as 16 bits) or,
// where the sensor is allowed, its sensor number differ from the choice.
bool differsFromChoice(const TIxon200& image, const ServiceChoice& choice);

// `SetzeSensor`'s writing: the record's settings in the channel, both alarm limits off, hysteresis
// 0. A record numbered 255 changes nothing (false).
bool applySensorRecord(TIxon200& image, int channel, const SensorRecord& record, const TEinheitDat& units);

}  // namespace devconfig::service
