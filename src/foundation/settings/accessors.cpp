/*
 * Reads and writes the program's settings in an INI file and holds part of them in memory for the
 * life of the process. Three function-local statics carry that state: the atomic cached values,
 * the part-save settings and the periodic settings. ReadStartUpSettings fills them in a fixed
 * order, and later calls of the same read functions refresh them. The setters change the file and,
 * apart from SetOnlineAscii, leave memory as it is, so a changed value reaches the held copy when
 * the matching read function runs again. Other settings have no held copy and go to the file at
 * the call.
 */
#include "foundation/settings/accessors.h"

#include "foundation/services.h"
#include "foundation/settings/folders.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/option_keys.h"
#include "foundation/settings/program_folder.h"

namespace foundation::settings {
namespace {

// Passed to welcherPfad in DaylyGetSave to get the default backup folder.
constexpr int kBackupFolderKind = 9;
// Has no INI key. It equals the initial value in CachedSettings, so the pause is 60 before and
// after the first RequeryZeit.
constexpr std::int32_t kDiagramPauseSeconds = 60;

// Created at the first call, so it does not depend on the initialisation order of other statics.
// The writable reference stays inside this file; callers elsewhere get the const one from
// cachedSettings.
CachedSettings& cached() {
    static CachedSettings values;
    return values;
}

// These fields are plain, not atomic like those in CachedSettings, so a read on one thread must
// not overlap an INIgetSave on another.
SaveSettings& keptSave() {
    static SaveSettings values;
    return values;
}

PeriodicSettings& keptPeriodic() {
    static PeriodicSettings values;
    return values;
}

// Set while ReadStartUpSettings reads the settings for the first time.
bool g_startingUp = false;

// Serves both directions: DaylySetSave turns a number into the TYPE text, and DaylyGetSave
// compares the file's text with these names. The names must stay upper case because the text read
// is upper-cased first. A null result marks a number outside 0 to 2, so callers must test it or
// stay in that range.
const char* periodName(int period) {
    switch (period) {
        case 0:
            return "DAY";
        case 1:
            return "WEEK";
        case 2:
            return "MONTH";
        default:
            return nullptr;
    }
}

// The keys that the cache and the options dialog both read: one reader and one default each.
bool storedSpEvents(const IniSnapshot& ini) {
    // The section, key and default in these helpers must agree with the writers further down,
    // which repeat the section and key as literals. A key renamed on one side would make the
    // reader fall back to its default.
    return ini.readBoolean("LSP", "SPEvents", true);
}
std::int16_t storedTimeSyncHours(const IniSnapshot& ini) {
    return ini.readInteger("ZEIT", "TIMESYNC", 6);
}
std::int16_t storedCycleDelayWait(const IniSnapshot& ini) {
    return ini.readInteger("ZEIT", "CYCLEDELAYWAIT", 0);
}
bool storedSound(const IniSnapshot& ini) {
    return ini.readBoolean("GWL", "SOUND", true);
}
bool storedBroken(const IniSnapshot& ini) {
    return ini.readBoolean("GWL", "BROKEN", true);
}
bool storedQuitAutoPrint(const IniSnapshot& ini) {
    return ini.readBoolean("GWL", "QUITAUTOPRINT", true);
}
std::int16_t storedDeviceNameLength(const IniSnapshot& ini) {
    return ini.readInteger("GWL", "DeviceNameLength", 8);
}
std::int16_t storedChannelNameLength(const IniSnapshot& ini) {
    return ini.readInteger("GWL", "ChannelNameLength", 8);
}
bool storedPwSaveStart(const IniSnapshot& ini) {
    return ini.readBoolean("GWL", "PWSaveStart", true);
}
bool storedUseEV(const IniSnapshot& ini) {
    return ini.readBoolean("GWL", "UseEV", true);
}
std::int16_t storedSystemLockMinutes(const IniSnapshot& ini) {
    // Gives minutes, as the options dialog edits them. RequeryZeit converts to seconds for the
    // cache.
    return ini.readInteger("Zeit", "System", 1);
}
std::int16_t storedOverflowMinutes(const IniSnapshot& ini) {
    return ini.readInteger("Zeit", "Overflow", 1);
}
bool storedScreenReduction(const IniSnapshot& ini) {
    return ini.readBoolean("DP", "Screen", true);
}
bool storedPrinterReduction(const IniSnapshot& ini) {
    return ini.readBoolean("DP", "Printer", true);
}
double storedScreenDelta(const IniSnapshot& ini) {
    return ini.readFloat("DP", "ScreenDelta", 1.0);
}
double storedPrinterDelta(const IniSnapshot& ini) {
    return ini.readFloat("DP", "PrinterDelta", 1.0);
}
bool storedIndRelais(const IniSnapshot& ini) {
    return ini.readBoolean("SYSTEM", "IndRelais", false);
}
bool storedUseRelais(const IniSnapshot& ini) {
    return ini.readBoolean("SYSTEM", "UseRelais", true);
}
bool storedAdrAlarm(const IniSnapshot& ini) {
    return ini.readBoolean("SYSTEM", "ADRALarm", false);
}
// Takes no snapshot, unlike its neighbours, so GetXMLProgID can call it without building one.
std::int32_t storedXmlProgId() {
    return ReadIniLongInt("Zeit", "XMLProgID", 1);
}

}  // namespace

const CachedSettings& cachedSettings() {
    return cached();
}

// Stores the values one by one. Each store is atomic but the set is not, so a thread reading
// during this call can see some new values beside old ones. The relay values and
// TimeOutTicksOnline are not refreshed here; they have their own functions.
void RequeryZeit() {
    const IniSnapshot ini(returnIniFile());
    CachedSettings& c = cached();
    c.logTimeouts = ini.readBoolean("GWL", "LOGTIMEOUTS", false);
    c.spEvents = storedSpEvents(ini);
    c.timeSyncHours = storedTimeSyncHours(ini);
    c.cycleDelayWait = storedCycleDelayWait(ini);
    c.sound = storedSound(ini);
    c.broken = storedBroken(ini);
    c.quitAutoPrint = storedQuitAutoPrint(ini);
    c.deviceNameLength = storedDeviceNameLength(ini);
    c.channelNameLength = storedChannelNameLength(ini);
    c.diagramPauseSeconds = kDiagramPauseSeconds;
    c.pwSaveStart = storedPwSaveStart(ini);
    // Outside the start-up a changed PWSaveStart reaches the cache but not the accounts. The
    // pointer is null when there are no user accounts.
    if (g_startingUp) {
        if (UserAccounts* accounts = userAccounts())
            accounts->setSaveStart(c.pwSaveStart);
    }
    c.useEV = storedUseEV(ini);
    // Seconds need 32 bits: 600 minutes give 36000, more than the 32767 a 16-bit value can hold.
    const std::int32_t lockSeconds = std::int32_t{storedSystemLockMinutes(ini)} * 60;
    // The exchange stores the new value and returns the old one in one step, so the cache is
    // already up to date when the timer is restarted. With 60 held, System=1 gives 60 and nothing
    // happens, while System=5 gives 300 and restarts it. Calling without the comparison would
    // restart the timer at each requery, even when another setting was changed.
    if (c.systemLockSeconds.exchange(lockSeconds) != lockSeconds)
        SetNewSystemoffenZeit();
    c.overflowSeconds = std::int32_t{storedOverflowMinutes(ini)} * 60;
    c.screenReduction = storedScreenReduction(ini);
    c.printerReduction = storedPrinterReduction(ini);
    c.screenDelta = storedScreenDelta(ini);
    c.printerDelta = storedPrinterDelta(ini);
}

void ReadRelaisVars() {
    const IniSnapshot ini(returnIniFile());
    CachedSettings& c = cached();
    c.indRelais = storedIndRelais(ini);
    c.useRelais = storedUseRelais(ini);
    c.adrAlarm = storedAdrAlarm(ini);
}

// The default of 500 ticks at 55 ms is 27.5 seconds.
void ReadTimeOutTicksOnline() {
    cached().timeOutTicksOnline = ReadIniLongInt("SYSTEM", "TimeOutTicksOnline", 500);
}

// Returns the held value without touching the file, so an edit of the key shows up after the next
// ReadTimeOutTicksOnline.
std::int32_t GetTimeOutTicksOnline() {
    return cached().timeOutTicksOnline;
}

// Returns a copy, which later reads do not change. keptSaveSettings gives a reference to the kept
// object instead, and that one follows each new read.
SaveSettings INIgetSave() {
    const IniSnapshot ini(returnIniFile());
    SaveSettings& s = keptSave();
    s.saveAfter = ini.readInteger("ZYKLUS", "Save_After", 5);
    s.saveAfterInit = ini.readBoolean("ZYKLUS", "Save_After_Init", true);
    s.saveAsPart = ini.readBoolean("ZYKLUS", "SAVE_ASPART", false);
    return s;
}

// Writes the file and not the kept values; call INIgetSave afterwards to bring them into line. If
// a write throws, the keys before it are already changed and those after it are not.
void INIsetSave(const SaveSettings& settings) {
    WriteIniInteger("ZYKLUS", "Save_After", settings.saveAfter);
    WriteIniBoolean("ZYKLUS", "Save_After_Init", settings.saveAfterInit);
    WriteIniBoolean("ZYKLUS", "SAVE_ASPART", settings.saveAsPart);
}

const SaveSettings& keptSaveSettings() {
    return keptSave();
}

PeriodicSettings DaylyGetSave() {
    const IniSnapshot ini(returnIniFile());
    PeriodicSettings& p = keptPeriodic();
    // Upper-casing lets "week" in the file match WEEK and give period 1. A missing key gives DAY
    // and so period 0.
    const QString type = ini.readString("ZYKLUS", "TYPE", "DAY").toUpper();
    // There is no reset before the loop, so a text such as YEAR matches nothing and the period
    // from the last read stays.
    for (int period = 0; period <= 2; ++period) {
        if (type == periodName(period))
            p.period = period;
    }
    p.useAscii = ini.readBoolean("ZYKLUS", "USEASCII", false);
    // The default is an argument, so welcherPfad runs even when BACKUPPATH is in the file. Any
    // call of this function can therefore make the folder unless folder creation is forbidden at
    // that moment.
    p.backupPath = ini.readString("ZYKLUS", "BACKUPPATH", welcherPfad(kBackupFolderKind, true));
    p.useBackup = ini.readBoolean("ZYKLUS", "USEBACKUP", false);
    return p;
}

// With a period outside 0 to 2 the TYPE in the file stays, but the other three keys are still
// written. The kept values do not change here.
void DaylySetSave(int period, bool useAscii, const QString& backupPath, bool useBackup) {
    if (const char* name = periodName(period))
        WriteIniString("ZYKLUS", "TYPE", name);
    WriteIniBoolean("ZYKLUS", "USEASCII", useAscii);
    WriteIniString("ZYKLUS", "BACKUPPATH", backupPath);
    WriteIniBoolean("ZYKLUS", "USEBACKUP", useBackup);
}

// Reads the whole periodic group, so asking for this one flag also refreshes the kept values and
// looks up the default backup folder.
bool GetOnlineAscii() {
    return DaylyGetSave().useAscii;
}

// Writes the whole group, taking period, backup path and backup flag from the kept values.
// DaylyGetSave must have run before; otherwise the defaults, with an empty backup path, would go
// into the file. File edits made since that read are replaced by the kept values.
void SetOnlineAscii(bool flag) {
    PeriodicSettings& p = keptPeriodic();
    DaylySetSave(p.period, flag, p.backupPath, p.useBackup);
    // Comes after the write, so if that throws, the kept flag still has its former value.
    p.useAscii = flag;
}

const PeriodicSettings& keptPeriodicSettings() {
    return keptPeriodic();
}

void ReadStartUpSettings() {
    INIgetSave();
    // A start that may make no folder at all (a restart without its program folder) stays so.
    const bool creationAllowed = folderCreationAllowed();
    // DaylyGetSave asks for the default backup folder and would make it if missing, which the
    // start-up must not do.
    setFolderCreationAllowed(false);
    DaylyGetSave();
    ReadTimeOutTicksOnline();
    // Puts back the earlier state instead of setting true, so a start that was forbidden to make
    // folders remains forbidden.
    setFolderCreationAllowed(creationAllowed);
    // The accounts have to be set up before RequeryZeit below, which hands them PWSaveStart.
    InitUserVerwaltung();
    if (UserAccounts* accounts = userAccounts())
        accounts->LoadUserFile();
    // RequeryZeit reads this flag, so it must be set before that call and cleared after it. Left
    // set, a later requery would pass PWSaveStart to the accounts again.
    g_startingUp = true;
    ReadRelaisVars();
    RequeryZeit();
    g_startingUp = false;
}

bool CreateRunErrors() {
    return ReadIniBoolean("RUNERROR", "CREATE", true);
}
void SetCreateRunErrors(bool flag) {
    WriteIniBoolean("RUNERROR", "CREATE", flag);
}
bool ZipRunErrors() {
    return ReadIniBoolean("RUNERROR", "ZIPIT", true);
}
void SetZipRunErrors(bool flag) {
    WriteIniBoolean("RUNERROR", "ZIPIT", flag);
}
bool GetIntelligentCheck() {
    return ReadIniBoolean("CONFIGCHECK", "DOCHECK", true);
}
void SetIntelligentCheck(bool flag) {
    WriteIniBoolean("CONFIGCHECK", "DOCHECK", flag);
}
bool CheckZentralAktor208() {
    return ReadIniBoolean("CONFIGCHECK", "ZA208", true);
}
bool WennAlarmgruppeNichtDaDannZaAlaram() {
    return ReadIniBoolean("Aktoren", "ZaWennKeineGruppe", false);
}
bool GetOfflineVorAlarm() {
    return ReadIniBoolean("SYSTEM", "SPPREALARM", false);
}
// The key speaks of a plug-in where the function speaks of pens; look for RUNPLUGINONPREALARM in
// the INI file.
bool RunPensAtPreAlarm() {
    return ReadIniBoolean("SYSTEM", "RUNPLUGINONPREALARM", false);
}
bool AlwaysAlertPre() {
    return ReadIniBoolean("SYSTEM", "AlwaysAlertPre", false);
}
bool UseAlertDelayOnPrealarm() {
    return ReadIniBoolean("SYSTEM", "UseAlertDelayOnPrealarm", false);
}
bool DoShallValidateVorAlaramMitAlarm() {
    return ReadIniBoolean("SYSTEM", "ValidatePreAlarmWithAlarm", false);
}
bool CheckAlthoughInactive() {
    return ReadIniBoolean("SYSTEM", "CheckAlthoughInactive", true);
}
bool DoNotAlarmConfigure208ifInActive() {
    return ReadIniBoolean("SYSTEM", "DoNotAlarmConfigure208ifInActive", true);
}
bool ShowCanDisplayAlarmBoxes() {
    return ReadIniBoolean("SYSTEM", "CD13", false);
}
bool DoExportOnlineXML() {
    return ReadIniBoolean("ZEIT", "XML", false);
}
void SetExportOnlineXML(bool flag) {
    WriteIniBoolean("ZEIT", "XML", flag);
}

QString GetXMLProgID() {
    // At least five digits; a sign does not count as one (-7 gives -00007).
    return QString::asprintf("%.5d", static_cast<int>(storedXmlProgId()));
}

bool querySysAvailable() {
    return ReadIniBoolean("COMSETTINGS", "QuerySysAvailable", true);
}
bool GetForceRecalculate() {
    return ReadIniBoolean("SYSTEM", "ForceRecalculate", true);
}
void SetForceRecalculate(bool flag) {
    WriteIniBoolean("SYSTEM", "ForceRecalculate", flag);
}
bool BakDateienanlegen() {
    return ReadIniBoolean("SYSTEM", "bakfile", false);
}
void SetBakDateienanlegen(bool flag) {
    WriteIniBoolean("SYSTEM", "bakfile", flag);
}
bool ShouldUseTCPIP() {
    return ReadIniBoolean("COMSETTINGS", "TCPIP", false);
}
void writeUseTCPIP(bool on) {
    WriteIniBoolean("COMSETTINGS", "TCPIP", on);
}
// Reads the file and not the cached spEvents, so a value set by writeSpEvents is seen here at once
// but in the cache only after RequeryZeit.
bool readSpEvents() {
    return storedSpEvents(IniSnapshot(returnIniFile()));
}
void writeSpEvents(bool on) {
    WriteIniBoolean("LSP", "SPEvents", on);
}
bool readAlarmPlugIns() {
    return ReadIniBoolean("GWL", "EMAIL", false);
}
void writeAlarmPlugIns(bool on) {
    WriteIniBoolean("GWL", "EMAIL", on);
}
bool readFilterWithUnquited() {
    return ReadIniBoolean("EVENTS", "FilterWithUnQuited", true);
}
void writeFilterWithUnquited(bool on) {
    WriteIniBoolean("EVENTS", "FilterWithUnQuited", on);
}
// The key is the bare column number, so column 3 is stored under "3". Nothing in it names the
// list, so lists that use the same number share one width.
std::int16_t readLineListColumnWidth(int column, std::int16_t listDefault) {
    return ReadIniInteger("ODL", QString::number(column), listDefault);
}
void writeLineListColumnWidth(int column, std::int16_t width) {
    WriteIniInteger("ODL", QString::number(column), width);
}
bool readSystemBackup() {
    return ReadIniBoolean("SYSTEM", "Backup", false);
}
void writeSystemBackup(bool on) {
    WriteIniBoolean("SYSTEM", "Backup", on);
}

bool readUseModem() {
    return ReadIniBoolean("COMSETTINGS", "Modem", false);
}
void writeUseModem(bool on) {
    WriteIniBoolean("COMSETTINGS", "Modem", on);
}

QString readCurrentModem() {
    return ReadIniString("CURRENTMODEM", "MODEM", "");
}

// Decides whether the modem is really used, whereas readUseModem gives just the stored choice.
// TCP/IP takes precedence: with Modem on and a modem chosen, the result is still false while TCPIP
// is on.
bool ShouldUseModem() {
    return readUseModem() && !readCurrentModem().isEmpty() && !ShouldUseTCPIP();
}

bool useSlowCom() {
    return ReadIniBoolean("COMSETTINGS", "USESLOW", false);
}
// Easily mixed up with the next function: the key here is PTRACE, there it is TRACE.
bool TraceMessData() {
    return ReadIniBoolean("COMSETTINGS", "PTRACE", false);
}
bool TraceComConnection() {
    return ReadIniBoolean("COMSETTINGS", "TRACE", false);
}

// ---------------------------------------------------------------------------------------------
// The options dialog and the automatic alarm printout (option_keys.h)

OptionValues readOptionValues() {
    const IniSnapshot ini(returnIniFile());
    const CachedSettings& held = cachedSettings();
    OptionValues v;
    v.useEV = storedUseEV(ini);
    // Taken as minutes from the file, not from overflowSeconds, because writeOptionKeys stores the
    // same number back unchanged.
    v.overflowMinutes = storedOverflowMinutes(ini);
    v.broken = held.broken;
    v.sound = held.sound;
    v.useRelais = storedUseRelais(ini);
    v.adrAlarm = storedAdrAlarm(ini);
    v.indRelais = storedIndRelais(ini);
    v.email = readAlarmPlugIns();
    v.quitAutoPrint = held.quitAutoPrint;
    v.spEvents = storedSpEvents(ini);
    v.backup = readSystemBackup();
    // Not part of the cache, so the default stands here and not in a shared helper. The same goes
    // for Anzeigen and RESTART below.
    v.abgleich = ini.readBoolean("SYSTEM", "Abgleich", true);
    v.bakFile = BakDateienanlegen();
    v.timeSyncHours = storedTimeSyncHours(ini);
    v.cycleDelayWait = storedCycleDelayWait(ini);
    v.intelligentCheck = GetIntelligentCheck();
    v.createRunErrors = CreateRunErrors();
    v.zipRunErrors = ZipRunErrors();
    v.forceRecalculate = GetForceRecalculate();
    v.systemLockMinutes = storedSystemLockMinutes(ini);
    v.pwSaveStart = held.pwSaveStart;
    v.anzeigen = ini.readInteger("Optionen", "Anzeigen", 1);
    v.restartMinutes = ini.readInteger("GWL", "RESTART", 1);
    v.screenReduction = storedScreenReduction(ini);
    v.screenDelta = storedScreenDelta(ini);
    v.printerReduction = storedPrinterReduction(ini);
    v.printerDelta = storedPrinterDelta(ini);
    v.deviceNameLength = storedDeviceNameLength(ini);
    v.channelNameLength = storedChannelNameLength(ini);
    v.xml = DoExportOnlineXML();
    v.xmlProgId = storedXmlProgId();
    return v;
}

// Covers the dialog's values except the drawing reduction and the name lengths, which
// writeDrawingAndNameKeys stores. The running program goes on with its cached values until
// RequeryZeit and, for the three relay keys, ReadRelaisVars have run. A write that throws leaves
// the keys before it changed.
void writeOptionKeys(const OptionValues& v) {
    SetExportOnlineXML(v.xml);
    WriteIniLongInt("Zeit", "XMLProgID", v.xmlProgId);
    // Must be minutes: RequeryZeit multiplies by 60, so storing 60 here would mean 3600 seconds.
    WriteIniInteger("Zeit", "System", v.systemLockMinutes);
    WriteIniInteger("Zeit", "Overflow", v.overflowMinutes);
    WriteIniInteger("Optionen", "Anzeigen", v.anzeigen);
    WriteIniBoolean("GWL", "QUITAUTOPRINT", v.quitAutoPrint);
    writeSpEvents(v.spEvents);
    WriteIniBoolean("GWL", "SOUND", v.sound);
    WriteIniBoolean("GWL", "BROKEN", v.broken);
    writeAlarmPlugIns(v.email);
    WriteIniInteger("GWL", "RESTART", v.restartMinutes);
    WriteIniBoolean("GWL", "PWSaveStart", v.pwSaveStart);
    WriteIniBoolean("GWL", "UseEV", v.useEV);
    WriteIniBoolean("SYSTEM", "Abgleich", v.abgleich);
    writeSystemBackup(v.backup);
    SetForceRecalculate(v.forceRecalculate);
    SetIntelligentCheck(v.intelligentCheck);
    SetCreateRunErrors(v.createRunErrors);
    SetZipRunErrors(v.zipRunErrors);
    SetBakDateienanlegen(v.bakFile);
    WriteIniBoolean("SYSTEM", "UseRelais", v.useRelais);
    WriteIniBoolean("SYSTEM", "ADRALarm", v.adrAlarm);
    WriteIniBoolean("SYSTEM", "IndRelais", v.indRelais);
    WriteIniInteger("ZEIT", "TIMESYNC", v.timeSyncHours);
    WriteIniInteger("ZEIT", "CYCLEDELAYWAIT", v.cycleDelayWait);
}

// These six values are cached too, so RequeryZeit must follow before the cache shows them.
void writeDrawingAndNameKeys(const OptionValues& v) {
    WriteIniBoolean("DP", "Screen", v.screenReduction);
    WriteIniFloat("DP", "ScreenDelta", v.screenDelta);
    WriteIniBoolean("DP", "Printer", v.printerReduction);
    WriteIniFloat("DP", "PrinterDelta", v.printerDelta);
    WriteIniInteger("GWL", "DeviceNameLength", v.deviceNameLength);
    WriteIniInteger("GWL", "ChannelNameLength", v.channelNameLength);
}

AutoAlarmPrintSettings readAutoAlarmPrintSettings() {
    const IniSnapshot ini(returnIniFile());
    AutoAlarmPrintSettings s;
    s.deltaEventTime = ini.readLongInt("RPDUNMORE", "DELTAEVENTTIME", 14400);
    s.deltaTime = ini.readLongInt("RPDUNMORE", "DELTATIME", 14400);
    // DELTAT and DELTAH go through MyReadIniFloat here and MyWriteIniFloat in the writer, not
    // through the functions used for the DP deltas. Change reader and writer together.
    s.deltaT = MyReadIniFloat("RPDUNMORE", "DELTAT", 5.0);
    s.deltaH = MyReadIniFloat("RPDUNMORE", "DELTAH", 10.0);
    return s;
}

void writeAutoAlarmPrintSettings(const AutoAlarmPrintSettings& s) {
    WriteIniLongInt("RPDUNMORE", "DELTAEVENTTIME", s.deltaEventTime);
    WriteIniLongInt("RPDUNMORE", "DELTATIME", s.deltaTime);
    MyWriteIniFloat("RPDUNMORE", "DELTAT", s.deltaT);
    MyWriteIniFloat("RPDUNMORE", "DELTAH", s.deltaH);
}

// The dialog is passed in as a function, so this code needs no window of its own. The current name
// is empty when no modem has been chosen yet.
void SetModem(const std::function<std::optional<QString>(const QString& current)>& selectModem) {
    const QString current = readCurrentModem();
    // The test asks whether there is a result, not whether the name has text. An empty name is
    // therefore written too, and ShouldUseModem then gives false.
    if (const auto chosen = selectModem(current))
        WriteIniString("CURRENTMODEM", "MODEM", *chosen);
}

namespace detail {
// Copies field by field because a struct of atomics cannot be assigned as a whole. A field added
// to CachedSettings needs its own line here, or its value carries over from one test to the next.
// The INI file is not touched, and the system-open timer is not restarted.
void resetForTesting() {
    CachedSettings& c = cached();
    const CachedSettings defaults;
    c.logTimeouts = defaults.logTimeouts.load();
    c.spEvents = defaults.spEvents.load();
    c.timeSyncHours = defaults.timeSyncHours.load();
    c.cycleDelayWait = defaults.cycleDelayWait.load();
    c.sound = defaults.sound.load();
    c.broken = defaults.broken.load();
    c.quitAutoPrint = defaults.quitAutoPrint.load();
    c.deviceNameLength = defaults.deviceNameLength.load();
    c.channelNameLength = defaults.channelNameLength.load();
    c.diagramPauseSeconds = defaults.diagramPauseSeconds.load();
    c.pwSaveStart = defaults.pwSaveStart.load();
    c.useEV = defaults.useEV.load();
    c.systemLockSeconds = defaults.systemLockSeconds.load();
    c.overflowSeconds = defaults.overflowSeconds.load();
    c.screenReduction = defaults.screenReduction.load();
    c.printerReduction = defaults.printerReduction.load();
    c.screenDelta = defaults.screenDelta.load();
    c.printerDelta = defaults.printerDelta.load();
    c.indRelais = defaults.indRelais.load();
    c.useRelais = defaults.useRelais.load();
    c.adrAlarm = defaults.adrAlarm.load();
    c.timeOutTicksOnline = defaults.timeOutTicksOnline.load();
    // These two structs hold no atomics and can be assigned whole. The objects stay in place, so
    // references from keptSaveSettings and keptPeriodicSettings remain valid and show the
    // defaults.
    keptSave() = SaveSettings{};
    keptPeriodic() = PeriodicSettings{};
}
}  // namespace detail

}  // namespace foundation::settings
