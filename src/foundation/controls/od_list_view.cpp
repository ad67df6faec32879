/*
 * Runs the owner-drawn list: geometry, scrolling, selection, sorting, keyboard and mouse. Input
 * handlers turn keys and presses into SetItemSelection calls, which update the row flags,
 * selectedCount_ and itemIndex_ and then scroll the focused row into view. Row changes arrive at
 * rowsChanged, which keeps that state in step with the new row numbers. Repaints and scroll ranges
 * pass through functions that only set pending flags between BeginUpdate and EndUpdate; the
 * outermost EndUpdate carries them out. Header presses are handed to the header methods, which
 * come back through SetSortCriteria.
 */
#include "foundation/controls/od_list_view.h"

#include <QEvent>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>
#include <cstdlib>

namespace foundation::controls {

namespace {

// Integer multiply-divide to the nearest value.
int mulDiv(int a, int b, int c) {
    // The product is formed in 64 bits so that it cannot overflow, and half the divisor is added
    // away from zero before the division cuts off. 13 * 164 / 100 becomes (2132 + 50) / 100 = 21.
    // c must be positive.
    const long long p = static_cast<long long>(a) * b;
    return static_cast<int>((p + (p >= 0 ? c / 2 : -c / 2)) / c);
}

// QFontInfo gives the pixel size of the font really used, also when the font was set in points,
// where QFont itself reports -1.
int itemHeightFor(const QFont& font) {
    return mulDiv(std::abs(QFontInfo(font).pixelSize()), 164, 100);
}

// Drops the keypad and group-switch bits, because the handlers compare modifiers for equality.
Qt::KeyboardModifiers plainModifiers(Qt::KeyboardModifiers m) {
    return m & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

}  // namespace

// ---- the view ----

TODCustomListView::TODCustomListView(QWidget* parent)
    : QAbstractScrollArea(parent),
      items_(this),
      columns_(this),
      options_(opt(TODListViewOption::loShowHeader) | opt(TODListViewOption::loShowIndicators) |
               opt(TODListViewOption::loThumbTracking)) {
    resize(100, 100);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the viewport before painting, so the paint code has to cover every pixel
    // it is asked for.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves must arrive without a button held, or the cursor could not change over a column edge.
    viewport()->setMouseTracking(true);
    viewport()->setBackgroundRole(QPalette::Base);
    // The row height comes first, as the header height is derived from it.
    itemHeight_ = std::max(1, itemHeightFor(font()));
    headerHeightFromOptions();
    background_.OnChange = [this] { InvalidateDetail(); };
    InitParts();
    verticalScrollBar()->setRange(0, 0);
    horizontalScrollBar()->setRange(0, 0);
}

TODCustomListView::~TODCustomListView() = default;

void TODCustomListView::headerHeightFromOptions() {
    // A height of 0 hides the header: its rectangle then contains no point and the rows start at
    // the top.
    headerHeight_ = has(TODListViewOption::loShowHeader) ? itemHeight_ + 1 : 0;
}

void TODCustomListView::SetOptions(TODListViewOptions options) {
    if (options == options_) {
        return;
    }
    options_ = options;
    headerHeightFromOptions();
    verticalScrollBar()->setTracking(has(TODListViewOption::loThumbTracking));
    horizontalScrollBar()->setTracking(has(TODListViewOption::loThumbTracking));
    InvalidateHeader();
    InvalidateDetail();
    // Showing or hiding the header changes how many rows fit, and so the scroll range.
    SetVertScrollRange();
}

void TODCustomListView::SetItemHeight(int h) {
    // The height stays at 1 or more because ItemAtPos divides by it.
    h = std::max(h, 1);
    if (h == itemHeight_) {
        return;
    }
    itemHeight_ = h;
    headerHeightFromOptions();
    InvalidateHeader();
    InvalidateDetail();
    SetVertScrollRange();
}

void TODCustomListView::SetItemIndex(int row) {
    // -1 is allowed and clears the selection; any other row outside the list is ignored.
    if (row < -1 || row > items_.Count() - 1) {
        return;
    }
    SetItemSelection(row, TODSelectMode::Single);
}

void TODCustomListView::SetItemImage(const QImage& image) {
    itemImage_ = image;
    InvalidateDetail();
}

QColor TODCustomListView::Color() const {
    return palette().color(QPalette::Base);
}

bool TODCustomListView::hasViewFocus() const {
    return hasFocus();
}

// ---- update lock ----

void TODCustomListView::BeginUpdate() {
    // Calls may be nested; only the outermost pair locks and unlocks.
    if (updateCount_++ == 0) {
        SetUpdateState(true);
    }
}

void TODCustomListView::EndUpdate() {
    // An EndUpdate without its BeginUpdate is ignored, so the count never goes below zero.
    if (updateCount_ > 0 && --updateCount_ == 0) {
        SetUpdateState(false);
    }
}

void TODCustomListView::SetUpdateState(bool updating) {
    updating_ = updating;
    viewport()->setUpdatesEnabled(!updating);
    if (updating) {
        return;
    }
    // The flags are copied and cleared before the work starts, so a request made during it is not
    // wiped out afterwards. updating_ is already false here; otherwise these calls would only set
    // the flags again.
    const bool header = pendingHeader_, rows = pendingRows_, vert = pendingVert_, horz = pendingHorz_;
    pendingHeader_ = pendingRows_ = pendingVert_ = pendingHorz_ = false;
    if (header) {
        InvalidateHeader();
    }
    if (rows) {
        InvalidateDetail();
    }
    if (vert) {
        SetVertScrollRange();
    }
    if (horz) {
        SetHorzScrollRange();
    }
}

void TODCustomListView::InvalidateHeader() {
    if (updating_) {
        pendingHeader_ = true;
        return;
    }
    viewport()->update(GetHeaderRect());
}

void TODCustomListView::InvalidateDetail() {
    if (updating_) {
        pendingRows_ = true;
        return;
    }
    viewport()->update(GetDetailRect());
}

void TODCustomListView::InvalidateItem(int row) {
    if (updating_) {
        pendingRows_ = true;
        return;
    }
    // A row of -1, meaning no focus, is taken as row 0, which costs one needless repaint at most.
    // The rectangle is widened to the viewport, since GetItemRect covers just the columns and
    // moves with the horizontal offset.
    QRect r = GetItemRect(std::max(row, 0));
    r.setLeft(0);
    r.setRight(viewport()->width());
    viewport()->update(r);
}

// ---- geometry ----

QRect TODCustomListView::GetHeaderRect() const {
    return QRect(0, 0, viewport()->width(), headerHeight_);
}

QRect TODCustomListView::GetDetailRect() const {
    return QRect(0, headerHeight_, viewport()->width(), std::max(0, viewport()->height() - headerHeight_));
}

int TODCustomListView::GetItemsShown() const {
    // Counts whole rows only: 100 pixels at 21 per row give 4, and the cut-off fifth is left out.
    return itemHeight_ == 0 ? 0 : GetDetailRect().height() / itemHeight_;
}

int TODCustomListView::ItemAtPos(QPoint p) const {
    const QRect detail = GetDetailRect();
    if (p.y() < detail.top() || p.y() > detail.bottom() || p.x() < detail.left() || p.x() > detail.right()) {
        return -1;
    }
    // With a header of 22, rows of 21 and topItem_ 5, y = 70 gives 48 / 21 = 2, so row 7. Space
    // below the last row gives -1.
    const int row = (p.y() - detail.top()) / itemHeight_ + topItem_;
    return row > items_.Count() - 1 ? -1 : row;
}

QRect TODCustomListView::GetItemRect(int row) const {
    // The row is not checked: one above topItem_ gives a rectangle above the detail area, which
    // callers can still pass to update.
    const QRect detail = GetDetailRect();
    const int left = detail.left() - horzOffset_;
    return QRect(left, detail.top() + (row - topItem_) * itemHeight_, GetTotalColumnsWidth(), itemHeight_);
}

// ---- scrolling ----

void TODCustomListView::setScrollBarsQuietly(int v, int h) {
    // The flag makes scrollContentsBy ignore changes made by the code itself, which would
    // otherwise take the focus and enter the scroll functions again. A negative argument leaves
    // that bar alone.
    scrollingQuietly_ = true;
    if (v >= 0) {
        verticalScrollBar()->setValue(v);
    }
    if (h >= 0) {
        horizontalScrollBar()->setValue(h);
    }
    scrollingQuietly_ = false;
}

void TODCustomListView::SetVertScrollRange() {
    if (updating_) {
        pendingVert_ = true;
        return;
    }
    if (itemHeight_ == 0) {
        return;
    }
    const int shown = GetItemsShown();
    // A smaller range can make Qt change the bar's value, so this too must happen quietly.
    scrollingQuietly_ = true;
    verticalScrollBar()->setRange(0, std::max(0, items_.Count() - shown));
    verticalScrollBar()->setPageStep(std::max(1, shown));
    scrollingQuietly_ = false;
    // Setting the same top row again clamps it to the new range, for example after rows were
    // deleted.
    SetVertScrollPos(topItem_);
}

void TODCustomListView::SetHorzScrollRange() {
    if (updating_) {
        pendingHorz_ = true;
        return;
    }
    const int client = viewport()->width();
    scrollingQuietly_ = true;
    horizontalScrollBar()->setRange(0, std::max(0, GetTotalColumnsWidth() - client));
    horizontalScrollBar()->setPageStep(std::max(1, client));
    horizontalScrollBar()->setSingleStep(8);
    scrollingQuietly_ = false;
    SetHorzScrollPos(horzOffset_);
}

void TODCustomListView::SetVertScrollPos(int row) {
    // The lower limit is applied last, so a list shorter than the view stays at 0: 3 rows with 10
    // shown give -7, then 0.
    row = std::max(0, std::min(row, items_.Count() - GetItemsShown()));
    const int delta = (topItem_ - row) * itemHeight_;
    topItem_ = row;
    setScrollBarsQuietly(row, -1);
    if (delta == 0) {
        return;
    }
    const QRect detail = GetDetailRect();
    // Shifts the pixels already drawn when some of them stay visible, and Qt repaints only the
    // uncovered strip. Going from top row 10 to 8 with rows of 21 moves them down by 42. A
    // background image rules this out, as it would move along with the rows.
    if (std::abs(delta) < detail.height() && !background_.hasImage()) {
        if (updating_) {
            pendingRows_ = true;
        } else {
            viewport()->scroll(0, delta, detail);
        }
    } else {
        InvalidateDetail();
    }
}

void TODCustomListView::SetHorzScrollPos(int x) {
    x = std::max(0, std::min(x, GetTotalColumnsWidth() - viewport()->width()));
    const int delta = horzOffset_ - x;
    horzOffset_ = x;
    setScrollBarsQuietly(-1, x);
    if (delta == 0) {
        return;
    }
    if (updating_) {
        // The header scrolls sideways together with the rows, so both need repainting; the shift
        // below likewise takes the whole viewport.
        pendingHeader_ = pendingRows_ = true;
    } else if (std::abs(delta) < viewport()->width() && !background_.hasImage()) {
        viewport()->scroll(delta, 0);
    } else {
        viewport()->update();
    }
}

void TODCustomListView::scrollContentsBy(int, int) {
    // Past this point the scroll came from outside the view's own calls, so the list takes the
    // focus. The absolute bar values are used instead of the deltas, and the direction that did
    // not move ends at its zero delta.
    if (scrollingQuietly_) {
        return;
    }
    if (focusPolicy() != Qt::NoFocus && isEnabled()) {
        setFocus(Qt::OtherFocusReason);
    }
    SetVertScrollPos(verticalScrollBar()->value());
    SetHorzScrollPos(horizontalScrollBar()->value());
}

void TODCustomListView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Both ranges depend on the viewport size, and setting them also pulls the offsets back into
    // range.
    SetHorzScrollRange();
    SetVertScrollRange();
}

void TODCustomListView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // A font change replaces a row height set earlier through SetItemHeight.
        SetItemHeight(itemHeightFor(font()));
    }
}

void TODCustomListView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    InvalidateItem(itemIndex_);
}

void TODCustomListView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    InvalidateItem(itemIndex_);
}

// ---- selection ----

void TODCustomListView::SetItemSelection(int row, TODSelectMode mode) {
    // itemIndex_ is the focused row and anchor_ the fixed end of a range. Modes other than Single
    // need loMultiSelect and do nothing without it, while row -1 clears selection and focus in any
    // mode but None.
    const int count = items_.Count();
    if (count == 0 || mode == TODSelectMode::None) {
        return;
    }
    row = std::max(-1, std::min(row, count - 1));
    const bool multi = has(TODListViewOption::loMultiSelect);
    // Counts real changes only, which keeps selectedCount_ equal to the number of selected rows;
    // clearAll relies on that to skip its loop.
    auto setSel = [this](int r, bool on) {
        if (items_.Selected(r) != on) {
            items_.setSelectedRaw(r, on);
            selectedCount_ += on ? 1 : -1;
            InvalidateItem(r);
        }
    };
    auto clearAll = [&] {
        if (selectedCount_ == 0) {
            return;
        }
        for (int r = 0; r < count; ++r) {
            setSel(r, false);
        }
    };
    if (row == -1) {
        clearAll();
        InvalidateItem(itemIndex_);
        itemIndex_ = -1;
        anchor_ = 0;
    } else {
        switch (mode) {
            case TODSelectMode::MoveFocus:
                // Moves focus and anchor but leaves the selection as it is.
                if (multi && row != itemIndex_) {
                    InvalidateItem(itemIndex_);
                    InvalidateItem(row);
                    itemIndex_ = anchor_ = row;
                }
                break;
            case TODSelectMode::Single:
                if (!(row == itemIndex_ && items_.Selected(row))) {
                    InvalidateItem(itemIndex_);
                    clearAll();
                    setSel(row, true);
                    itemIndex_ = anchor_ = row;
                    InvalidateItem(row);
                }
                break;
            case TODSelectMode::Range:
                if (multi && !(row == itemIndex_ && items_.Selected(row))) {
                    InvalidateItem(itemIndex_);
                    // anchor_ is deliberately not moved, so the next range starts from the same
                    // row. With anchor 3, a range to 6 selects 3 to 6, and a following one to 1
                    // selects 1 to 3 and clears 4 to 6.
                    const int lo = std::min(row, anchor_), hi = std::max(row, anchor_);
                    for (int r = 0; r < count; ++r) {
                        setSel(r, r >= lo && r <= hi);
                    }
                    itemIndex_ = row;
                    InvalidateItem(row);
                }
                break;
            case TODSelectMode::Toggle:
                if (multi) {
                    InvalidateItem(itemIndex_);
                    setSel(row, !items_.Selected(row));
                    itemIndex_ = anchor_ = row;
                    InvalidateItem(row);
                }
                break;
            case TODSelectMode::DragRange:
                if (multi) {
                    if (row != itemIndex_) {
                        InvalidateItem(itemIndex_);
                    }
                    // Fills everything from the pressed row to the current one, since a fast drag
                    // can skip rows between two move events. Rows are only added: dragging from 4
                    // to 7 and back to 5 leaves 4 to 7 selected.
                    for (int r = std::min(row, dragAnchor_); r <= std::max(row, dragAnchor_); ++r) {
                        setSel(r, true);
                    }
                    if (row != itemIndex_) {
                        itemIndex_ = anchor_ = row;
                        InvalidateItem(row);
                    }
                }
                break;
            case TODSelectMode::None:
                break;
        }
    }
    afterSelection();
}

void TODCustomListView::afterSelection() {
    const int shown = GetItemsShown();
    // Scrolls as little as possible. A focused row above the view becomes the top row; one below
    // becomes the last whole row, so row 12 with 5 shown gives top row 8. Without a focused row,
    // -1 is clamped and the list goes to its start.
    if (itemIndex_ < topItem_) {
        SetVertScrollPos(itemIndex_);
    } else if (itemIndex_ > topItem_ + shown - 1) {
        SetVertScrollPos(itemIndex_ - shown + 1);
    }
}

// ---- row changes ----

void TODCustomListView::rowsChanged(Change change, int index, int index2, bool wasSelected) {
    // Any change of a row ends the sorted state, even an exchange, which is why sorting sets the
    // flag again when it is done.
    sorted_ = false;
    emit contentChanged();
    switch (change) {
        case Change::Added:
            InvalidateDetail();
            SetVertScrollRange();
            break;
        case Change::Inserted:
            // Rows from index on move down by one, and the focus stays with its row.
            if (itemIndex_ >= 0 && index <= itemIndex_) {
                ++itemIndex_;
            }
            InvalidateDetail();
            SetVertScrollRange();
            break;
        case Change::Deleted:
            // With focus on 5, deleting row 2 gives 4, still the same row; deleting row 5 itself
            // gives 4, the row before it. Deleting row 0 while it has the focus leaves none.
            if (index <= itemIndex_) {
                itemIndex_ = std::max(-1, itemIndex_ - 1);
            }
            // The row is already gone, so the caller has to say whether it was selected.
            if (wasSelected) {
                --selectedCount_;
            }
            InvalidateDetail();
            SetVertScrollRange();
            break;
        case Change::Exchanged:
            if (itemIndex_ == index) {
                itemIndex_ = index2;
            } else if (itemIndex_ == index2) {
                itemIndex_ = index;
            }
            InvalidateItem(index);
            InvalidateItem(index2);
            break;
        case Change::Moved:
            // The focus follows the moved row, or shifts by one when it lies between the two
            // places. Moving row 2 to 5 turns a focus on 4 into 3; moving 5 to 2 turns it into 5.
            if (itemIndex_ == index) {
                itemIndex_ = index2;
            } else if (index < itemIndex_ && itemIndex_ <= index2) {
                --itemIndex_;
            } else if (index2 <= itemIndex_ && itemIndex_ < index) {
                ++itemIndex_;
            }
            InvalidateDetail();
            break;
        case Change::Cleared:
            selectedCount_ = 0;
            itemIndex_ = -1;
            anchor_ = 0;
            topItem_ = 0;
            InvalidateDetail();
            SetVertScrollRange();
            break;
        case Change::Put:
        case Change::ItemState:
            InvalidateItem(index);
            break;
    }
}

// ---- sorting ----

void TODCustomListView::SetSortCriteria(bool sorted, int column, TODListViewSortedDir direction) {
    if (columns_.Count() == 0) {
        return;
    }
    // The old column can lie past the end once columns have changed, so it is clamped. The
    // requested one replaces it only if it exists and can be sorted.
    int newColumn = std::min(sortedColumn_, columns_.Count() - 1);
    if (column >= 0 && column < columns_.Count() && column != newColumn &&
        columns_.Items(column).SortMode != TODSortMode::None) {
        newColumn = column;
    }
    const TODSortMode mode = columns_.Items(newColumn).SortMode;
    // Forces the direction to one the column permits. A column that cannot be sorted passes
    // through both tests and always ends as ascending, with sorting turned off below.
    if (direction == TODListViewSortedDir::sdAscending &&
        (mode == TODSortMode::None || mode == TODSortMode::Descending)) {
        direction = TODListViewSortedDir::sdDescending;
    }
    if (direction == TODListViewSortedDir::sdDescending &&
        (mode == TODSortMode::None || mode == TODSortMode::Ascending)) {
        direction = TODListViewSortedDir::sdAscending;
    }
    if (mode == TODSortMode::None) {
        sorted = false;
    }
    if (sorted == sorted_ && newColumn == sortedColumn_ && direction == sortedDirection_) {
        return;
    }
    // Stored before sorting, because QuickSort and CompareItems read the column and direction from
    // these fields.
    sorted_ = sorted;
    sortedColumn_ = newColumn;
    sortedDirection_ = direction;
    InvalidateHeader();
    if (sorted_) {
        QuickSort();
        sorted_ = true;
    }
}

void TODCustomListView::QuickSort() {
    const int n = items_.Count();
    if (n < 2) {
        return;
    }
    // The lock turns the repaints of all the swaps into a single one at the end.
    BeginUpdate();
    odQuickSortRange(
        1, n, [this](std::int32_t i, std::int32_t j) { return CompareItems(i, j, sortedColumn_); },
        [this](std::int32_t i, std::int32_t j) { SwapItems(i, j); });
    EndUpdate();
    sorted_ = true;
}

int TODCustomListView::CompareItems(int i, int j, int column) {
    int result;
    // A handler replaces the text comparison entirely. It should return the ascending order, as
    // the sign is turned below for a descending sort.
    if (OnCompareItems) {
        result = OnCompareItems(i - 1, j - 1, column);
    } else {
        result = compareAnsiText(cellText(items_.Strings(i - 1), column), cellText(items_.Strings(j - 1), column));
    }
    return sortedDirection_ == TODListViewSortedDir::sdDescending ? -result : result;
}

void TODCustomListView::SwapItems(int i, int j) {
    items_.Exchange(i - 1, j - 1);
    // Called after the rows have changed places, with zero-based indices.
    if (OnSwapItems) {
        OnSwapItems(i - 1, j - 1);
    }
}

// ---- keyboard ----

void TODCustomListView::keyPressEvent(QKeyEvent* event) {
    KeyDown(event->key(), plainModifiers(event->modifiers()) | (event->modifiers() & Qt::KeypadModifier));
    // Escape goes on to the window, whose dialog it leaves; the list has no use of its own for it.
    if (event->key() == Qt::Key_Escape)
        event->ignore();
    else
        event->accept();
}

void TODCustomListView::KeyDown(int key, Qt::KeyboardModifiers shift) {
    // Without this, an arrow key carrying the keypad bit would match none of the modes below. A
    // combination such as Ctrl+Shift stays at None, which SetItemSelection ignores.
    shift &= ~Qt::KeypadModifier;
    TODSelectMode mode = TODSelectMode::None;
    if (shift == Qt::ControlModifier) {
        mode = TODSelectMode::MoveFocus;
    } else if (shift == Qt::ShiftModifier) {
        mode = TODSelectMode::Range;
    } else if (shift == Qt::NoModifier) {
        mode = TODSelectMode::Single;
    }
    const int last = items_.Count() - 1;
    int target = 0;
    bool isTarget = true;
    switch (key) {
        case Qt::Key_Space:
            isTarget = false;
            if (mode != TODSelectMode::None) {
                SetItemSelection(itemIndex_, TODSelectMode::Toggle);
                raiseClick();
            }
            break;
        case Qt::Key_PageUp:
            target = itemIndex_ - GetItemsShown();
            break;
        case Qt::Key_PageDown:
            target = itemIndex_ + GetItemsShown();
            break;
        case Qt::Key_End:
            target = last;
            break;
        case Qt::Key_Home:
            target = 0;
            break;
        case Qt::Key_Up:
            target = itemIndex_ - 1;
            break;
        case Qt::Key_Down:
            target = itemIndex_ + 1;
            break;
        case Qt::Key_Left:
        case Qt::Key_Right:
            isTarget = false;
            if (shift == Qt::NoModifier) {
                SetHorzScrollPos(horzOffset_ + (key == Qt::Key_Left ? -8 : 8));
            }
            break;
        default:
            isTarget = false;
            break;
    }
    if (isTarget) {
        // The upper limit is applied first, so an empty list gives 0 and SetItemSelection then
        // returns. With no focused row, Down starts at row 0.
        target = std::max(0, std::min(target, last));
        const int before = itemIndex_;
        SetItemSelection(target, mode);
        if (target != before) {
            raiseClick();
        }
    }
    // Runs after the list's own handling and for every key, so the handler sees the new focus.
    if (OnKeyDown) {
        OnKeyDown(*this, key, shift);
    }
}

// ---- mouse ----

void TODCustomListView::mousePressEvent(QMouseEvent* event) {
    pressAt(event->button(), plainModifiers(event->modifiers()), false, event->position().toPoint());
}

void TODCustomListView::mouseDoubleClickEvent(QMouseEvent* event) {
    pressAt(event->button(), plainModifiers(event->modifiers()), true, event->position().toPoint());
}

void TODCustomListView::pressAt(Qt::MouseButton button, Qt::KeyboardModifiers mods, bool dbl, QPoint pos) {
    if (focusPolicy() != Qt::NoFocus) {
        setFocus(Qt::MouseFocusReason);
    }
    lastMousePos_ = pos;
    // Must come before the dispatch: HeaderMouseDown relies on the edge test for exactly this
    // position, and a press need not follow a move.
    cursorTest(pos);
    if (GetDetailRect().contains(pos)) {
        DetailMouseDown(button, mods, dbl, pos);
    } else if (GetHeaderRect().contains(pos)) {
        HeaderMouseDown(button, dbl, pos);
    }
}

void TODCustomListView::DetailMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, bool dbl,
                                        QPoint pos) {
    const int row = ItemAtPos(pos);
    if (row >= 0) {
        const QRect rowRect = GetItemRect(row);
        int x = rowRect.left();
        // Walks the columns and, within each, the parts side by side from the column's left edge.
        // The first part under the pointer takes the press; parts of zero width are passed over. A
        // press beside the parts or below the last row falls through to the background.
        for (int c = 0; c < columns_.Count(); ++c) {
            int px = x;
            for (const auto& part : parts_) {
                const int w = part->GetWidth(row, c);
                const QRect partRect(px, rowRect.top(), w, rowRect.height());
                if (w > 0 && partRect.contains(pos)) {
                    part->MouseDown(button, shift, dbl, pos, partRect);
                    return;
                }
                px += w;
            }
            x += columns_.Items(c).Width + 1;
        }
    }
    BackgroundMouseDown(button, shift, dbl, pos);
}

void TODCustomListView::BackgroundMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, bool dbl,
                                            QPoint pos) {
    if (button != Qt::LeftButton) {
        return;
    }
    // A double click does not select again, as the press before it has already done so.
    if (dbl) {
        DblClick();
        return;
    }
    const int row = ItemAtPos(pos);
    if (row < 0) {
        return;
    }
    TODSelectMode mode = TODSelectMode::None;
    // Ctrl toggles the row here, whereas with the keyboard it only moves the focus.
    if (shift == Qt::ControlModifier) {
        mode = TODSelectMode::Toggle;
    } else if (shift == Qt::ShiftModifier) {
        mode = TODSelectMode::Range;
    } else if (shift == Qt::NoModifier) {
        mode = TODSelectMode::Single;
    }
    SetItemSelection(row, mode);
    dragSelecting_ = true;
    // The drag measures from this row, separately from anchor_, which moves along as the drag goes
    // on.
    dragAnchor_ = row;
    raiseClick();
}

void TODCustomListView::DblClick() {
    if (OnDblClick) {
        OnDblClick(*this);
    }
}

void TODCustomListView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    lastMousePos_ = pos;
    // While the header holds the capture the edge test is skipped, as it could switch
    // resizeColumn_ to another column in mid-drag.
    if (!headerCapture_) {
        cursorTest(pos);
    }
    // The capture keeps a press or edge drag going when the pointer leaves the header.
    if (headerCapture_ || GetHeaderRect().contains(pos)) {
        HeaderMouseMove(pos);
    }
    if (dragSelecting_) {
        const int row = ItemAtPos(pos);
        if (row >= 0) {
            SetItemSelection(row, TODSelectMode::DragRange);
        }
    }
}

void TODCustomListView::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    // A captured press must be finished even when the button is released over the rows.
    if (headerCapture_ || GetHeaderRect().contains(pos)) {
        HeaderMouseUp(event->button(), pos);
    }
    dragSelecting_ = false;
    raiseClick();
}

}  // namespace foundation::controls
