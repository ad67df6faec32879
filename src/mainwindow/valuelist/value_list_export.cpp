/*
 * Writes the shown list cell by cell through the writer that the export kind selects, first the
 * header block and then the data rows. exportShownList decides how many rows are written and
 * drives the loops, while ExportRun turns a position into a text or a number and hands it to the
 * writer. The lines start at column 2 in header and data alike, so line n is column n + 2.
 * Progress is asked before a cell and told after it, which lets a cancel take effect between two
 * cells. The writer is finished on refusal, cancel and normal end alike.
 */
#include "mainwindow/valuelist/value_list_export.h"

#include "foundation/app/global_notify.h"
#include "foundation/text/date_words.h"
#include "foundation/text/lang.h"
#include "mainwindow/valuelist/cell_writers.h"

#include <QDate>
#include <QLocale>

#include <algorithm>

namespace mainwindow::valuelist {

namespace {

using foundation::text::GetText;

// Texts of a cell are cut to what a LABEL holds.
constexpr int kExportCellTextLimit = 255;
// Readers of these spreadsheet formats show at most so many rows and columns.
constexpr std::int64_t kExportSheetRows = 65536;
constexpr std::int64_t kExportSheetColumns = 256;

QString withoutBlanks(QString text) {
    return text.remove(QLatin1Char(' '));
}

// One export run: forms each cell's text and writes it.
class ExportRun {
public:
    ExportRun(const ShownValueList& list, TBaseSave& writer, bool numbersAsText)
        : list_(list), writer_(writer), numbersAsText_(numbersAsText) {}

    // Each position gets a cell: where there is nothing to show, as in row 10, an empty text is
    // written, so the columns stay aligned in each row.
    void writeHeaderCell(int row, int column) {
        // The line columns are dealt with completely here; the switches further down see only
        // columns 0 and 1.
        if (column >= 2) {
            const int line = column - 2;
            switch (row) {
                case 2:
                    return text(row, column, list_.description(line, 1));
                case 3:
                    return text(row, column, withoutBlanks(list_.description(line, 3)));
                case 4:
                    return text(row, column, list_.description(line, 4));
                case 5:
                    return text(row, column, list_.description(line, 8));
                case 6:
                    return text(row, column, list_.description(line, 16));
                case 7:
                    // Statistics go through number(), so a spreadsheet receives them as numbers,
                    // while an empty statistic stays an empty text.
                    return number(row, column, list_.statisticText(line, ShownStatistic::Mean));
                case 8:
                    return number(row, column, list_.statisticText(line, ShownStatistic::Minimum));
                case 9:
                    return number(row, column, list_.statisticText(line, ShownStatistic::Maximum));
                case 11:
                    return text(row, column, GetText(1172, QStringLiteral("StResNEWLISTPAS438")));
                default:
                    return text(row, column, QString());
            }
        }
        if (column == 0) {
            switch (row) {
                case 0:
                    return text(row, column, GetText(1163, QStringLiteral("StResNEWLISTPAS380")));
                case 1:
                    return text(row, column, GetText(1164, QStringLiteral("StResNEWLISTPAS382")));
                case 11:
                    return text(row, column, GetText(1165, QStringLiteral("StResNEWLISTPAS384")));
                default:
                    return text(row, column, QString());
            }
        }
        switch (row) {
            case 0: {
                foundation::app::tGlobalNotifyObject* hub = foundation::app::GlobalNotify();
                return text(row, column, hub ? hub->currentFile() : QString());
            }
            case 1:
                return text(row, column, foundation::text::shortDateText(QDate::currentDate()));
            case 2:
                return text(row, column, GetText(1166, QStringLiteral("StResNEWLISTPAS397")));
            case 3:
                return text(row, column, GetText(1312, QStringLiteral("StResBeschr")));
            case 4:
                return text(row, column, GetText(1168, QStringLiteral("StResNEWLISTPAS401")));
            case 5:
                return text(row, column, GetText(1169, QStringLiteral("StResNEWLISTPAS403")));
            case 6:
                return text(row, column, GetText(1170, QStringLiteral("StResNEWLISTPAS405")));
            case 7:
                return text(row, column, GetText(1260, QStringLiteral("StResMittel")));
            case 8:
                return text(row, column, GetText(1258, QStringLiteral("StResMin")));
            case 9:
                return text(row, column, GetText(1259, QStringLiteral("StResMax")));
            case 11:
                return text(row, column, GetText(1171, QStringLiteral("StResNEWLISTPAS407")));
            default:
                return text(row, column, QString());
        }
    }

    void writeDataCell(int dataRow, int column) {
        // The header block takes rows 0 to 11, so data row 0 lands on row 12.
        const int row = kExportHeaderRows + dataRow;
        // The text file takes the row number, the time and the values without forming their texts
        // first.
        if (column == 0) {
            if (numbersAsText_) {
                writer_.WriteFixed(row, column, dataRow + 1, 0);
                return;
            }
            return text(row, column, QString::number(dataRow + 1));
        }
        if (column == 1) {
            // Without a stamp the code falls through to the shown time text, so a list that offers
            // none is still exported in full.
            if (numbersAsText_) {
                if (const std::optional<foundation::time::TimeStamp> stamp = list_.timeStamp(dataRow)) {
                    writer_.WriteTimeStamp(row, column, *stamp);
                    return;
                }
            }
            return text(row, column, list_.timeText(dataRow));
        }
        // valueNumber gives nothing for empty cells and markers; those, and all values of a
        // spreadsheet, take the way through the shown text below.
        if (numbersAsText_) {
            if (const std::optional<ShownNumber> shown = list_.valueNumber(column - 2, dataRow)) {
                writer_.WriteFixed(row, column, shown->value, shown->decimals);
                return;
            }
        }
        number(row, column, list_.valueText(column - 2, dataRow));
    }

private:
    // Trimming comes before cutting, so outer blanks do not use up the limit: a comment of 300
    // characters keeps its first 255.
    static QString cellText(const QString& raw) { return raw.trimmed().left(kExportCellTextLimit); }

    void text(int row, int column, const QString& raw) {
        const QString t = cellText(raw);
        // The kind tells the writer what the pointer refers to, a QString for kText and a double
        // for kNumber, so the two must be changed together.
        writer_.WriteData(cell_kind::kText, row, column, &t);
    }

    // A number keeps the decimals shown; a text that is no number (a pump marker's text) stays a text.
    void number(int row, int column, const QString& raw) {
        const QString t = cellText(raw);
        // Text files keep the shown characters. For a spreadsheet the rounded text is read back,
        // so a value of 1.23456 shown as "1,23" is stored as 1.23 and not with its hidden digits.
        if (!numbersAsText_ && !t.isEmpty() && t != QLatin1String("-")) {
            if (const std::optional<double> value = shownNumber(t)) {
                writer_.WriteData(cell_kind::kNumber, row, column, &*value);
                return;
            }
        }
        writer_.WriteData(cell_kind::kText, row, column, &t);
    }

    const ShownValueList& list_;
    TBaseSave& writer_;
    bool numbersAsText_;
};

}  // namespace

std::optional<double> shownNumber(const QString& text) {
    QString t = text.trimmed();
    // With both separators turned into a point the C locale can read the text whatever the user's
    // setting: "12,5" gives 12.5. A text with grouping such as "1.234,5" becomes "1.234.5" and is
    // rejected.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = QLocale::c().toDouble(t, &ok);
    if (!ok)
        return std::nullopt;
    return value;
}

ExportResult exportShownList(const ShownValueList& list, const QString& fileName, int kind,
                             const ExportSizeQuestion& tooLarge) {
    ExportResult result;
    result.fileName = exportFileName(fileName, kind);
    const bool text = isTextExportKind(kind);
    std::unique_ptr<TBaseSave> writer = createExportWriter(kind, result.fileName);

    const int dataRows = list.rowCount();
    const int columns = 2 + list.lineCount();
    // Counted in 64 bits because the cell total rows * columns below can exceed an int: 20 million
    // rows of 200 columns are 4 billion cells.
    const std::int64_t rows = std::int64_t(dataRows) + kExportHeaderRows;
    int rowsToWrite = dataRows;
    // The header counts too: 65524 data rows just fit and 65525 raise the question, as do 255
    // lines, which make 257 columns. Text files have no such limit.
    if (!text && (rows > kExportSheetRows || columns > kExportSheetColumns)) {
        // A missing callback counts as No, so an oversized spreadsheet is not written unless
        // someone agrees to it.
        if (!tooLarge || !tooLarge()) {
            result.refused = true;
            // The writer already exists when the question is asked, so it is finished on refusal
            // too, and the result can carry both refused and an error.
            if (!writer->finish())
                result.error = writer->errorText();
            return result;
        }
        // A cell record addresses rows up to 65535: what lies beyond is left out, not wrapped over
        // the head of the sheet.
        rowsToWrite = std::min<int>(dataRows, kMaxCellRecordIndex + 1 - kExportHeaderRows);
    }

    {
        reports::print::ExportProgress progress(result.fileName, rows * columns);
        ExportRun run(list, *writer, text);
        // beforeCell can end a row early; the check of cancelled() in the outer loops then keeps
        // the next row from starting.
        for (int row = 0; row < kExportHeaderRows && !progress.cancelled(); ++row) {
            for (int column = 0; column < columns && progress.beforeCell(); ++column) {
                run.writeHeaderCell(row, column);
                progress.afterCell();
            }
        }
        for (int i = 0; i < rowsToWrite && !progress.cancelled(); ++i) {
            for (int column = 0; column < columns && progress.beforeCell(); ++column) {
                run.writeDataCell(i, column);
                progress.afterCell();
            }
            // A row during which the cancel arrives is not counted: a cancel at i = 7 leaves 7,
            // for the complete rows 0 to 6.
            if (!progress.cancelled())
                result.dataRowsWritten = i + 1;
        }
        // Taken over here because progress ends with this block, before the writer is finished.
        result.cancelled = progress.cancelled();
    }
    // After a cancel the missing rows are put down to the cancel alone, even if the sheet limit
    // had also cut some.
    result.truncated = rowsToWrite < dataRows && !result.cancelled;
    if (!writer->finish())
        result.error = writer->errorText();
    return result;
}

}  // namespace mainwindow::valuelist
