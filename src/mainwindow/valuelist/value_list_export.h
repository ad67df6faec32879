#pragma once
// The export of a value list: the whole table into a spreadsheet file or a text file, a block of 12
// header rows (file name, date, the lines' descriptions and statistics, column headings) and then one
// row per table row (row number, time, the values). Numbers carry exactly the decimals the table
// shows: the shown text is read back into a number for a spreadsheet and written as it stands into a
// text file. Main thread only; the export shows its progress and can be cancelled through the
// notification hub (Esc in the value list).

#include "mainwindow/valuelist/shown_value_list.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace mainwindow::valuelist {

class TBaseSave;

// Export kinds, in the order of the save dialog's file types.
inline constexpr int kExportExcel5 = 1;
inline constexpr int kExportExcel4 = 2;
inline constexpr int kExportExcel3 = 3;
inline constexpr int kExportText = 4;

// Rows of the header block above the data rows.
inline constexpr int kExportHeaderRows = 12;

// Any kind other than 1 to 4 is treated as 1.
int normalisedExportKind(int kind);
bool isTextExportKind(int kind);
// The file name with its extension replaced by the kind's (".XLS" or ".TXT").
QString exportFileName(const QString& fileName, int kind);
// The kind's writer on the file; the text writer with the separator ";".
std::unique_ptr<TBaseSave> createExportWriter(int kind, const QString& fileName);

// A number shown in the table read back: "," or "." as the decimal separator; nothing when the text
// is no number (a pump marker's text).
std::optional<double> shownNumber(const QString& text);

// [SYSTEM] EXPORT: the kind last chosen in the save dialog (default 1).
int readExportKind();
void writeExportKind(int kind);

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
