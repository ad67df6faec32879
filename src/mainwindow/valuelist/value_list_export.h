#pragma once
// The export of a value list: the whole table into a spreadsheet file or a text file, a block of 12
// header rows (file name, date, the lines' descriptions and statistics, column headings) and then one
// row per table row (row number, time, the values). Numbers carry exactly the decimals the table
// shows: the shown text is read back into a number for a spreadsheet and written as it stands into a
// text file. Main thread only; the export shows its progress and can be cancelled through the
// notification hub (Esc in the value list).

#include "mainwindow/valuelist/cell_writers.h"
#include "mainwindow/valuelist/shown_value_list.h"
#include "reports/print/export_kinds.h"
#include "reports/print/printer_settings.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace mainwindow::valuelist {

// Export kinds, in the order of the save dialog's file types, and their files and writers: the
// print layer's, shared with the report tables.
using reports::print::createExportWriter;
using reports::print::exportFileName;
using reports::print::isTextExportKind;
using reports::print::kExportExcel3;
using reports::print::kExportExcel4;
using reports::print::kExportExcel5;
using reports::print::kExportText;
using reports::print::normalisedExportKind;
using reports::print::readExportKind;
using reports::print::writeExportKind;

// Rows of the header block above the data rows.
inline constexpr int kExportHeaderRows = 12;

// A number shown in the table read back: "," or "." as the decimal separator; nothing when the text
// is no number (a pump marker's text).
std::optional<double> shownNumber(const QString& text);

struct ExportResult {
    QString fileName;      // with the kind's extension
    bool refused = false;  // the size warning was answered No
    bool cancelled = false;
    bool truncated = false;  // rows past the last one a spreadsheet record can address were left out
    int dataRowsWritten = 0;
    QString error;  // the file could not be created or written (names the file); empty when it was
};

// Answers the size warning of a spreadsheet with more rows or columns than its readers show: true
// (Yes) exports up to the last row the file can hold.
using ExportSizeQuestion = std::function<bool()>;

// Writes the list to fileName (its extension replaced) in the kind's format. Every row of the list is
// written, also by the named export of the main window.
ExportResult exportShownList(const ShownValueList& list, const QString& fileName, int kind,
                             const ExportSizeQuestion& tooLarge);

}  // namespace mainwindow::valuelist
