/*
 * Answers which pages, tabs and groups the configuration dialog shows for a device, as a value
 * computed from its arguments alone. SwitchForIxonTyp first picks the parts that depend on the
 * kind, then adds a generation layout for the logger types that have one. The four builders start
 * from an empty layout, so what they do not set stays hidden or unplaced.
 */
#include "devconfig/layout_rules.h"

#include <algorithm>

namespace devconfig {

namespace {

GenerationLayout twoChannelNew() {
    GenerationLayout g;
    g.alarmGroups = {AlarmGroup::Alarmmodus, AlarmGroup::Alarmzeitpunkt, AlarmGroup::Alarme,
                     AlarmGroup::Voralarm,   AlarmGroup::Hysterese,      AlarmGroup::Analogausgang};
    g.preAlarmBox = true;
    g.newGeneration = true;
    g.limits = AlarmGroup::Alarme;
    g.alarmGroupField = AlarmGroup::Alarme;
    g.hysteresis = AlarmGroup::Hysterese;
    return g;
}

// Limits and hysteresis share one group here, and alarmGroupField stays unset, which hides that
// control.
GenerationLayout twoChannelOld() {
    GenerationLayout g;
    g.alarmGroups = {AlarmGroup::Alarmmodus, AlarmGroup::Alarmzeitpunkt, AlarmGroup::Alarme,
                     AlarmGroup::Analogausgang};
    g.limits = AlarmGroup::Alarme;
    g.hysteresis = AlarmGroup::Alarme;
    return g;
}

GenerationLayout eightChannelNew() {
    GenerationLayout g;
    g.alarmGroups = {AlarmGroup::Alarm, AlarmGroup::Voralarm, AlarmGroup::Alarmzeitpunkt};
    g.limits = AlarmGroup::Alarm;
    g.alarmGroupField = AlarmGroup::Alarm;
    // The hysteresis has no group of its own in this layout and sits with the alarm moment.
    g.hysteresis = AlarmGroup::Alarmzeitpunkt;
    return g;
}

GenerationLayout eightChannelOld() {
    GenerationLayout g;
    g.alarmGroups = {AlarmGroup::Alarmausgang, AlarmGroup::Alarmzeitpunkt, AlarmGroup::Alarme};
    g.limits = AlarmGroup::Alarme;
    g.hysteresis = AlarmGroup::Alarme;
    // Of the four layouts, this one alone places the output fields.
    g.outputFields = AlarmGroup::Alarmausgang;
    return g;
}

// Type 0 and types 5 to 9 get no generation layout, even when their kind is a logger.
bool adaptsToGeneration(std::uint8_t typeCode) {
    return (typeCode >= 1 && typeCode <= 4) || typeCode == 10;
}

}  // namespace

bool DialogLayout::showsTab(GeneralTab tab) const {
    return std::find(generalTabs.begin(), generalTabs.end(), tab) != generalTabs.end();
}

DialogLayout SwitchForIxonTyp(int kind, std::uint8_t typeCode, bool newEEProm) {
    DialogLayout l;
    switch (kind) {
        case 1:
            l.channelPage = true;
            l.operatingMode = l.communication = l.displayDuration = true;
            l.generalTabs = {GeneralTab::Baudraten, GeneralTab::Modem, GeneralTab::GSM, GeneralTab::Alarm};
            l.displaySwitch = true;
            l.alarmOutputGroup = l.centralActuatorControls = true;
            // The new page needs both conditions. An eight-channel image of type 3 with newEEProm
            // set keeps the old page here, although it gets the eightChannelNew groups below.
            l.alarmTabPage = newEEProm && typeCode == 10 ? AlarmTabPage::NewEEprom : AlarmTabPage::OldEeprom;
            break;
        case 2:
            l.canDisplayPage = true;
            l.generalTabs = {GeneralTab::Baudraten};
            break;
        case 3:
            l.operatingMode = true;
            l.generalTabs = {GeneralTab::Baudraten, GeneralTab::Alarmeinstellungen};
            break;
        // Takes kind 0 and also any unknown kind, so an unexpected value still gets the
        // two-channel pages.
        default:
            l.channelPage = true;
            l.operatingMode = l.communication = true;
            l.generalTabs = {GeneralTab::Baudraten, GeneralTab::Modem, GeneralTab::GSM};
            l.analogOutputGroup = l.alarmModeGroup = true;
            break;
    }
    // The kind is tested again because the default case above also accepts unknown kinds, which
    // must not receive a generation layout.
    if ((kind == 0 || kind == 1) && adaptsToGeneration(typeCode)) {
        if (kind == 0)
            l.generation = newEEProm ? twoChannelNew() : twoChannelOld();
        else
            l.generation = newEEProm ? eightChannelNew() : eightChannelOld();
    }
    return l;
}

}  // namespace devconfig
