/*
 * Keeps the table model of a value list: one column for each line and one row for each distinct
 * sample time of all lines. Adding a line merges its times into the shared rows; later samples
 * arrive through UpdateForAdded and become single rows or a batch. Cell texts are not stored but
 * looked up in the lines by the row's time. rowLimit_ is the table's size, normally the entries
 * plus three header and three statistics rows, and a lock holds it still while entries keep
 * arriving. The listener must hear of each structural change before and after it happens.
 */
#include "mainwindow/valuelist/main_list_table.h"

#include "foundation/colors/limit_colors.h"
#include "foundation/text/lang.h"
#include "foundation/time/markers.h"
#include "foundation/time/rlm.h"
#include "foundation/util/handles.h"
#include "foundation/util/number_texts.h"
#include "measuring/line/dline.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace mainwindow::valuelist {

namespace ft = foundation::time;
using foundation::text::GetText;
using measuring::line::TStatistics;

namespace {
// Header row 0 shows device and channel, row 1 sensor and unit, row 2 the name.
constexpr std::array<std::int32_t, 3> kMainListHeaderMasks{3, 12, 128};
}  // namespace

// The one key marks this table's notifications at every line, so unregister removes them without
// touching those of other observers.
MainListTable::MainListTable() : observerKey_(foundation::util::createDiaHandle()) {
    rows_.OnAccept = [this](const TTimeEntry* entry) { return acceptEntry(*entry); };
}

// The lines hold callbacks that capture this table, so they must be taken back before it goes.
MainListTable::~MainListTable() {
    for (auto it = lines_.rbegin(); it != lines_.rend(); ++it)
        unregister(*it);
}

// ---------------------------------------------------------------------------------------------
// lines

void MainListTable::SettDLineList(const std::vector<TDLine*>& lines) {
    if (listener_)
        listener_->aboutToReset();
    // Keeps AddALine and deleteALine from sending resets of their own inside the one reset
    // announced above.
    rebuilding_ = true;
    while (!lines_.empty())
        deleteALine(lines_.back());
    clearTable();
    for (TDLine* line : lines)
        AddALine(line);
    rebuilding_ = false;
    // The lock is not asked here: a new set of lines gets its full size even in a locked table.
    if (rowLimit_ < rows_.Count() + 6)
        rowLimit_ = rows_.Count() + 6;
    if (listener_)
        listener_->resetDone();
}

void MainListTable::clearTable() {
    rows_.Clear();
    rows_.millisecondRows = false;
    // One less than the smallest full size, 0 + 6, so the next adjustment takes effect even when
    // no entry follows.
    rowLimit_ = 5;
}

// Returns false for a null line, a line whose channel is not activated, a handle already shown,
// and a line that a limit list does not keep.
bool MainListTable::AddALine(TDLine* line) {
    if (line == nullptr || !line->IstKanalAktiviert(1))
        return false;
    for (const TDLine* shown : lines_)
        if (shown->identity().LineHandle == line->identity().LineHandle)
            return false;
    if (!rebuilding_ && listener_)
        listener_->aboutToReset();
    lines_.push_back(line);
    // One line with milliseconds switches the whole table. This must come before fillColumn,
    // because the flag decides which entries count as equal.
    if (!rows_.millisecondRows)
        rows_.millisecondRows = line->getMSecUsed();
    // A limit list does not listen for added samples, so it shows the state at the time of
    // filling.
    if (!onlyLimits_ && notices_)
        listeners_[line] = notices_->listen(*line, [this](TDLine& l, std::int32_t first, std::int32_t last) {
            UpdateForAdded(l, first, last);
        });
    line->addUpdateNotify(observerKey_, [](TDLine&, int) {});
    line->addDestroyNotify(observerKey_, [this](TDLine& l) { LineDestroy(&l); });
    bool kept = true;
    // A limit list keeps only lines that report errors. The line is already registered at this
    // point, so deleteALine has to undo that as well.
    if (onlyLimits_ && !line->ErrorsOccured()) {
        const bool wasRebuilding = rebuilding_;
        rebuilding_ = true;  // the reset started above ends below
        deleteALine(line);
        rebuilding_ = wasRebuilding;
        kept = false;
    } else {
        fillColumn(line);
    }
    if (!rebuilding_) {
        if (!locked_ && rowLimit_ < rows_.Count() + 6)
            rowLimit_ = rows_.Count() + 6;
        if (listener_)
            listener_->resetDone();
    }
    return kept;
}

// The line enters its times into the shared rows. Times already there are refused by the list,
// which is how several lines come to share a row.
void MainListTable::fillColumn(TDLine* line) {
    line->TimeMonsterListFuellen(zeroBased_ ? 1 : 0, rows_, onlyLimits_ ? 1 : 0);
}

void MainListTable::unregister(TDLine* line) {
    // A line has an entry here only when AddALine found a notice source, so notices_ is needed
    // only inside this branch.
    if (const auto it = listeners_.find(line); it != listeners_.end()) {
        notices_->unlisten(it->second);
        listeners_.erase(it);
    }
    line->delUpdateNotify(observerKey_);
    line->delDestroyNotify(observerKey_);
}

// Takes the line and its callbacks out but leaves the rows alone: times that only this line had
// remain as rows. A line that is not shown is ignored without a notice.
void MainListTable::deleteALine(TDLine* line) {
    const auto it = std::find(lines_.begin(), lines_.end(), line);
    if (it == lines_.end())
        return;
    if (!rebuilding_ && listener_)
        listener_->aboutToReset();
    unregister(line);
    lines_.erase(it);
    if (!rebuilding_ && listener_)
        listener_->resetDone();
}

// Gives null for the number and time columns and for columns past the last line, so callers that
// have not checked the column must test the result.
TDLine* MainListTable::lineOfColumn(int column) const {
    const int i = column - kFirstLineColumn;
    if (i < 0 || i >= static_cast<int>(lines_.size()))
        return nullptr;
    return lines_[static_cast<std::size_t>(i)];
}

// The column must be that of a shown line; the result of lineOfColumn is used without a test.
int MainListTable::columnWidth(int column) const {
    return TDLineView(*lineOfColumn(column)).display().CellWidth;
}

void MainListTable::setColumnWidth(int column, int width) {
    lineOfColumn(column)->SetCellWidth(width);
}

// ---------------------------------------------------------------------------------------------
// rows

void MainListTable::setTimeRange(bool active, std::int32_t from, std::int32_t to) {
    // Applies to later insertions only; rows already in the table are not tested again.
    rangeActive_ = active;
    rangeFrom_ = from;
    rangeTo_ = to;
}

bool MainListTable::acceptEntry(const TTimeEntry& entry) const {
    // Both ends are included and only seconds are compared: with an end of 100, an entry at 100 s
    // and 999 ms is still accepted.
    return !rangeActive_ || (entry.time >= rangeFrom_ && entry.time <= rangeTo_);
}

bool MainListTable::insertEntry(const TTimeEntry& entry) {
    int index = 0;
    // Range and duplicates are tested before the listener is told, since it must not be promised a
    // row that the list then refuses. The search also yields the position to announce.
    if (!acceptEntry(entry) || rows_.find(entry, index))
        return false;
    // Only a table that shows every row grows with it; a locked one keeps its size until unlocked.
    const bool grows = !locked_ && rowLimit_ == rows_.Count() + 6;
    if (grows && listener_)
        listener_->rowsAboutToInsert(index + kHeaderRows, index + kHeaderRows);
    if (rows_.Add(std::make_unique<TTimeEntry>(entry)) < 0) {
        return false;
    }
    if (grows) {
        ++rowLimit_;
        if (listener_)
            listener_->rowsInserted();
    } else if (listener_) {
        // The table keeps its size, but entries behind the new one move down a row, so all cells
        // below the headers are reported as changed.
        listener_->cellsChanged(kHeaderRows, 0, rowLimit_ - 1, columnCount() - 1);
    }
    return true;
}

// Lets the table catch up with its entries. With 20 entries and a limit of 18 the wanted size is
// 26, and rows 18 to 25 are announced as new. The statistics rows move to the new end, so the
// cells are reported as changed too.
void MainListTable::raiseRowLimit(bool notify) {
    const int wanted = rows_.Count() + 6;
    if (rowLimit_ >= wanted)
        return;
    const int first = rowLimit_;
    if (notify && listener_)
        listener_->rowsAboutToInsert(first, wanted - 1);
    rowLimit_ = wanted;
    if (notify && listener_) {
        listener_->rowsInserted();
        listener_->cellsChanged(kHeaderRows, 0, rowLimit_ - 1, columnCount() - 1);
    }
}

void MainListTable::setLock(bool on) {
    if (on) {
        locked_ = true;
        return;
    }
    // Unlocking first makes room for the entries that arrived under the lock and then shows the
    // newest ones.
    raiseRowLimit(true);
    locked_ = false;
    if (listener_)
        listener_->scrollToEnd();
}

void MainListTable::UpdateForAdded(TDLine& line, std::int32_t first, std::int32_t last) {
    if (noNewRows_)
        return;
    // Samples deleted meanwhile can leave indices of a notice beyond the count.
    last = std::min(last, measuring::line::TDLineView(line).getAnzahl());
    // Sample indices start at 1. If the limits cross after both corrections, nothing is added.
    first = std::max(first, 1);
    if (first == last)
        addSampleRow(line, last);
    else if (first < last)
        addBatchRows(line, first, last);
}

void MainListTable::addSampleRow(TDLine& line, std::int32_t index) {
    const measuring::line::TDLineView view(line);
    const std::int32_t time = view.getDatenTimeZB(zeroBased_ ? 1 : 0, index);
    const std::int32_t ms = view.getMSecTime(index);
    if (time == ft::kInvalidTime)
        return;
    const TTimeEntry entry{time, ms};
    // Another line often delivers its value for the time just added. No row is needed then, only a
    // fresh look at this line's column.
    const bool sameAsLast =
        rows_.Count() > 0 &&
        tMainListMonsterList::compareEntries(rows_.at(rows_.Count() - 1), entry, rows_.millisecondRows) == 0;
    if (!sameAsLast) {
        if (insertEntry(entry) && !locked_ && listener_)
            listener_->scrollToEnd();
        return;
    }
    const auto it = std::find(lines_.begin(), lines_.end(), &line);
    if (it == lines_.end() || !listener_)
        return;
    const int column = kFirstLineColumn + static_cast<int>(it - lines_.begin());
    // Covers the last data row and the three statistics rows: with 10 entries and a limit of 16
    // these are rows 12 to 15.
    listener_->cellsChanged(rowLimit_ - 4, column, rowLimit_ - 1, column);
}

// Collects the new times first and then adds them within a single reset, instead of sending one
// notice for each row.
void MainListTable::addBatchRows(TDLine& line, std::int32_t first, std::int32_t last) {
    const TDLineView view(line);
    std::vector<TTimeEntry> fresh;
    for (std::int32_t i = first; i <= last; ++i) {
        const std::int32_t time = view.getDatenTimeZB(zeroBased_ ? 1 : 0, i);
        if (time == ft::kInvalidTime)
            continue;
        const TTimeEntry entry{time, view.getMSecTime(i)};
        int index = 0;
        if (acceptEntry(entry) && !rows_.find(entry, index))
            fresh.push_back(entry);
    }
    if (fresh.empty()) {
        // Samples rewritten at shown times (a recalculation): only the column's texts change.
        const auto it = std::find(lines_.begin(), lines_.end(), &line);
        if (it != lines_.end() && listener_) {
            const int column = kFirstLineColumn + static_cast<int>(it - lines_.begin());
            listener_->cellsChanged(kHeaderRows, column, rowLimit_ - 1, column);
        }
        return;
    }
    // Only a table that shows every row grows with it; a locked one keeps its size until unlocked.
    const bool grows = !locked_ && rowLimit_ == rows_.Count() + 6;
    if (listener_)
        listener_->aboutToReset();
    for (const TTimeEntry& entry : fresh)
        rows_.Add(std::make_unique<TTimeEntry>(entry));  // refused (and freed): a time the batch holds twice
    if (grows)
        rowLimit_ = rows_.Count() + 6;
    if (listener_) {
        listener_->resetDone();
        if (!locked_)
            listener_->scrollToEnd();
    }
}

// ---------------------------------------------------------------------------------------------
// header rows

void MainListTable::setHeaderRowVisible(int row, bool visible) {
    // The row is 0-based here, unlike the tag of toggleHeaderRow, and at() throws when it is out
    // of range.
    headerVisible_.at(static_cast<std::size_t>(row)) = visible;
    if (listener_)
        listener_->headerRowsChanged();
}

void MainListTable::toggleHeaderRow(int tag) {
    if (tag < 1 || tag > 3)
        return;
    auto& flag = headerVisible_[static_cast<std::size_t>(tag - 1)];
    flag = !flag;
    // At least one header row stays visible: switching off the last one brings back the first, so
    // toggling tag 1 when it is alone changes nothing.
    if (visibleHeaderRows() == 0)
        headerVisible_[0] = true;
    if (listener_)
        listener_->headerRowsChanged();
}

int MainListTable::visibleHeaderRows() const {
    return static_cast<int>(std::count(headerVisible_.begin(), headerVisible_.end(), true));
}

// cellText puts the titles of the number and time columns in this row, directly above the data.
// With no row visible it falls back to 0.
int MainListTable::lastVisibleHeaderRow() const {
    for (int r = 2; r >= 0; --r)
        if (headerVisible_[static_cast<std::size_t>(r)])
            return r;
    return 0;
}

// ---------------------------------------------------------------------------------------------
// texts

QString MainListTable::timeText(const TTimeEntry& entry) const {
    QString text = zeroBased_ ? ft::rlm().ReturnDateTimeStringZB(entry.time)
                              : ft::rlm().ReturnDateTimeString(entry.time);
    // Milliseconds are padded to three digits, so 7 ms reads ".007"; entries without them end at
    // the seconds.
    if (entry.ms != ft::kInvalidTime)
        text += QLatin1Char('.') + QStringLiteral("%1").arg(entry.ms, 3, 10, QLatin1Char('0'));
    return text;
}

QString MainListTable::valueText(const TDLine& line, double value) {
    // The two pump markers are matched before the general marker test, so they show their own
    // texts and not "-".
    if (value == ft::kPumpStart)
        return GetText(1883, QStringLiteral("StResPumpeStart"));
    if (value == ft::kPumpStop)
        return GetText(1884, QStringLiteral("StResPumpeStop"));
    if (ft::compWrongData(value))
        return QStringLiteral("-");
    return foundation::util::fixedText(value, line.getNkStellen()).remove(QLatin1Char(' '));
}

// An entry without milliseconds is looked up by its second alone. False means the line has no
// sample at that time, which leaves the cell empty.
bool MainListTable::valueAt(const TDLine& line, const TTimeEntry& entry, TWertAnZeitRecord& out) const {
    const std::uint8_t zb = zeroBased_ ? 1 : 0;
    if (entry.ms != ft::kInvalidTime)
        line.getWertAnZeitZBmSec(zb, entry.time, out, entry.ms);
    else
        line.getWertAnZeitZB(zb, entry.time, out);
    return out.found != 0;
}

// While measuring, the line's running statistics are used; otherwise they are worked out over the
// rows shown.
double MainListTable::statistic(TDLine& line, int kind) const {
    if (measuring_ && measuring_()) {
        TStatistics stats{};
        line.getOnlinestat(stats);
        return stats[static_cast<std::size_t>(kind)];
    }
    return rowsStatistic(line, kind);
}

// Sets the line's own low and high limits to the span of the rows before asking for statistics, so
// calling it changes the line. The first and last rows give the span because the list is sorted.
// An empty table uses the active time range, or yields no value without one.
double MainListTable::rowsStatistic(TDLine& line, int kind) const {
    if (rows_.Count() == 0 && !rangeActive_)
        return ft::kNoValue;
    const std::uint8_t zb = zeroBased_ ? 1 : 0;
    if (rows_.Count() == 0) {
        line.setLow(zb, rangeFrom_);
        line.setHigh(zb, rangeTo_);
    } else {
        line.setLow(zb, rows_.at(0).time);
        line.setHigh(zb, rows_.at(rows_.Count() - 1).time);
    }
    TStatistics stats{};
    line.GetStatistics(0, stats);
    return stats[static_cast<std::size_t>(kind)];
}

QString MainListTable::cellText(int row, int column) const {
    if (lines_.empty() || row < 0 || row >= rowLimit_ || column < 0 || column >= columnCount())
        return {};
    if (row < kHeaderRows) {
        if (column >= kFirstLineColumn)
            return lineOfColumn(column)->getErstelletext(kMainListHeaderMasks[static_cast<std::size_t>(row)]);
        if (row != lastVisibleHeaderRow())
            return {};
        return column == 0 ? GetText(1200, QStringLiteral("StResMainListNo"))
                           : GetText(1199, QStringLiteral("StResMainListDateTime"));
    }
    if (isStatisticsRow(row)) {
        const int kind = statisticsKind(row);
        if (column == 0)
            return {};
        if (column == 1) {
            static const std::array<std::pair<int, const char*>, 3> names{
                {{1258, "StResMin"}, {1259, "StResMax"}, {1260, "StResMittel"}}};
            const auto& n = names[static_cast<std::size_t>(kind)];
            return GetText(n.first, QString::fromLatin1(n.second));
        }
        TDLine* line = lineOfColumn(column);
        const double value = statistic(*line, kind);
        if (ft::compWrongData(value))
            return {};
        return foundation::util::fixedText(value, line->getNkStellen());
    }
    const int index = row - kHeaderRows;
    if (index >= rows_.Count())
        return {};
    const TTimeEntry& entry = rows_.at(index);
    // Data begins in row 3, so the first entry is numbered 1.
    if (column == 0)
        return QString::number(row - 2);
    if (column == 1)
        return timeText(entry);
    const TDLine* line = lineOfColumn(column);
    TWertAnZeitRecord value;
    if (!valueAt(*line, entry, value))
        return {};
    // In a limit list, values with state 0 stay blank so that the others stand out; markers are
    // still shown.
    if (!ft::compWrongData(value.value) && onlyLimits_ && value.state == 0)
        return {};
    return valueText(*line, value.value);
}

// Later tests override earlier ones, so a limit wins over its pre-limit: with a pre-limit of 80
// and an upper limit of 100, a value of 120 passes both and ends with the colour for the limit.
// Limits that hold a marker are not set and are skipped.
std::optional<std::uint32_t> MainListTable::statisticColor(const TDLine& line, double value) {
    if (ft::compWrongData(value))
        return std::nullopt;
    const auto& colors = foundation::colors::LimitColors();
    std::optional<std::uint32_t> color;
    auto set = [](double limit) { return !ft::compWrongData(limit); };
    const double preMax = line.GetValue(4);
    const double preMin = line.GetValue(3);
    const double lower = line.GetValue(1);
    const double upper = line.GetValue(2);
    // The colour constants count from 1 and the table from 0, hence the subtraction here and in
    // cellLook.
    if (set(preMax) && value > preMax)
        color = colors[foundation::colors::AboveUpperPreLimit - 1].color;
    if (set(preMin) && value < preMin)
        color = colors[foundation::colors::BelowLowerPreLimit - 1].color;
    if (set(lower) && value < lower)
        color = colors[foundation::colors::BelowLowerLimit - 1].color;
    if (set(upper) && value > upper)
        color = colors[foundation::colors::AboveUpperLimit - 1].color;
    return color;
}

CellLook MainListTable::cellLook(int row, int column) const {
    CellLook look;
    if (lines_.empty() || row < 0 || row >= rowLimit_ || column < 0 || column >= columnCount())
        return look;
    if (row < kHeaderRows) {
        look.bold = true;
        return look;
    }
    if (isStatisticsRow(row)) {
        look.bold = true;
        // The number and time columns have no line, so their statistics cells are only bold.
        if (TDLine* line = lineOfColumn(column))
            look.textColor = statisticColor(*line, statistic(*line, statisticsKind(row)));
        return look;
    }
    const int index = row - kHeaderRows;
    const TDLine* line = lineOfColumn(column);
    if (line == nullptr || index >= rows_.Count())
        return look;
    TWertAnZeitRecord value;
    if (!valueAt(*line, rows_.at(index), value) || ft::compWrongData(value.value))
        return look;
    look.switchedOff = value.valid == 0;
    // States 1 to 4 select a limit colour; any other state keeps the default text colour.
    if (value.state >= 1 && value.state <= 4)
        look.textColor = foundation::colors::LimitColors()[value.state - 1u].color;
    return look;
}

}  // namespace mainwindow::valuelist
