// The columns of the owner-drawn list view and its header: the cursor test over the column edges,
// header presses that sort, edge drags and double clicks that size a column.

#include "foundation/controls/od_list_view.h"

#include <QFontMetrics>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace foundation::controls {

// ---- columns ----

TODColumnItem& TODColumns::Items(int index) {
    if (index < 0 || index >= Count()) {
        throw std::out_of_range("List index out of bounds");
    }
    return items_[static_cast<std::size_t>(index)];
}

// Shares the range check of the non-const overload by casting const away; that overload only looks
// the item up, so nothing is changed.
const TODColumnItem& TODColumns::Items(int index) const {
    return const_cast<TODColumns*>(this)->Items(index);
}

TODColumnItem& TODColumns::Add(const QString& name, std::int32_t width, TODSortMode mode, TODAlignment align) {
    TODColumnItem item;
    item.Name = name;
    item.Width = width;
    item.SortMode = mode;
    item.Alignment = align;
    items_.push_back(item);
    // A column set may have no view. With one, header, rows and horizontal scroll range all depend
    // on the widths.
    if (view_) {
        view_->InvalidateHeader();
        view_->InvalidateDetail();
        view_->SetHorzScrollRange();
    }
    return items_.back();
}

void TODColumns::Clear() {
    items_.clear();
    if (view_) {
        // The sort column is reset directly, since SetSortCriteria returns at once when there are
        // no columns.
        view_->sortedColumn_ = 0;
        view_->sortedDirection_ = TODListViewSortedDir::sdAscending;
        view_->InvalidateHeader();
        view_->InvalidateDetail();
        view_->SetHorzScrollRange();
    }
}

// Replaces the columns but keeps sorting by the same caption where it can, because an index may
// mean another column in the new set. Caption and flag are taken before Clear, which empties the
// items and sets the sort column to 0. A caption that is not found falls back to column 0, and the
// direction starts again as ascending.
void TODColumns::Assign(const TODColumns& other) {
    QString sortName;
    bool sorted = false;
    if (view_ && view_->sortedColumn_ < Count()) {
        sortName = items_[static_cast<std::size_t>(view_->sortedColumn_)].Name;
        sorted = view_->sorted_;
    }
    Clear();
    items_ = other.items_;
    if (view_) {
        view_->InvalidateHeader();
        view_->InvalidateDetail();
        view_->SetHorzScrollRange();
        view_->SetSortCriteria(sorted, std::max(0, IndexOf(sortName)), TODListViewSortedDir::sdAscending);
    }
}

// Ignores case. The first of several equal captions wins, and -1 means none matches.
int TODColumns::IndexOf(const QString& name) const {
    for (int i = 0; i < Count(); ++i) {
        if (items_[static_cast<std::size_t>(i)].Name.compare(name, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

// Raises a width that is too small to kMinWidth. A bad index throws from Items before anything
// changes.
void TODColumns::SetWidth(int index, std::int32_t width) {
    Items(index).Width = std::max(width, TODColumnItem::kMinWidth);
    if (view_) {
        view_->InvalidateHeader();
        view_->InvalidateDetail();
        view_->SetHorzScrollRange();
    }
}

void TODColumns::SetName(int index, const QString& name) {
    Items(index).Name = name;
    if (view_) {
        view_->InvalidateHeader();
    }
}

// Adds one pixel per column for the line after it, so widths 50 and 80 give 132.
std::int32_t TODColumns::TotalWidth() const {
    std::int32_t sum = 0;
    for (const TODColumnItem& c : items_) {
        sum += c.Width + 1;
    }
    return sum;
}

// ---- header ----

void TODCustomListView::cursorTest(QPoint pos) {
    if (!GetHeaderRect().contains(pos)) {
        headerSizing_ = false;
        viewport()->unsetCursor();
        return;
    }
    // x follows the right edge of each column in viewport coordinates, so it starts left of zero
    // when scrolled.
    int x = -horzOffset_;
    for (int c = 0; c < columns_.Count(); ++c) {
        x += columns_.Items(c).Width;
        // An edge is caught from up to 7 pixels on either side, and the leftmost match wins. With
        // an edge at 100 and the pointer at 95, edgeOffset_ becomes 5, which later keeps the
        // sizing line on the edge instead of under the pointer.
        const int edge = x - pos.x();
        if (std::abs(edge) < 8 && columns_.Items(c).Sizeable) {
            resizeColumn_ = c;
            edgeOffset_ = edge;
            headerSizing_ = true;
            viewport()->setCursor(Qt::SplitHCursor);
            return;
        }
        x += 1;
    }
    headerSizing_ = false;
    viewport()->unsetCursor();
}

// Relies on cursorTest having just run for the same position: headerSizing_ decides between a
// press on a caption and the drag of an edge.
void TODCustomListView::HeaderMouseDown(Qt::MouseButton button, bool dbl, QPoint pos) {
    if (button != Qt::LeftButton) {
        return;
    }
    if (!headerSizing_) {
        int x = -horzOffset_;
        for (int c = 0; c < columns_.Count(); ++c) {
            const QRect cell(x, 0, columns_.Items(c).Width, headerHeight_);
            if (cell.contains(pos)) {
                if (columns_.Items(c).SortMode != TODSortMode::None) {
                    pressedColumn_ = c;
                    pressedRect_ = cell;
                    pressedLook_ = true;
                    headerCapture_ = true;
                    InvalidateHeader();
                }
                return;
            }
            x += columns_.Items(c).Width + 1;
        }
        return;
    }
    if (resizeColumn_ < 0) {
        return;
    }
    // A double click fits the column at once. Capture is switched off so that the release that
    // follows does not apply a drag as well.
    if (dbl) {
        headerCapture_ = false;
        sizingLineShown_ = false;
        AutoSizeColumn(resizeColumn_, true);
        return;
    }
    headerCapture_ = true;
    resizeStartX_ = sizingLineX_ = pos.x() + edgeOffset_;
}

void TODCustomListView::HeaderMouseMove(QPoint pos) {
    if (!headerCapture_) {
        return;
    }
    // A pressed caption takes precedence over sizing, as resizeColumn_ may still hold the column
    // of an earlier edge test.
    if (pressedColumn_ >= 0) {
        const bool inside = pressedRect_.contains(pos);
        if (inside != pressedLook_) {
            pressedLook_ = inside;
            InvalidateHeader();
        }
        return;
    }
    if (resizeColumn_ < 0) {
        return;
    }
    int x = std::max(0, std::min(pos.x() + edgeOffset_, viewport()->width() - 1));
    const int width = columns_.Items(resizeColumn_).Width;
    // Keeps the future width at 16 or more. With width 100 and start 100, a pointer at 10 would
    // give 10, so the line stops at 16. Only the line moves here; the column changes on release.
    if (width + x - resizeStartX_ <= 15) {
        x = resizeStartX_ - width + 16;
    }
    sizingLineX_ = x;
    sizingLineShown_ = true;
    viewport()->update();
}

void TODCustomListView::HeaderMouseUp(Qt::MouseButton button, QPoint pos) {
    if (button != Qt::LeftButton || !headerCapture_) {
        return;
    }
    headerCapture_ = false;
    if (pressedColumn_ >= 0) {
        const int column = pressedColumn_;
        pressedLook_ = false;
        InvalidateHeader();
        // Leaving the caption before the release cancels the sort, though OnHeaderClick is still
        // called. A second click on the sorted column turns the direction round; another column
        // starts with the current one.
        if (pressedRect_.contains(pos)) {
            TODListViewSortedDir dir = sortedDirection_;
            if (sorted_ && sortedColumn_ == column) {
                dir = dir == TODListViewSortedDir::sdAscending ? TODListViewSortedDir::sdDescending
                                                               : TODListViewSortedDir::sdAscending;
            }
            SetSortCriteria(true, column, dir);
        }
        pressedColumn_ = -1;
        if (OnHeaderClick) {
            OnHeaderClick(*this);
        }
        return;
    }
    if (resizeColumn_ >= 0) {
        const bool shown = sizingLineShown_;
        sizingLineShown_ = false;
        viewport()->update();
        // Without a move no line was shown, so a plain click on an edge leaves the width alone. A
        // start of 100 and a line at 130 widen a column of 100 to 130.
        if (shown) {
            columns_.SetWidth(resizeColumn_, columns_.Items(resizeColumn_).Width + sizingLineX_ - resizeStartX_);
        }
    }
}

void TODCustomListView::AutoSizeColumn(int column, bool withHeader) {
    if (column < 0 || column >= columns_.Count()) {
        return;
    }
    const QFontMetrics fm(font());
    int headerPart = 12;
    if (withHeader) {
        // The caption's margin is forced to an odd number: ascent 13 and descent 3 give 28, raised
        // to 29.
        int e = fm.ascent() - fm.descent() + 18;
        if (e % 2 == 0) {
            ++e;
        }
        headerPart = fm.horizontalAdvance(columns_.Items(column).Name) + e;
        if (headerPart < 13) {
            headerPart = 12;
        }
    }
    // The widest row counts, measured as the sum of its parts in this column, so the cost grows
    // with rows times parts. An empty list leaves 12.
    int content = 12;
    for (int r = 0; r < items_.Count(); ++r) {
        int w = 0;
        for (const auto& part : parts_) {
            w += part->GetWidth(r, column);
        }
        content = std::max(content, w);
    }
    columns_.SetWidth(column, std::max(headerPart, content));
}

}  // namespace foundation::controls
