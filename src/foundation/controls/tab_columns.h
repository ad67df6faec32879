#pragma once
// Rows whose fields are separated by TAB characters (the line lists' "name TAB sensor TAB unit ..."),
// shown in columns: each column as wide as its widest field, so that a long field never pushes the
// fields after it out of line. The columns follow the rows as they are filled, added or changed.

#include <QAbstractItemView>
#include <QStyledItemDelegate>

#include <vector>

namespace foundation::controls {

class TabColumnsDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // Space between a field and the next column.
    static constexpr int kColumnGap = 12;

    explicit TabColumnsDelegate(QAbstractItemView& view);

    // The left edge of each column, from the start of a row's text; one more entry than columns, the
    // last the end of the widest row.
    const std::vector<int>& columnLefts() const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void measure() const;

    QAbstractItemView& view_;
    mutable std::vector<int> lefts_;
    mutable bool stale_ = true;
};

// Shows the view's TAB-separated rows in columns (installs a TabColumnsDelegate on it).
void showTabFieldsInColumns(QAbstractItemView& view);

}  // namespace foundation::controls
