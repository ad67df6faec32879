// How the dialog adapts its pages to device kind, type code and generation.

#include "devconfig/layout_rules.h"

#include <gtest/gtest.h>

namespace devconfig {
namespace {

using G = GeneralTab;
using A = AlarmGroup;

// The generation flag stays false in this test, so that differences come from kind and type alone.
TEST(LayoutRules, PagesAndTabsFollowTheKind) {
    struct Case {
        int kind;
        std::uint8_t type;
        bool channelPage, canPage, mode, kom, duration;
        std::vector<GeneralTab> tabs;
    };
    const Case cases[] = {
        {0, 1, true, false, true, true, false, {G::Baudraten, G::Modem, G::GSM}},
        {1, 10, true, false, true, true, true, {G::Baudraten, G::Modem, G::GSM, G::Alarm}},
        {2, 30, false, true, false, false, false, {G::Baudraten}},
        {3, 7, false, false, true, false, false, {G::Baudraten, G::Alarmeinstellungen}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const DialogLayout l = SwitchForIxonTyp(c.kind, c.type, false);
        EXPECT_EQ(l.channelPage, c.channelPage);
        EXPECT_EQ(l.canDisplayPage, c.canPage);
        EXPECT_EQ(l.operatingMode, c.mode);
        EXPECT_EQ(l.communication, c.kom);
        EXPECT_EQ(l.displayDuration, c.duration);
        EXPECT_EQ(l.generalTabs, c.tabs);
        // Only kinds 0 and 1, the two loggers with a channel page, have a generation; the CAN
        // display and the group actuator leave it empty.
        EXPECT_EQ(l.generation.has_value(), c.kind < 2);
    }
    const DialogLayout two = SwitchForIxonTyp(0, 1, false);
    // The joined conditions require all of the first set to be shown and none of the second, and
    // the eight-channel layout below expects exactly the reverse.
    EXPECT_TRUE(two.analogOutputGroup && two.alarmModeGroup);
    EXPECT_FALSE(two.displaySwitch || two.alarmOutputGroup || two.centralActuatorControls);
    const DialogLayout eight = SwitchForIxonTyp(1, 10, false);
    EXPECT_TRUE(eight.displaySwitch && eight.alarmOutputGroup && eight.centralActuatorControls);
    EXPECT_FALSE(eight.analogOutputGroup || eight.alarmModeGroup);
}

TEST(LayoutRules, GenerationsOfTheLoggers) {
    struct Case {
        int kind;
        std::uint8_t type;
        bool newEEProm;
        std::vector<AlarmGroup> groups;
        bool preAlarmBox, newFlag;
        // Each names the group that holds the fields in question. An empty value expects the
        // layout to name no group for them.
        std::optional<AlarmGroup> limits, groupField, hysteresis, outputs;
        AlarmTabPage alarmTab;
    };
    // The groups are compared in order, so a swapped pair fails just like a missing one. The
    // hysteresis moves with the generation: it leaves Alarme for a group of its own on the
    // two-channel logger and for Alarmzeitpunkt on the eight-channel one. The newGeneration flag
    // is not the same as newEEProm: the eight-channel logger expects it false in both generations
    // and shows the change through its alarm tab page instead.
    const Case cases[] = {
        // two-channel types 1 to 4 at software 61 (second generation) and 60 (first)
        {0,
         1,
         true,
         {A::Alarmmodus, A::Alarmzeitpunkt, A::Alarme, A::Voralarm, A::Hysterese, A::Analogausgang},
         true,
         true,
         A::Alarme,
         A::Alarme,
         A::Hysterese,
         std::nullopt,
         AlarmTabPage::OldEeprom},
        {0,
         4,
         false,
         {A::Alarmmodus, A::Alarmzeitpunkt, A::Alarme, A::Analogausgang},
         false,
         false,
         A::Alarme,
         std::nullopt,
         A::Alarme,
         std::nullopt,
         AlarmTabPage::OldEeprom},
        // eight-channel at software 31 and 30
        {1,
         10,
         true,
         {A::Alarm, A::Voralarm, A::Alarmzeitpunkt},
         false,
         false,
         A::Alarm,
         A::Alarm,
         A::Alarmzeitpunkt,
         std::nullopt,
         AlarmTabPage::NewEEprom},
        {1,
         10,
         false,
         {A::Alarmausgang, A::Alarmzeitpunkt, A::Alarme},
         false,
         false,
         A::Alarme,
         std::nullopt,
         A::Alarme,
         A::Alarmausgang,
         AlarmTabPage::OldEeprom},
    };
    for (const Case& c : cases) {
        // The type is cast to int because a uint8_t would be streamed as a character; type 10
        // would print a line feed.
        SCOPED_TRACE(::testing::Message() << c.kind << "/" << int(c.type) << "/" << c.newEEProm);
        const DialogLayout l = SwitchForIxonTyp(c.kind, c.type, c.newEEProm);
        // The lines below dereference the optional, so an empty one must end the test here instead
        // of merely being recorded.
        ASSERT_TRUE(l.generation);
        EXPECT_EQ(l.generation->alarmGroups, c.groups);
        EXPECT_EQ(l.generation->preAlarmBox, c.preAlarmBox);
        EXPECT_EQ(l.generation->newGeneration, c.newFlag);
        EXPECT_EQ(l.generation->limits, c.limits);
        EXPECT_EQ(l.generation->alarmGroupField, c.groupField);
        EXPECT_EQ(l.generation->hysteresis, c.hysteresis);
        EXPECT_EQ(l.generation->outputFields, c.outputs);
        EXPECT_EQ(l.alarmTabPage, c.alarmTab);
    }
    // Types 2 and 3 behave as type 1; a type outside 1 to 4 and 10 leaves the alarm page as it is.
    for (std::uint8_t type : {2, 3})
        EXPECT_EQ(SwitchForIxonTyp(0, type, true).generation->alarmGroups.size(), 6u);
    // Type 0 gets no generation although its kind is that of a two-channel logger, so the type
    // code decides and not the kind alone.
    EXPECT_FALSE(SwitchForIxonTyp(0, 0, true).generation);
    EXPECT_FALSE(SwitchForIxonTyp(2, 30, true).generation);
    EXPECT_FALSE(SwitchForIxonTyp(3, 7, false).generation);
}

}  // namespace
}  // namespace devconfig
