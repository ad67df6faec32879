#pragma once
// The value list's keys in the program INI file: [VALUELIST] the visible header rows, [VLISTCFG]
// the user's own page header of the printout and [uMWFilter] the value filter's last choice.

#include <QString>

#include <array>
#include <cstdint>

namespace mainwindow::valuelist {

// [VALUELIST] Header_1 .. Header_3 (default: all visible).
std::array<bool, 3> readHeaderRows();
// Throws IniWriteError when the file cannot be written.
void writeHeaderRows(const std::array<bool, 3>& visible);

// [VLISTCFG]
struct ValueListPrintTexts {
    QString header;          // HEADER
    QString line1;           // ZEILE1
    QString line2;           // ZEILE2
    bool useCustom = false;  // USECUSTOM
};
ValueListPrintTexts readPrintTexts();
void writePrintTexts(const ValueListPrintTexts& texts);

// [uMWFilter]: read when the value filter opens, written when it closes.
struct ValueFilterSetting {
    double first = 0;             // First, a date-time value; the time of opening by default
    double last = 0;              // Last, as First
    std::int16_t filterType = 0;  // FilterType
};
ValueFilterSetting readValueFilter(double now);
void writeValueFilter(const ValueFilterSetting& filter);

}  // namespace mainwindow::valuelist
