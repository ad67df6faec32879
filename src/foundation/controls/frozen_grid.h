#pragma once
// A table with frozen header rows and frozen columns as four views over the same model: the header
// rows above the body rows, the locked columns at the left beside the columns that scroll sideways.
// The body's vertical scroll bar is always there and the header rows leave its width free, so that
// both scroll sideways alike and their columns stay above each other; the locked columns go up and
// down with the body. The caller hides the rows and columns each view does not show. Main thread.

class QGridLayout;
class QTableView;
class QWidget;

namespace foundation::controls {

struct FrozenGridViews {
    QTableView* lockedHeader;
    QTableView* header;
    QTableView* lockedBody;
    QTableView* body;
};

// The grid holding the views (and the place beside the body's scroll bar), their scrolling tied.
QGridLayout* arrangeFrozenGrid(QWidget* parent, const FrozenGridViews& views);

}  // namespace foundation::controls
