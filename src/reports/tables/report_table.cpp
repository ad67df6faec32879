/*
 * Turns the result of a time report into a grid of text cells and supplies the caption, period
 * stepping, sub-report and page geometry that go with it. ReportTable::build writes labels and
 * slot rows first, then buildLineColumn walks the engine again for each line, so both move the
 * same cursor. Dates are days counted from kReportDateBase, with the time of day as the fraction.
 * For printing, computeReportPrintLayout cuts the table into pages, and reportPageOfCell and
 * reportCellBox must both be given that same layout.
 */
#include "reports/tables/report_table.h"

#include "foundation/text/lang.h"
#include "foundation/time/rlm.h"
#include "foundation/time/time_scale.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <algorithm>
#include <cmath>

namespace reports::tables {

namespace {

using foundation::text::GetText;

const QDate kReportDateBase(1899, 12, 30);

// Floor keeps a value inside its own calendar day: 2.75 gives 1 January 1900, and -0.25 the day
// before the base.
QDate reportDateOf(double value) {
    return kReportDateBase.addDays(static_cast<qint64>(std::floor(value)));
}

// The texts of one line column, top to bottom.
void buildLineColumn(tMapLine& engine, std::vector<std::vector<ReportCell>>& cells, int line) {
    const int column = kReportFirstLineColumn + line;
    const auto put = [&](int row, const QString& text, std::uint16_t kind = kReportCellText) {
        cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = {text, kind};
    };
    const QString desc = engine.GetDesc_Liste(line);
    // Only the first slash splits: "A/B/C" puts "A" above "B/C". Without a slash the top row stays
    // blank.
    const qsizetype slash = desc.indexOf(QLatin1Char('/'));
    put(0, slash < 0 ? QString() : desc.left(slash));
    put(1, slash < 0 ? desc : desc.mid(slash + 1));
    put(2, engine.getDIM(line));
    const bool sum = engine.getIsSumDim(line);
    int row = kReportHeaderRows;
    // Afterwards row is the first footer row. The writes below must keep the order of the labels
    // that build puts into column 1.
    for (engine.First(); !engine.Eof(); engine.Next())
        put(row++, sum ? engine.getSum_Liste(line) : engine.getMittel_Liste(line), kReportCellNumber);
    const QString minAt = engine.getMin_ListeAllesAt(line);
    const QString maxAt = engine.getMax_ListeAllesAt(line);
    put(row++, engine.getMin_ListeAlles(line));
    // The first 10 characters are the date, as long as "dd.MM.yyyy"; the rest goes one row lower
    // and is blank for a shorter text.
    put(row++, minAt.left(10));
    put(row++, minAt.mid(10));
    put(row++, engine.getMax_ListeAlles(line));
    put(row++, maxAt.left(10));
    put(row++, maxAt.mid(10));
    put(row++, sum ? QString() : engine.getMean_ListeAlles(line), kReportCellNumber);
    put(row, sum ? engine.getSum_ListeAlles(line) : QString());
}

}  // namespace

// 1 January 1992 gives 33604. An impossible date such as 30 February gives 0, since QDate::daysTo
// returns 0 for invalid dates.
double reportDateValue(int year, int month, int day) {
    return static_cast<double>(kReportDateBase.daysTo(QDate(year, month, day)));
}

void ReportTable::build(tMapLine& engine, const TSelbrookReportClass& definition) {
    // Cleared before the early return, so a definition without lines does not keep the previous
    // report's cells.
    cells_.clear();
    columns_ = 0;
    const int lines = definition.getKanalCount();
    if (lines == 0)
        return;
    const int slotCount = engine.GetCount();
    columns_ = lines + kReportFirstLineColumn;
    // Sized once; later writes index without a range check, so the engine loops must not yield
    // more slots than GetCount reported. 24 slots and 5 lines give 35 rows and 7 columns.
    cells_.assign(static_cast<std::size_t>(slotCount + kReportHeaderRows + kReportFooterRows),
                  std::vector<ReportCell>(static_cast<std::size_t>(columns_)));
    const auto put = [this](int row, int column, const QString& text, std::uint16_t kind = kReportCellText) {
        cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = {text, kind};
    };
    put(2, 0, GetText(1200, QStringLiteral("StResMainListNo")));
    put(2, 1,
        definition.ReportTyp() == kDayReport ? GetText(1815, QStringLiteral("StResBericht1"))
                                             : GetText(1816, QStringLiteral("StResBericht2")));
    int row = kReportHeaderRows;
    for (engine.First(); !engine.Eof(); engine.Next()) {
        put(row, 0, QString::number(row - kReportHeaderRows + 1), kReportCellInteger);
        put(row, 1, engine.GetFormAusgabe());
        ++row;
    }
    const QString minLabel = GetText(1817, QStringLiteral("StResBericht3"));
    const QString atLabel = GetText(1821, QStringLiteral("StResBericht7"));
    const QString maxLabel = GetText(1822, QStringLiteral("StResBericht8"));
    // row is now the first footer row, 27 for 24 slots. Offsets 2 and 5 have no label because they
    // hold the time belonging to the date above.
    put(row, 1, minLabel);
    put(row + 1, 1, atLabel);
    put(row + 3, 1, maxLabel);
    put(row + 4, 1, atLabel);
    put(row + 6, 1, GetText(1823, QStringLiteral("StResBericht9")));
    put(row + 7, 1, GetText(1824, QStringLiteral("StResBericht10")));
    for (int line = 0; line < lines; ++line)
        buildLineColumn(engine, cells_, line);
}

const ReportCell& ReportTable::cell(int row, int column) const {
    static const ReportCell empty;
    if (row < 0 || row >= rowCount() || column < 0 || column >= columns_)
        return empty;
    return cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

bool ReportTable::isBold(int row) const {
    if (row < kReportHeaderRows)
        return true;
    // Counted from the bottom to suit any slot count: 7 is the minimum, 4 the maximum, 1 the mean,
    // 0 the total. With 35 rows these are rows 27, 30, 33 and 34.
    const int aboveLast = rowCount() - 1 - row;
    return aboveLast == 0 || aboveLast == 1 || aboveLast == 4 || aboveLast == 7;
}

QString reportCaption(const TSelbrookReportClass& definition) {
    const QDate date = reportDateOf(definition.StartDate());
    switch (definition.ReportTyp()) {
        case kDayReport: {
            const double fraction = definition.StartDate() - std::floor(definition.StartDate());
            // Rounding absorbs the binary error of the fraction: a 06:00 stored slightly below
            // 0.25 becomes 21600 seconds, not 21599, which would show as 05:59.
            const int seconds = static_cast<int>(std::lround(fraction * 86400.0));
            // The program's numeric date, as the report's rows and every other date of the program
            // write it, not the machine locale's short form ("17/12/2026").
            QString text = date.toString(QStringLiteral("dd.MM.yyyy"));
            if (seconds > 0 && seconds < 86400)
                text += QLatin1Char(' ') + QTime(0, 0).addSecs(seconds).toString(QStringLiteral("HH:mm"));
            return GetText(1818, QStringLiteral("StResBericht4")) + QLatin1Char(' ') + text;
        }
        case kMonthReport:
            return GetText(1819, QStringLiteral("StResBericht5")) + QLatin1Char(' ') + QString::number(date.month()) +
                   QStringLiteral(" / ") + QString::number(date.year());
        default:
            return GetText(1820, QStringLiteral("StResBericht6")) + QLatin1Char(' ') + QString::number(date.year());
    }
}

QString reportCoverageText(const tMapLine& engine) {
    const auto [first, last] = engine.coveredTimes();
    const QString label = GetText(0, QStringLiteral("TfrmMKTReportTfrReportMKTReportMemo22"));
    if (first == foundation::time::kInvalidTime)
        return label + QStringLiteral(" - - - - - - -");
    foundation::time::TRlm& clock = foundation::time::rlm();
    return label + QLatin1Char(' ') + clock.ReturnDateTimeString(first) + QStringLiteral(" -> ") +
           clock.ReturnDateTimeString(last);
}

double steppedReportStart(double start, std::uint8_t reportType, int direction) {
    const QDate date = reportDateOf(start);
    QDate next;
    switch (reportType) {
        case kDayReport:
            next = date.addDays(direction);
            break;
        case kMonthReport:
            // A day the new month lacks becomes its last day.
            next = date.addMonths(direction);
            break;
        default:
            next = date.addYears(direction);
            break;
    }
    // The upper limit depends on the type because the result must start a period: a month report
    // stepped on from December 2127 stays at 1 December 2127. One lower limit is enough, as 1
    // January 1992 starts a day, a month and a year.
    if (next.year() >= 2128) {
        switch (reportType) {
            case kDayReport:
                return reportDateValue(2127, 12, 31);
            case kMonthReport:
                return reportDateValue(2127, 12, 1);
            default:
                return reportDateValue(2127, 1, 1);
        }
    }
    if (next.year() < 1992)
        return reportDateValue(1992, 1, 1);
    return static_cast<double>(kReportDateBase.daysTo(next));
}

std::optional<TSelbrookReportClass> subReportOfRow(tMapLine& engine, const TSelbrookReportClass& definition,
                                                   int row) {
    const std::uint8_t type = definition.ReportTyp();
    if (type != kMonthReport && type != kYearReport)
        return std::nullopt;
    const int slot = row - kReportHeaderRows;
    if (slot < 0 || slot >= engine.GetCount())
        return std::nullopt;
    // GetIntervallStart reads the slot under the cursor, so the cursor has to be placed first; row
    // 5 is slot 2.
    engine.SetDsPointDirect(slot);
    TSelbrookReportClass sub;
    sub.Assign(definition);
    sub.SetStartDate(foundation::time::rlm().ConvertSecsToDateTimeValue(engine.GetIntervallStart()));
    sub.SetReportTyp(type == kMonthReport ? kDayReport : kMonthReport);
    return sub;
}

// ---- pages

ReportPrintLayout computeReportPrintLayout(int textWidth, int textHeight, const ReportPrintArea& client, int lines,
                                           int rows) {
    ReportPrintLayout l;
    l.area = client;
    l.area.top += kReportPrintHeaderBand;
    l.lines = lines;
    l.rows = rows;
    const int width = l.area.right - l.area.left;
    const int height = l.area.bottom - l.area.top;
    // Example with text width 160 and area width 2000: w is 184, 2000 / 184 rounds to k = 11
    // cells, and w becomes 2000 / 11 = 181. The cells fill the width that way but can end up
    // slightly narrower than first asked. Two of the 11 are the fixed columns, which leaves 9
    // value columns.
    int w = std::max(1, static_cast<int>(std::nearbyint(1.15 * textWidth)));
    int h = std::max(1, static_cast<int>(std::nearbyint(static_cast<double>(textHeight))));
    int k = std::max(1, static_cast<int>(std::nearbyint(static_cast<double>(width) / w)));
    if (width > 0)
        w = std::max(1, width / k);
    // The number and label columns take two cells; at least one value column stays.
    k = std::max(1, k - 2);
    const int m = std::max(1, height / h);
    if (height > 0)
        h = std::max(1, height / m);
    l.cellWidth = w;
    l.rowHeight = h;
    l.columnsPerPage = k;
    l.rowsPerPage = m;
    // Rounded up: 20 lines at 9 per page need (20 + 8) / 9 = 3 pages across. An empty table still
    // counts as one page.
    l.pagesAcross = std::max(1, (lines + k - 1) / k);
    l.pagesDown = std::max(1, (rows + m - 1) / m);
    return l;
}

// Pages run across first, then down. With 9 columns and 62 rows per page and 3 pages across, row
// 63, column 10 is on page 1 + 1 * 3 + 1 = 5.
int reportPageOfCell(const ReportPrintLayout& l, int row, int column) {
    return column / l.columnsPerPage + (row / l.rowsPerPage) * l.pagesAcross + 1;
}

print::CellBox reportCellBox(const ReportPrintLayout& l, int row, int column) {
    const int top = l.area.top + (row % l.rowsPerPage) * l.rowHeight;
    const int bottom = print::reachEdge(top, l.rowHeight, l.area.bottom);
    // The two fixed columns repeat at the left of every page and keep the plain width. Only value
    // columns can end at the area's edge, so only they go through reachEdge for the right side.
    if (column < 0) {
        const int left = l.area.left + (column + 2) * l.cellWidth;
        return {left, top, left + l.cellWidth, bottom};
    }
    const int left = l.area.left + 2 * l.cellWidth + (column % l.columnsPerPage) * l.cellWidth;
    return {left, top, print::reachEdge(left, l.cellWidth, l.area.right), bottom};
}

}  // namespace reports::tables
