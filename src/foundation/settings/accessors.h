#pragma once
// Program-wide settings with one reader and one default per key.
//
// Some settings are read into process-wide values (at start-up, and again after the options dialog
// and the time-input dialog through RequeryZeit); the cycle thread reads them, so they are atomic.
// The others are read at every call, on whichever thread calls, from the INI file as it is then; the
// file is opened and parsed only when it changed (ini_read_cache.h), so a change by a dialog or by
// another program is taken at the next call. Every read falls back to its default; writers throw
// IniWriteError (ini.h) when the file cannot be written.


#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace foundation::settings {

// ---------------------------------------------------------------------------------------------
// Cached settings

struct CachedSettings {
    // RequeryZeit
    std::atomic<bool> logTimeouts{false};               // [GWL] LOGTIMEOUTS
    std::atomic<bool> spEvents{true};                   // [LSP] SPEvents
    std::atomic<std::int16_t> timeSyncHours{6};         // [ZEIT] TIMESYNC
    std::atomic<std::int16_t> cycleDelayWait{0};        // [ZEIT] CYCLEDELAYWAIT, seconds
    std::atomic<bool> sound{true};                      // [GWL] SOUND
    std::atomic<bool> broken{true};                     // [GWL] BROKEN
    std::atomic<bool> quitAutoPrint{true};              // [GWL] QUITAUTOPRINT
    std::atomic<std::int16_t> deviceNameLength{8};      // [GWL] DeviceNameLength
    std::atomic<std::int16_t> channelNameLength{8};     // [GWL] ChannelNameLength
    std::atomic<std::int32_t> diagramPauseSeconds{60};  // fixed
    std::atomic<bool> pwSaveStart{true};                // [GWL] PWSaveStart
    std::atomic<bool> useEV{true};                      // [GWL] UseEV
    std::atomic<std::int32_t> systemLockSeconds{60};    // [Zeit] System, minutes x 60
    std::atomic<std::int32_t> overflowSeconds{60};      // [Zeit] Overflow, minutes x 60
    std::atomic<bool> screenReduction{true};            // [DP] Screen
    std::atomic<bool> printerReduction{true};           // [DP] Printer
    std::atomic<double> screenDelta{1.0};               // [DP] ScreenDelta
    std::atomic<double> printerDelta{1.0};              // [DP] PrinterDelta
    // ReadRelaisVars
    std::atomic<bool> indRelais{false};  // [SYSTEM] IndRelais
    std::atomic<bool> useRelais{true};   // [SYSTEM] UseRelais
    std::atomic<bool> adrAlarm{false};   // [SYSTEM] ADRALarm
    // ReadTimeOutTicksOnline
    std::atomic<std::int32_t> timeOutTicksOnline{500};  // [SYSTEM] TimeOutTicksOnline, 55 ms ticks
};
const CachedSettings& cachedSettings();

// Main thread. During the start-up (and only then) PWSaveStart is handed to the user accounts; a
// changed [Zeit] System restarts the accounts' system-open timer.
void RequeryZeit();
void ReadRelaisVars();
void ReadTimeOutTicksOnline();
std::int32_t GetTimeOutTicksOnline();

// Part-file saving, read once at start-up and kept for the main window and the cycle dialog.
struct SaveSettings {
    std::int16_t saveAfter = 5;  // [ZYKLUS] Save_After: cycles between saves
    bool saveAfterInit = true;   // [ZYKLUS] Save_After_Init: saving after that many cycles is on
    bool saveAsPart = false;     // [ZYKLUS] SAVE_ASPART: periodic part files instead
};
// Reads the three keys into the kept values and returns them.
SaveSettings INIgetSave();
void INIsetSave(const SaveSettings& settings);
const SaveSettings& keptSaveSettings();

// Periodic part files (period 0 day, 1 week, 2 month), kept for the main window.
struct PeriodicSettings {
    int period = 0;          // [ZYKLUS] TYPE "DAY", "WEEK", "MONTH"
    bool useAscii = false;   // [ZYKLUS] USEASCII: text export at every file change
    QString backupPath;      // [ZYKLUS] BACKUPPATH: where finished part files are copied
    bool useBackup = false;  // [ZYKLUS] USEBACKUP
};
// Reads the four keys into the kept values; a TYPE that is none of the three leaves the period as it
// was. The default backup folder is the folder of kind 9, made when missing (not during start-up).
PeriodicSettings DaylyGetSave();
// Writes the four keys; TYPE only for the three known periods.
void DaylySetSave(int period, bool useAscii, const QString& backupPath, bool useBackup);
bool GetOnlineAscii();
void SetOnlineAscii(bool flag);
const PeriodicSettings& keptPeriodicSettings();

// The settings' share of the start-up (InitProgramSettings in foundation/app/program_start.h runs it
// once the notification hub exists), in this order: the part-save settings; with folder creation
// forbidden, the periodic-file settings and TimeOutTicksOnline; the user accounts when the program
// runs with them (and their user file); then, marked as start-up, ReadRelaisVars and RequeryZeit.
void ReadStartUpSettings();

// ---------------------------------------------------------------------------------------------
// Settings read at every call

bool CreateRunErrors();  // [RUNERROR] CREATE, true
void SetCreateRunErrors(bool flag);
bool ZipRunErrors();  // [RUNERROR] ZIPIT, true
void SetZipRunErrors(bool flag);
bool GetIntelligentCheck();  // [CONFIGCHECK] DOCHECK, true
void SetIntelligentCheck(bool flag);
bool CheckZentralAktor208();                // [CONFIGCHECK] ZA208, true
bool WennAlarmgruppeNichtDaDannZaAlaram();  // [Aktoren] ZaWennKeineGruppe, false
bool GetOfflineVorAlarm();                  // [SYSTEM] SPPREALARM, false
bool RunPensAtPreAlarm();                   // [SYSTEM] RUNPLUGINONPREALARM, false
bool AlwaysAlertPre();                      // [SYSTEM] AlwaysAlertPre, false
bool UseAlertDelayOnPrealarm();             // [SYSTEM] UseAlertDelayOnPrealarm, false
bool DoShallValidateVorAlaramMitAlarm();    // [SYSTEM] ValidatePreAlarmWithAlarm, false
bool CheckAlthoughInactive();               // [SYSTEM] CheckAlthoughInactive, true
bool DoNotAlarmConfigure208ifInActive();    // [SYSTEM] DoNotAlarmConfigure208ifInActive, true
bool ShowCanDisplayAlarmBoxes();            // [SYSTEM] CD13, false
bool DoExportOnlineXML();                   // [ZEIT] XML, false
void SetExportOnlineXML(bool flag);
// [Zeit] XMLProgID (default 1) as a text of at least 5 digits with leading zeros.
QString GetXMLProgID();
bool querySysAvailable();    // [COMSETTINGS] QuerySysAvailable, true
bool GetForceRecalculate();  // [SYSTEM] ForceRecalculate, true
void SetForceRecalculate(bool flag);
bool BakDateienanlegen();  // [SYSTEM] bakfile, false
void SetBakDateienanlegen(bool flag);
bool ShouldUseTCPIP();  // [COMSETTINGS] TCPIP, false
void writeUseTCPIP(bool on);
// [LSP] SPEvents, true: a read-out also reads the loggers' events (also kept by RequeryZeit).
bool readSpEvents();
void writeSpEvents(bool on);
// [GWL] EMAIL, false: alarms start the alarm plug-ins.
bool readAlarmPlugIns();
void writeAlarmPlugIns(bool on);
// [SYSTEM] Backup, false: documents are saved through the backup module.
bool readSystemBackup();
void writeSystemBackup(bool on);
// [CURRENTMODEM] MODEM, empty: the modem database entry in use, read at every modem connect.
QString readCurrentModem();
// [EVENTS] FilterWithUnQuited, true: the filter dialogs also show events not yet acknowledged; read
// when a filter dialog opens, written when it closes.
bool readFilterWithUnquited();
void writeFilterWithUnquited(bool on);
// [ODL] <column number>: the saved width of a column of the line lists (a 16-bit number), the list's
// own width by default; read when a list loads its columns, written when it leaves the edit mode.
std::int16_t readLineListColumnWidth(int column, std::int16_t listDefault);
void writeLineListColumnWidth(int column, std::int16_t width);
// [COMSETTINGS] Modem, false: the serial connection is to use the modem (its check boxes show it).
bool readUseModem();
void writeUseModem(bool on);
// [COMSETTINGS] Modem set, a modem chosen ([CURRENTMODEM] MODEM) and no TCP/IP.
bool ShouldUseModem();
bool useSlowCom();          // [COMSETTINGS] USESLOW, false
bool TraceMessData();       // [COMSETTINGS] PTRACE, false
bool TraceComConnection();  // [COMSETTINGS] TRACE, false

// Offers the modem selection with the current modem ([CURRENTMODEM] MODEM) chosen; the dialog gives
// the chosen name, or nothing when cancelled (then nothing is written).
void SetModem(const std::function<std::optional<QString>(const QString& current)>& selectModem);

namespace detail {
// Puts the cached and kept values back to their defaults (tests).
void resetForTesting();
}  // namespace detail

}  // namespace foundation::settings
