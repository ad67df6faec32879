/*
 * Moves the values of the options dialog and of the alarm printout settings between the program
 * settings and plain structs. Reading starts from two sources, the settings file and the cached
 * settings the program holds, and merges them into one OptionValues. Writing is split:
 * writeOptionKeys and writeDrawingAndNameKeys together cover every field, so a full save needs
 * both calls. Section and key names are literals repeated on the reading and the writing side, and
 * the two must stay in step.
 */
#include "foundation/settings/option_keys.h"

#include "foundation/settings/accessors.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/program_folder.h"

namespace foundation::settings {

// The third argument of each read repeats the initial value of the same field in OptionValues (6
// for timeSyncHours, 8 for both name lengths), so a changed default has to be changed in both
// places.
OptionValues readOptionValues() {
    const IniSnapshot ini(returnIniFile());
    const CachedSettings& held = cachedSettings();
    OptionValues v;
    v.useEV = ini.readBoolean("GWL", "UseEV", true);
    v.overflowMinutes = ini.readInteger("Zeit", "Overflow", 1);
    // The fields taken from held, here and further down, have no default of their own in this
    // function: whatever the program holds is passed on.
    v.broken = held.broken;
    v.sound = held.sound;
    v.useRelais = ini.readBoolean("SYSTEM", "UseRelais", true);
    v.adrAlarm = ini.readBoolean("SYSTEM", "ADRALarm", false);
    v.indRelais = ini.readBoolean("SYSTEM", "IndRelais", false);
    v.email = ini.readBoolean("GWL", "EMAIL", false);
    v.quitAutoPrint = held.quitAutoPrint;
    v.spEvents = ini.readBoolean("LSP", "SPEvents", true);
    v.backup = ini.readBoolean("SYSTEM", "Backup", false);
    v.abgleich = ini.readBoolean("SYSTEM", "Abgleich", true);
    v.bakFile = ini.readBoolean("SYSTEM", "bakfile", false);
    // The section is spelled "Zeit" for some keys and "ZEIT" for others. Each key uses the same
    // spelling here as in its writer; keep the pair alike when changing one.
    v.timeSyncHours = ini.readInteger("ZEIT", "TIMESYNC", 6);
    v.cycleDelayWait = ini.readInteger("ZEIT", "CYCLEDELAYWAIT", 0);
    v.intelligentCheck = ini.readBoolean("CONFIGCHECK", "DOCHECK", true);
    v.createRunErrors = ini.readBoolean("RUNERROR", "CREATE", true);
    v.zipRunErrors = ini.readBoolean("RUNERROR", "ZIPIT", true);
    v.forceRecalculate = ini.readBoolean("SYSTEM", "ForceRecalculate", true);
    v.systemLockMinutes = ini.readInteger("Zeit", "System", 1);
    v.pwSaveStart = held.pwSaveStart;
    v.anzeigen = ini.readInteger("Optionen", "Anzeigen", 1);
    v.restartMinutes = ini.readInteger("GWL", "RESTART", 1);
    v.screenReduction = ini.readBoolean("DP", "Screen", true);
    v.screenDelta = ini.readFloat("DP", "ScreenDelta", 1.0);
    v.printerReduction = ini.readBoolean("DP", "Printer", true);
    v.printerDelta = ini.readFloat("DP", "PrinterDelta", 1.0);
    v.deviceNameLength = ini.readInteger("GWL", "DeviceNameLength", 8);
    v.channelNameLength = ini.readInteger("GWL", "ChannelNameLength", 8);
    v.xml = ini.readBoolean("ZEIT", "XML", false);
    // Read at 32 bits because the field is 32 bits wide; the 16-bit reading used for the other
    // whole numbers would turn 70000 into 4464.
    v.xmlProgId = ini.readLongInt("Zeit", "XMLProgID", 1);
    return v;
}

// Each key is written by a call of its own, so when one throws, those before it have already been
// made and the rest are skipped.
void writeOptionKeys(const OptionValues& v) {
    WriteIniBoolean("ZEIT", "XML", v.xml);
    WriteIniLongInt("Zeit", "XMLProgID", v.xmlProgId);
    WriteIniInteger("Zeit", "System", v.systemLockMinutes);
    WriteIniInteger("Zeit", "Overflow", v.overflowMinutes);
    WriteIniInteger("Optionen", "Anzeigen", v.anzeigen);
    WriteIniBoolean("GWL", "QUITAUTOPRINT", v.quitAutoPrint);
    WriteIniBoolean("LSP", "SPEvents", v.spEvents);
    WriteIniBoolean("GWL", "SOUND", v.sound);
    WriteIniBoolean("GWL", "BROKEN", v.broken);
    WriteIniBoolean("GWL", "EMAIL", v.email);
    WriteIniInteger("GWL", "RESTART", v.restartMinutes);
    WriteIniBoolean("GWL", "PWSaveStart", v.pwSaveStart);
    WriteIniBoolean("GWL", "UseEV", v.useEV);
    WriteIniBoolean("SYSTEM", "Abgleich", v.abgleich);
    WriteIniBoolean("SYSTEM", "Backup", v.backup);
    // These four go through setters that take no section or key, so the names that
    // readOptionValues uses for them are not visible here.
    SetForceRecalculate(v.forceRecalculate);
    SetIntelligentCheck(v.intelligentCheck);
    SetCreateRunErrors(v.createRunErrors);
    SetZipRunErrors(v.zipRunErrors);
    WriteIniBoolean("SYSTEM", "bakfile", v.bakFile);
    WriteIniBoolean("SYSTEM", "UseRelais", v.useRelais);
    WriteIniBoolean("SYSTEM", "ADRALarm", v.adrAlarm);
    WriteIniBoolean("SYSTEM", "IndRelais", v.indRelais);
    WriteIniInteger("ZEIT", "TIMESYNC", v.timeSyncHours);
    WriteIniInteger("ZEIT", "CYCLEDELAYWAIT", v.cycleDelayWait);
}

void writeDrawingAndNameKeys(const OptionValues& v) {
    WriteIniBoolean("DP", "Screen", v.screenReduction);
    WriteIniFloat("DP", "ScreenDelta", v.screenDelta);
    WriteIniBoolean("DP", "Printer", v.printerReduction);
    WriteIniFloat("DP", "PrinterDelta", v.printerDelta);
    WriteIniInteger("GWL", "DeviceNameLength", v.deviceNameLength);
    WriteIniInteger("GWL", "ChannelNameLength", v.channelNameLength);
}

// The two times default to 14400 seconds, which is four hours. Only they come from the snapshot;
// the two deltas are read by separate calls that do not use it.
AutoAlarmPrintSettings readAutoAlarmPrintSettings() {
    const IniSnapshot ini(returnIniFile());
    AutoAlarmPrintSettings s;
    s.deltaEventTime = ini.readLongInt("RPDUNMORE", "DELTAEVENTTIME", 14400);
    s.deltaTime = ini.readLongInt("RPDUNMORE", "DELTATIME", 14400);
    s.deltaT = MyReadIniFloat("RPDUNMORE", "DELTAT", 5.0);
    s.deltaH = MyReadIniFloat("RPDUNMORE", "DELTAH", 10.0);
    return s;
}

void writeAutoAlarmPrintSettings(const AutoAlarmPrintSettings& s) {
    WriteIniLongInt("RPDUNMORE", "DELTAEVENTTIME", s.deltaEventTime);
    WriteIniLongInt("RPDUNMORE", "DELTATIME", s.deltaTime);
    // The deltas use the MyWriteIniFloat and MyReadIniFloat pair, unlike the [DP] floats, because
    // these two are stored with a comma.
    MyWriteIniFloat("RPDUNMORE", "DELTAT", s.deltaT);
    MyWriteIniFloat("RPDUNMORE", "DELTAH", s.deltaH);
}

}  // namespace foundation::settings
