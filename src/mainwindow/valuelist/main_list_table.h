#pragma once
// The table of a value list without its window: which lines are shown, the sorted row list, and for
// every cell its text and its look, computed when asked and never stored. The window's item model
// (ui/valuelist/main_list_model.h) shows it; the export and the printout read the same texts.
//
// Table rows: 0-2 the header rows (descriptions), 3 .. RowLimit-4 the data rows (row r shows row
// entry r - 3), then minimum, maximum and mean. Columns: 0 the row number, 1 the time, c >= 2 line
// c - 2.
//
// Main thread only. The lines are not owned; the table registers observers with them under its own
// key and leaves them when a line goes or the table is destroyed. New samples reach it as index
// ranges through the program's sample notices (setSampleNotices), one notice per batch.

#include "mainwindow/valuelist/main_list_rows.h"
#include "measuring/formula/context.h"
#include "measuring/line/line_view.h"
#include "measuring/line/sample_notices.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace mainwindow::valuelist {

// The table reads its lines through the view; the files that change values (editing, switching,
// recalculating) and the observer registrations include dline.h themselves.
using measuring::line::TDLine;
using measuring::line::TDLineView;
using measuring::line::TWertAnZeitRecord;

// What the table tells the view that shows it.
class MainListListener {
public:
    virtual ~MainListListener() = default;
    virtual void aboutToReset() {}
    virtual void resetDone() {}
    // Table rows [first, last] are about to appear / have appeared.
    virtual void rowsAboutToInsert(int /*first*/, int /*last*/) {}
    virtual void rowsInserted() {}
    // The texts of these cells may have changed.
    virtual void cellsChanged(int /*firstRow*/, int /*firstColumn*/, int /*lastRow*/, int /*lastColumn*/) {}
    // A header row was shown or hidden.
    virtual void headerRowsChanged() {}
    // New rows arrived and the table is not locked: show its end.
    virtual void scrollToEnd() {}
};

// The look of a cell beyond its text.
struct CellLook {
    bool bold = false;
    // A limit colour (Windows colour value, 0x00BBGGRR); none: the normal text colour.
    std::optional<std::uint32_t> textColor;
    // The value was switched off: yellow background (red with white text while selected).
    bool switchedOff = false;
};

// One selected block of table cells (inclusive).
struct CellRange {
    int firstRow;
    int firstColumn;
    int lastRow;
    int lastColumn;
};

class MainListTable {
public:
    static constexpr int kHeaderRows = 3;
    static constexpr int kStatisticsRows = 3;
    static constexpr int kFirstLineColumn = 2;

    MainListTable();
    ~MainListTable();
    MainListTable(const MainListTable&) = delete;
    MainListTable& operator=(const MainListTable&) = delete;

    void setListener(MainListListener* listener) { listener_ = listener; }
    // Where the table hears of new samples; set before the first line is added. Without it the
    // table adds no rows for new samples.
    void setSampleNotices(measuring::line::SampleNotices* notices) { notices_ = notices; }

    // ---- lines (`SettDLineList`, `AddALine`, `deleteALine`, `LineDestroy`)
    void SettDLineList(const std::vector<TDLine*>& lines);
    // False when the line was not taken (none, already shown, channel not active, or removed again in
    // only-limits mode because it has no marker or limit samples).
    bool AddALine(TDLine* line);
    void deleteALine(TDLine* line);
    void LineDestroy(TDLine* line) { deleteALine(line); }
    const std::vector<TDLine*>& lines() const { return lines_; }
    // Samples first..last of one line were stored (its sample notice): a row for each new time.
    void UpdateForAdded(TDLine& line, std::int32_t first, std::int32_t last);

    // ---- modes
    void setOnlyLimits(bool on) { onlyLimits_ = on; }
    bool onlyLimits() const { return onlyLimits_; }
    void setZeroBased(bool on) { zeroBased_ = on; }
    bool zeroBased() const { return zeroBased_; }
    // Rows outside [from, to] (both included) are refused while active.
    void setTimeRange(bool active, std::int32_t from, std::int32_t to);
    bool timeRangeActive() const { return rangeActive_; }
    std::int32_t timeRangeFrom() const { return rangeFrom_; }
    std::int32_t timeRangeTo() const { return rangeTo_; }
    void setNoNewRows(bool on) { noNewRows_ = on; }
    // The read-out lock: rows are still added while it is set, but the table does not grow.
    void setLock(bool on);
    bool locked() const { return locked_; }
    // The samples carry milliseconds (taken from the first line that has them).
    bool millisecondRows() const { return rows_.millisecondRows; }
    // Whether the statistics come from the lines' online statistics (a measurement runs).
    void setMeasuringQuery(std::function<bool()> query) { measuring_ = std::move(query); }

    // ---- header rows (tags 1-3 of the header choice toggle rows 0-2)
    bool headerRowVisible(int row) const { return headerVisible_.at(static_cast<std::size_t>(row)); }
    void setHeaderRowVisible(int row, bool visible);
    // Toggles header row tag - 1; when all three are then hidden, row 0 is shown again.
    void toggleHeaderRow(int tag);
    int visibleHeaderRows() const;
    // The last visible header row: it carries the texts of the number and time columns.
    int lastVisibleHeaderRow() const;

    // ---- shape
    int RowLimit() const { return rowLimit_; }
    int rowEntryCount() const { return rows_.Count(); }
    int columnCount() const { return kFirstLineColumn + static_cast<int>(lines_.size()); }
    const TTimeEntry& rowEntry(int index) const { return rows_.at(index); }
    bool isDataRow(int row) const { return row >= kHeaderRows && row < rowLimit_ - kStatisticsRows; }
    bool isStatisticsRow(int row) const { return row >= rowLimit_ - kStatisticsRows && row < rowLimit_; }
    // 0 minimum, 1 maximum, 2 mean.
    int statisticsKind(int row) const { return row - (rowLimit_ - kStatisticsRows); }
    TDLine* lineOfColumn(int column) const;
    // The width of a line column, kept in its line (`SetCellWidth`).
    int columnWidth(int column) const;
    void setColumnWidth(int column, int width);

    // ---- texts and looks
    QString cellText(int row, int column) const;
    CellLook cellLook(int row, int column) const;
    // The time text of a row entry: the date and time (or the duration when zero-based) and, when the
    // entry has milliseconds, "." and at least three digits.
    QString timeText(const TTimeEntry& entry) const;
    // The text of a value of the line, as a data cell shows it (markers included).
    static QString valueText(const TDLine& line, double value);
    // The value of the line at the entry's time; false when the line has no sample there.
    bool valueAt(const TDLine& line, const TTimeEntry& entry, TWertAnZeitRecord& out) const;
    // Minimum (0), maximum (1) or mean (2) of the line over the rows (the online statistics while
    // measuring); the no-value marker without.
    double statistic(TDLine& line, int kind) const;
    // The same over the rows also while measuring.
    double rowsStatistic(TDLine& line, int kind) const;
    // The look of a statistic against the line's limits (strict comparisons).
    static std::optional<std::uint32_t> statisticColor(const TDLine& line, double value);

    // ---- changing values
    // A data cell of a line column with a sample at its time, outside only-limits mode.
    bool canEdit(int row, int column) const;
    // Empty or "-" stores the no-value marker; a number with "," or "." is stored; any other text is
    // refused (false) and the value stays.
    bool setCellText(int row, int column, const QString& text);
    // Sets the switched-on flag of every value (markers excepted) in the ranges whose columns are all
    // line columns; the number of values written.
    int switchValues(const std::vector<CellRange>& ranges, bool on);
    // A double click on a data cell: toggles that value (not a marker).
    bool toggleValue(int row, int column);
    // "Berechnen": compiles the formula with the one variable "S" (a compile error is reported through
    // the context and answers nullopt); then every value in the ranges, markers included, becomes the
    // formula's result for S = the value (the no-value marker when the evaluation fails). The number of
    // values written.
    std::optional<int> recalculate(const std::vector<CellRange>& ranges, const QString& formula,
                                   measuring::formula::FormulaContext& context);

private:
    bool acceptEntry(const TTimeEntry& entry) const;
    // Inserts one entry (the caller's); false when it was refused.
    bool insertEntry(const TTimeEntry& entry);
    void fillColumn(TDLine* line);
    void clearTable();
    void raiseRowLimit(bool notify);
    void unregister(TDLine* line);
    // Calls visit(line, sample index, value) for each sample in the line columns of the ranges.
    void forEachSelected(const std::vector<CellRange>& ranges,
                         const std::function<void(TDLine&, const TWertAnZeitRecord&)>& visit) const;
    bool writeBack(TDLine& line, std::int32_t index,
                   const std::function<bool(measuring::line::TWertRecord&)>& change);

    // The row of one new sample, as the rows follow a measurement sample by sample.
    void addSampleRow(TDLine& line, std::int32_t index);
    // The rows of a batch (a read-out), with one reset of the view; a batch that brings no new time
    // (a recalculation) only refreshes the line's column.
    void addBatchRows(TDLine& line, std::int32_t first, std::int32_t last);

    MainListListener* listener_ = nullptr;
    measuring::line::SampleNotices* notices_ = nullptr;
    std::map<const TDLine*, measuring::line::SampleNotices::ListenerId> listeners_;
    std::vector<TDLine*> lines_;
    tMainListMonsterList rows_;
    std::int32_t observerKey_;
    int rowLimit_ = 5;
    bool onlyLimits_ = false;
    bool zeroBased_ = false;
    bool rangeActive_ = false;
    std::int32_t rangeFrom_ = 0;
    std::int32_t rangeTo_ = 0;
    bool noNewRows_ = false;
    bool locked_ = false;
    bool rebuilding_ = false;
    std::array<bool, 3> headerVisible_{true, true, true};
    std::function<bool()> measuring_;
};

}  // namespace mainwindow::valuelist
