/*
 * Adapts a computed table to Qt's item views and keeps no cell data of its own. Reads go from the
 * view through data() and flags() to the table on demand, and edits go back through setData(). In
 * the other direction the table calls the listener methods, which turn its notices into the
 * signals that Qt's model contract requires; the begin and end notices must therefore arrive in
 * pairs around the change they announce.
 */
#include "mainwindow/ui/valuelist/main_list_model.h"

#include "foundation/util/colorref.h"

#include <QColor>
#include <QFont>

namespace mainwindow::ui {

MainListModel::MainListModel(valuelist::MainListTable& table, QObject* parent)
    : QAbstractTableModel(parent), table_(table) {
    table_.setListener(this);
}

int MainListModel::rowCount(const QModelIndex& parent) const {
    // Cells have no children: a valid parent must answer 0, or Qt would take the flat table for a
    // tree.
    return parent.isValid() ? 0 : table_.RowLimit();
}

int MainListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : table_.columnCount();
}

QVariant MainListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return table_.cellText(index.row(), index.column());
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        case Qt::FontRole: {
            // An empty variant leaves the view's own font in place; the same holds for the colours
            // below.
            if (!table_.cellLook(index.row(), index.column()).bold)
                return {};
            QFont font;
            font.setBold(true);
            return font;
        }
        case Qt::ForegroundRole: {
            const auto look = table_.cellLook(index.row(), index.column());
            if (!look.textColor)
                return {};
            return foundation::util::fromColorRef(*look.textColor);
        }
        case Qt::BackgroundRole:
            if (table_.cellLook(index.row(), index.column()).switchedOff)
                return QColor(Qt::yellow);
            return {};
        case kSwitchedOffRole:
            return table_.cellLook(index.row(), index.column()).switchedOff;
        default:
            return {};
    }
}

bool MainListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid())
        return false;
    return table_.setCellText(index.row(), index.column(), value.toString());
}

Qt::ItemFlags MainListModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && table_.canEdit(index.row(), index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

void MainListModel::aboutToReset() {
    beginResetModel();
}

void MainListModel::resetDone() {
    endResetModel();
}

void MainListModel::rowsAboutToInsert(int first, int last) {
    // The range is inclusive, so one new row at index 12 arrives as (12, 12). The row count may
    // grow only after this call.
    beginInsertRows({}, first, last);
}

void MainListModel::rowsInserted() {
    endInsertRows();
}

void MainListModel::cellsChanged(int firstRow, int firstColumn, int lastRow, int lastColumn) {
    // An empty range, such as rows 5 to 4, has no cells to repaint and would give dataChanged a
    // reversed range.
    if (lastRow < firstRow || lastColumn < firstColumn)
        return;
    emit dataChanged(index(firstRow, firstColumn), index(lastRow, lastColumn));
}

void MainListModel::headerRowsChanged() {
    emit dataChanged(index(0, 0), index(valuelist::MainListTable::kHeaderRows - 1, columnCount() - 1));
    emit headerRowsToggled();
}

void MainListModel::scrollToEnd() {
    emit scrollToEndRequested();
}

}  // namespace mainwindow::ui
