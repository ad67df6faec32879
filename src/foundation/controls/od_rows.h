#pragma once
// Rows and columns of the owner-drawn list view. A row is one text of TAB-joined column texts with
// its selection, the caller's object, an image index and a check flag; the rows lie in one vector, so
// a cell's text is a view on its row's text and painting allocates nothing per row.

#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

namespace foundation::controls {

struct TODListItem {
    QString text;
    bool selected = false;
    quintptr object = 0;
    std::int32_t imageIndex = -1;
    bool checked = false;
};

// Part number column of a TAB-joined row text; empty when the row has fewer parts.
QStringView cellText(QStringView rowText, int column);

// Compares two texts as Windows-1252 byte strings (case-sensitive): -1, 0 or 1.
int compareAnsiText(QStringView a, QStringView b);

// What the rows tell their view about a change (the view repaints, moves its focus row, counts
// selections and forgets that it was sorted).
class TODRowsObserver {
public:
    enum class Change { Added, Inserted, Deleted, Put, Exchanged, Moved, Cleared, ItemState };
    virtual ~TODRowsObserver() = default;
    // index2 is the second row of Exchanged and Moved, else -1; wasSelected tells Deleted whether
    // the deleted row was selected.
    virtual void rowsChanged(Change change, int index, int index2, bool wasSelected) = 0;
    virtual void rowsBeginUpdate() = 0;
    virtual void rowsEndUpdate() = 0;
};

// The row list (one record per row, in display order). Indexes out of range throw std::out_of_range.
class TODStrings {
public:
    explicit TODStrings(TODRowsObserver* observer = nullptr) : observer_(observer) {}

    int Count() const { return static_cast<int>(rows_.size()); }
    const TODListItem& item(int index) const;
    const QString& Strings(int index) const { return item(index).text; }
    quintptr Objects(int index) const { return item(index).object; }

    int Add(const QString& text, quintptr object = 0);
    void Insert(int index, const QString& text, quintptr object = 0);
    void Put(int index, const QString& text);
    void PutObject(int index, quintptr object);
    void Delete(int index);
    void Exchange(int index1, int index2);
    void Move(int from, int to);
    void Clear();
    void Assign(const TODStrings& other);
    void BeginUpdate();
    void EndUpdate();

    bool Selected(int index) const { return item(index).selected; }
    // Selection changes go through the view (it keeps the selected count); these only store.
    void setSelectedRaw(int index, bool on) { mut(index).selected = on; }
    std::int32_t ImageIndex(int index) const { return item(index).imageIndex; }
    void SetImageIndex(int index, std::int32_t image);
    bool GetChecked(int index) const { return item(index).checked; }
    void PutChecked(int index, bool on);
    void reserve(int n) { rows_.reserve(static_cast<std::size_t>(n)); }

private:
    TODListItem& mut(int index);
    void tell(TODRowsObserver::Change c, int i, int j = -1, bool sel = false) {
        if (observer_) {
            observer_->rowsChanged(c, i, j, sel);
        }
    }

    TODRowsObserver* observer_;
    std::vector<TODListItem> rows_;
};

enum class TODAlignment { Left, Right };
enum class TODSortMode { None, Ascending, Descending, Both };

class TODColumnItem {
public:
    static constexpr std::int32_t kMinWidth = 16;
    QString Name;
    TODAlignment Alignment = TODAlignment::Left;
    TODSortMode SortMode = TODSortMode::None;
    bool Sizeable = true;
    std::int32_t Width = 50;
};

// The sort procedure of the list: sorts the n rows from position l (1-based) with cmp(i, j) and
// swap(i, j) on 1-based positions. Rows equal under cmp end up adjacent; the sort is not stable.
// Positions are 32-bit, so any row count a vector holds sorts right.
template <typename Cmp, typename Swap>
void odQuickSortRange(std::int32_t l, std::int32_t n, Cmp&& cmp, Swap&& swap) {
    for (;;) {
        if (n <= 2) {
            if (n == 2 && cmp(l, l + 1) > 0) {
                swap(l, l + 1);
            }
            return;
        }
        std::int32_t r = l + n - 1;
        const std::int32_t m = l + n / 2;
        if (cmp(m, r) > 0) {
            swap(m, r);
        }
        if (cmp(m, l) > 0) {
            swap(m, l);
        } else if (cmp(l, r) > 0) {
            swap(l, r);
        }
        if (n == 3) {
            swap(m, l);
            return;
        }
        std::int32_t e = l + 1;
        std::int32_t i = l + 1;
        for (;;) {
            bool stop = false;
            for (;;) {
                const int c = cmp(i, l);
                if (c > 0) {
                    break;
                }
                if (c == 0) {
                    swap(i, e);
                    ++e;
                }
                if (i >= r) {
                    stop = true;
                    break;
                }
                ++i;
            }
            if (stop) {
                break;
            }
            while (i < r) {
                const int c = cmp(l, r);
                if (c < 0) {
                    --r;
                    continue;
                }
                swap(i, r);
                if (c != 0) {
                    ++i;
                    --r;
                }
                break;
            }
            if (i >= r) {
                break;
            }
        }
        if (cmp(i, l) <= 0) {
            ++i;
        }
        for (std::int32_t j = l, k = i - 1; j < e && k >= e; ++j, --k) {
            swap(j, k);
        }
        const std::int32_t leftL = l, leftN = i - e;
        const std::int32_t rightL = i, rightN = n + l - i;
        if (rightN < leftN) {
            odQuickSortRange(rightL, rightN, cmp, swap);
            l = leftL;
            n = leftN;
        } else {
            odQuickSortRange(leftL, leftN, cmp, swap);
            l = rightL;
            n = rightN;
        }
    }
}

}  // namespace foundation::controls
