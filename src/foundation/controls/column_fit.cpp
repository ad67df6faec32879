#include "foundation/controls/column_fit.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>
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

// The width of the longest of the text's lines.
int widestLine(const QFontMetrics& metrics, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// The heading's own hint, and never less than its text with the margins, by the measure the cells
// use: the style's hint may round a short heading one pixel short.
int headingWidth(const QHeaderView& header, const QAbstractItemModel& model, int column) {
    const int text = widestLine(header.fontMetrics(), model.headerData(column, Qt::Horizontal).toString());
    return std::max(header.sectionSizeHint(column), text + kCellMargins);
}

// Widens the columns to the rows first..last (and the headings): only those rows are measured, so
// that a fill row by row costs each row once, and the view is right before it first paints.
void widenToRows(QAbstractItemView& view, int first, int last) {
    QHeaderView* header = columnHeader(view);
    const QAbstractItemModel* model = view.model();
    if (model == nullptr || header == nullptr)
        return;
    last = std::min({last, model->rowCount() - 1, first + kRowsMeasured - 1});
    for (int c = 0; c < model->columnCount(); ++c) {
        if (header->isSectionHidden(c))
            continue;
        int needed = header->isHidden() ? 0 : headingWidth(*header, *model, c);
        for (int r = first; r <= last; ++r)
            needed = std::max(needed, cellWidth(view, model->index(r, c)));
        if (needed > header->sectionSize(c))
            header->resizeSection(c, needed);
    }
}

}  // namespace

int cellWidth(const QAbstractItemView& view, const QModelIndex& index) {
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty())
        return 0;
    int w = widestLine(view.fontMetrics(), text);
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
    if (view.model() != nullptr)
        widenToRows(view, 0, view.model()->rowCount() - 1);
}

void keepColumnsWideEnough(QAbstractItemView& view) {
    QAbstractItemModel* model = view.model();
    if (model == nullptr)
        return;
    QObject::connect(model, &QAbstractItemModel::rowsInserted, &view,
                     [&view](const QModelIndex& parent, int first, int last) {
                         if (!parent.isValid())
                             widenToRows(view, first, last);
                     });
    // Only rows coming in (a fill) widen: a width the user or a stored layout sets afterwards stays.
    const auto all = [&view] { widenColumnsToContents(view); };
    QObject::connect(model, &QAbstractItemModel::modelReset, &view, all);
    QObject::connect(model, &QAbstractItemModel::headerDataChanged, &view, all);
    widenColumnsToContents(view);
}

}  // namespace foundation::controls
