// The alarm page's rules: the limit checks per device kind and generation with both settings, the
// display ends, limits that are off, the hysteresis, the central actuator and the enabling of the
// limit fields.

#include "devconfig/alarm_rules.h"
#include "devconfig_fixture_support.h"

#include <gtest/gtest.h>

namespace devconfig {
namespace {

using namespace devconfig::fixture;
using logger::images::tIxon200Kanal;

constexpr std::uint16_t kOff = kLimitOff;
// Limits are stored as words, with 65520 for the top of the display range. At a display of 0 to
// 100 one unit is 655.2, so 10 gives 6552 and 90 gives 58968.
constexpr std::uint16_t w10 = 6552, w20 = 13104, w80 = 52416, w90 = 58968;

// Each row sets up one channel with its four stored limits, enters a text into one field and
// states the word that must result. The same row is run through checkLimit and storeLimit, so the
// two cannot drift apart.
TEST(AlarmRules, LimitChecksPerGeneration) {
    struct Case {
        const char* what;
        std::uint8_t typeCode, software;
        AlarmSettings settings;
        std::uint8_t relayOrOutput;  // relay mode (two-channel) or alarm output (eight-channel)
        std::uint16_t lower, upper, preLower, preUpper;
        LimitField field;
        const char* text;
        // Empty means that the entry is refused. That differs from kOff, which is a valid result
        // and switches the limit off.
        std::optional<std::uint16_t> stored;
    };
    // The second flag asks for the pre-alarm limits to lie inside the main ones. The first extends
    // this to an inactive alarm: with {false, true}, an upper limit of 20 under a pre-alarm of 80
    // is stored at relay mode 1 but refused at 17, where the pre-alarm bit 16 is set.
    const AlarmSettings plain{true, false};
    const AlarmSettings nested{true, true};
    const AlarmSettings nestedIfActive{false, true};
    const Case cases[] = {
        {"first gen: upper below lower", 1, 40, plain, 1, w20, kOff, kOff, kOff, LimitField::Upper, "10",
         w10},
        {"first gen: upper equal to lower", 1, 40, plain, 1, w20, kOff, kOff, kOff, LimitField::Upper, "20",
         std::nullopt},
        {"first gen: lower above upper", 1, 40, plain, 1, kOff, w10, kOff, kOff, LimitField::Lower, "20",
         std::nullopt},
        {"first gen: lower below upper", 1, 40, plain, 1, kOff, w20, kOff, kOff, LimitField::Lower, "10",
         w10},
        {"second gen: upper above the pre-alarm", 1, 61, nested, 1, kOff, kOff, kOff, w80, LimitField::Upper,
         "90", w90},
        {"second gen: upper inside the pre-alarm", 1, 61, nested, 1, kOff, kOff, kOff, w80, LimitField::Upper,
         "20", std::nullopt},
        {"second gen: unchecked nesting", 1, 61, plain, 1, kOff, kOff, kOff, w80, LimitField::Upper, "20",
         w20},
        {"pre-alarm inactive is not checked", 1, 61, nestedIfActive, 1, kOff, kOff, kOff, w80,
         LimitField::Upper, "20", w20},
        {"pre-alarm active is checked", 1, 61, nestedIfActive, 17, kOff, kOff, kOff, w80, LimitField::Upper,
         "20", std::nullopt},
        {"upper pre-alarm above the upper limit", 1, 61, nested, 17, kOff, w80, kOff, kOff,
         LimitField::PreUpper, "90", std::nullopt},
        {"... without the nesting setting", 1, 61, plain, 17, kOff, w80, kOff, kOff, LimitField::PreUpper,
         "90", w90},
        {"lower pre-alarm below the lower limit", 1, 61, nested, 17, w20, kOff, kOff, kOff,
         LimitField::PreLower, "10", std::nullopt},
        {"lower pre-alarm above the upper pre-alarm", 1, 61, plain, 17, kOff, kOff, kOff, w10,
         LimitField::PreLower, "20", std::nullopt},
        {"eight-channel: lower above upper", 10, 31, plain, 1, kOff, w90, kOff, kOff, LimitField::Lower, "95",
         std::nullopt},
        {"eight-channel: alarm inactive skips nesting", 10, 31, nestedIfActive, 16, w20, kOff, kOff, kOff,
         LimitField::PreLower, "10", w10},
        {"eight-channel: alarm active nests", 10, 31, nestedIfActive, 17, w20, kOff, kOff, kOff,
         LimitField::PreLower, "10", std::nullopt},
        {"display minimum", 1, 61, plain, 1, kOff, kOff, kOff, kOff, LimitField::Lower, "0", 0},
        {"display maximum", 1, 61, plain, 1, kOff, kOff, kOff, kOff, LimitField::Upper, "100", 65520},
        {"below the display range", 1, 61, plain, 1, kOff, kOff, kOff, kOff, LimitField::Lower, "-0.01",
         std::nullopt},
        {"above the display range", 1, 61, plain, 1, kOff, kOff, kOff, kOff, LimitField::Upper, "100.5",
         std::nullopt},
        {"no number", 1, 61, plain, 1, kOff, kOff, kOff, kOff, LimitField::Upper, "1e3", std::nullopt},
        {"empty switches off", 1, 61, plain, 1, w10, w90, kOff, kOff, LimitField::Upper, "", kOff},
        {"rounded to a word", 1, 61, plain, 1, kOff, kOff, kOff, kOff, LimitField::Upper, "20.004", 13107},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto image = deviceImage(c.typeCode, c.software, 3);
        // The reference changes the image's own channel, so the image has to outlive it.
        tIxon200Kanal& k = *image->getKanal(1);
        // The display range comes before the limits, because the texts are converted with it:
        // "20.004" gives 20.004 × 655.2 = 13106.6, rounded to 13107.
        k.setDarstellungsgroesse_min(0);
        k.setDarstellungsgroesse_max(100);
        // Type code 10 is the eight-channel device and kind 1; the other rows are two-channel
        // devices of kind 0. The kind decides whether the row's value is an alarm output or a
        // relay mode.
        const int kind = c.typeCode == 10 ? 1 : 0;
        kind == 1 ? k.setAlarmAusgang(c.relayOrOutput) : k.setRelModus(c.relayOrOutput);
        // All four words are set, including the field under test, so the check finds the
        // neighbours it compares with.
        k.setAlarmMin(c.lower);
        k.setAlarmMax(c.upper);
        k.SetVorAlarmMin(c.preLower);
        k.SetVorAlarmMax(c.preUpper);
        // The generation is asked of the image and not written in the table, so the rows also
        // depend on how it is derived from the device's type and software.
        const bool newGeneration = image->NewEEProm();
        EXPECT_EQ(checkLimit(k, kind, newGeneration, c.field, QString::fromLatin1(c.text), c.settings),
                  c.stored);
        // The word is remembered before storing, because a refused entry must leave the field
        // exactly as it was.
        const std::uint16_t before = limitWord(k, c.field);
        EXPECT_EQ(storeLimit(k, kind, newGeneration, c.field, QString::fromLatin1(c.text), c.settings),
                  c.stored.has_value());
        EXPECT_EQ(limitWord(k, c.field), c.stored.value_or(before));
    }
}

TEST(AlarmRules, ShownLimitsAndHysteresis) {
    auto image = deviceImage(1, 61, 3);
    tIxon200Kanal& k = *image->getKanal(1);
    k.setDarstellungsgroesse_min(0);
    k.setDarstellungsgroesse_max(100);
    storeLimit(k, 0, true, LimitField::Upper, QStringLiteral("20.004"), {});
    // The stored word 13107 is 20.0046 in display units and is shown with two decimals, so the
    // third decimal that was typed does not come back.
    EXPECT_EQ(limitText(k, LimitField::Upper), QStringLiteral("20.00"));
    storeLimit(k, 0, true, LimitField::Upper, QString(), {});
    EXPECT_EQ(k.getAlarmMax(), kLimitOff);
    EXPECT_EQ(limitText(k, LimitField::Upper), QString()) << "an empty limit stays empty";

    // A hysteresis is a width and not a point of the display: 5 units × 655.2 = 3276, and the full
    // span of 100 gives 65520.
    EXPECT_EQ(checkHysteresis(k, QStringLiteral("5")), std::uint16_t{3276});
    EXPECT_EQ(checkHysteresis(k, QStringLiteral("100")), std::uint16_t{65520});
    EXPECT_EQ(checkHysteresis(k, QStringLiteral("-1")), std::nullopt);
    // 100.5 × 655.2 is about 65848, more than the 65535 a word can hold.
    EXPECT_EQ(checkHysteresis(k, QStringLiteral("100.5")), std::nullopt) << "beyond the span would wrap";
    EXPECT_EQ(checkHysteresis(k, QStringLiteral("x")), std::nullopt);
}

TEST(AlarmRules, OneCentralActuatorAndRelayModes) {
    auto image = deviceImage(1, 61, 3);
    image->getKanal(1)->setRelModus(3);
    // Asked on behalf of channel 2: channel 1 with mode 3 already holds the central actuator.
    EXPECT_TRUE(centralActuatorTaken(*image, 2, false));
    // Mode 17 is 1 plus the pre-alarm bit 16. Without that bit 1 remains, which does not use the
    // central actuator.
    image->getKanal(1)->setRelModus(16 + 1);
    EXPECT_FALSE(centralActuatorTaken(*image, 2, false));
    EXPECT_TRUE(centralActuatorTaken(*image, 2, true)) << "another device drives it";
    image->getKanal(2)->setRelModus(18);
    // The question now comes from channel 1 about channel 2. 18 is 16 + 2, so modes 2 and 3 both
    // occupy the actuator, and a comparison of the whole value would miss this one.
    EXPECT_TRUE(centralActuatorTaken(*image, 1, false)) << "mode bits 2 beside the pre-alarm bit";

    // The pre-alarm adds 16 to the mode, 2 + 16 = 18, and reading takes it off again, 19 - 16 = 3.
    // Values without the bit pass through unchanged.
    EXPECT_EQ(relayModeValue(2, true, true), 18);
    EXPECT_EQ(relayModeValue(2, false, true), 2);
    EXPECT_EQ(relayModeIndex(19, true), 3);
    EXPECT_EQ(relayModeIndex(3, false), 3);
    // Here the alarm is bit 1 and the pre-alarm bit 16, so both give 17 and the pre-alarm alone
    // gives 16.
    EXPECT_EQ(alarmOutputValue(true, true), 17);
    EXPECT_EQ(alarmOutputValue(false, true), 16);
}

TEST(AlarmRules, EnablingPerGeneration) {
    EXPECT_TRUE(AlarmSchalten(true, true).alarmDelay);
    EXPECT_FALSE(AlarmSchalten(true, false).alarmDelay);
    EXPECT_FALSE(AlarmSchalten(false, true).limits);

    // Mode 2 closes the main limits, but the added 16 keeps the pre-alarm limits open, so the two
    // groups are enabled independently.
    const LimitEnabling two = Ix200NeuAlarmSchalten(2 + 16, true, true);
    EXPECT_FALSE(two.limits);
    EXPECT_TRUE(two.alarmGroup);
    EXPECT_TRUE(two.preAlarmLimits);
    EXPECT_FALSE(Ix200NeuAlarmSchalten(3 + 16, false, true).preAlarmBox) << "a channel that is off";

    // This call and the one below differ in their last two arguments only. With both true the
    // limits are closed while the hysteresis stays open; with both false the limits, the pre-alarm
    // limits and the pre-alarm box are open.
    const LimitEnabling blocked = NeuAlarmSchalten(17, false, true, true, true);
    EXPECT_FALSE(blocked.limits);
    EXPECT_FALSE(blocked.preAlarmPanel);
    EXPECT_TRUE(blocked.hysteresis);
    const LimitEnabling free = NeuAlarmSchalten(17, false, true, false, false);
    EXPECT_TRUE(free.limits && free.preAlarmLimits && free.preAlarmBox);
    EXPECT_FALSE(free.preAlarmPanel) << "the panel keeps its state";
}

}  // namespace
}  // namespace devconfig
