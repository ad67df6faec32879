/*
 * Answers the views cell by cell straight from the referenced table and keeps no copy of its texts
 * or bold flags, so after each rebuild of the table refresh() has to reset the model.
 */
#include "reports/tables/ui/report_table_model.h"

#include <QFont>

namespace reports::tables::ui {

QVariant ReportTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    switch (role) {
        case Qt::DisplayRole:
            return table_.cell(index.row(), index.column()).text;
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        case Qt::FontRole:
            if (table_.isBold(index.row())) {
                QFont font;
                font.setBold(true);
                return font;
            }
            return {};
        default:
            return {};
    }
}

}  // namespace reports::tables::ui
