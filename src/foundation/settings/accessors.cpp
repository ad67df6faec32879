#include "foundation/settings/accessors.h"

#include "foundation/services.h"
#include "foundation/settings/folders.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/program_folder.h"

namespace foundation::settings {
namespace {

constexpr int kBackupFolderKind = 9;
constexpr std::int32_t kDiagramPauseSeconds = 60;

CachedSettings& cached() {
    static CachedSettings values;
    return values;
}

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

}  // namespace

const CachedSettings& cachedSettings() {
    return cached();
}

void RequeryZeit() {
    const IniSnapshot ini(returnIniFile());
    CachedSettings& c = cached();
    c.logTimeouts = ini.readBoolean("GWL", "LOGTIMEOUTS", false);
    c.spEvents = ini.readBoolean("LSP", "SPEvents", true);
    c.timeSyncHours = ini.readInteger("ZEIT", "TIMESYNC", 6);
    c.cycleDelayWait = ini.readInteger("ZEIT", "CYCLEDELAYWAIT", 0);
    c.sound = ini.readBoolean("GWL", "SOUND", true);
    c.broken = ini.readBoolean("GWL", "BROKEN", true);
    c.quitAutoPrint = ini.readBoolean("GWL", "QUITAUTOPRINT", true);
    c.deviceNameLength = ini.readInteger("GWL", "DeviceNameLength", 8);
    c.channelNameLength = ini.readInteger("GWL", "ChannelNameLength", 8);
    c.diagramPauseSeconds = kDiagramPauseSeconds;
    c.pwSaveStart = ini.readBoolean("GWL", "PWSaveStart", true);
    if (g_startingUp) {
        if (UserAccounts* accounts = userAccounts())
            accounts->setSaveStart(c.pwSaveStart);
    }
    c.useEV = ini.readBoolean("GWL", "UseEV", true);
    const std::int32_t lockSeconds = std::int32_t{ini.readInteger("Zeit", "System", 1)} * 60;
    if (c.systemLockSeconds.exchange(lockSeconds) != lockSeconds)
        SetNewSystemoffenZeit();
    c.overflowSeconds = std::int32_t{ini.readInteger("Zeit", "Overflow", 1)} * 60;
    c.screenReduction = ini.readBoolean("DP", "Screen", true);
    c.printerReduction = ini.readBoolean("DP", "Printer", true);
    c.screenDelta = ini.readFloat("DP", "ScreenDelta", 1.0);
    c.printerDelta = ini.readFloat("DP", "PrinterDelta", 1.0);
}

void ReadRelaisVars() {
    const IniSnapshot ini(returnIniFile());
    CachedSettings& c = cached();
    c.indRelais = ini.readBoolean("SYSTEM", "IndRelais", false);
    c.useRelais = ini.readBoolean("SYSTEM", "UseRelais", true);
    c.adrAlarm = ini.readBoolean("SYSTEM", "ADRALarm", false);
}

void ReadTimeOutTicksOnline() {
    cached().timeOutTicksOnline = ReadIniLongInt("SYSTEM", "TimeOutTicksOnline", 500);
}

std::int32_t GetTimeOutTicksOnline() {
    return cached().timeOutTicksOnline;
}

SaveSettings INIgetSave() {
    const IniSnapshot ini(returnIniFile());
    SaveSettings& s = keptSave();
    s.saveAfter = ini.readInteger("ZYKLUS", "Save_After", 5);
    s.saveAfterInit = ini.readBoolean("ZYKLUS", "Save_After_Init", true);
    s.saveAsPart = ini.readBoolean("ZYKLUS", "SAVE_ASPART", false);
    return s;
}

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
    const QString type = ini.readString("ZYKLUS", "TYPE", "DAY").toUpper();
    for (int period = 0; period <= 2; ++period) {
        if (type == periodName(period))
            p.period = period;
    }
    p.useAscii = ini.readBoolean("ZYKLUS", "USEASCII", false);
    p.backupPath = ini.readString("ZYKLUS", "BACKUPPATH", welcherPfad(kBackupFolderKind, true));
    p.useBackup = ini.readBoolean("ZYKLUS", "USEBACKUP", false);
    return p;
}

void DaylySetSave(int period, bool useAscii, const QString& backupPath, bool useBackup) {
    if (const char* name = periodName(period))
        WriteIniString("ZYKLUS", "TYPE", name);
    WriteIniBoolean("ZYKLUS", "USEASCII", useAscii);
    WriteIniString("ZYKLUS", "BACKUPPATH", backupPath);
    WriteIniBoolean("ZYKLUS", "USEBACKUP", useBackup);
}

bool GetOnlineAscii() {
    return DaylyGetSave().useAscii;
}

void SetOnlineAscii(bool flag) {
    PeriodicSettings& p = keptPeriodic();
    DaylySetSave(p.period, flag, p.backupPath, p.useBackup);
    p.useAscii = flag;
}

const PeriodicSettings& keptPeriodicSettings() {
    return keptPeriodic();
}

void ReadStartUpSettings() {
    INIgetSave();
    setFolderCreationAllowed(false);
    DaylyGetSave();
    ReadTimeOutTicksOnline();
    setFolderCreationAllowed(true);
    InitUserVerwaltung();
    if (UserAccounts* accounts = userAccounts())
        accounts->LoadUserFile();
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

QString GetXMLProgID() {
    // At least five digits; a sign does not count as one (-7 gives -00007).
    return QString::asprintf("%.5d", static_cast<int>(ReadIniLongInt("Zeit", "XMLProgID", 1)));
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
bool ShouldUseTCPIP() {
    return ReadIniBoolean("COMSETTINGS", "TCPIP", false);
}

bool readUseModem() {
    return ReadIniBoolean("COMSETTINGS", "Modem", false);
}
void writeUseModem(bool on) {
    WriteIniBoolean("COMSETTINGS", "Modem", on);
}

bool ShouldUseModem() {
    return readUseModem() && !ReadIniString("CURRENTMODEM", "MODEM", "").isEmpty() && !ShouldUseTCPIP();
}

bool useSlowCom() {
    return ReadIniBoolean("COMSETTINGS", "USESLOW", false);
}
bool TraceMessData() {
    return ReadIniBoolean("COMSETTINGS", "PTRACE", false);
}
bool TraceComConnection() {
    return ReadIniBoolean("COMSETTINGS", "TRACE", false);
}

void SetModem(const std::function<std::optional<QString>(const QString& current)>& selectModem) {
    const QString current = ReadIniString("CURRENTMODEM", "MODEM", "");
    if (const auto chosen = selectModem(current))
        WriteIniString("CURRENTMODEM", "MODEM", *chosen);
}

namespace detail {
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
    keptSave() = SaveSettings{};
    keptPeriodic() = PeriodicSettings{};
}
}  // namespace detail

}  // namespace foundation::settings
