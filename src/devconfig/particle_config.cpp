/*
 * Turns an image into a particle counter or gives its eight channels the plain sensor.
 * configureParticleCounter looks up the eight sensor records first and writes afterwards, so a
 * missing sensor leaves the image untouched. When pressed, BelegePartikelConfig runs on both sides
 * of the sensor assignment, and its second pass has the last word on the settings.
 */
#include "devconfig/particle_config.h"

#include "devconfig/rate_rules.h"
#include "devconfig/sensor_rules.h"
#include "logger/images/ixon200.h"
#include "logger/images/sensor_list.h"
#include "logger/images/value_words.h"

#include <array>

namespace devconfig {

namespace {

using logger::images::berechneWordValue;
using logger::images::tIxon200Kanal;
using logger::images::SensorRecord;

constexpr std::array kCounterChannels = {1, 2, 5, 6};
constexpr std::array kIdleChannels = {3, 4, 7, 8};
// In milliseconds: the storage rate less the sample rate, 70000 - 60000, leaves a flushing time of
// 10 s.
constexpr std::uint32_t kParticleStorageRate = 70000;
constexpr std::uint16_t kParticleSampleRate = 60000;

std::uint16_t wordOnDisplayRange(const tIxon200Kanal& k, float value) {
    return berechneWordValue(value, k.getDarstellungsgroesse_min(), k.getDarstellungsgroesse_max());
}

// The list's lookup by number answers the error record for a missing sensor; this one tells.
bool findSensor(const tIxonSensoren& list, std::uint8_t number, SensorRecord& out) {
    // The record doubles as the loop's buffer, so after false it may hold some other sensor and
    // must not be used.
    for (int i = 0; i < list.getMaxSensoren(); ++i) {
        list.GetSensor(i, out);
        if (out.number() == number)
            return true;
    }
    return false;
}

}  // namespace

void BelegePartikelConfig(TIxon200& image) {
    for (int n : kIdleChannels)
        if (tIxon200Kanal* k = image.getKanal(n)) {
            k->setLoggingModus(0);
            k->setSpeicherModus(0);
            k->setAnzeigeModus(0);
        }
    for (int n : kCounterChannels)
        if (tIxon200Kanal* k = image.getKanal(n))
            k->setRelModus(1);
    // The idle channels get the storage rate too, which keeps the flushing time's storage rate
    // equal on all eight.
    for (int n = 1; n <= 8; ++n)
        if (tIxon200Kanal* k = image.getKanal(n))
            k->setSpeicherRate(kParticleStorageRate);
    for (int n : kCounterChannels)
        if (tIxon200Kanal* k = image.getKanal(n)) {
            k->setAlarmAusgang(1);
            k->setAlarmkanal(n <= 2 ? 2 : 4);
        }
    for (int n : kCounterChannels)
        if (tIxon200Kanal* k = image.getKanal(n)) {
            // Upper and lower limits are 100 and 0 on channel 1, 0 and 0 on channel 2, and 1 and 1
            // on channels 5 and 6.
            const float upper = n == 1 ? 100.0f : n == 2 ? 0.0f : 1.0f;
            const float lower = n <= 2 ? 0.0f : 1.0f;
            k->setAlarmMax(wordOnDisplayRange(*k, upper));
            k->setAlarmMin(wordOnDisplayRange(*k, lower));
        }
    for (int n : kCounterChannels)
        if (tIxon200Kanal* k = image.getKanal(n)) {
            k->setAlarmHysterese(0);
            k->setAlarmzeitpunkt(0);
            k->setAnzeigeModus(1);
            k->setLoggingModus(1);
            k->setAbtastRate(kParticleSampleRate);
            k->setSpeicherModus(kStoreSum);
            k->setSpeicherart(kRingMemory);
            k->setAlarm_SpeicherIntervalle(0);
            k->setKommastelle(0);
        }
}

std::optional<std::uint8_t> configureParticleCounter(TIxon200& image, bool pressed, const tIxonSensoren& list,
                                                     const TEinheitDat& units) {
    std::array<SensorRecord, 8> records;
    for (int i = 0; i < 8; ++i) {
        const std::uint8_t number = pressed ? kParticleSensors[i] : kPlainSensor;
        if (!findSensor(list, number, records[i]))
            return number;
    }
    if (pressed)
        BelegePartikelConfig(image);
    for (int n = 1; n <= 8; ++n)
        BelegeStandardSensor(image, n, records[n - 1], list, units);
    // The alarm limits are words scaled to the display range, so they are computed again from the
    // range the channels hold once the sensors are assigned.
    if (pressed)
        BelegePartikelConfig(image);
    return std::nullopt;
}

}  // namespace devconfig
