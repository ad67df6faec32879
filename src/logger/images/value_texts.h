#pragma once
// Value texts of device image fields, shared by the comparison, the audit trail, the documentation
// report and the configuration dialog: limit and hysteresis words as values of the channel's
// measured-quantity range, times in milliseconds as readable durations, sensor codes as sensor names,
// and the relay-mode byte as the code whose name is shown.

#include "logger/images/sensor_list.h"

#include <QString>

#include <cstdint>

namespace logger::images {

// The value a limit word stands for on the range min..max (raw 65520 is max); the word 65533 (no limit
// set) gives the no-value marker 1.7e308.
double BerechneFloatValue(std::uint16_t word, float min, float max);
// "-" for a limit that is not set, else the value with two decimals and the locale's separator.
QString ReturnFloatValueAsString(std::uint16_t word, float min, float max);

// The width a hysteresis word stands for on the range min..max (no marker word).
double BerechneFloatValueHysterese(std::uint16_t word, float min, float max);
QString ReturnFloatValueHystereAsString(std::uint16_t word, float min, float max);

// A duration in milliseconds. Short form: "h h m min" from an hour on (seconds dropped), " m min"
// from a minute on (with the leading blank), "s s" from a second on, "t ms" below. Long form (the
// storage time of particle counting): the non-zero parts of "h h", "m min" and "s sec" joined by
// blanks, a missing seconds part leaving a trailing blank.
QString ReturnZyklusZeitAsString(std::int32_t milliseconds, bool longForm);

// The index in the sensor list (the program's own unless another is given) of the first sensor with this
// number; -1 when none has it.
int getStandardChannel(std::int32_t sensorCode, const images::tIxonSensoren& list = images::IxonSensoren());
// The name of the sensor with this number: a standard sensor's name is a catalogue name, a user
// sensor's name is shown as stored; empty when no sensor has the number.
QString GetDisplayChannel(std::int32_t sensorCode,
                          const images::tIxonSensoren& list = images::IxonSensoren());

// The relay mode with the pre-alarm bit (16) cleared: the code whose name the mode shows.
std::uint8_t Ixon200Alarm(std::uint8_t relayMode);

}  // namespace logger::images
