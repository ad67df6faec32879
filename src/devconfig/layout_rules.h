#pragma once
// How the configuration dialog adapts its pages to the device: `SwitchForIxonTyp` (by kind) and
// `PlayWithNewEEprom` (by generation, for the loggers) as one pure answer that the dialog applies.

#include <cstdint>
#include <optional>
#include <vector>

namespace devconfig {

// Tabs of the general page's notebook, in notebook order.
enum class GeneralTab { Baudraten, Modem, GSM, Alarm, Alarmeinstellungen };
inline constexpr int kGeneralTabCount = 5;

// Groups of the alarm page.
enum class AlarmGroup {
    Alarmmodus,      // relay mode and pre-alarm check box
    Alarmzeitpunkt,  // alarm moment (second-generation eight-channel: also hysteresis and unit)
    Alarme,          // limits (and, where named below, alarm group or hysteresis)
    Alarm,           // eight-channel second generation: alarm active, alarm group, limits
    Voralarm,        // pre-alarm group and pre-alarm limits
    Hysterese,       // two-channel second generation: hysteresis with its unit
    Analogausgang,
    Alarmausgang,  // eight-channel first generation: output active, output channel
};
inline constexpr int kAlarmGroupCount = 8;

// Inner page of the general page's "Alarm" tab (eight-channel logger).
enum class AlarmTabPage { OldEeprom, NewEEprom };

// The generation's part of the layout (`PlayWithNewEEprom`).
struct GenerationLayout {
    std::vector<AlarmGroup> alarmGroups;  // the groups shown; every other group is hidden
    bool preAlarmBox = false;             // shown and enabled, else hidden and disabled
    bool newGeneration = false;           // selects the two-channel logger's newer limit checks
    // The group each shared control sits in; nothing when the control is not shown.
    std::optional<AlarmGroup> limits;
    std::optional<AlarmGroup> alarmGroupField;
    std::optional<AlarmGroup> hysteresis;  // with its unit label
    std::optional<AlarmGroup> outputFields;
};

struct DialogLayout {
    // Main pages.
    bool channelPage = false;
    bool canDisplayPage = false;
    // General page.
    bool operatingMode = false;
    bool communication = false;
    bool displayDuration = false;
    std::vector<GeneralTab> generalTabs;
    AlarmTabPage alarmTabPage = AlarmTabPage::OldEeprom;
    // Logging and alarm pages of the loggers.
    bool displaySwitch = false;
    bool analogOutputGroup = false;
    bool alarmModeGroup = false;
    bool alarmOutputGroup = false;
    bool centralActuatorControls = false;
    // Only for the loggers of device types 1 to 4 and 10; otherwise the alarm page keeps its groups.
    std::optional<GenerationLayout> generation;

    bool showsTab(GeneralTab tab) const;
};

// kind: 0 two-channel logger, 1 eight-channel logger, 2 CAN display, 3 group actuator; typeCode: the
// image's device type byte; newEEProm: the image is of the second generation.
DialogLayout SwitchForIxonTyp(int kind, std::uint8_t typeCode, bool newEEProm);

}  // namespace devconfig
