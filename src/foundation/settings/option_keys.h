#pragma once
// The keys of the options dialog and of the automatic alarm printout settings, as one set of values
// with one reader and the writers in the order the dialog writes them. The cached keys
// (accessors.h) are read from the values the program holds, not from the file: the dialog shows what
// the program currently works with.


#include <QString>

#include <cstdint>
#include <vector>

namespace foundation::settings {

struct OptionValues {
    // Page "Ereignisse"
    bool useEV = true;                // [GWL] UseEV
    std::int16_t overflowMinutes = 1;  // [Zeit] Overflow
    bool broken = true;               // [GWL] BROKEN (cached)
    bool sound = true;                // [GWL] SOUND (cached)
    bool useRelais = true;            // [SYSTEM] UseRelais
    bool adrAlarm = false;            // [SYSTEM] ADRALarm
    bool indRelais = false;           // [SYSTEM] IndRelais
    bool email = false;               // [GWL] EMAIL
    bool quitAutoPrint = true;        // [GWL] QUITAUTOPRINT (cached)
    bool spEvents = true;             // [LSP] SPEvents
    // Page "System"
    bool backup = false;                  // [SYSTEM] Backup
    bool abgleich = true;                 // [SYSTEM] Abgleich
    bool bakFile = false;                 // [SYSTEM] bakfile
    std::int16_t timeSyncHours = 6;       // [ZEIT] TIMESYNC
    std::int16_t cycleDelayWait = 0;      // [ZEIT] CYCLEDELAYWAIT, seconds
    bool intelligentCheck = true;         // [CONFIGCHECK] DOCHECK
    bool createRunErrors = true;          // [RUNERROR] CREATE
    bool zipRunErrors = true;             // [RUNERROR] ZIPIT
    bool forceRecalculate = true;         // [SYSTEM] ForceRecalculate
    // Page "Passwortsystem"
    std::int16_t systemLockMinutes = 1;  // [Zeit] System
    bool pwSaveStart = true;             // [GWL] PWSaveStart (cached)
    // Page "Funktionspanel"
    std::int16_t anzeigen = 1;            // [Optionen] Anzeigen: 0 with "Y/t-Diagramm" chosen
    std::int16_t restartMinutes = 1;      // [GWL] RESTART
    // Page "Grafik"
    bool screenReduction = true;   // [DP] Screen
    double screenDelta = 1.0;      // [DP] ScreenDelta
    bool printerReduction = true;  // [DP] Printer
    double printerDelta = 1.0;     // [DP] PrinterDelta
    // Page "Kanal"
    std::int16_t deviceNameLength = 8;   // [GWL] DeviceNameLength
    std::int16_t channelNameLength = 8;  // [GWL] ChannelNameLength
    // Page "XML"
    bool xml = false;                // [ZEIT] XML
    std::int32_t xmlProgId = 1;      // [Zeit] XMLProgID
};

// The values the dialog starts with.
OptionValues readOptionValues();
// Every key but the point reduction and the name lengths, in this order: the XML pair, [Zeit] System,
// Overflow, [Optionen] Anzeigen, QUITAUTOPRINT, SPEvents, SOUND, BROKEN, EMAIL, RESTART, PWSaveStart,
// UseEV, Abgleich, Backup, ForceRecalculate, DOCHECK, CREATE, ZIPIT, bakfile, UseRelais, ADRALarm,
// IndRelais, TIMESYNC, CYCLEDELAYWAIT. Throws IniWriteError when the file cannot be written.
void writeOptionKeys(const OptionValues& values);
// The four [DP] keys, then DeviceNameLength and ChannelNameLength.
void writeDrawingAndNameKeys(const OptionValues& values);

// [RPDUNMORE]: the automatic alarm printout.
struct AutoAlarmPrintSettings {
    std::int32_t deltaEventTime = 14400;  // DELTAEVENTTIME, seconds
    std::int32_t deltaTime = 14400;       // DELTATIME, seconds
    double deltaT = 5.0;                  // DELTAT, °C, written with a comma
    double deltaH = 10.0;                 // DELTAH, %H, written with a comma
};
AutoAlarmPrintSettings readAutoAlarmPrintSettings();
void writeAutoAlarmPrintSettings(const AutoAlarmPrintSettings& settings);

}  // namespace foundation::settings
