#include "reports/exports/export_settings.h"

#include "foundation/settings/accessors.h"
#include "foundation/settings/folders.h"
#include "foundation/settings/ini.h"

namespace reports::exports {

namespace fs = foundation::settings;

namespace {
const QString kExt = QStringLiteral("EXTEXPORT");
}

ExportSettings readExportSettings() {
    ExportSettings s;
    s.extended = fs::ReadIniInteger(kExt, QStringLiteral("EXTENDED"), 0) == 1;
    s.format = fs::ReadIniInteger(kExt, QStringLiteral("EXTFORMAT"), 0);
    const std::int16_t composition = fs::ReadIniInteger(kExt, QStringLiteral("EXTCONFIG"), 1);
    s.composition = composition == 1   ? ExportComposition::AllLinesInOneFile
                    : composition == 2 ? ExportComposition::PerNetwork
                                       : ExportComposition::Definitions;
    s.resetFlags = fs::ReadIniBoolean(kExt, QStringLiteral("RESETFLAGS"), false);
    s.afterAutomaticReadout = fs::ReadIniBoolean(QStringLiteral("AUTOSP"), QStringLiteral("ASCII"), false);
    s.duringMeasurement = fs::GetOnlineAscii();
    s.folder = fs::welcherPfad(3, false);
    return s;
}

void writeExportSettings(const ExportSettings& s) {
    fs::WriteIniInteger(kExt, QStringLiteral("EXTENDED"), s.extended ? 1 : 0);
    fs::WriteIniInteger(kExt, QStringLiteral("EXTFORMAT"), s.format);
    fs::WriteIniInteger(kExt, QStringLiteral("EXTCONFIG"), static_cast<std::int16_t>(s.composition));
    fs::WriteIniBoolean(kExt, QStringLiteral("RESETFLAGS"), s.resetFlags);
    fs::WriteIniBoolean(QStringLiteral("AUTOSP"), QStringLiteral("ASCII"), s.afterAutomaticReadout);
    fs::SetOnlineAscii(s.duringMeasurement);
    if (!s.folder.isEmpty()) {
        fs::SetWelcherPfad(3, s.folder);
    }
}

}  // namespace reports::exports
