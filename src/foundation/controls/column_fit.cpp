#include "foundation/controls/column_fit.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QTimer>

#include <algorithm>

namespace foundation::controls {

void widenColumnsToContents(QTreeView& view) {
    QHeaderView* header = view.header();
    if (view.model() == nullptr)
        return;
    for (int c = 0; c < view.model()->columnCount(); ++c) {
        if (view.isColumnHidden(c))
            continue;
        // Public in the base class, where the call still reaches the tree's own measure.
        int needed = static_cast<const QAbstractItemView&>(view).sizeHintForColumn(c);
        if (!header->isHidden())
            needed = std::max(needed, header->sectionSizeHint(c));
        if (needed > view.columnWidth(c))
            view.setColumnWidth(c, needed);
    }
}

void keepColumnsWideEnough(QTreeView& view) {
    QAbstractItemModel* model = view.model();
    if (model == nullptr)
        return;
    // Once the rows of a change are all in: a fill adds its rows one by one.
    auto* later = new QTimer(&view);
    later->setSingleShot(true);
    later->setInterval(0);
    QObject::connect(later, &QTimer::timeout, &view, [&view] { widenColumnsToContents(view); });
    const auto widen = [later] { later->start(); };
    QObject::connect(model, &QAbstractItemModel::rowsInserted, later, widen);
    QObject::connect(model, &QAbstractItemModel::modelReset, later, widen);
    QObject::connect(model, &QAbstractItemModel::dataChanged, later, widen);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, later, widen);
    QObject::connect(model, &QAbstractItemModel::headerDataChanged, later, widen);
    widenColumnsToContents(view);
}

}  // namespace foundation::controls
