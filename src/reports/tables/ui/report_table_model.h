#pragma once
// The report table as an item model for the report window's views: texts right-aligned, bold rows
// bold. Main thread only.

#include "reports/tables/report_table.h"

#include <QAbstractTableModel>

namespace reports::tables::ui {

class ReportTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    ReportTableModel(const ReportTable& table, QObject* parent) : QAbstractTableModel(parent), table_(table) {}

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : table_.rowCount(); }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : table_.columnCount();
    }
    QVariant data(const QModelIndex& index, int role) const override;
    // The table was built again.
    void refresh() {
        beginResetModel();
        endResetModel();
    }

private:
    const ReportTable& table_;
};

}  // namespace reports::tables::ui
