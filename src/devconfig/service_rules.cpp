/*
 * Turns the sensor list into a sorted choice, resolves a chosen number into its record and
 * partner, and compares or writes channels of a device image against that choice. An entry's
 * number goes through chooseSensor, and the result is read per channel through targetFor. Nothing
 * is kept between calls, and channels are counted from 1.
 */
#include "devconfig/service_rules.h"

#include "devconfig/rate_rules.h"
#include "devconfig/sensor_rules.h"
#include "logger/images/channel.h"
#include "logger/images/ixon200.h"

#include <algorithm>

namespace devconfig::service {

namespace {

SensorRecord serviceRecordAt(const tIxonSensoren& list, int index) {
    SensorRecord r;
    list.GetSensor(index, r);
    return r;
}

// These numbers never become an entry, although isSensAllowedOnChannel accepts some of them on
// some devices.
bool leftOutOfChoice(std::uint8_t number) {
    return (number >= 34 && number <= 37) || number == 98 || number == logger::images::kNoSensor;
}

}  // namespace

bool isServicedDevice(std::uint8_t typeCode) {
    return (typeCode >= 1 && typeCode <= 4) || typeCode == kEightChannelTypeCode;
}

std::vector<SensorEntry> FillCbSens(const tIxonSensoren& list) {
    std::vector<SensorEntry> entries;
    for (int i = 0; i < list.getMaxSensoren(); ++i) {
        const SensorRecord r = serviceRecordAt(list, i);
        if (leftOutOfChoice(r.number()))
            continue;
        // Parity -1 means any channel. A pair is listed once, from the record with parity 1 and
        // under that record's number; its other half has another parity and is passed over.
        if (r.channelParity() == -1)
            entries.push_back({listedName(r), r.number()});
        else if (r.channelParity() == 1)
            entries.push_back(
                {listedName(r) + QStringLiteral(" / ") + listedName(serviceRecordAt(list, r.partnerIndex())),
                 r.number()});
    }
    // Compares plain character codes, not a language's order, so "Ä" sorts after "Z". Entries with
    // equal text keep the list's order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const SensorEntry& a, const SensorEntry& b) { return a.text < b.text; });
    return entries;
}

bool isSensAllowedOnChannel(std::uint8_t typeCode, int channel, std::uint8_t number) {
    if (number == logger::images::kNoSensor)
        return false;
    if (typeCode == kEightChannelTypeCode) {
        switch (number) {
            case 3:
            case 24:
            case 25:
            case 34:
            case 35:
            case 36:
            case 37:
            case 40:
            case 41:
            case 98:
                return false;
            default:
                break;
        }
        // 26 to 29 fit channels 1 to 6 only, so on channels 7 and 8 they are refused.
        if (number >= 26 && number <= 29)
            return channel >= 1 && channel <= 6;
        return true;
    }
    // Type 1 refuses 34 to 37. The types not handled above take every number except kNoSensor.
    if (typeCode == kTwoChannelTypeCode)
        return number < 34 || number > 37;
    return true;
}

// With a partner, channel 3 gets the record and channel 4 the partner. The reference points into
// this object, which must outlive its use.
const SensorRecord& ChosenSensor::targetFor(int channel) const {
    return partner && channel % 2 == 0 ? *partner : record;
}

ChosenSensor chooseSensor(const tIxonSensoren& list, std::uint8_t number) {
    ChosenSensor chosen;
    list.getSensorByOrder(number, chosen.record);
    // An index outside the list leaves the partner empty, and targetFor then gives the chosen
    // record for even channels too.
    if (chosen.record.channelParity() == 1 && chosen.record.partnerIndex() >= 0 &&
        chosen.record.partnerIndex() < list.getMaxSensoren())
        chosen.partner = serviceRecordAt(list, chosen.record.partnerIndex());
    return chosen;
}

std::int32_t stepSampleRate(const ServiceChoice& choice, int sign) {
    const auto rate = std::uint32_t(choice.sampleRate);
    return std::int32_t(sign > 0 ? IncreaseValue(rate, kMaxSampleRate, std::uint32_t(choice.storageRate))
                                 : DecreaseValue(rate, 1000, 1000));
}

// The sample rate is the lower bound here, as the storage rate is an upper bound in
// stepSampleRate, so stepping either keeps sample rate <= storage rate.
std::int32_t stepStorageRate(const ServiceChoice& choice, int sign) {
    const auto rate = std::uint32_t(choice.storageRate);
    return std::int32_t(sign > 0 ? IncreaseValue(rate, kMaxStorageRate, kMaxStorageRate)
                                 : DecreaseValue(rate, 1000, std::uint32_t(choice.sampleRate)));
}

bool differsFromChoice(const TIxon200& image, const ServiceChoice& choice) {
    const std::uint8_t type = image.GetIxonTyp();
    for (int n = 1; n <= image.getChannelCount(); ++n) {
        const auto* k = image.getKanal(n);
        if (choice.rates && (std::int32_t(k->getAbtastRate()) != choice.sampleRate ||
                             std::int32_t(k->getSpeicherRate()) != choice.storageRate))
            return true;
        // Channels that may not carry the sensor are skipped; otherwise such a device would always
        // count as different. Permission is asked with the chosen record's number, even where the
        // partner's number is compared.
        if (choice.sensor && isSensAllowedOnChannel(type, n, choice.sensor->record.number()) &&
            k->getSensorart_Benutzer() != choice.sensor->targetFor(n).number())
            return true;
    }
    return false;
}

// Only a missing channel and kNoSensor are turned away here. Whether the sensor is allowed on the
// channel is for the caller to ask first.
bool applySensorRecord(TIxon200& image, int channel, const SensorRecord& record, const TEinheitDat& units) {
    if (!image.getKanal(channel) || record.number() == logger::images::kNoSensor)
        return false;
    writeSensorRecord(image, channel, record, units);
    return true;
}

}  // namespace devconfig::service
