#pragma once
// The report tables' keys in the program INI file, one typed reader (and writer) each: the units
// whose values a sum report adds up ([SUMDIM], a string list), read when a report table is made and
// when its unit dialog opens, and the time reports' last chosen periods ([TimeReports]), read when
// the window opens and written when it closes. Writers throw IniWriteError when the file cannot be
// written.

#include <QString>
#include <QStringList>

#include <cstdint>

namespace reports::tables {

// Appended to units; upper-cased with the Windows-1252 rule when asked.
void readSumUnits(QStringList& units, bool upperCase);
void writeSumUnits(const QStringList& units);

// The stored choice: kNoValue for a missing day, kInvalidTime for a missing month or year.
struct TimeReportChoice {
    double day;              // dtpday, a date-time value
    std::int32_t monthYear;  // dtpMonthy
    std::int32_t month;      // dtpMonthm
    std::int32_t year;       // dtpYear
};
TimeReportChoice readTimeReportChoice();
// The day as a date-time value, the others as the lists show them.
void writeTimeReportChoice(double day, const QString& monthYear, const QString& month, const QString& year);

}  // namespace reports::tables
