/*
 * Ties each setting to its section, key and default, so callers never handle key names. A reader
 * and its writer must name the same section and key, or a stored value would not come back. Single
 * values take one INI call each, while the readers that return a struct take their keys from one
 * snapshot.
 */
#include "mainwindow/program/main_settings.h"

#include "foundation/settings/ini.h"
#include "foundation/settings/program_folder.h"

namespace mainwindow {

namespace fs = foundation::settings;

std::int16_t readSplitPos() {
    return fs::ReadIniInteger("Visual", "SplitPos", 200);
}

void writeSplitPos(std::int16_t width) {
    fs::WriteIniInteger("Visual", "SplitPos", width);
}

bool readCreateReadoutStreams() {
    return fs::ReadIniBoolean("SPStreams", "Create", false);
}

bool readBackgroundVisible() {
    return fs::ReadIniBoolean("Background", "visible", true);
}

void writeBackgroundVisible(bool visible) {
    fs::WriteIniBoolean("Background", "visible", visible);
}

std::int16_t readViewSize() {
    return fs::ReadIniInteger("SYSTEM", "VIEWSIZE", 200);
}

void writeViewSize(std::int16_t width) {
    fs::WriteIniInteger("SYSTEM", "VIEWSIZE", width);
}

// The default 10247233 is 0x9C5C41, which as a COLORREF means red 65, green 92 and blue 156.
std::uint32_t readBackgroundColour() {
    return static_cast<std::uint32_t>(fs::ReadIniLongInt("Hintergrund", "Farbe", 10247233));
}

// Stored as a signed number; the cast in the reader restores the same bits.
void writeBackgroundColour(std::uint32_t colorref) {
    fs::WriteIniLongInt("Hintergrund", "Farbe", static_cast<std::int32_t>(colorref));
}

bool readHints() {
    return fs::ReadIniBoolean("SYSTEM", "Hints", true);
}

void writeHints(bool on) {
    fs::WriteIniBoolean("SYSTEM", "Hints", on);
}

bool readChannelListAtStart() {
    return fs::ReadIniBoolean("SYSTEM", "Channellist", false);
}

// One snapshot serves both keys, so the switch and the document name come from the same reading.
LoadOnStart readLoadOnStart() {
    const fs::IniSnapshot ini(fs::returnIniFile());
    return LoadOnStart{ini.readBoolean("HALVOR", "DOLOAD", false),
                       ini.readString("HALVOR", "LOADONSTART", QString())};
}

// Each member's initial value serves as its own fallback, so defaults are changed in the struct
// alone. A missing isTalvenor50Anpassung therefore stays true.
InstallationOptions readInstallationOptions() {
    const fs::IniSnapshot ini(fs::returnIniFile());
    InstallationOptions o;
    o.wendrikVariant = ini.readBoolean("Variant", "WendrikVariant", o.wendrikVariant);
    o.talvenorVariant = ini.readBoolean("Variant", "TalvenorVariant", o.talvenorVariant);
    o.isHalvorSpec = ini.readBoolean("Variant", "isHalvorSpec", o.isHalvorSpec);
    o.isWendrikXML = ini.readBoolean("Variant", "isWendrikXML", o.isWendrikXML);
    o.hasEventDatabase = ini.readBoolean("Variant", "hasEventDatabase", o.hasEventDatabase);
    o.isQuellis = ini.readBoolean("Variant", "isQuellis", o.isQuellis);
    o.dunmoreVariant = ini.readBoolean("Variant", "DunmoreVariant", o.dunmoreVariant);
    o.isTalvenor50Anpassung = ini.readBoolean("Variant", "isTalvenor50Anpassung", o.isTalvenor50Anpassung);
    o.tolvarVariant = ini.readBoolean("Variant", "TolvarVariant", o.tolvarVariant);
    return o;
}

QStringList readDocumentHistory() {
    QStringList names;
    fs::IniLoadStrings(QStringLiteral("Lastopened"), names, false);
    return names;
}

void writeDocumentHistory(const QStringList& names) {
    fs::IniSaveStrings(QStringLiteral("Lastopened"), names);
}

}  // namespace mainwindow
