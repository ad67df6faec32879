#pragma once
// What the variables and rules editors share: the read-only grid whose rows of invalid entries are
// drawn yellow (red where the row is selected), the grid's rows filled from the texts of each entry,
// and the fixed window size.

#include <QStringList>
#include <QStyledItemDelegate>

#include <vector>

class QTableWidget;
class QWidget;

namespace measuring::editors {

inline constexpr int kInvalidEntryRole = Qt::UserRole + 1;

// The cells of a row marked invalid: yellow in place of the grid's face colour, red in place of the
// highlight colour of the selected row.
class InvalidRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

// One row of the grid.
struct GridRow {
    QStringList cells;
    bool valid = true;
};

// A read-only grid with whole-row selection and the headings.
QTableWidget* makeEditorGrid(const QStringList& headings, QWidget* parent = nullptr);
// The grid shows one row per entry and at least one (empty) row.
void fillEditorGrid(QTableWidget* grid, const std::vector<GridRow>& rows);

// Makes the row active and selected without telling the grid's listeners.
void selectGridRow(QTableWidget* grid, int row);

// The window keeps its size: minimum and maximum are its size once laid out, and it sits centred.
void fixSizeAndCentre(QWidget* window);

}  // namespace measuring::editors
