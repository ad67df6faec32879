#pragma once
// Columns whose set width would cut what they show: a list's columns keep the widths their window
// gives them as the least, and grow where a heading or a row needs more.

#include <QAbstractItemView>

namespace foundation::controls {

// The width the cell at index needs to show its text whole: text, icon, check box, a tree's
// branches and the style's margins.
int cellWidth(const QAbstractItemView& view, const QModelIndex& index);

// Widens each visible column of view (a tree or a table) that is narrower than its heading or its
// widest row; never narrows one.
void widenColumnsToContents(QAbstractItemView& view);

// Widens the columns again whenever rows come into view (filled, added, reset) or its headings change;
// a width set afterwards (by the user, by a stored layout) stays.
void keepColumnsWideEnough(QAbstractItemView& view);

}  // namespace foundation::controls
