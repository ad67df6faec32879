#pragma once
// The item model of a value list's table: a thin adapter over MainListTable, which computes every
// text and look when a cell is painted. A new row arrives as one row insertion, never as a reset, so
// a table of millions of rows stays responsive.

#include "mainwindow/valuelist/main_list_table.h"

#include <QAbstractTableModel>

namespace mainwindow::ui {

class MainListModel : public QAbstractTableModel, public valuelist::MainListListener {
    Q_OBJECT
public:
    explicit MainListModel(valuelist::MainListTable& table, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The role that tells the delegate a value is switched off.
    static constexpr int kSwitchedOffRole = Qt::UserRole + 1;

signals:
    void headerRowsToggled();
    void scrollToEndRequested();

private:
    void aboutToReset() override;
    void resetDone() override;
    void rowsAboutToInsert(int first, int last) override;
    void rowsInserted() override;
    void cellsChanged(int firstRow, int firstColumn, int lastRow, int lastColumn) override;
    void headerRowsChanged() override;
    void scrollToEnd() override;

    valuelist::MainListTable& table_;
};

}  // namespace mainwindow::ui
