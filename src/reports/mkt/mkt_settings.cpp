/*
 * Keeps the wizard's last choices in the program's ini file, so that a later run can start from
 * them; reading and writing share one section and the same keys.
 */
#include "reports/mkt/mkt_settings.h"

#include "foundation/settings/ini.h"

namespace reports::mkt {

namespace {
const QString kMktSection = QStringLiteral("MKT");
}

bool readMktLoadsLastReport() {
    // Exactly 1 means load; a missing entry reads as 0 and gives false.
    return foundation::settings::ReadIniInteger(kMktSection, QStringLiteral("CreationType"), 0) == 1;
}

QString readMktLastReportName() {
    return foundation::settings::ReadIniString(kMktSection, QStringLiteral("LastReportName"), QString());
}

void writeMktWizardChoice(const MktWizardChoice& choice) {
    namespace fs = foundation::settings;
    fs::WriteIniBoolean(kMktSection, QStringLiteral("OnlyTempChannels"), choice.onlyTemperatureChannels);
    fs::WriteIniInteger(kMktSection, QStringLiteral("CreationType"), choice.loadReport ? 1 : 0);
    fs::WriteIniString(kMktSection, QStringLiteral("LastReportName"), choice.reportName);
}

}  // namespace reports::mkt
