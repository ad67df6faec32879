/*
 * Serves a flat table over lines it does not own. buildRows turns the source list into rows,
 * showInitialCheckState sets their boxes from the working copy, and setChecked and setCheckedRows
 * write changes back into that copy. The working copy decides what is chosen, so a chosen line
 * stays chosen while the filter hides its row. Lines taken from either list are watched, and
 * lineDestroyed takes a dying line out of rows and copy. Changes reach the destChanged hook
 * through depth_ and pending_, which merge a batch into one call.
 */
#include "measuring/lineselect/line_select_model.h"

#include "measuring/observer_key.h"
#include "measuring/lineselect/line_columns.h"
#include "measuring/lineselect/line_order.h"

#include <QSize>

#include <algorithm>

namespace measuring::lineselect {

LineSelectModel::LineSelectModel(QObject* parent) : QAbstractTableModel(parent), key_(nextObserverKey()) {}

LineSelectModel::~LineSelectModel() {
    // The registered callbacks capture this, so they must be gone before the model is. Destroyed
    // lines have already left watched_, which makes each pointer here usable.
    for (TDLine* line : watched_)
        line->delDestroyNotify(key_);
}

// --- lists ---

void LineSelectModel::SetSourceLineList(const LineList* list) {
    source_ = list;
    // The gone lines are known only by address, and a new line may be created at an old one.
    // Forgetting them here means the list handed over must hold living lines only.
    gone_.clear();
    InitTreeAndShowCheckState();
}

void LineSelectModel::SetDestLineList(LineList* list) {
    dest_ = list;
    working_.reset();
    if (list) {
        working_.emplace();
        for (TDLine* line : *list) {
            // Null and destroyed lines stay out of the copy, so ApplyListUpdates also drops them
            // from the destination list.
            if (line && !gone_.count(line)) {
                working_->push_back(line);
                watch(line);
            }
        }
    }
    // The boxes come or go: every row's check state and flags are new.
    if (!rows_.empty())
        emit dataChanged(index(0, kMainColumn), index(rowCount() - 1, kMainColumn), {Qt::CheckStateRole});
    showInitialCheckState();
}

void LineSelectModel::ApplyListUpdates() {
    if (working_ && dest_)
        *dest_ = *working_;
}

int LineSelectModel::GetCheckCount() const {
    return static_cast<int>(std::count_if(rows_.begin(), rows_.end(), [](const Row& r) { return r.checked; }));
}

void LineSelectModel::InitTreeAndShowCheckState() {
    buildRows();
    showInitialCheckState();
}

// The unit text in column 2 is tested first, so the hook is asked only about lines that pass the
// unit filter.
bool LineSelectModel::offered(TDLine& line) const {
    if (!filter_.isEmpty() && !filter_.accepts(columnText(line, 2)))
        return false;
    return !hooks_.filter || hooks_.filter(line);
}

void LineSelectModel::buildRows() {
    // The reset encloses the sort as well, so a view never reads the rows in unsorted order. It
    // also invalidates the view's indices, unlike sortBy, which moves them along.
    beginResetModel();
    rows_.clear();
    if (source_) {
        for (TDLine* line : *source_) {
            if (!line || gone_.count(line))
                continue;
            // Lines are watched before the filter decides. A hidden line can be destroyed too, and
            // the next build would otherwise read its dead pointer from the source list.
            watch(line);
            if (offered(*line))
                rows_.push_back({line, false});
        }
    }
    applySort();
    endResetModel();
}

void LineSelectModel::showInitialCheckState() {
    if (!source_)
        return;
    BeginUpdate();
    for (Row& row : rows_)
        row.checked = false;
    // A working line without a row gives -1 and is passed over; it stays in the copy unchecked by
    // any box.
    if (working_) {
        for (TDLine* line : *working_) {
            const int row = rowOf(line);
            if (row >= 0)
                rows_[static_cast<std::size_t>(row)].checked = true;
        }
    }
    if (!rows_.empty())
        emit dataChanged(index(0, kMainColumn), index(rowCount() - 1, kMainColumn), {Qt::CheckStateRole});
    EndUpdate();
}

// --- filter and row height ---

void LineSelectModel::setFilterText(const QString& text) {
    filter_.setText(text);
    InitTreeAndShowCheckState();
}

void LineSelectModel::setItemHeight(int height) {
    itemHeight_ = std::max(height, 0);
    BeginUpdate();
    InitTreeAndShowCheckState();
    EndUpdate();
}

// --- update batches ---

void LineSelectModel::BeginUpdate() {
    ++depth_;
}

// Batches nest: with two open, the first EndUpdate only lowers depth_ to 1 and the second raises
// the hook. A surplus call leaves the depth at 0.
void LineSelectModel::EndUpdate() {
    if (depth_ > 0)
        --depth_;
    if (depth_ == 0 && pending_) {
        // Cleared before the hook runs, so a batch that the hook itself opens and closes does not
        // raise the same change again.
        pending_ = false;
        if (hooks_.destChanged)
            hooks_.destChanged();
    }
}

void LineSelectModel::DoDestchanged(bool changed) {
    // This assigns rather than accumulates, so false inside a batch withdraws a change marked
    // earlier in it.
    pending_ = changed;
    if (depth_ == 0 && pending_) {
        pending_ = false;
        if (hooks_.destChanged)
            hooks_.destChanged();
    }
}

// --- checking ---

bool LineSelectModel::addToWorking(TDLine* line) {
    // A line already in the copy is not entered twice, and false tells the caller that there is no
    // change to report.
    if (!working_ || std::find(working_->begin(), working_->end(), line) != working_->end())
        return false;
    working_->push_back(line);
    watch(line);
    return true;
}

bool LineSelectModel::removeFromWorking(TDLine* line) {
    if (!working_)
        return false;
    const auto it = std::find(working_->begin(), working_->end(), line);
    if (it == working_->end())
        return false;
    working_->erase(it);
    return true;
}

bool LineSelectModel::isChecked(int row) const {
    return row >= 0 && row < rowCount() && rows_[static_cast<std::size_t>(row)].checked;
}

bool LineSelectModel::setChecked(int row, bool checked) {
    if (!working_ || row < 0 || row >= rowCount())
        return false;
    TDLine* line = rows_[static_cast<std::size_t>(row)].line;
    // An unchanged state ends here, before couldCheck could put a needless question to the
    // operator.
    if (rows_[static_cast<std::size_t>(row)].checked == checked)
        return false;
    if (checked && hooks_.couldCheck && !hooks_.couldCheck(*line))
        return false;
    // The question may have built the rows again.
    if (lineAt(row) != line)
        return false;
    rows_[static_cast<std::size_t>(row)].checked = checked;
    emit dataChanged(index(row, kMainColumn), index(row, kMainColumn), {Qt::CheckStateRole});
    // From here on the line pointer is used instead of the row number, since the destChanged hook
    // may rebuild the rows.
    const bool changed = checked ? addToWorking(line) : removeFromWorking(line);
    if (changed)
        DoDestchanged(true);
    if (hooks_.checked)
        hooks_.checked(*line, checked);
    return true;
}

void LineSelectModel::setCheckedRows(const std::vector<int>& rows, bool checked) {
    if (!working_)
        return;
    // Comparing counts is enough because all rows get the same state, so the count can move in one
    // direction only. Checking rows 0 and 2 with 2 already checked takes it from 1 to 2 and raises
    // the change; repeating the call leaves it at 2.
    const int before = GetCheckCount();
    BeginUpdate();
    for (int row : rows) {
        if (row < 0 || row >= rowCount())
            continue;
        Row& r = rows_[static_cast<std::size_t>(row)];
        r.checked = checked;
        if (checked)
            addToWorking(r.line);
        else
            removeFromWorking(r.line);
        emit dataChanged(index(row, kMainColumn), index(row, kMainColumn), {Qt::CheckStateRole});
    }
    if (GetCheckCount() != before)
        DoDestchanged(true);
    EndUpdate();
}

// --- sorting ---

void LineSelectModel::headingClicked(int column) {
    // From the start state, a click on column 2 sorts ascending, a second click descending, and a
    // following click on column 4 stays descending.
    if (column == sortColumn_)
        sortOrder_ = sortOrder_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    sortBy(column, sortOrder_);
}

// Entry i of the result is the former row of the line now in row i. Fewer than two rows need no
// sorting and give an empty result.
std::vector<int> LineSelectModel::applySort() {
    if (sortColumn_ < 0 || rows_.size() < 2)
        return {};
    std::vector<const TDLine*> lines;
    lines.reserve(rows_.size());
    for (const Row& row : rows_)
        lines.push_back(row.line);
    const std::vector<int> positions = sortedPositions(lines, sortColumn_, sortOrder_);
    std::vector<Row> sorted;
    sorted.reserve(rows_.size());
    for (int p : positions)
        sorted.push_back(rows_[static_cast<std::size_t>(p)]);
    rows_ = std::move(sorted);
    return positions;
}

void LineSelectModel::sortBy(int column, Qt::SortOrder order) {
    sortColumn_ = column >= 0 && column < kColumnCount ? column : -1;
    sortOrder_ = order;
    if (sortColumn_ < 0)
        return;
    // Must come before the rows move, so that views can save what they hold by index.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const std::vector<int> positions = applySort();
    // Selection and current row follow their lines.
    std::vector<int> newRow(rows_.size());
    // Starts as the identity, which remains valid when applySort answers empty.
    for (std::size_t i = 0; i < rows_.size(); ++i)
        newRow[i] = static_cast<int>(i);
    // Inverts the permutation: positions 2, 0, 1 give newRow 1, 2, 0, so a selection on former row
    // 2 moves to row 0.
    for (std::size_t i = 0; i < positions.size(); ++i)
        newRow[static_cast<std::size_t>(positions[i])] = static_cast<int>(i);
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& i : from)
        to.append(index(newRow[static_cast<std::size_t>(i.row())], i.column()));
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void LineSelectModel::ResetSorting() {
    sortColumn_ = -1;
    // The rows were reordered in place, so the source order can only come from a new build. The
    // direction is kept for the next click.
    InitTreeAndShowCheckState();
}

// --- lines ---

TDLine* LineSelectModel::lineAt(int row) const {
    return row >= 0 && row < rowCount() ? rows_[static_cast<std::size_t>(row)].line : nullptr;
}

// Compares addresses without reading the line, so lineDestroyed may call it for a line that is
// going away.
int LineSelectModel::rowOf(const TDLine* line) const {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].line == line)
            return static_cast<int>(i);
    }
    return -1;
}

void LineSelectModel::watch(TDLine* line) {
    // The same line can arrive from the source list, the destination list and a check; the set
    // lets only the first arrival register.
    if (watched_.insert(line).second)
        line->addDestroyNotify(key_, [this](TDLine& l) { lineDestroyed(l); });
}

void LineSelectModel::lineDestroyed(TDLine& line) {
    gone_.insert(&line);
    // Must leave watched_ here, or the destructor would call into a destroyed line.
    watched_.erase(&line);
    const int row = rowOf(&line);
    if (row >= 0) {
        beginRemoveRows({}, row, row);
        rows_.erase(rows_.begin() + row);
        endRemoveRows();
    }
    if (removeFromWorking(&line))
        DoDestchanged(true);
}

// --- the item model ---

void LineSelectModel::setHeadings(const QStringList& headings) {
    headings_ = headings;
    emit headerDataChanged(Qt::Horizontal, 0, kColumnCount - 1);
}

int LineSelectModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int LineSelectModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant LineSelectModel::data(const QModelIndex& index, int role) const {
    const TDLine* line = lineAt(index.row());
    if (!line || index.column() < 0 || index.column() >= kColumnCount)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return cellText(*line, index.column());
    case Qt::CheckStateRole:
        // Without a working copy the role gets an empty value, so no box is drawn.
        if (index.column() == kMainColumn && working_)
            return rows_[static_cast<std::size_t>(index.row())].checked ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::SizeHintRole:
        return itemHeight_ > 0 ? QVariant(QSize(-1, itemHeight_)) : QVariant();
    default:
        return {};
    }
}

bool LineSelectModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || index.column() != kMainColumn)
        return false;
    // A partially checked value counts as unchecked.
    return setChecked(index.row(), static_cast<Qt::CheckState>(value.toInt()) == Qt::Checked);
}

Qt::ItemFlags LineSelectModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == kMainColumn && working_)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant LineSelectModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumnCount || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Sections beyond the headings supplied fall back to the text name: with three headings,
    // section 3 shows "StResVNTDesc".
    if (section < headings_.size())
        return headings_.at(section);
    return QString::fromLatin1(lineColumns()[static_cast<std::size_t>(section)].heading);
}

}  // namespace measuring::lineselect
