/*
 * Maps the title to two single INI strings and one string list, with loading and saving sharing
 * the same section and key constants. A missing plant or system entry loads as an empty string.
 */
#include "logger/tables/documentation_title.h"

#include "foundation/settings/ini.h"

namespace logger::tables {

namespace {
const QString kSection = QStringLiteral("IXONREPORT");
const QString kLocationSection = QStringLiteral("IXONREPORTSTANDORT");
const QString kPlant = QStringLiteral("ANLAGE");
const QString kSystem = QStringLiteral("SYSTEM");
// Applied on saving only: a 300-character plant name stays whole in memory and comes back with 255
// characters at the next load.
constexpr int kMaxValue = 255;
}  // namespace

DocumentationTitle loadDocumentationTitle() {
    DocumentationTitle title;
    title.anlage = foundation::settings::ReadIniString(kSection, kPlant, QString());
    title.system = foundation::settings::ReadIniString(kSection, kSystem, QString());
    foundation::settings::IniLoadStrings(kLocationSection, title.standort, false);
    return title;
}

void saveDocumentationTitle(const DocumentationTitle& title) {
    foundation::settings::WriteIniString(kSection, kPlant, title.anlage.left(kMaxValue));
    foundation::settings::WriteIniString(kSection, kSystem, title.system.left(kMaxValue));
    foundation::settings::IniSaveStrings(kLocationSection, title.standort);
}

}  // namespace logger::tables
