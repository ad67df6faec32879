/*
 * Drives a TODTreeView through its public calls, key and mouse events and rendering, and checks
 * the flat list of rows that results. The tests build items under Root(), then expand, collapse,
 * select or delete them and compare rows(), which reads the captions in Items() from top to
 * bottom. The fixture logs an expansion as "+caption" and a collapse as "-caption" in events, so
 * order can be checked as well as outcome. Each test starts with a new tree and an empty log.
 */
#include "foundation/controls/od_tree_view.h"

#include "foundation/controls/allocation_count.h"
#include "foundation/dialogs/dialog_test_support.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace foundation::controls {
namespace {

class ODTreeView : public ::testing::Test {
protected:
    static void SetUpTestSuite() { dialogs_test::ensureApplication(); }
    // The font and size are set before any item exists, so measurements do not hang on the
    // desktop's default font.
    void SetUp() override {
        tree = std::make_unique<TODTreeView>();
        QFont f = tree->font();
        f.setPixelSize(10);
        tree->setFont(f);
        tree->resize(240, 220);
        tree->OnExpand = [this](TODCustomTreeView&, TODTreeViewItem* n) { events.push_back("+" + n->Text); };
        tree->OnCollapse = [this](TODCustomTreeView&, TODTreeViewItem* n) {
            events.push_back("-" + n->Text);
        };
    }
    QStringList rows() const {
        QStringList r;
        for (int i = 0; i < tree->Items().Count(); ++i) {
            r << tree->Items().Strings(i);
        }
        return r;
    }

    std::unique_ptr<TODTreeView> tree;
    QStringList events;
};

TEST_F(ODTreeView, ChildrenGetRowsOnlyUnderExpandedParents) {
    TODTreeViewItem* a = tree->AddItem(tree->Root(), QStringLiteral("a"));
    TODTreeViewItem* b = tree->AddItem(tree->Root(), QStringLiteral("b"));
    EXPECT_FALSE(a->HasChildren());
    TODTreeViewItem* a1 = tree->AddItem(a, QStringLiteral("a1"));
    EXPECT_TRUE(a->HasChildren());  // the first child brings the expand button
    // An item under a collapsed parent exists but has no row: it is not Visible and its row index
    // is -1.
    EXPECT_FALSE(a1->Visible);
    EXPECT_EQ(rows(), (QStringList{"a", "b"}));
    EXPECT_EQ(tree->ItemToVisibleIndex(a1), -1);
    tree->Expand(a);
    EXPECT_EQ(rows(), (QStringList{"a", "a1", "b"}));
    EXPECT_EQ(events, QStringList{"+a"});
    // a1 took row 1 when a opened, so b moved from row 1 to row 2.
    EXPECT_EQ(b->VisibleIndex, 2);
    // Attach modes: first sibling, sibling after, first child.
    tree->AttachItem(a1, QStringLiteral("a0"), 1);
    tree->AttachItem(a1, QStringLiteral("a2"), 4);
    tree->AttachItem(a, QStringLiteral("a-first"), 3);
    // Mode 0 puts c on b's own level, below it. As b is the last item there, this does not tell
    // "right after" from "at the end".
    tree->AttachItem(b, QStringLiteral("c"), 0);
    EXPECT_EQ(rows(), (QStringList{"a", "a-first", "a0", "a1", "a2", "b", "c"}));
    // The two lookups must be inverse to each other for every row, or an insertion has left stale
    // VisibleIndex values behind.
    for (int r = 0; r < tree->Items().Count(); ++r) {
        EXPECT_EQ(tree->VisibleIndexToItem(r)->VisibleIndex, r);
        EXPECT_EQ(tree->ItemToVisibleIndex(tree->VisibleIndexToItem(r)), r);
    }
    // Deleting a takes its whole subtree along: the seven rows shrink to two. Row 5 was b before,
    // so the lookup of 5 below also shows that the old indices are gone.
    tree->DeleteItem(a);
    EXPECT_EQ(rows(), (QStringList{"b", "c"}));
    EXPECT_EQ(tree->VisibleIndexToItem(5), nullptr);
}

TEST_F(ODTreeView, ChildlessNodesAndTheRootRaiseNoEvents) {
    TODTreeViewItem* a = tree->AddItem(tree->Root(), QStringLiteral("a"));
    tree->Expand(a);
    EXPECT_FALSE(a->Expanded);
    tree->Expand(tree->Root());
    tree->Collapse(tree->Root());
    tree->Collapse(a);
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(rows(), QStringList{"a"});
    // Null is accepted by all three calls. Nothing is asserted after them; reaching the end of the
    // test is the check.
    tree->DeleteItem(nullptr);
    tree->Expand(nullptr);
    tree->SetCurrentItem(nullptr);
}

TEST_F(ODTreeView, CollapsingMovesTheSelectionToTheNode) {
    TODTreeViewItem* a = tree->AddItem(tree->Root(), QStringLiteral("a"));
    TODTreeViewItem* a1 = tree->AddItem(a, QStringLiteral("a1"));
    TODTreeViewItem* a11 = tree->AddItem(a1, QStringLiteral("a11"));
    tree->AddItem(tree->Root(), QStringLiteral("b"));
    // Parents open before their children, hence "+a" then "+a1". The leaf a11 has nothing to open
    // and logs nothing.
    tree->FullExpand(a);
    EXPECT_EQ(events, (QStringList{"+a", "+a1"}));
    tree->SetCurrentItem(a11);
    EXPECT_EQ(tree->ItemIndex(), 2);
    events.clear();
    // Collapsing goes the other way, innermost first, and closes a1 as well. The selected a11
    // loses its row, so the selection moves up to a, in row 0, instead of pointing at a hidden
    // item.
    tree->Collapse(a);
    EXPECT_EQ(events, (QStringList{"-a1", "-a"}));
    EXPECT_EQ(tree->GetCurrentItem(), a);
    EXPECT_TRUE(tree->Selected(0));
    EXPECT_EQ(tree->SelectedCount(), 1);
    EXPECT_EQ(rows(), (QStringList{"a", "b"}));
}

TEST_F(ODTreeView, SetCurrentItemOnADeepNodeExpandsEveryAncestor) {
    TODTreeViewItem* n = tree->Root();
    for (int level = 1; level <= 4; ++level) {
        n = tree->AddItem(n, QStringLiteral("n%1").arg(level));
    }
    EXPECT_EQ(rows(), QStringList{"n1"});
    // Only n1 has a row so far. n4 can be selected only once n1, n2 and n3 are open, which makes
    // it row 3.
    tree->SetCurrentItem(n);
    EXPECT_EQ(rows(), (QStringList{"n1", "n2", "n3", "n4"}));
    EXPECT_EQ(tree->GetCurrentItem(), n);
    EXPECT_EQ(tree->ItemIndex(), 3);
}

TEST_F(ODTreeView, KeypadKeysAndThePlusMinusBox) {
    TODTreeViewItem* a = tree->AddItem(tree->Root(), QStringLiteral("a"));
    tree->AddItem(tree->AddItem(a, QStringLiteral("a1")), QStringLiteral("a11"));
    tree->SetCurrentItem(a);
    int keyDowns = 0;
    tree->OnKeyDown = [&](TODCustomListView&, int, Qt::KeyboardModifiers) { ++keyDowns; };
    QKeyEvent star(QEvent::KeyPress, Qt::Key_Asterisk, Qt::KeypadModifier);
    QApplication::sendEvent(tree.get(), &star);
    EXPECT_EQ(rows(), (QStringList{"a", "a1", "a11"}));
    QKeyEvent minus(QEvent::KeyPress, Qt::Key_Minus, Qt::KeypadModifier);
    QApplication::sendEvent(tree.get(), &minus);
    EXPECT_EQ(rows(), QStringList{"a"});
    // The tree handles both keypad keys itself, so the owner's OnKeyDown does not see them.
    EXPECT_EQ(keyDowns, 0);
    // The button of row 0 sits at the middle of its level column.
    const int lw = tree->LevelWidth();
    EXPECT_EQ(lw, 19);
    // With a level width of 19 the integer division gives x = 9, the middle of the first level
    // column.
    const QPoint button(lw / 2, tree->ItemHeight() / 2);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(button),
                      tree->viewport()->mapToGlobal(QPointF(button)), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(tree->viewport(), &press);
    // The click opens a alone. The minus key had closed a1 together with a, so a11 stays hidden.
    EXPECT_EQ(rows(), (QStringList{"a", "a1"}));
}

TEST_F(ODTreeView, ColumnZeroFollowsTheWidestRowButNeverBelow16) {
    EXPECT_EQ(tree->Columns().Items(0).Width, 16);
    TODTreeViewItem* a = tree->AddItem(tree->Root(), QStringLiteral("a rather long caption"));
    const int lw = tree->LevelWidth();
    TODTextPainter painter;  // the label is drawn as a glyph run of the tree font
    painter.setFont(tree->font());
    const int text = painter.width(a->Text) + 2;
    // A top-level row takes one level width for the button, one for the image, and then the text
    // with its two extra pixels. Deeper rows would start further right by one level width for each
    // level.
    EXPECT_EQ(tree->Columns().Items(0).Width, lw + lw + text);
    tree->DeleteItem(a);
    EXPECT_EQ(tree->Columns().Items(0).Width, 16);
    // A width of 3 is not taken over: the former level width stays in force.
    tree->SetLevelWidth(3);
    EXPECT_EQ(tree->LevelWidth(), lw);
}

TEST_F(ODTreeView, PaintingARowAllocatesNothing) {
    // Two trees of the same size, one with a page full of rows at several levels, one with three:
    // rendering the full page may not cost more allocations than rows it paints more.
    const auto fill = [](TODTreeView& view, int groups) {
        // Each group adds four rows on three levels, so one group gives 4 rows and thirty give
        // 120, far more than a page holds.
        for (int g = 0; g < groups; ++g) {
            TODTreeViewItem* group = view.AddItem(view.Root(), QStringLiteral("Group %1").arg(g));
            TODTreeViewItem* hall = view.AddItem(group, QStringLiteral("Hall %1").arg(g));
            view.AddItem(hall, QStringLiteral("Channel %1 (\u00b0C)").arg(g));
            view.AddItem(group, QStringLiteral("Store %1").arg(g));
            view.FullExpand(group);
        }
        // Both trees select row 1, so the cost of painting a selected row appears in both counts
        // and cancels out in the difference.
        view.SetCurrentItem(view.VisibleIndexToItem(1));
    };
    TODTreeView few, full;
    for (TODTreeView* view : {&few, &full}) {
        view->setFont(tree->font());
        view->resize(240, 400);
        view->show();
        view->setFocus();
    }
    fill(few, 1);
    fill(full, 30);
    ASSERT_EQ(few.Items().Count(), 4);
    // The extra 1 allows for a row cut off at the lower edge, which is painted too. The assertion
    // below makes sure that the page holds enough rows for the comparison to mean something.
    const int shown = std::min(full.Items().Count(), full.GetItemsShown() + 1);
    ASSERT_GT(shown, 20);
    QImage target(full.viewport()->size(), QImage::Format_RGB32);
    const auto allocationsOf = [&target](TODTreeView& view) {
        view.viewport()->render(&target);  // first use: fonts, glyph caches, pens
        controls_test::AllocationCount count;
        view.viewport()->render(&target);
        return count.count();
    };
    const long long fewRows = allocationsOf(few), fullPage = allocationsOf(full);
    // The costs common to both trees drop out in the subtraction. With 25 rows shown against 4,
    // the difference must stay below 21, so even one allocation for each further row would fail.
    EXPECT_LT(fullPage - fewRows, shown - few.Items().Count()) << fewRows << " against " << fullPage;
}

TEST_F(ODTreeView, ScreenshotShowsLinesButtonsAndImages) {
    TODTreeViewItem* plant = tree->AddItem(tree->Root(), QStringLiteral("Plant"));
    TODTreeViewItem* hall = tree->AddItem(plant, QStringLiteral("Hall 1"));
    tree->AddItem(hall, QStringLiteral("Cold store"));
    tree->AddItem(hall, QStringLiteral("Freezer"));
    tree->AddItem(plant, QStringLiteral("Hall 2"));
    TODTreeViewItem* office = tree->AddItem(tree->Root(), QStringLiteral("Office"));
    tree->AddItem(office, QStringLiteral("Server room"));
    tree->FullExpand(plant);
    tree->SetCurrentItem(hall);
    tree->show();
    tree->setFocus();
    const QImage shot = tree->viewport()->grab().toImage();
    dialogs_test::saveScreenshot(tree.get(), QStringLiteral("od_tree_view"));
    // Rows from the top are Plant, Hall 1, Cold store, so 2 * h + h / 2 below is the middle of the
    // Cold store row. That item is two levels deep: its button column would be column 2 and its
    // image lies in column 3, from 3 * lw up to 4 * lw.
    const int lw = tree->LevelWidth(), h = tree->ItemHeight();
    // Row 0's button: white inside, black frame; the leaf image of "Cold store" is drawn.
    EXPECT_EQ(shot.pixelColor(lw / 2 - 4, h / 2), QColor(Qt::black));
    // The frame is four pixels left of the button's middle, so three pixels left and up is just
    // inside it, clear of the sign in the middle.
    EXPECT_EQ(shot.pixelColor(lw / 2 - 3, h / 2 - 3), QColor(Qt::white));
    bool imagePixel = false;
    // Scans the column's whole width for the image colour, so the check does not depend on where
    // in the image that colour lies.
    for (int x = 3 * lw; x < 4 * lw; ++x) {
        imagePixel = imagePixel || shot.pixelColor(x, 2 * h + h / 2) == QColor(0, 0, 160);
    }
    EXPECT_TRUE(imagePixel);
}

}  // namespace
}  // namespace foundation::controls
