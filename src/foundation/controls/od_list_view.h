#pragma once
// The program's own multi-column list: a header with sort indicators, rows of TAB-joined texts,
// single and multiple selection by mouse and keyboard, header clicks that sort, column edges that are
// dragged or double-clicked, and a nested update lock. Everything is painted here (the geometry of
// the header cells, rows and indicator is fixed); the tree view replaces the drawing parts.

#include "foundation/controls/od_background.h"
#include "foundation/controls/od_rows.h"
#include "foundation/controls/od_text_painter.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QPen>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QPainter;

namespace foundation::controls {

enum class TODListViewOption { loShowHeader = 1, loShowIndicators = 2, loMultiSelect = 4, loThumbTracking = 8 };
using TODListViewOptions = unsigned;
constexpr unsigned opt(TODListViewOption o) {
    return static_cast<unsigned>(o);
}
enum class TODListViewSortedDir { sdAscending, sdDescending };
enum class TODSelectMode { None, MoveFocus, Single, Range, Toggle, DragRange };
enum TODDrawItemStateFlag : unsigned { diSelected = 1, diFocused = 2 };
using TODDrawItemState = unsigned;

class TODCustomListView;

// One drawing part of every cell: draws and moves the cell's left edge past what it drew.
class TODDrawPart {
public:
    explicit TODDrawPart(TODCustomListView& view) : view_(view) {}
    virtual ~TODDrawPart() = default;
    virtual void Draw(QPainter& p, int row, int column, TODDrawItemState state, QRect& cell) = 0;
    virtual void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, bool dbl, QPoint pos,
                           const QRect& part) = 0;
    virtual int GetWidth(int row, int column) = 0;

protected:
    TODCustomListView& view_;
};

class TODColumns {
public:
    explicit TODColumns(TODCustomListView* view) : view_(view) {}
    int Count() const { return static_cast<int>(items_.size()); }
    TODColumnItem& Items(int index);
    const TODColumnItem& Items(int index) const;
    TODColumnItem& Add(const QString& name = {}, std::int32_t width = 50,
                       TODSortMode mode = TODSortMode::None, TODAlignment align = TODAlignment::Left);
    void Clear();
    void Assign(const TODColumns& other);
    int IndexOf(const QString& name) const;
    // Clips to at least 16 pixels, repaints and recomputes the horizontal range.
    void SetWidth(int index, std::int32_t width);
    void SetName(int index, const QString& name);
    std::int32_t TotalWidth() const;

private:
    TODCustomListView* view_;
    std::vector<TODColumnItem> items_;
};

class TODCustomListView : public QAbstractScrollArea, public TODRowsObserver {
    Q_OBJECT
public:
    using CompareItemsEvent = std::function<int(int index1, int index2, int column)>;
    using SwapItemsEvent = std::function<void(int index1, int index2)>;
    using SetFontEvent = std::function<void(QPainter& canvas, int index, TODDrawItemState state)>;
    using NotifyEvent = std::function<void(TODCustomListView& sender)>;
    using KeyEvent = std::function<void(TODCustomListView& sender, int key, Qt::KeyboardModifiers shift)>;

    explicit TODCustomListView(QWidget* parent = nullptr);
    ~TODCustomListView() override;

    TODStrings& Items() { return items_; }
    const TODStrings& Items() const { return items_; }
    TODColumns& Columns() { return columns_; }
    const TODColumns& Columns() const { return columns_; }
    TODBackground& Background() { return background_; }

    TODListViewOptions Options() const { return options_; }
    void SetOptions(TODListViewOptions options);
    bool has(TODListViewOption o) const { return (options_ & opt(o)) != 0; }
    int ItemHeight() const { return itemHeight_; }
    virtual void SetItemHeight(int h);
    int HeaderHeight() const { return headerHeight_; }
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int row);
    int TopItem() const { return topItem_; }
    void SetTopItem(int row) { SetVertScrollPos(row); }
    int HorzOffset() const { return horzOffset_; }
    int SelectionAnchor() const { return anchor_; }
    int SelectedCount() const { return selectedCount_; }
    bool Selected(int row) const { return items_.Selected(row); }
    const QImage& ItemImage() const { return itemImage_; }
    void SetItemImage(const QImage& image);

    bool Sorted() const { return sorted_; }
    int SortedColumn() const { return sortedColumn_; }
    TODListViewSortedDir SortedDirection() const { return sortedDirection_; }
    void SetSorted(bool on) { SetSortCriteria(on, sortedColumn_, sortedDirection_); }
    void SetSortedColumn(int c) { SetSortCriteria(sorted_, c, sortedDirection_); }
    void SetSortedDirection(TODListViewSortedDir d) { SetSortCriteria(sorted_, sortedColumn_, d); }
    void SetSortCriteria(bool sorted, int column, TODListViewSortedDir direction);
    void QuickSort();

    void BeginUpdate();
    void EndUpdate();
    bool Updating() const { return updating_; }

    int ItemAtPos(QPoint p) const;
    QRect GetItemRect(int row) const;
    QRect GetHeaderRect() const;
    QRect GetDetailRect() const;
    int GetItemsShown() const;
    std::int32_t GetTotalColumnsWidth() const { return columns_.TotalWidth(); }
    void AutoSizeColumn(int column, bool withHeader);

    virtual void SetItemSelection(int row, TODSelectMode mode);
    virtual void SetVertScrollPos(int row);
    virtual void SetHorzScrollPos(int x);
    void InvalidateHeader();
    void InvalidateDetail();
    void InvalidateItem(int row);
    // The vertical and horizontal scroll ranges from the rows, columns and client size.
    void SetVertScrollRange();
    void SetHorzScrollRange();

    // The "..." rule of captions and cells: the text as it fits into room pixels.
    static QString fitText(QStringView text, int room, const QFontMetrics& fm);
    // The same rule on any measure: how many characters stay, and whether "..." follows them.
    struct Fit {
        qsizetype length;
        bool dots;
    };
    static Fit fitLength(QStringView text, int room, const std::function<int(QStringView)>& width);
    // Draws text into rect (narrowed already) by the "..." rule, one line, vertically centred.
    void drawCellText(QPainter& p, QStringView text, const QRect& rect, TODAlignment align);
    // Pens of the cell texts, kept so that painting a row allocates nothing.
    const QPen& textPen(bool selected) const { return selected ? highlightTextPen_ : textPen_; }
    // Width of the label part of a cell, and the width before the label part in column 0.
    int labelPartWidth(int row, int column) const;
    // The width a cell's text takes as the view draws it (its glyph advances one by one, or the
    // painter's measure where a handler sets the font), without the blanks after it.
    int drawnTextWidth(QStringView text) const;
    int partsWidthBeforeLabel(int row) const;
    const std::vector<std::unique_ptr<TODDrawPart>>& drawParts() const { return parts_; }

    bool hasViewFocus() const;
    void raiseClick() {
        if (OnClick) {
            OnClick(*this);
        }
    }
    void raiseSetFont(QPainter& p, int row, TODDrawItemState state) {
        if (OnSetFont) {
            OnSetFont(p, row, state);
        }
    }
    QColor Color() const;
    // Fills rect of the rows area with the background in colour.
    void fillBackground(QPainter& p, const QRect& rect, const QColor& colour) const;

    // Header state, for the cursor and the tests.
    bool headerSizing() const { return headerSizing_; }
    int resizeColumn() const { return resizeColumn_; }
    int pressedColumn() const { return pressedColumn_; }

    CompareItemsEvent OnCompareItems;
    SwapItemsEvent OnSwapItems;
    SetFontEvent OnSetFont;
    NotifyEvent OnHeaderClick;
    NotifyEvent OnClick;
    NotifyEvent OnDblClick;
    KeyEvent OnKeyDown;

    // Row changes reported by the row list.
    void rowsChanged(Change change, int index, int index2, bool wasSelected) override;
    void rowsBeginUpdate() override { BeginUpdate(); }
    void rowsEndUpdate() override { EndUpdate(); }

signals:
    // The rows or columns changed (for the table model over the rows).
    void contentChanged();

protected:
    virtual void InitParts();
    virtual void PaintHeader(QPainter& p);
    virtual void PaintDetail(QPainter& p);
    virtual void DrawBackground(QPainter& p, int row, const QRect& rect, TODDrawItemState state);
    virtual void DrawFocus(QPainter& p, int row, const QRect& rect, TODDrawItemState state);
    virtual void DetailMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, bool dbl, QPoint pos);
    virtual void HeaderMouseDown(Qt::MouseButton button, bool dbl, QPoint pos);
    virtual void HeaderMouseMove(QPoint pos);
    virtual void HeaderMouseUp(Qt::MouseButton button, QPoint pos);
    virtual void SwapItems(int i, int j);
    virtual int CompareItems(int i, int j, int column);
    virtual void SetUpdateState(bool updating);
    virtual void KeyDown(int key, Qt::KeyboardModifiers shift);

public:
    // Raises OnDblClick (the tree toggles its current node first).
    virtual void DblClick();
    virtual void BackgroundMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, bool dbl, QPoint pos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

    std::vector<std::unique_ptr<TODDrawPart>> parts_;
    void paintHeaderCell(QPainter& p, const QRect& cell, int column, bool down);
    void cursorTest(QPoint pos);
    void afterSelection();
    void pressAt(Qt::MouseButton button, Qt::KeyboardModifiers mods, bool dbl, QPoint pos);

private:
    friend class TODColumns;
    void headerHeightFromOptions();
    void setScrollBarsQuietly(int v, int h);

    TODStrings items_;
    TODColumns columns_;
    TODBackground background_;
    QImage itemImage_;
    TODListViewOptions options_;
    int itemHeight_ = 16;
    int headerHeight_ = 17;
    int itemIndex_ = -1;
    int anchor_ = 0;
    int dragAnchor_ = 0;
    bool dragSelecting_ = false;
    int topItem_ = 0;
    int horzOffset_ = 0;
    int selectedCount_ = 0;
    bool sorted_ = false;
    int sortedColumn_ = 0;
    TODListViewSortedDir sortedDirection_ = TODListViewSortedDir::sdAscending;
    int updateCount_ = 0;
    bool updating_ = false;
    bool pendingHeader_ = false, pendingRows_ = false, pendingHorz_ = false, pendingVert_ = false;
    bool headerSizing_ = false;
    int pressedColumn_ = -1;
    QRect pressedRect_;
    bool pressedLook_ = false;
    int resizeColumn_ = -1;
    int edgeOffset_ = 0;
    int resizeStartX_ = 0;
    int sizingLineX_ = 0;
    bool sizingLineShown_ = false;
    bool headerCapture_ = false;
    bool scrollingQuietly_ = false;
    QPoint lastMousePos_;
    // Measuring sets its font as drawing does: a cache, so also for const measuring.
    mutable TODTextPainter text_;
    QPen textPen_, highlightTextPen_;
};

class TODListView : public TODCustomListView {
    Q_OBJECT
public:
    using TODCustomListView::TODCustomListView;
};

}  // namespace foundation::controls
