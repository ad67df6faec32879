/*
 * Presents the rows and columns of a list view to Qt item views without keeping a copy, reading
 * the list afresh on each request. A change signal from the list resets the whole model. Once the
 * list is destroyed the QPointer is null, so counts become zero and data empty.
 */
#include "foundation/controls/od_list_model.h"

#include "foundation/controls/od_list_view.h"

namespace foundation::controls {

TODListModel::TODListModel(TODCustomListView* view, QObject* parent) : QAbstractTableModel(parent), view_(view) {
    // The signal does not say what changed, so only a full reset fits. Passing this as context
    // ends the connection with the model.
    connect(view, &TODCustomListView::contentChanged, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

int TODListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !view_ ? 0 : view_->Items().Count();
}

int TODListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !view_ ? 0 : view_->Columns().Count();
}

QVariant TODListModel::data(const QModelIndex& index, int role) const {
    if (!view_ || !index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        return cellText(view_->Items().Strings(index.row()), index.column()).toString();
    }
    if (role == Qt::TextAlignmentRole) {
        // Any alignment other than Right is shown as left.
        return view_->Columns().Items(index.column()).Alignment == TODAlignment::Right
                   ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                   : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return {};
}

QVariant TODListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (!view_ || role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
        section >= columnCount()) {
        return {};
    }
    return view_->Columns().Items(section).Name;
}

}  // namespace foundation::controls
