#include "foundation/controls/column_fit.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QTableView>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

namespace foundation::controls {

namespace {

QHeaderView* columnHeader(QAbstractItemView& view) {
    if (auto* tree = qobject_cast<QTreeView*>(&view))
        return tree->header();
    if (auto* table = qobject_cast<QTableView*>(&view))
        return table->horizontalHeader();
    return nullptr;
}

}  // namespace

void widenColumnsToContents(QAbstractItemView& view) {
    QHeaderView* header = columnHeader(view);
    if (view.model() == nullptr || header == nullptr)
        return;
    for (int c = 0; c < view.model()->columnCount(); ++c) {
        if (header->isSectionHidden(c))
            continue;
        int needed = view.sizeHintForColumn(c);
        if (!header->isHidden())
            needed = std::max(needed, header->sectionSizeHint(c));
        if (needed > header->sectionSize(c))
            header->resizeSection(c, needed);
    }
}

void keepColumnsWideEnough(QAbstractItemView& view) {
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
