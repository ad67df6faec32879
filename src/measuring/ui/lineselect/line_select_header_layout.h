#pragma once
// The tree's column header of the line selection list as the layout store sees it. Both the list
// (which owns it) and its layout code need the whole class.

#include "measuring/lineselect/header_state_check.h"
#include "measuring/lineselect/line_columns.h"
#include "measuring/ui/lineselect/line_select_list.h"

#include <QByteArray>
#include <QHeaderView>

namespace measuring::lineselect {

// QHeaderView's own state: section order, widths, hidden sections, sort column and direction.
class TVNLineSelectList::HeaderLayout final : public ColumnHeader {
public:
    explicit HeaderLayout(QHeaderView& header) : header_(header) {}
    QByteArray saveLayout() const override { return header_.saveState(); }
    // Qt trusts the counts inside a state: a damaged one never reaches it.
    bool restoreLayout(const QByteArray& layout) override {
        return headerStateFits(layout, header_.count()) && header_.restoreState(layout);
    }

private:
    QHeaderView& header_;
};

}  // namespace measuring::lineselect
