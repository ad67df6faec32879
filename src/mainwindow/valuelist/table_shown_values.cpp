/*
 * Answers the export's questions about lines, rows and cells straight from the table and keeps
 * only a reference to it, so an answer reflects the table at the time of the call. Lines count by
 * their place among the shown lines and rows by data row, both from 0. A line index outside the
 * list gives an empty text or nullopt before the table is touched.
 */
#include "mainwindow/valuelist/table_shown_values.h"

#include "foundation/time/markers.h"
#include "foundation/util/number_texts.h"

#include <algorithm>

namespace mainwindow::valuelist {

int TableShownValues::lineCount() const {
    return static_cast<int>(table_.lines().size());
}

int TableShownValues::rowCount() const {
    // The rows between the header and the statistics rows; a read-out lock may hold back entries.
    return std::max(0, table_.RowLimit() - MainListTable::kHeaderRows - MainListTable::kStatisticsRows);
}

QString TableShownValues::description(int line, int mask) const {
    if (line < 0 || line >= lineCount())
        return {};
    return TDLineView(*table_.lines()[static_cast<std::size_t>(line)]).getErstelletext(mask);
}

QString TableShownValues::statisticText(int line, ShownStatistic which) const {
    if (line < 0 || line >= lineCount())
        return {};
    // The table's kinds: 0 minimum, 1 maximum, 2 mean.
    const int kind = which == ShownStatistic::Minimum ? 0 : which == ShownStatistic::Maximum ? 1 : 2;
    TDLine& shown = *table_.lines()[static_cast<std::size_t>(line)];
    const double value = table_.rowsStatistic(shown, kind);
    if (foundation::time::compWrongData(value))
        return {};
    return foundation::util::fixedText(value, TDLineView(shown).getNkStellen());
}

QString TableShownValues::timeText(int row) const {
    // Both bounds are needed, as the row limit and the number of entries can differ: with 10 rows
    // but 7 entries, row 7 already gives an empty text.
    if (row < 0 || row >= std::min(rowCount(), table_.rowEntryCount()))
        return {};
    return table_.timeText(table_.rowEntry(row));
}

std::optional<foundation::time::TimeStamp> TableShownValues::timeStamp(int row) const {
    if (row < 0 || row >= std::min(rowCount(), table_.rowEntryCount()))
        return std::nullopt;
    const TTimeEntry& entry = table_.rowEntry(row);
    return foundation::time::TimeStamp{entry.time, entry.ms, table_.zeroBased()};
}

QString TableShownValues::valueText(int line, int row) const {
    if (line < 0 || line >= lineCount() || row < 0)
        return {};
    return table_.cellText(MainListTable::kHeaderRows + row, MainListTable::kFirstLineColumn + line);
}

std::optional<ShownNumber> TableShownValues::valueNumber(int line, int row) const {
    if (line < 0 || line >= lineCount() || row < 0 || row >= std::min(rowCount(), table_.rowEntryCount()))
        return std::nullopt;
    // As the table's cell: no sample, a marker and, in only-limits mode, a value without limit state
    // are not numbers.
    const TDLine& shown = *table_.lines()[static_cast<std::size_t>(line)];
    TWertAnZeitRecord value;
    // valueAt must come first: it fills the record whose value and state the other two conditions
    // read.
    if (!table_.valueAt(shown, table_.rowEntry(row), value) || foundation::time::compWrongData(value.value) ||
        (table_.onlyLimits() && value.state == 0))
        return std::nullopt;
    return ShownNumber{value.value, TDLineView(shown).getNkStellen()};
}

}  // namespace mainwindow::valuelist
