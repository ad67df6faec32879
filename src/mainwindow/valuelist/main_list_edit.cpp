// MainListTable: editing single values and switching values off and on.
#include "mainwindow/valuelist/main_list_table.h"

#include "foundation/time/markers.h"
#include "measuring/line/dline.h"

#include <algorithm>

namespace mainwindow::valuelist {

namespace ft = foundation::time;
using measuring::line::TWertRecord;

namespace {
// A typed value: empty and "-" delete it (the no-value marker); a number may use "," or "." as its
// decimal separator. Anything else is no value at all.
std::optional<double> mainListEditedValue(const QString& typed) {
    const QString text = typed.trimmed();
    if (text.isEmpty() || text == QLatin1String("-"))
        return ft::kNoValue;
    QString number = text;
    // Each comma becomes a point: "12,5" gives 12.5, while "1.234,5" becomes "1.234.5" and is
    // refused, so grouped thousands are not accepted.
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}
}  // namespace

// A cell can be edited only where its line has a sample at the row's time. Limit lists are
// read-only, and blank rows below the last entry are refused by the index test.
bool MainListTable::canEdit(int row, int column) const {
    if (onlyLimits_ || !isDataRow(row))
        return false;
    const TDLine* line = lineOfColumn(column);
    const int index = row - kHeaderRows;
    if (line == nullptr || index >= rows_.Count())
        return false;
    TWertAnZeitRecord value;
    return valueAt(*line, rows_.at(index), value);
}

// Reads the whole record, lets change alter it and stores it again, so fields that change leaves
// alone survive. When change returns false, nothing is written.
bool MainListTable::writeBack(TDLine& line, std::int32_t index,
                              const std::function<bool(TWertRecord&)>& change) {
    TWertRecord record;
    line.LowGetDaten(index, record);
    if (!change(record))
        return false;
    // The sample keeps its time and flags; no alarms, no notifications.
    line.AddDatenNoAction(index, record);
    return true;
}

bool MainListTable::setCellText(int row, int column, const QString& text) {
    if (!canEdit(row, column))
        return false;
    const std::optional<double> value = mainListEditedValue(text);
    if (!value)
        return false;
    TDLine* line = lineOfColumn(column);
    TWertAnZeitRecord at;
    // The result needs no check because canEdit has just made the same lookup; it is repeated here
    // to get the sample's index.
    valueAt(*line, rows_.at(row - kHeaderRows), at);
    writeBack(*line, at.index, [&](TWertRecord& r) {
        r.Wert = *value;
        return true;
    });
    if (listener_)
        listener_->cellsChanged(row, column, rowLimit_ - 1, column);
    return true;
}

void MainListTable::forEachSelected(
    const std::vector<CellRange>& ranges,
    const std::function<void(TDLine&, const TWertAnZeitRecord&)>& visit) const {
    for (const CellRange& range : ranges) {
        // A range that touches the number or time column is skipped as a whole, whereas rows
        // outside the data are only cut off below.
        if (range.firstColumn < kFirstLineColumn || range.lastColumn < kFirstLineColumn)
            continue;
        const int firstRow = std::max(range.firstRow, kHeaderRows);
        const int lastRow = std::min(range.lastRow, rows_.Count() + kHeaderRows - 1);
        for (int column = range.firstColumn; column <= range.lastColumn; ++column) {
            TDLine* line = lineOfColumn(column);
            if (line == nullptr)
                continue;
            // With no entries lastRow lies below firstRow, so nothing is visited. Overlapping
            // ranges visit a shared cell once for each range.
            for (int row = firstRow; row <= lastRow; ++row) {
                TWertAnZeitRecord at;
                if (valueAt(*line, rows_.at(row - kHeaderRows), at))
                    visit(*line, at);
            }
        }
    }
}

int MainListTable::switchValues(const std::vector<CellRange>& ranges, bool on) {
    if (onlyLimits_)
        return 0;
    int written = 0;
    forEachSelected(ranges, [&](TDLine& line, const TWertAnZeitRecord& at) {
        // Markers stand for missing values or events, so they are neither switched nor counted.
        if (ft::compWrongData(at.value))
            return;
        writeBack(line, at.index, [on](TWertRecord& r) {
            r.Flag2 = on ? 1 : 0;
            return true;
        });
        ++written;
    });
    if (listener_)
        listener_->cellsChanged(kHeaderRows, kFirstLineColumn, rowLimit_ - 1, columnCount() - 1);
    // Counts the writes, including values that already had the wanted state.
    return written;
}

bool MainListTable::toggleValue(int row, int column) {
    if (onlyLimits_ || !isDataRow(row))
        return false;
    TDLine* line = lineOfColumn(column);
    const int index = row - kHeaderRows;
    if (line == nullptr || index >= rows_.Count())
        return false;
    TWertAnZeitRecord at;
    if (!valueAt(*line, rows_.at(index), at) || ft::compWrongData(at.value))
        return false;
    writeBack(*line, at.index, [](TWertRecord& r) {
        // Any flag other than 0 counts as on and becomes 0; 0 becomes 1.
        r.Flag2 = r.Flag2 != 0 ? 0 : 1;
        return true;
    });
    if (listener_)
        listener_->cellsChanged(row, column, rowLimit_ - 1, column);
    return true;
}

}  // namespace mainwindow::valuelist
