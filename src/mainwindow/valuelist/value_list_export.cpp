#include "mainwindow/valuelist/value_list_export.h"

#include "foundation/app/global_notify.h"
#include "foundation/settings/ini.h"
#include "foundation/text/lang.h"
#include "mainwindow/valuelist/cell_writers.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <atomic>
#include <limits>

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

    void writeHeaderCell(int row, int column) {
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
                return text(row, column, QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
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
        const int row = kExportHeaderRows + dataRow;
        if (column == 0)
            return text(row, column, QString::number(dataRow + 1));
        if (column == 1)
            return text(row, column, list_.timeText(dataRow));
        number(row, column, list_.valueText(column - 2, dataRow));
    }

private:
    static QString cellText(const QString& raw) { return raw.trimmed().left(kExportCellTextLimit); }

    void text(int row, int column, const QString& raw) {
        const QString t = cellText(raw);
        writer_.WriteData(cell_kind::kText, row, column, &t);
    }

    // A number keeps the decimals shown; a text that is no number (a pump marker's text) stays a text.
    void number(int row, int column, const QString& raw) {
        const QString t = cellText(raw);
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

// The hub's progress bar and cancel handler for the time of one export.
class ExportProgress {
public:
    ExportProgress(const QString& fileName, std::int64_t cells) : hub_(foundation::app::GlobalNotify()) {
        const std::int64_t maximum = std::min<std::int64_t>(cells, std::numeric_limits<std::int32_t>::max());
        step_ = std::max<std::int64_t>(cells / 1000, 1);
        scale_ = cells > maximum ? (cells + maximum - 1) / maximum : 1;
        if (!hub_)
            return;
        hub_->InstallProgressBar(GetText(1173, QStringLiteral("StResNEWLISTPAS549")) + QLatin1Char(' ') +
                                     QFileInfo(fileName).fileName(),
                                 static_cast<std::int32_t>(maximum / scale_));
        hub_->setUserCancel([this] { cancelled_ = true; });
    }
    ~ExportProgress() {
        if (!hub_)
            return;
        hub_->setUserCancel({});
        hub_->DeInstallProgressBar();
    }
    ExportProgress(const ExportProgress&) = delete;
    ExportProgress& operator=(const ExportProgress&) = delete;

    // Before a cell: false when the user cancelled. Pending events (Esc among them) are processed
    // whenever the bar moves, so the check costs little per cell.
    bool beforeCell() { return !cancelled_; }
    void afterCell() {
        ++count_;
        if (count_ % step_ != 0)
            return;
        if (hub_)
            hub_->Progress(static_cast<std::int32_t>(count_ / scale_));
        QCoreApplication::processEvents();
    }
    bool cancelled() const { return cancelled_; }

private:
    foundation::app::tGlobalNotifyObject* hub_;
    std::int64_t step_ = 1;
    std::int64_t scale_ = 1;
    std::int64_t count_ = 0;
    std::atomic<bool> cancelled_{false};
};

}  // namespace

int normalisedExportKind(int kind) {
    return kind >= kExportExcel5 && kind <= kExportText ? kind : kExportExcel5;
}

bool isTextExportKind(int kind) {
    return normalisedExportKind(kind) == kExportText;
}

QString exportFileName(const QString& fileName, int kind) {
    const QString extension = isTextExportKind(kind) ? QStringLiteral(".TXT") : QStringLiteral(".XLS");
    const QFileInfo info(fileName);
    const QString suffix = info.suffix();
    const QString stem = suffix.isEmpty() ? fileName : fileName.left(fileName.size() - suffix.size() - 1);
    return stem + extension;
}

std::unique_ptr<TBaseSave> createExportWriter(int kind, const QString& fileName) {
    switch (normalisedExportKind(kind)) {
        case kExportExcel4:
            return TBIFF2::Create<TBIFF4>(fileName);
        case kExportExcel3:
            return TBIFF2::Create<TBIFF3>(fileName);
        case kExportText: {
            auto writer = std::make_unique<TASCII>(fileName);
            writer->Separator = ';';
            return writer;
        }
        default:
            return TBIFF2::Create<TBIFF5>(fileName);
    }
}

std::optional<double> shownNumber(const QString& text) {
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = QLocale::c().toDouble(t, &ok);
    if (!ok)
        return std::nullopt;
    return value;
}

int readExportKind() {
    return foundation::settings::ReadIniInteger(QStringLiteral("SYSTEM"), QStringLiteral("EXPORT"), 1);
}

void writeExportKind(int kind) {
    foundation::settings::WriteIniInteger(QStringLiteral("SYSTEM"), QStringLiteral("EXPORT"),
                                          static_cast<std::int16_t>(kind));
}

ExportResult exportShownList(const ShownValueList& list, const QString& fileName, int kind,
                             const ExportSizeQuestion& tooLarge) {
    ExportResult result;
    result.fileName = exportFileName(fileName, kind);
    const bool text = isTextExportKind(kind);
    std::unique_ptr<TBaseSave> writer = createExportWriter(kind, result.fileName);

    const int dataRows = list.rowCount();
    const int columns = 2 + list.lineCount();
    const std::int64_t rows = std::int64_t(dataRows) + kExportHeaderRows;
    int rowsToWrite = dataRows;
    if (!text && (rows > kExportSheetRows || columns > kExportSheetColumns)) {
        if (!tooLarge || !tooLarge()) {
            result.refused = true;
            if (!writer->finish())
                result.error = writer->errorText();
            return result;
        }
        // A cell record addresses rows up to 65535: what lies beyond is left out, not wrapped over
        // the head of the sheet.
        rowsToWrite = std::min<int>(dataRows, kMaxCellRecordIndex + 1 - kExportHeaderRows);
    }

    {
        ExportProgress progress(result.fileName, rows * columns);
        ExportRun run(list, *writer, text);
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
            if (!progress.cancelled())
                result.dataRowsWritten = i + 1;
        }
        result.cancelled = progress.cancelled();
    }
    result.truncated = rowsToWrite < dataRows && !result.cancelled;
    if (!writer->finish())
        result.error = writer->errorText();
    return result;
}

}  // namespace mainwindow::valuelist
