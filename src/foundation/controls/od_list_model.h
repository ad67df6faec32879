#pragma once
// The rows of an owner-drawn list view as a table model for other item views: one model row per
// row, one model column per column, the cell texts as display data and the captions as headers.

#include <QAbstractTableModel>
#include <QPointer>

namespace foundation::controls {

class TODCustomListView;

class TODListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TODListModel(TODCustomListView* view, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QPointer<TODCustomListView> view_;
};

}  // namespace foundation::controls
