// The line selection list without a window: what it offers, checks, sorts and writes back.
#include "measuring/lineselect/line_select_model.h"

#include "measuring/lineselect/line_columns.h"
#include "selection_lines.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace measuring;
using namespace measuring::lineselect;

namespace {

// Puts a model on top of the five lines of the base class. Members go before bases on destruction,
// so the model is gone before the lines it points to. A test that frees a line earlier relies on
// the model being told.
class ModelRig : public measuring::testing::SelectionLines {
public:
    // The hooks capture this and write to the counters below, so the rig has to stay where it was
    // built.
    ModelRig() {
        model->hooks().destChanged = [this] { ++destChanged; };
        model->hooks().checked = [this](TDLine& l, bool on) { checkedEvents.push_back({&l, on}); };
    }

    // The qualified call is needed because this overload hides the base's, which takes the model
    // as a parameter.
    std::vector<int> rowOrder() const { return SelectionLines::rowOrder(*model); }
    // The tests name lines by their source number, since rows move with filter and sorting. A line
    // that is not shown gives -1, so cell() is only useful for lines on display.
    int rowOf(int i) const { return model->rowOf(line(i)); }
    QVariant cell(int i, int column, int role) const { return model->data(model->index(rowOf(i), column), role); }

    // Declared before the model so that it outlives it: the model keeps its own working list and
    // writes to this one through the pointer from SetDestLineList when ApplyListUpdates is called.
    LineList dest;
    std::unique_ptr<LineSelectModel> model = std::make_unique<LineSelectModel>();
    int destChanged = 0;
    std::vector<std::pair<TDLine*, bool>> checkedEvents;
};

using Order = std::vector<int>;

// One scenario for the table below. The name goes into the failure trace, as all the cases share
// one test body.
struct EdgeCase {
    const char* name;
    std::function<void(ModelRig&)> run;
};

const EdgeCase kEdgeCases[] = {
    {"a unit filter offers only its units, in any letter case; an empty filter offers all",
     [](ModelRig& rig) {
         rig.model->setFilterText(QStringLiteral("°C;%H"));
         rig.model->SetSourceLineList(&rig.source);
         EXPECT_EQ(rig.rowOrder(), (Order{0, 1, 3, 4}));
         rig.model->setDelimiter(QLatin1Char(','));
         rig.model->setFilterText(QStringLiteral("°f,%h"));
         EXPECT_EQ(rig.rowOrder(), (Order{1, 2, 3}));
         rig.model->setFilterText(QString());
         EXPECT_EQ(rig.rowOrder(), (Order{0, 1, 2, 3, 4}));
     }},
    {"OnFilter hides the lines it refuses",
     [](ModelRig& rig) {
         rig.model->hooks().filter = [&rig](TDLine& l) { return &l != rig.line(3); };
         rig.model->SetSourceLineList(&rig.source);
         EXPECT_EQ(rig.rowOrder(), (Order{0, 1, 2, 4}));
     }},
    {"a veto leaves the box unchecked and the working list unchanged; unchecking is always allowed",
     [](ModelRig& rig) {
         rig.dest = {rig.line(2)};
         rig.model->SetSourceLineList(&rig.source);
         rig.model->SetDestLineList(&rig.dest);
         rig.model->hooks().couldCheck = [](TDLine&) { return false; };
         // setData is the way a click on the box takes, and it asks couldCheck first. A refusal
         // has to come back as false, with neither hook called.
         EXPECT_FALSE(rig.model->setData(rig.model->index(rig.rowOf(0), kMainColumn), Qt::Checked, Qt::CheckStateRole));
         EXPECT_EQ(rig.cell(0, kMainColumn, Qt::CheckStateRole), QVariant(Qt::Unchecked));
         EXPECT_EQ(*rig.model->workingList(), (LineList{rig.line(2)}));
         EXPECT_EQ(rig.destChanged, 0);
         EXPECT_TRUE(rig.checkedEvents.empty());
         // The refusing hook is still installed here, so success shows that unchecking does not
         // depend on its answer.
         EXPECT_TRUE(rig.model->setData(rig.model->index(rig.rowOf(2), kMainColumn), Qt::Unchecked, Qt::CheckStateRole));
         EXPECT_TRUE(rig.model->workingList()->empty());
         EXPECT_EQ(rig.destChanged, 1);
         EXPECT_EQ(rig.checkedEvents, (std::vector<std::pair<TDLine*, bool>>{{rig.line(2), false}}));
         EXPECT_EQ(rig.dest, (LineList{rig.line(2)}));  // the dialog's list waits for ApplyListUpdates
     }},
    {"three marked lines checked at once raise one DestChanged, the same again none; no veto is asked",
     [](ModelRig& rig) {
         rig.model->SetSourceLineList(&rig.source);
         rig.model->SetDestLineList(&rig.dest);
         rig.model->hooks().couldCheck = [](TDLine&) { return false; };
         rig.model->setCheckedRows({rig.rowOf(3), rig.rowOf(0), rig.rowOf(4)}, true);
         EXPECT_EQ(rig.destChanged, 1);
         EXPECT_EQ(rig.model->GetCheckCount(), 3);
         rig.model->setCheckedRows({rig.rowOf(3), rig.rowOf(0), rig.rowOf(4)}, true);
         EXPECT_EQ(rig.destChanged, 1);
         EXPECT_TRUE(rig.checkedEvents.empty());
         rig.model->ApplyListUpdates();
         EXPECT_EQ(rig.dest, (LineList{rig.line(3), rig.line(0), rig.line(4)}));  // in checking order
         rig.model->setCheckedRows({rig.rowOf(0), rig.rowOf(1)}, false);
         EXPECT_EQ(rig.destChanged, 2);
         EXPECT_EQ(rig.model->GetCheckCount(), 2);
     }},
    {"checks inside a batch raise DestChanged once, when the outermost batch ends",
     [](ModelRig& rig) {
         rig.model->SetSourceLineList(&rig.source);
         rig.model->SetDestLineList(&rig.dest);
         rig.model->BeginUpdate();
         rig.model->BeginUpdate();
         rig.model->setChecked(rig.rowOf(0), true);
         rig.model->setChecked(rig.rowOf(1), true);
         // The depth goes from 2 to 1 here, so the two checks stay unreported until the next
         // EndUpdate brings it to 0.
         rig.model->EndUpdate();
         EXPECT_EQ(rig.destChanged, 0);
         rig.model->EndUpdate();
         rig.model->EndUpdate();  // never below 0
         EXPECT_EQ(rig.destChanged, 1);
         EXPECT_EQ(rig.model->updateDepth(), 0);
     }},
    {"SetDestLineList without a list removes the boxes; ApplyListUpdates then does nothing",
     [](ModelRig& rig) {
         rig.dest = {rig.line(1)};
         rig.model->SetSourceLineList(&rig.source);
         rig.model->SetDestLineList(&rig.dest);
         EXPECT_EQ(rig.cell(1, kMainColumn, Qt::CheckStateRole), QVariant(Qt::Checked));
         rig.model->SetDestLineList(nullptr);
         EXPECT_FALSE(rig.cell(1, kMainColumn, Qt::CheckStateRole).isValid());
         EXPECT_FALSE(rig.model->flags(rig.model->index(0, kMainColumn)).testFlag(Qt::ItemIsUserCheckable));
         EXPECT_FALSE(rig.model->setChecked(rig.rowOf(2), true));
         rig.model->ApplyListUpdates();
         EXPECT_EQ(rig.dest, (LineList{rig.line(1)}));
     }},
    {"heading clicks sort and flip, another column keeps the direction; remove-sorting restores the source order",
     [](ModelRig& rig) {
         rig.dest = {rig.line(2)};
         rig.model->SetSourceLineList(&rig.source);
         rig.model->SetDestLineList(&rig.dest);
         rig.model->headingClicked(0);  // column 0 compares in upper case: ALPHA BETA CHARLIE ...
         EXPECT_EQ(rig.rowOrder(), (Order{1, 2, 0, 3, 4}));
         rig.model->headingClicked(0);
         EXPECT_EQ(rig.model->sortOrder(), Qt::DescendingOrder);
         EXPECT_EQ(rig.rowOrder(), (Order{4, 3, 0, 2, 1}));
         rig.model->headingClicked(2);  // units by character codes, still descending: °c °F °C %h %H
         EXPECT_EQ(rig.rowOrder(), (Order{4, 2, 0, 1, 3}));
         EXPECT_EQ(rig.cell(2, kMainColumn, Qt::CheckStateRole), QVariant(Qt::Checked));
         rig.model->ResetSorting();
         EXPECT_EQ(rig.model->sortColumn(), -1);
         EXPECT_EQ(rig.rowOrder(), (Order{0, 1, 2, 3, 4}));
         EXPECT_EQ(rig.cell(2, kMainColumn, Qt::CheckStateRole), QVariant(Qt::Checked));
         EXPECT_EQ(rig.destChanged, 0);
     }},
    {"an empty sensor text gives a blank cell and a blank hint",
     [](ModelRig& rig) {
         rig.model->SetSourceLineList(&rig.source);
         // The blank is a single space, not an empty string. Column 1 shows the sensor text,
         // column 2 the unit and column 3 the description.
         EXPECT_EQ(rig.cell(1, 1, Qt::DisplayRole).toString(), QStringLiteral(" "));
         EXPECT_EQ(rig.cell(1, 1, Qt::ToolTipRole).toString(), QStringLiteral(" "));
         EXPECT_EQ(rig.cell(0, 1, Qt::DisplayRole).toString(), QStringLiteral("Pt100"));
         EXPECT_EQ(rig.cell(0, 2, Qt::ToolTipRole).toString(), QStringLiteral("°C"));
         EXPECT_EQ(rig.cell(0, 3, Qt::DisplayRole).toString(), QStringLiteral("Description 0"));
     }},
};

TEST(LineSelectModel, EdgeCases) {
    for (const EdgeCase& c : kEdgeCases) {
        SCOPED_TRACE(c.name);
        // A new rig for each case, so hooks, filter, sorting and counters do not carry over.
        ModelRig rig;
        c.run(rig);
    }
}

TEST(LineSelectModel, SortingKeepsTheSelectionOnItsLines) {
    ModelRig rig;
    rig.model->SetSourceLineList(&rig.source);
    // A persistent index stands in for the view's selection. It follows its line only if the model
    // moves persistent indexes along when it sorts.
    const QPersistentModelIndex selected(rig.model->index(rig.rowOf(4), 0));
    rig.model->headingClicked(0);
    rig.model->headingClicked(0);
    // Echo is last in source order and also last ascending, so it stays in row 4 after the first
    // click. The second click turns the order round and brings it to row 0.
    EXPECT_EQ(selected.row(), 0);
    EXPECT_EQ(rig.model->lineAt(selected.row()), rig.line(4));
}

TEST(LineSelectModel, ALineDestroyedWhileShownLeavesTheListClean) {
    ModelRig rig;
    rig.dest = {rig.line(1), rig.line(3)};
    rig.model->SetSourceLineList(&rig.source);
    rig.model->SetDestLineList(&rig.dest);
    // Taken before the line is freed, because line(3) returns null afterwards. From then on the
    // pointer may only be compared, not followed.
    TDLine* gone = rig.line(3);

    // Resetting the slot rather than erasing it keeps the numbers of the other lines.
    rig.lines[3].reset();  // the line list frees it

    EXPECT_EQ(rig.model->rowCount(), 4);
    EXPECT_EQ(rig.model->rowOf(gone), -1);
    EXPECT_EQ(*rig.model->workingList(), (LineList{rig.line(1)}));
    // The destroyed line was checked, so its removal from the working list counts as a change of
    // the selection.
    EXPECT_EQ(rig.destChanged, 1);
    // The dialog's source list still names it: building again does not offer it.
    rig.model->ResetSorting();
    rig.model->headingClicked(1);
    EXPECT_EQ(rig.model->rowCount(), 4);
    // dest still holds the pointer to the destroyed line until this call replaces its contents
    // with the working list.
    rig.model->ApplyListUpdates();
    EXPECT_EQ(rig.dest, (LineList{rig.line(1)}));

    // The model goes before the lines: they no longer call it.
    rig.model.reset();
    // Freed explicitly while the rig is still alive, so that a line calling the destroyed model
    // from its destructor would show up within this test.
    rig.lines.clear();
}

}  // namespace
