#pragma once
// The value list's table as the export reads it: the lines in column order, the data rows the table
// holds and every text as the table forms it. The statistics are those over the table's rows, also
// while a measurement runs (the table itself then shows the online statistics). Main thread, like the
// table; the table must outlive it.

#include "mainwindow/valuelist/main_list_table.h"
#include "mainwindow/valuelist/shown_value_list.h"

namespace mainwindow::valuelist {

class TableShownValues final : public ShownValueList {
public:
    explicit TableShownValues(const MainListTable& table) : table_(table) {}

    int lineCount() const override;
    int rowCount() const override;
    QString description(int line, int mask) const override;
    QString statisticText(int line, ShownStatistic which) const override;
    QString timeText(int row) const override;
    std::optional<foundation::time::TimeStamp> timeStamp(int row) const override;
    QString valueText(int line, int row) const override;
    std::optional<ShownNumber> valueNumber(int line, int row) const override;

private:
    const MainListTable& table_;
};

}  // namespace mainwindow::valuelist
