/*
 * Stores the sum units and the last choices of the time reports in the program's settings, using
 * one section for each.
 */
#include "reports/tables/report_settings.h"

#include "foundation/settings/ini.h"
#include "foundation/time/markers.h"
#include "foundation/time/time_scale.h"

namespace reports::tables {

namespace {
namespace report_ini = foundation::settings;
const QString kSumUnitsSection = QStringLiteral("SUMDIM");
const QString kTimeReportsSection = QStringLiteral("TimeReports");
}  // namespace

void readSumUnits(QStringList& units, bool upperCase) {
    report_ini::IniLoadStrings(kSumUnitsSection, units, upperCase);
}

void writeSumUnits(const QStringList& units) {
    report_ini::IniSaveStrings(kSumUnitsSection, units);
}

TimeReportChoice readTimeReportChoice() {
    // The key names here must match those in writeTimeReportChoice. A missing period comes back as
    // kInvalidTime and a missing day as kNoValue, so callers must test for these before using a
    // value.
    const auto period = [](const char* key) {
        return report_ini::ReadIniLongInt(kTimeReportsSection, QLatin1String(key),
                                          foundation::time::kInvalidTime);
    };
    TimeReportChoice c;
    c.day =
        report_ini::ReadIniFloat(kTimeReportsSection, QStringLiteral("dtpday"), foundation::time::kNoValue);
    c.monthYear = period("dtpMonthy");
    c.month = period("dtpMonthm");
    c.year = period("dtpYear");
    return c;
}

// The day is stored as a floating number, the three periods as the caller's text. Since
// readTimeReportChoice reads those periods as whole numbers, the text passed in has to be a
// number.
void writeTimeReportChoice(double day, const QString& monthYear, const QString& month, const QString& year) {
    report_ini::WriteIniFloat(kTimeReportsSection, QStringLiteral("dtpday"), day);
    report_ini::WriteIniString(kTimeReportsSection, QStringLiteral("dtpMonthy"), monthYear);
    report_ini::WriteIniString(kTimeReportsSection, QStringLiteral("dtpMonthm"), month);
    report_ini::WriteIniString(kTimeReportsSection, QStringLiteral("dtpYear"), year);
}

}  // namespace reports::tables
