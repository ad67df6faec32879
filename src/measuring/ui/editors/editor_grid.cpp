/*
 * Builds the read-only grid, fills it and colours its invalid rows. The filler stores a row's
 * validity in its cells under kInvalidEntryRole, and the delegate reads that role when a cell is
 * drawn, so entries and colours change together by refilling.
 */
#include "measuring/ui/editors/editor_grid.h"

#include "foundation/dialogs/form_helpers.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableWidget>

#include <algorithm>

namespace measuring::editors {

namespace {
const QColor kInvalidFace(255, 255, 0);
const QColor kInvalidHighlight(255, 0, 0);
}  // namespace

void InvalidRowDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    // Comes first, as it fills the option from the index and could overwrite colours set earlier.
    QStyledItemDelegate::initStyleOption(option, index);
    if (!index.data(kInvalidEntryRole).toBool())
        return;
    option->backgroundBrush = kInvalidFace;
    option->palette.setColor(QPalette::Highlight, kInvalidHighlight);
}

QTableWidget* makeEditorGrid(const QStringList& headings, QWidget* parent) {
    auto* grid = new QTableWidget(1, static_cast<int>(headings.size()), parent);
    grid->setHorizontalHeaderLabels(headings);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->setVisible(false);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setItemDelegate(new InvalidRowDelegate(grid));
    return grid;
}

void fillEditorGrid(QTableWidget* grid, const std::vector<GridRow>& rows) {
    // Keeps the grid from reporting the replaced items to its listeners as changes.
    const QSignalBlocker quiet(grid);
    const int count = std::max(static_cast<int>(rows.size()), 1);
    grid->setRowCount(count);
    for (int r = 0; r < count; ++r) {
        // Null for the blank row of an empty list, whose cells get no text and do not count as
        // invalid.
        const GridRow* row = r < static_cast<int>(rows.size()) ? &rows[static_cast<std::size_t>(r)] : nullptr;
        for (int c = 0; c < grid->columnCount(); ++c) {
            auto* item = new QTableWidgetItem(row && c < row->cells.size() ? row->cells[c] : QString());
            item->setData(kInvalidEntryRole, row != nullptr && !row->valid);
            grid->setItem(r, c, item);
        }
    }
    grid->viewport()->update();
}

void selectGridRow(QTableWidget* grid, int row) {
    const QSignalBlocker quiet(grid);
    grid->setCurrentCell(row, 0);
    grid->selectRow(row);
}

void fixSizeAndCentre(QWidget* window) {
    // The size is fixed after the layout has settled it, and centring comes last because it
    // depends on the final size.
    window->adjustSize();
    window->setFixedSize(window->size());
    foundation::dialogs::centreOnScreen(window);
}

}  // namespace measuring::editors
