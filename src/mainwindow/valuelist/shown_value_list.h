#pragma once
// What the export reads of a value list: the list as the user sees it (the lines shown, in column
// order, and the rows of the table), with every text formed as the table shows it. The table
// window's model implements it; tests use a small fake.

#include "foundation/time/stamp_text.h"

#include <QString>

#include <optional>

namespace mainwindow::valuelist {

// A value cell as a number: its text is fixedText(value, decimals).
struct ShownNumber {
    double value = 0;
    int decimals = 0;
};

// The three statistics of a line.
enum class ShownStatistic { Mean, Minimum, Maximum };

class ShownValueList {
public:
    virtual ~ShownValueList() = default;

    // The lines shown (table columns from 2 on) and the data rows of the table.
    virtual int lineCount() const = 0;
    virtual int rowCount() const = 0;

    // The line's description with the given mask (1 device address, 3 device and channel, 4 sensor,
    // 8 unit, 16 comment).
    virtual QString description(int line, int mask) const = 0;
    // The statistic of the line over the span of the table's rows, formatted with the line's
    // decimals as the table formats values; empty when the statistic is a marker.
    virtual QString statisticText(int line, ShownStatistic which) const = 0;
    // The time text of data row `row` (0 is the first data row), as in the table.
    virtual QString timeText(int row) const = 0;
    // The same time as a stamp whose text (foundation::time::writeStampText) is timeText(row), for
    // the export to form it without the text; nullopt when the row has no time. By default no stamp
    // is offered.
    virtual std::optional<foundation::time::TimeStamp> timeStamp(int /*row*/) const { return std::nullopt; }
    // The cell of the line at data row `row` as the table shows it: empty without a sample (and for
    // a value without limit state in only-limits mode), "-" or the pump texts for markers, otherwise
    // the value with the line's decimals in the user's decimal separator.
    virtual QString valueText(int line, int row) const = 0;
    // The same cell as a number when the table shows it as the value with the line's decimals (not
    // empty, no marker); nullopt otherwise. The export then forms the cell without its text. By
    // default no cell is offered.
    virtual std::optional<ShownNumber> valueNumber(int /*line*/, int /*row*/) const { return std::nullopt; }
};

}  // namespace mainwindow::valuelist
