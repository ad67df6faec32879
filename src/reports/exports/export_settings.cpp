/*
 * Maps the export dialog's settings to their stored keys and back. The single-key readers fetch
 * the stored value on every call, so an export sees the latest settings, and readExportSettings
 * builds the whole struct from them and from three settings kept elsewhere. writeExportSettings
 * stores the same fields again.
 */
#include "reports/exports/export_settings.h"

#include "foundation/settings/accessors.h"
#include "foundation/settings/folders.h"
#include "foundation/settings/ini.h"
#include "logger/logger_settings.h"

namespace reports::exports {

namespace fs = foundation::settings;

namespace {
const QString kExt = QStringLiteral("EXTEXPORT");
}

bool readExtendedExport() {
    // Only a stored 1 switches the extended export on; 2 or -1 reads as off.
    return fs::ReadIniInteger(kExt, QStringLiteral("EXTENDED"), 0) == 1;
}

// Handed on unchecked; TExpFileCollection::Prepare limits it to 0 to 3 for itself.
std::int16_t readExportFormat() {
    return fs::ReadIniInteger(kExt, QStringLiteral("EXTFORMAT"), 0);
}

std::int16_t readExportCompositionCode() {
    return fs::ReadIniInteger(kExt, QStringLiteral("EXTCONFIG"), 1);
}

bool readResetExportFlags() {
    return fs::ReadIniBoolean(kExt, QStringLiteral("RESETFLAGS"), false);
}

void writeResetExportFlags(bool on) {
    fs::WriteIniBoolean(kExt, QStringLiteral("RESETFLAGS"), on);
}

bool readPrintPartFiles() {
    return fs::ReadIniBoolean(QStringLiteral("GWL"), QStringLiteral("PRINT"), false);
}

void writePrintPartFiles(bool on) {
    fs::WriteIniBoolean(QStringLiteral("GWL"), QStringLiteral("PRINT"), on);
}

ExportSettings readExportSettings() {
    ExportSettings s;
    s.extended = readExtendedExport();
    s.format = readExportFormat();
    const std::int16_t composition = readExportCompositionCode();
    // A stored 7 reads as Definitions, so writing the struct back replaces it with 3.
    s.composition = composition == 1   ? ExportComposition::AllLinesInOneFile
                    : composition == 2 ? ExportComposition::PerNetwork
                                       : ExportComposition::Definitions;
    s.resetFlags = readResetExportFlags();
    s.afterAutomaticReadout = logger::readAutoReadoutSettings().ascii;
    s.duringMeasurement = fs::GetOnlineAscii();
    s.folder = fs::welcherPfad(3, false);
    return s;
}

void writeExportSettings(const ExportSettings& s) {
    // The values are stored one after another with no rollback here: an exception part-way skips
    // the remaining ones.
    fs::WriteIniInteger(kExt, QStringLiteral("EXTENDED"), s.extended ? 1 : 0);
    fs::WriteIniInteger(kExt, QStringLiteral("EXTFORMAT"), s.format);
    fs::WriteIniInteger(kExt, QStringLiteral("EXTCONFIG"), static_cast<std::int16_t>(s.composition));
    writeResetExportFlags(s.resetFlags);
    logger::writeAutoReadoutAscii(s.afterAutomaticReadout);
    fs::SetOnlineAscii(s.duringMeasurement);
    // An empty folder means no choice was made, and the stored path stays.
    if (!s.folder.isEmpty()) {
        fs::SetWelcherPfad(3, s.folder);
    }
}

}  // namespace reports::exports
