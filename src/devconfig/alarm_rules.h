#pragma once
// The alarm page's rules: which limits of a channel are checked against which, the hysteresis, the
// relay modes with the one central actuator of a network, and the enabling of the limit fields per
// device kind and generation. Pure functions of the working image and the settings.

#include "logger/images/channel.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace logger::images {
class TIxon200;
}

namespace devconfig {

using logger::images::TIxon200;
using logger::images::tIxon200Kanal;

// A limit that is off.
inline constexpr std::uint16_t kLimitOff = logger::images::kRawNotSet;
inline constexpr std::uint8_t kPreAlarmBit = 16;
inline constexpr std::uint8_t kRelayModeBits = 0x0F;

// Word comparisons: a limit that is off never blocks another.
bool MinAlarmCheck(std::uint16_t lower, std::uint16_t upper);  // lower is below upper
bool MaxAlarmCheck(std::uint16_t upper, std::uint16_t lower);  // upper is above lower

// The settings the checks read ([SYSTEM] CheckAlthoughInactive, ValidatePreAlarmWithAlarm).
struct AlarmSettings {
    bool checkAlthoughInactive = true;
    bool validatePreAlarmWithAlarm = false;
    static AlarmSettings fromProgram();
};

// Kind 0 two-channel, 1 eight-channel logger.
bool ValidateIfAlarmActive(const tIxon200Kanal& channel, int kind, const AlarmSettings& settings);
bool ValidateIfVorAlarmActive(const tIxon200Kanal& channel, int kind, const AlarmSettings& settings);

enum class LimitField { Lower, Upper, PreLower, PreUpper };

// The word an entered limit stores, or nothing when it is refused: an empty text switches the limit
// off; otherwise a number within the display range whose word passes the checks of its field for
// the device's kind and generation.
std::optional<std::uint16_t> checkLimit(const tIxon200Kanal& channel, int kind, bool newGeneration,
                                        LimitField field, const QString& text, const AlarmSettings& settings);
// Stores an accepted limit; returns whether the input was accepted.
bool storeLimit(tIxon200Kanal& channel, int kind, bool newGeneration, LimitField field, const QString& text,
                const AlarmSettings& settings);
std::uint16_t limitWord(const tIxon200Kanal& channel, LimitField field);
// The field's text of a stored limit: empty when off, otherwise the value with two decimals.
QString limitText(const tIxon200Kanal& channel, LimitField field);

// The hysteresis word of an entered value, refused when it is no number, negative or wider than the
// display span (its word would wrap).
std::optional<std::uint16_t> checkHysteresis(const tIxon200Kanal& channel, const QString& text);
QString hysteresisText(const tIxon200Kanal& channel);

// Relay modes 2 and 3 drive the network's central actuator; only one channel may. The other channel
// of this device is channel 2 for channel 1 and channel 1 for every other channel.
bool drivesCentralActuator(std::uint8_t relayMode);
bool centralActuatorTaken(const TIxon200& image, int channel, bool anotherDeviceDrivesIt);
// The relay mode a chosen list index writes: second generation keeps the pre-alarm bit of the box.
std::uint8_t relayModeValue(int index, bool newGeneration, bool preAlarmChecked);
// The list index of a stored relay mode.
int relayModeIndex(std::uint8_t relayMode, bool newGeneration);

// The alarm output value of the eight-channel second generation's two "Alarmierung aktiv" boxes.
std::uint8_t alarmOutputValue(bool alarm, bool preAlarm);

// A channel is on when it stores anything.
bool isKanalAn(const tIxon200Kanal& channel);

// What the enabling of the current generation switches on.
struct LimitEnabling {
    bool limits = false;  // lower and upper limit
    bool hysteresis = false;
    bool alarmMoment = false;  // "bei Speicherung" / "bei Abtastung"
    bool alarmDelay = false;
    bool alarmGroup = false;
    bool preAlarmBox = false;  // "Voralarm" (two-channel) or its "Alarmierung aktiv" (eight-channel)
    bool preAlarmPanel = false;
    bool preAlarmLimits = false;  // pre-alarm limits and group
    bool outputChannel = false;
};
// First generation (`AlarmSchalten`): flag is the odd relay mode index (two-channel) or the alarm
// output box (eight-channel).
LimitEnabling AlarmSchalten(bool flag, bool atStorage);
// Two-channel second generation.
LimitEnabling Ix200NeuAlarmSchalten(std::uint8_t relayMode, bool channelOn, bool atStorage);
// Eight-channel second generation; panelWasEnabled: the pre-alarm panel's state when the setting does
// not block a channel that is off.
LimitEnabling NeuAlarmSchalten(std::uint8_t alarmOutput, bool channelOn, bool atStorage, bool blockInactive,
                               bool panelWasEnabled);

}  // namespace devconfig
