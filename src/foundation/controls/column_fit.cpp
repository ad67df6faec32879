#include "foundation/controls/column_fit.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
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

// Rows measured for a column: enough for any list a window fills, and a bound for long ones.
constexpr int kRowsMeasured = 500;
// The room an item view's style leaves around a cell's text.
constexpr int kCellMargins = 8;

// The width a column's cells take, from the model: the view need not be shown yet (a view measures
// only the rows it shows, and none before it is laid out).
int cellsWidth(const QAbstractItemView& view, int column) {
    int widest = 0;
    for (int r = 0, rows = std::min(view.model()->rowCount(), kRowsMeasured); r < rows; ++r)
        widest = std::max(widest, cellWidth(view, view.model()->index(r, column)));
    return widest;
}

}  // namespace

int cellWidth(const QAbstractItemView& view, const QModelIndex& index) {
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty())
        return 0;
    const QFontMetrics metrics = view.fontMetrics();
    int w = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        w = std::max(w, metrics.horizontalAdvance(line));
    if (index.data(Qt::DecorationRole).isValid())
        w += view.iconSize().width() + 4;
    if (index.data(Qt::CheckStateRole).isValid())
        w += 20;
    // A tree's first column leaves room for its branches.
    const auto* tree = qobject_cast<const QTreeView*>(&view);
    if (index.column() == 0 && tree != nullptr && tree->rootIsDecorated())
        w += tree->indentation();
    return w + kCellMargins;
}

void widenColumnsToContents(QAbstractItemView& view) {
    QHeaderView* header = columnHeader(view);
    if (view.model() == nullptr || header == nullptr)
        return;
    for (int c = 0; c < view.model()->columnCount(); ++c) {
        if (header->isSectionHidden(c))
            continue;
        int needed = cellsWidth(view, c);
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
