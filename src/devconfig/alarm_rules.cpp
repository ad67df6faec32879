/*
 * Turns typed alarm limits and hysteresis into stored channel words and back, and works out relay
 * mode bits and which input fields are enabled. A typed limit goes from storeLimit into
 * checkLimit, which parses it, tests the display range, converts it to a word and has
 * checksOfField compare that word with the channel's other limits. With the cross-check in force,
 * second-generation limits keep the order lower < pre-lower < pre-upper < upper, skipping limits
 * that are off. The limits live in the channel and each check reads them afresh, so the order in
 * which fields are stored matters.
 */
#include "devconfig/alarm_rules.h"

#include "devconfig/field_rules.h"
#include "foundation/settings/accessors.h"
#include "logger/images/ixon200.h"
#include "logger/images/value_words.h"

#include <algorithm>
#include <cmath>

namespace devconfig {

namespace {

using logger::images::berechneWordValue;
using logger::images::berechneWordValueHysterese;
using logger::images::hysteresisWordToSingle;
using logger::images::wordToSingle;

// Compares a candidate word with the limits the channel holds now, not with other pending input.
// The two pre-alarm fields are tested alike for both generations; newGeneration matters for the
// lower and upper fields.
bool checksOfField(const tIxon200Kanal& k, int kind, bool newGeneration, LimitField field, std::uint16_t word,
                   const AlarmSettings& s) {
    const std::uint16_t lower = k.getAlarmMin();
    const std::uint16_t upper = k.getAlarmMax();
    const std::uint16_t preLower = k.GetCVorAlarmMin();
    const std::uint16_t preUpper = k.GetCVorAlarmMax();
    // The cross-check needs both the setting and an active opposite side, so leftover words of a
    // switched-off alarm or pre-alarm do not block input unless checkAlthoughInactive is set.
    const bool againstPre = s.validatePreAlarmWithAlarm && ValidateIfVorAlarmActive(k, kind, s);
    const bool againstAlarm = s.validatePreAlarmWithAlarm && ValidateIfAlarmActive(k, kind, s);
    switch (field) {
        case LimitField::Lower:
            if (!newGeneration)
                return upper >= word;
            // With upper at 800 and pre-lower at 300, a lower word of 250 passes; 350 passes the
            // first test but fails the second when againstPre holds.
            return MinAlarmCheck(word, upper) && (!againstPre || MinAlarmCheck(word, preLower));
        case LimitField::Upper:
            if (!newGeneration)
                return word != lower;
            return MaxAlarmCheck(word, lower) && (!againstPre || MaxAlarmCheck(word, preUpper));
        case LimitField::PreLower:
            // With lower at 200 and pre-upper at 700, a pre-lower word of 300 passes, while 200 is
            // refused when againstAlarm holds, because the comparison is strict.
            return MinAlarmCheck(word, preUpper) && (!againstAlarm || MinAlarmCheck(lower, word));
        case LimitField::PreUpper:
            return MaxAlarmCheck(word, preLower) && (!againstAlarm || MaxAlarmCheck(upper, word));
    }
    return false;
}

}  // namespace

// Equal words fail: 500 against 500 is false, 499 against 500 is true. The kLimitOff tests keep
// that marker out of the numeric ordering.
bool MinAlarmCheck(std::uint16_t lower, std::uint16_t upper) {
    return lower == kLimitOff || upper == kLimitOff || lower < upper;
}

bool MaxAlarmCheck(std::uint16_t upper, std::uint16_t lower) {
    return upper == kLimitOff || lower == kLimitOff || upper > lower;
}

AlarmSettings AlarmSettings::fromProgram() {
    return {foundation::settings::CheckAlthoughInactive(),
            foundation::settings::DoShallValidateVorAlaramMitAlarm()};
}

// Kind 1 keeps the alarm flag in bit 0 of the alarm output. Other kinds read bit 0 of the relay
// mode, so modes 1 and 3 count as active and mode 2 does not.
bool ValidateIfAlarmActive(const tIxon200Kanal& channel, int kind, const AlarmSettings& settings) {
    if (settings.checkAlthoughInactive)
        return true;
    if (kind == 1)
        return (channel.getAlarmAusgang() & 1) != 0;
    return (channel.getRelModus() & 1) != 0;
}

// The pre-alarm bit sits above the relay mode's low four bits: 18 is mode 2 with the pre-alarm
// active, 3 is mode 3 without it.
bool ValidateIfVorAlarmActive(const tIxon200Kanal& channel, int kind, const AlarmSettings& settings) {
    if (settings.checkAlthoughInactive)
        return true;
    if (kind == 1)
        return (channel.getAlarmAusgang() & kPreAlarmBit) != 0;
    return (channel.getRelModus() & kPreAlarmBit) != 0;
}

std::optional<std::uint16_t> checkLimit(const tIxon200Kanal& channel, int kind, bool newGeneration,
                                        LimitField field, const QString& text,
                                        const AlarmSettings& settings) {
    // Blank text is settled before parsing and skips the range and order checks, so neighbouring
    // limits cannot stop a limit from being switched off.
    if (text.trimmed().isEmpty())
        return kLimitOff;
    const std::optional<float> value = PruefeSingle(text);
    if (!value)
        return std::nullopt;
    const float min = channel.getDarstellungsgroesse_min();
    const float max = channel.getDarstellungsgroesse_max();
    // The display range may run backwards, for example from 100 down to 0, so its ends are sorted
    // first and 50 is still accepted. Both ends belong to the range.
    if (*value < std::min(min, max) || *value > std::max(min, max))
        return std::nullopt;
    const std::uint16_t word = berechneWordValue(*value, min, max);
    // Order is tested on words, the form that is stored, so two typed values that convert to the
    // same word count as equal.
    if (!checksOfField(channel, kind, newGeneration, field, word, settings))
        return std::nullopt;
    return word;
}

// Moving a second-generation pair from 100/200 to 300/400 works upper first: 400 is above 100,
// then 300 is below 400. Lower first is refused, since 300 is not below the stored 200.
bool storeLimit(tIxon200Kanal& channel, int kind, bool newGeneration, LimitField field, const QString& text,
                const AlarmSettings& settings) {
    const std::optional<std::uint16_t> word = checkLimit(channel, kind, newGeneration, field, text, settings);
    // kLimitOff is an accepted word; an empty optional is what means refusal, and it leaves the
    // channel untouched.
    if (!word)
        return false;
    switch (field) {
        case LimitField::Lower:
            channel.setAlarmMin(*word);
            break;
        case LimitField::Upper:
            channel.setAlarmMax(*word);
            break;
        case LimitField::PreLower:
            channel.SetVorAlarmMin(*word);
            break;
        case LimitField::PreUpper:
            channel.SetVorAlarmMax(*word);
            break;
    }
    return true;
}

std::uint16_t limitWord(const tIxon200Kanal& channel, LimitField field) {
    switch (field) {
        case LimitField::Lower:
            return channel.getAlarmMin();
        case LimitField::Upper:
            return channel.getAlarmMax();
        case LimitField::PreLower:
            return channel.GetCVorAlarmMin();
        case LimitField::PreUpper:
            return channel.GetCVorAlarmMax();
    }
    return kLimitOff;
}

// An off limit gives empty text, which checkLimit reads as off again.
QString limitText(const tIxon200Kanal& channel, LimitField field) {
    const std::uint16_t word = limitWord(channel, field);
    if (word == kLimitOff)
        return {};
    return numberText(
        wordToSingle(word, channel.getDarstellungsgroesse_min(), channel.getDarstellungsgroesse_max()));
}

std::optional<std::uint16_t> checkHysteresis(const tIxon200Kanal& channel, const QString& text) {
    const std::optional<float> value = PruefeSingle(text);
    if (!value)
        return std::nullopt;
    const float min = channel.getDarstellungsgroesse_min();
    const float max = channel.getDarstellungsgroesse_max();
    // The hysteresis is a width, not a position, so it is held against the span: a range of -20 to
    // 80 allows 0 to 100, whichever end is larger.
    if (*value < 0 || *value > std::fabs(max - min))
        return std::nullopt;
    return berechneWordValueHysterese(*value, min, max);
}

QString hysteresisText(const tIxon200Kanal& channel) {
    return numberText(hysteresisWordToSingle(channel.getAlarmHysterese(),
                                             channel.getDarstellungsgroesse_min(),
                                             channel.getDarstellungsgroesse_max()));
}

// The mask drops the pre-alarm bit first: 18 gives 2 and drives the actuator, 17 gives 1 and does
// not.
bool drivesCentralActuator(std::uint8_t relayMode) {
    const std::uint8_t bits = relayMode & kRelayModeBits;
    return bits == 2 || bits == 3;
}

bool centralActuatorTaken(const TIxon200& image, int channel, bool anotherDeviceDrivesIt) {
    if (anotherDeviceDrivesIt)
        return true;
    const tIxon200Kanal* other = image.getKanal(channel == 1 ? 2 : 1);
    return other && drivesCentralActuator(other->getRelModus());
}

// An index of -1 is clamped to mode 0. Index 2 with the box checked gives 18 in the second
// generation and plain 2 in the first.
std::uint8_t relayModeValue(int index, bool newGeneration, bool preAlarmChecked) {
    const auto mode = static_cast<std::uint8_t>(std::clamp(index, 0, 3));
    return newGeneration && preAlarmChecked ? mode | kPreAlarmBit : mode;
}

// Reverses relayModeValue: 18 gives index 2 in the second generation. The first generation does
// not mask, so 18 has no list entry there and gives -1.
int relayModeIndex(std::uint8_t relayMode, bool newGeneration) {
    const int index = newGeneration ? relayMode & kRelayModeBits : relayMode;
    return index <= 3 ? index : -1;
}

std::uint8_t alarmOutputValue(bool alarm, bool preAlarm) {
    return static_cast<std::uint8_t>((alarm ? 1 : 0) | (preAlarm ? kPreAlarmBit : 0));
}

bool isKanalAn(const tIxon200Kanal& channel) {
    return channel.getSpeicherModus() != 0;
}

LimitEnabling AlarmSchalten(bool flag, bool atStorage) {
    LimitEnabling e;
    e.preAlarmPanel = true;
    e.limits = e.hysteresis = e.alarmMoment = e.outputChannel = flag;
    e.alarmDelay = flag && atStorage;
    return e;
}

// Mode 18 on a channel that is on enables the alarm group and the pre-alarm limits but not the
// limits themselves, which need mode 1 or 3.
LimitEnabling Ix200NeuAlarmSchalten(std::uint8_t relayMode, bool channelOn, bool atStorage) {
    const int bits = relayMode & kRelayModeBits;
    LimitEnabling e;
    e.preAlarmPanel = true;
    e.preAlarmBox = channelOn;
    e.limits = channelOn && (bits == 1 || bits == 3);
    e.hysteresis = e.alarmMoment = e.limits;
    e.alarmDelay = e.limits && atStorage;
    e.alarmGroup = channelOn && bits >= 1 && bits <= 3;
    e.preAlarmLimits = channelOn && (relayMode & kPreAlarmBit) != 0;
    return e;
}

LimitEnabling NeuAlarmSchalten(std::uint8_t alarmOutput, bool channelOn, bool atStorage, bool blockInactive,
                               bool panelWasEnabled) {
    // With blockInactive set, a channel that is off loses its limit, group and output fields even
    // if alarmOutput is 17; hysteresis and alarm moment stay enabled.
    const bool blocked = blockInactive && !channelOn;
    LimitEnabling e;
    e.preAlarmBox = !blocked;
    e.preAlarmPanel = blockInactive ? channelOn : panelWasEnabled;
    e.alarmMoment = true;
    e.alarmDelay = atStorage;
    e.hysteresis = true;
    e.limits = e.alarmGroup = !blocked && (alarmOutput & 1) != 0;
    e.preAlarmLimits = !blocked && (alarmOutput & kPreAlarmBit) != 0;
    e.outputChannel = e.limits;
    return e;
}

}  // namespace devconfig
