#pragma once
// The value list's keys in the program INI file: [VALUELIST] the visible header rows and [VLISTCFG]
// the user's own page header of the printout.

#include <QString>

#include <array>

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

}  // namespace mainwindow::valuelist
