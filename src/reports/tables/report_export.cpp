/*
 * Writes a report table cell by cell through a writer chosen by the export kind. Head cells come
 * first, then the table row by row, with the progress object asked before each cell whether to go
 * on. Each cell is turned into a number, an integer or text according to its kind and the type of
 * file. The writer is finished even after a cancel, and the outcome is returned in the result
 * rather than shown here.
 */
#include "reports/tables/report_export.h"

#include "foundation/text/lang.h"
#include "foundation/text/numbers_from_text.h"
#include "foundation/util/ansi.h"
#include "reports/print/export_kinds.h"

#include <QFileInfo>

#include <cstdint>
#include <memory>

namespace reports::tables {

namespace {

namespace cell_kind = print::cell_kind;

void writeReportCell(print::TBaseSave& writer, int row, int column, const ReportCell& cell, bool textFile) {
    const QString text = reportExportText(cell.text);
    // An empty cell goes out as text even in a number column, so it is not turned into a numeric
    // value.
    if (!text.isEmpty() && !textFile) {
        const QByteArray bytes = foundation::util::toAnsi(text);
        if (cell.kind == kReportCellNumber) {
            const double value = foundation::text::PCharToFloat(bytes.constData());
            // The pointer must match the cell kind: a double for a number, a 16-bit integer for an
            // integer, a QString for text.
            writer.WriteData(cell_kind::kNumber, row, column, &value);
            return;
        }
        if (cell.kind == kReportCellInteger) {
            const auto value = static_cast<std::int16_t>(foundation::text::PCharToInt(bytes.constData()));
            writer.WriteData(cell_kind::kInteger, row, column, &value);
            return;
        }
    }
    writer.WriteData(cell_kind::kText, row, column, &text);
}

}  // namespace

QString reportExportText(const QString& text) {
    QString t = text;
    const qsizetype lineBreak = t.indexOf(QLatin1String("\r\n"));
    if (lineBreak >= 0)
        t.replace(lineBreak, 2, QStringLiteral(" / "));
    // Trimming follows the replacement, so a text starting with a line break begins with "/" and
    // no blank before it.
    return t.trimmed();
}

ReportExportResult exportReportTable(const ReportTable& table, const QString& caption, const QString& dataFile,
                                     const QString& fileName, int kind) {
    ReportExportResult result;
    result.fileName = print::exportFileName(fileName, kind);
    const bool textFile = print::isTextExportKind(kind);
    std::unique_ptr<print::TBaseSave> writer = print::createExportWriter(kind, result.fileName);
    {
        // The progress object lives in this inner block, so it is gone before finish() runs. Rows
        // are widened to 64 bits before multiplying so that a large table cannot overflow the
        // total.
        print::ExportProgress progress(result.fileName,
                                       static_cast<std::int64_t>(table.rowCount()) * table.columnCount());
        const QString head = foundation::text::GetText(1825, QStringLiteral("StResBericht11"));
        const QString dataName = QFileInfo(dataFile).fileName();
        writer->WriteData(cell_kind::kText, 0, 0, &head);
        writer->WriteData(cell_kind::kText, 0, 1, &dataName);
        writer->WriteData(cell_kind::kText, 1, 0, &caption);
        for (int r = 0; r < table.rowCount() && !progress.cancelled(); ++r) {
            for (int c = 0; c < table.columnCount() && progress.beforeCell(); ++c) {
                // The offset leaves the head rows free: table row 0 lands in file row 2.
                writeReportCell(*writer, r + kReportExportHeadRows, c, table.cell(r, c), textFile);
                progress.afterCell();
            }
        }
        result.cancelled = progress.cancelled();
    }
    if (!writer->finish())
        result.error = writer->errorText();
    return result;
}

}  // namespace reports::tables
