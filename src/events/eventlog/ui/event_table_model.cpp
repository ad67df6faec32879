/*
 * Serves a view cell by cell: a request for a cell finds its record in the store, builds the
 * answer while the list lock is held and releases the lock before returning. The number of rows
 * comes from count_, which is set at construction and afterwards changes only in refresh. Until
 * refresh runs, the view keeps the old row count even if the store has changed, and a row whose
 * record is not found yields an empty value or the handle -1.
 */
#include "events/eventlog/ui/event_table_model.h"

#include "events/eventlog/cell_texts.h"
#include "events/store/event_file_facade.h"

#include <QBrush>
#include <QColor>
#include <QFont>

#include <algorithm>

namespace events::eventlog {

EventTableModel::EventTableModel(std::uint8_t kind, QObject* parent)
    : QAbstractTableModel(parent), kind_(kind) {
    if (const tEventFile* store = eventFile())
        count_ = countOf(*store, kind_);
}

int EventTableModel::rowCount(const QModelIndex& parent) const {
    // A count of 0 still gives one row; data and handleAt turn it away because row 0 is not below
    // count_.
    return parent.isValid() ? 0 : std::max<std::int32_t>(count_, 1);
}

int EventTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columnsOf(kind_).size());
}

QVariant EventTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (role != Qt::DisplayRole && role != Qt::FontRole && role != Qt::ForegroundRole)
        return {};
    tEventFile* store = eventFile();
    if (!store || index.row() >= count_)
        return {};
    store->LockList();
    // View rows start at 0 and store positions at 1, so row 0 asks for item 1.
    const EventRecord* record = store->getNamedItem(index.row() + 1, kind_);
    QVariant out;
    if (record) {
        if (role == Qt::DisplayRole) {
            out = cellText(*record, kind_, index.column());
        } else if (kind_ == kLimitViolation && isPreAlarmRow(*record)) {
            if (role == Qt::FontRole) {
                QFont bold;
                bold.setBold(true);
                out = bold;
            } else {
                out = QBrush(QColor(251, 138, 0));
            }
        } else if (kind_ == kSensorBreak && logTimeouts_ && role == Qt::ForegroundRole) {
            out = QBrush(record->get(field::SampleKind) != 0 ? QColor(255, 0, 0) : QColor(0, 0, 0));
        }
    }
    store->UnlockList();
    return out;
}

QVariant EventTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return columnHeading(kind_, section);
}

Qt::ItemFlags EventTableModel::flags(const QModelIndex& index) const {
    // Rows are browsed and chosen; no cell is ever edited.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void EventTableModel::refresh() {
    const tEventFile* store = eventFile();
    const std::int32_t count = store ? countOf(*store, kind_) : 0;
    if (count == count_) {
        // An equal count does not mean equal events, as the store's view may have been replaced,
        // so the cells are read again.
        if (count_ > 0)
            emit dataChanged(index(0, 0), index(count_ - 1, columnCount() - 1));
        return;
    }
    // Going from 0 to 1 event inserts nothing, as row 0 is already there; from 0 to 3 inserts rows
    // 1 to 2, and from 5 to 7 rows 5 to 6. count_ changes between the begin and end calls, as Qt
    // expects.
    if (count > count_) {
        // The first event of a kind takes the place of the blank row.
        const int first = std::max<std::int32_t>(count_, 1);
        if (count > first) {
            beginInsertRows({}, first, count - 1);
            count_ = count;
            endInsertRows();
        } else {
            count_ = count;
        }
        emit dataChanged(index(0, 0), index(count_ - 1, columnCount() - 1));
        return;
    }
    beginResetModel();
    count_ = count;
    endResetModel();
}

std::int32_t EventTableModel::handleAt(int row) const {
    tEventFile* store = eventFile();
    if (!store || row < 0 || row >= count_)
        return -1;
    store->LockList();
    const EventRecord* record = store->getNamedItem(row + 1, kind_);
    const std::int32_t handle = record ? record->handle() : -1;
    store->UnlockList();
    return handle;
}

}  // namespace events::eventlog
