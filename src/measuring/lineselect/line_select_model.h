#pragma once
// What the line selection list shows and keeps, without a widget: one row per offered line (a
// reference, never owning the line), the working copy of the chosen lines, the unit filter, update
// batches that raise DestChanged once, checking with a veto, and sorting by a column.
//
// The lines come from the dialog's source list; the dialog's destination list receives the working
// copy when it asks (ApplyListUpdates). Both lists stay the dialog's. A line destroyed meanwhile
// leaves the rows and the working copy through its destroy notification (registered under a key of
// this model's own, never reused) and is not offered again from the source list.
//
// The check boxes sit in column kMainColumn; without a destination list there are none.
// Lines are only read (const methods). Main thread only.

#include "measuring/line/dline.h"
#include "measuring/lineselect/unit_filter.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace measuring::lineselect {

using line::TDLine;
using LineList = std::vector<TDLine*>;

class LineSelectModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // What the owning list is told; each runs only when set.
    struct Hooks {
        std::function<bool(TDLine&)> couldCheck;           // before a line is checked; false refuses
        std::function<bool(TDLine&)> filter;               // while the rows are built; false hides
        std::function<void(TDLine&, bool checked)> checked;  // after a check box change was accepted
        std::function<void()> destChanged;                 // the working copy changed (once per batch)
    };

    explicit LineSelectModel(QObject* parent = nullptr);
    ~LineSelectModel() override;

    Hooks& hooks() { return hooks_; }

    // Keeps the reference, builds the rows and shows the check state.
    void SetSourceLineList(const LineList* list);
    // Drops the working copy; with a list, a new copy of its lines (same order) and check boxes;
    // without one, no check boxes. Shows the check state.
    void SetDestLineList(LineList* list);
    // With a working copy and a destination list: the destination list becomes the copy's lines.
    void ApplyListUpdates();
    // Rows whose check box is checked.
    int GetCheckCount() const;
    // Builds the rows from the source list (filter, OnFilter) and shows the check state.
    void InitTreeAndShowCheckState();
    bool hasCheckBoxes() const { return working_.has_value(); }
    // The lines checked now; none without a destination list.
    const LineList* workingList() const { return working_ ? &*working_ : nullptr; }

    // The filter as one text; setting it builds the rows again.
    void setFilterText(const QString& text);
    QString filterText() const { return filter_.text(); }
    void setDelimiter(QChar delimiter) { filter_.setDelimiter(delimiter); }
    QChar delimiter() const { return filter_.delimiter(); }

    // Row height; 0 keeps the view's own. Setting it builds the rows again (one batch).
    void setItemHeight(int height);
    int itemHeight() const { return itemHeight_; }

    // Update batches: DestChanged waits for the end of the outermost batch and is raised once.
    void BeginUpdate();
    void EndUpdate();
    // Marks a change of the working copy as pending (or not) and raises it at once outside a batch.
    void DoDestchanged(bool changed);
    int updateDepth() const { return depth_; }

    // The operator's check box: checking asks couldCheck first and a refusal leaves the row
    // unchecked; unchecking is always allowed. False when nothing changed.
    bool setChecked(int row, bool checked);
    bool isChecked(int row) const;
    // Check or uncheck all of these rows in one batch, without asking and without the checked hook;
    // DestChanged once when the number of checked rows changed.
    void setCheckedRows(const std::vector<int>& rows, bool checked);

    // A click on a column heading: the same column flips the direction, another keeps it.
    void headingClicked(int column);
    // Sorts the rows by the column (-1: no sort column, rows stay as they are).
    void sortBy(int column, Qt::SortOrder order);
    // No sort column; the rows are built again in the source order.
    void ResetSorting();
    int sortColumn() const { return sortColumn_; }
    Qt::SortOrder sortOrder() const { return sortOrder_; }

    TDLine* lineAt(int row) const;
    int rowOf(const TDLine* line) const;

    // The headings, in column order (the list asks its text handler for them).
    void setHeadings(const QStringList& headings);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override { sortBy(column, order); }

private:
    struct Row {
        TDLine* line;
        bool checked;
    };
    bool offered(TDLine& line) const;
    void buildRows();
    void showInitialCheckState();
    // Sorts the rows by the sort column; answers the former row of each row (empty: unchanged).
    std::vector<int> applySort();
    bool addToWorking(TDLine* line);
    bool removeFromWorking(TDLine* line);
    void watch(TDLine* line);
    void lineDestroyed(TDLine& line);

    Hooks hooks_;
    std::vector<Row> rows_;
    const LineList* source_ = nullptr;
    LineList* dest_ = nullptr;
    std::optional<LineList> working_;
    UnitFilter filter_;
    int itemHeight_ = 0;
    int depth_ = 0;
    bool pending_ = false;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    QStringList headings_;
    const std::int32_t key_;
    std::set<TDLine*> watched_;
    std::set<const TDLine*> gone_;
};

}  // namespace measuring::lineselect
