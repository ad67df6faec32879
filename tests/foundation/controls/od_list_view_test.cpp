/*
 * Tests an owner-drawn list view with a header, through synthetic mouse and key events and through
 * direct calls on its rows and columns. The fixture builds a view with a fixed font so that row
 * and header positions can be calculated, and its helpers turn a row or column number into a point
 * and send the events for it. Tables of cases then compare selection, focus row and callback
 * counts after each gesture. Sorting is tested on the view with many rows, and on its own as a
 * procedure driven by compare and swap callbacks.
 */
#include "foundation/controls/od_list_model.h"
#include "foundation/controls/od_list_view.h"

#include "foundation/dialogs/dialog_test_support.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace foundation::controls {
namespace {

constexpr unsigned kHeader = opt(TODListViewOption::loShowHeader);
constexpr unsigned kIndicators = opt(TODListViewOption::loShowIndicators);
constexpr unsigned kMulti = opt(TODListViewOption::loMultiSelect);

// Events are sent, not posted, so the view has handled them when this returns and its state can be
// checked at once. A move carries no button of its own, and a release reports none held. The
// default for held makes a move a drag; pass NoButton for plain hovering.
void mouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::KeyboardModifiers mods = Qt::NoModifier,
           Qt::MouseButtons held = Qt::LeftButton) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), button,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : held, mods);
    QApplication::sendEvent(w, &e);
}

// Keys go to the view itself, while mouse events go to its viewport.
void key(QWidget* w, int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent e(QEvent::KeyPress, k, mods);
    QApplication::sendEvent(w, &e);
}

// The members are public because the case tables hold lambdas that reach them through a reference
// to this class.
class ODListView : public ::testing::Test {
public:
    static void SetUpTestSuite() { dialogs_test::ensureApplication(); }

    // A view with a 10-pixel font (rows 16 high, header 17), three columns and rows "r<i>".
    void make(unsigned options, int rows, int height = 200) {
        view = std::make_unique<TODListView>();
        // Tests call make several times, so the counters start again with each new view.
        clicks = headerClicks = 0;
        QFont f = view->font();
        f.setPixelSize(10);
        view->setFont(f);
        view->resize(300, height);
        view->SetOptions(options);
        view->Columns().Add(QStringLiteral("A"), 80, TODSortMode::Both);
        view->Columns().Add(QStringLiteral("B"), 80, TODSortMode::Ascending);
        view->Columns().Add(QStringLiteral("C"), 80, TODSortMode::None);
        for (int i = 0; i < rows; ++i) {
            // Column A holds the row name, B the repeating keys 0, 1, 2, and C has no part at all,
            // so its cells are empty.
            view->Items().Add(QStringLiteral("r%1\t%2").arg(i).arg(i % 3));
        }
        view->show();
        view->OnClick = [this](TODCustomListView&) { ++clicks; };
        view->OnHeaderClick = [this](TODCustomListView&) { ++headerClicks; };
    }
    QWidget* vp() { return view->viewport(); }
    // Only right for a row that is scrolled into view. With the header at 17, rows of 16 and
    // nothing scrolled, row 2 gives 17 + 32 + 3 = 52.
    QPoint rowPoint(int row) {
        return QPoint(20, view->HeaderHeight() + (row - view->TopItem()) * view->ItemHeight() + 3);
    }
    void click(int row, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        mouse(vp(), QEvent::MouseButtonPress, rowPoint(row), mods);
        mouse(vp(), QEvent::MouseButtonRelease, rowPoint(row), mods);
    }
    void headerClick(int column) {
        // Columns are 80 wide with one pixel between them, so column 2 gives x = 192. The 30
        // pixels keep the point away from the edges, where a press would start sizing.
        const QPoint p(column * 81 + 30, 5);
        // The hover comes first because the view works out from a move whether the pointer is on a
        // column edge.
        mouse(vp(), QEvent::MouseMove, p, Qt::NoModifier, Qt::NoButton);
        mouse(vp(), QEvent::MouseButtonPress, p);
        mouse(vp(), QEvent::MouseButtonRelease, p);
    }
    std::vector<int> selection() const {
        std::vector<int> rows;
        for (int r = 0; r < view->Items().Count(); ++r) {
            if (view->Selected(r)) {
                rows.push_back(r);
            }
        }
        return rows;
    }

    std::unique_ptr<TODListView> view;
    int clicks = 0;
    int headerClicks = 0;
};

TEST_F(ODListView, HeaderClicksFollowTheColumnsSortMode) {
    struct Case {
        int column;
        bool sorts;
        TODListViewSortedDir first, second;
        int headerClicks;
    };
    const Case cases[] = {
        {0, true, TODListViewSortedDir::sdAscending, TODListViewSortedDir::sdDescending, 2},   // Both toggles
        {1, true, TODListViewSortedDir::sdAscending, TODListViewSortedDir::sdAscending, 2},    // Ascending stays
        {2, false, TODListViewSortedDir::sdAscending, TODListViewSortedDir::sdAscending, 0},   // None: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        // A fresh view for each case keeps the sort direction of the last one from deciding the
        // first click here.
        make(kHeader | kIndicators, 5);
        headerClick(c.column);
        EXPECT_EQ(view->Sorted(), c.sorts);
        EXPECT_EQ(view->SortedDirection(), c.first);
        headerClick(c.column);
        EXPECT_EQ(view->SortedDirection(), c.second);
        EXPECT_EQ(headerClicks, c.headerClicks);
        // The release must let go of the pressed column, or it would stay marked as held.
        EXPECT_EQ(view->pressedColumn(), -1);
        if (c.sorts) {
            EXPECT_EQ(view->SortedColumn(), c.column);
        }
    }
    // A descending-only column always sorts descending.
    make(kHeader, 4);
    view->Columns().Items(1).SortMode = TODSortMode::Descending;
    headerClick(1);
    EXPECT_EQ(view->SortedDirection(), TODListViewSortedDir::sdDescending);
    headerClick(1);
    EXPECT_EQ(view->SortedDirection(), TODListViewSortedDir::sdDescending);
    EXPECT_EQ(view->Items().Strings(0).left(2), QStringLiteral("r2"));  // keys 2, 1, 0, 0
}

TEST_F(ODListView, MouseAndKeySelectionsWithAndWithoutMultiSelect) {
    struct Case {
        const char* name;
        unsigned options;
        std::function<void(ODListView&)> act;
        std::vector<int> selected;
        int itemIndex;
        int clicks;
    };
    // The last number counts OnClick calls: a press with its release makes two, with or without a
    // drag between them, and a key makes one. So shift and two Down keys after a click give 2 + 2
    // = 4, and refused gestures count as well.
    const Case cases[] = {
        {"plain click", 0, [](ODListView& t) { t.click(2); }, {2}, 2, 2},
        {"shift click multi", kMulti,
         [](ODListView& t) {
             t.click(1);
             t.click(4, Qt::ShiftModifier);
         },
         {1, 2, 3, 4}, 4, 4},
        {"shift click single", 0,
         [](ODListView& t) {
             t.click(1);
             // Without multi-select a shift click moves neither selection nor focus.
             t.click(4, Qt::ShiftModifier);
         },
         {1}, 1, 4},
        {"ctrl click multi", kMulti,
         [](ODListView& t) {
             t.click(1);
             t.click(3, Qt::ControlModifier);
             // The second click made the selection 1 and 3; this one takes row 1 out again but
             // still moves the focus to it.
             t.click(1, Qt::ControlModifier);
         },
         {3}, 1, 6},
        {"ctrl click single", 0,
         [](ODListView& t) {
             t.click(1);
             t.click(3, Qt::ControlModifier);
         },
         {1}, 1, 4},
        {"shift ctrl click changes nothing", kMulti,
         [](ODListView& t) {
             t.click(1);
             // Both modifiers together leave even the focus where it was.
             t.click(3, Qt::ShiftModifier | Qt::ControlModifier);
         },
         {1}, 1, 4},
        {"space multi", kMulti,
         [](ODListView& t) {
             t.click(2);
             // Space toggles the focus row, so the selected row 2 is cleared while the focus
             // stays; in single mode below it remains selected.
             key(t.view.get(), Qt::Key_Space);
         },
         {}, 2, 3},
        {"space single", 0,
         [](ODListView& t) {
             t.click(2);
             key(t.view.get(), Qt::Key_Space);
         },
         {2}, 2, 3},
        {"shift down multi", kMulti,
         [](ODListView& t) {
             t.click(1);
             // The range grows from the clicked row 1, which stays the anchor while the focus
             // moves down.
             key(t.view.get(), Qt::Key_Down, Qt::ShiftModifier);
             key(t.view.get(), Qt::Key_Down, Qt::ShiftModifier);
         },
         {1, 2, 3}, 3, 4},
        {"ctrl down moves focus only", kMulti,
         [](ODListView& t) {
             t.click(1);
             key(t.view.get(), Qt::Key_Down, Qt::ControlModifier);
         },
         {1}, 2, 3},
        {"drag multi", kMulti,
         [](ODListView& t) {
             mouse(t.vp(), QEvent::MouseButtonPress, t.rowPoint(1));
             mouse(t.vp(), QEvent::MouseMove, t.rowPoint(2));
             // This move skips row 3, which must be selected all the same: the range runs from the
             // pressed row to the pointer.
             mouse(t.vp(), QEvent::MouseMove, t.rowPoint(4));
             mouse(t.vp(), QEvent::MouseButtonRelease, t.rowPoint(4));
         },
         {1, 2, 3, 4}, 4, 2},
        {"drag single", 0,
         [](ODListView& t) {
             mouse(t.vp(), QEvent::MouseButtonPress, t.rowPoint(1));
             mouse(t.vp(), QEvent::MouseMove, t.rowPoint(4));
             mouse(t.vp(), QEvent::MouseButtonRelease, t.rowPoint(4));
         },
         {1}, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make(kHeader | c.options, 8);
        clicks = 0;
        c.act(*this);
        EXPECT_EQ(selection(), c.selected);
        EXPECT_EQ(view->ItemIndex(), c.itemIndex);
        // The count kept by the view has to agree with the rows that report themselves selected.
        EXPECT_EQ(view->SelectedCount(), static_cast<int>(c.selected.size()));
        EXPECT_EQ(clicks, c.clicks);
    }
}

TEST_F(ODListView, CellsAreTheRowsTabPartsAndMissingPartsAreEmpty) {
    EXPECT_EQ(cellText(u"a\tb", 0), u"a");
    EXPECT_EQ(cellText(u"a\tb", 1), u"b");
    EXPECT_TRUE(cellText(u"a\tb", 2).isEmpty());
    // Two tabs in a row enclose an empty cell; they are not merged, so "c" stays in column 2.
    EXPECT_TRUE(cellText(u"a\t\tc", 1).isEmpty());
    EXPECT_EQ(cellText(u"a\t\tc", 2), u"c");
    make(kHeader, 1);
    TODListModel model(view.get());
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("0"));
    EXPECT_EQ(model.data(model.index(0, 2)).toString(), QString());
    // The model was built before this row came, so it must read the view's rows live and not from
    // a copy.
    view->Items().Add(QStringLiteral("x"));
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("C"));
}

TEST_F(ODListView, TooWideTextsEndInDotsAndASingleCharacterStaysWithout) {
    dialogs_test::ensureApplication();
    QFont f;
    f.setPixelSize(10);
    const QFontMetrics fm(f);
    const QString text = QStringLiteral("Temperature sensor");
    EXPECT_EQ(TODCustomListView::fitText(text, 1000, fm), text);
    // The limit is the exact width of a shortened text, so that text just fits; the result may be
    // shorter but must keep at least two letters before the dots.
    const QString cut = TODCustomListView::fitText(text, fm.horizontalAdvance(QStringLiteral("Temper...")), fm);
    EXPECT_TRUE(cut.endsWith(QStringLiteral("...")));
    EXPECT_LE(fm.horizontalAdvance(cut), fm.horizontalAdvance(QStringLiteral("Temper...")));
    EXPECT_GE(cut.size(), 5);
    // Two pixels hold no dots, so the first letter is returned alone instead of an empty text.
    EXPECT_EQ(TODCustomListView::fitText(text, 2, fm), QStringLiteral("T"));
}

TEST_F(ODListView, DraggingAnEdgeStopsAt16AndADoubleClickFitsTheColumn) {
    make(kHeader, 3);
    view->Items().Add(QStringLiteral("a much longer text than eighty pixels can hold"));
    const QPoint edge(80, 5);
    // This move without a button puts the view into sizing mode; the press after it only starts
    // the drag.
    mouse(vp(), QEvent::MouseMove, edge, Qt::NoModifier, Qt::NoButton);
    ASSERT_TRUE(view->headerSizing());
    mouse(vp(), QEvent::MouseButtonPress, edge);
    // Dragging to x = 2 would make the first column 2 wide, but the minimum of 16 holds.
    mouse(vp(), QEvent::MouseMove, QPoint(2, 5));
    mouse(vp(), QEvent::MouseButtonRelease, QPoint(2, 5));
    EXPECT_EQ(view->Columns().Items(0).Width, 16);
    EXPECT_EQ(view->Sorted(), false);  // sizing is no header click
    EXPECT_EQ(headerClicks, 0);

    // The edge has moved with the column, so the next gesture must aim at its new place.
    const QPoint edge16(16, 5);
    mouse(vp(), QEvent::MouseMove, edge16, Qt::NoModifier, Qt::NoButton);
    mouse(vp(), QEvent::MouseButtonPress, edge16);
    mouse(vp(), QEvent::MouseButtonRelease, edge16);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(edge16), vp()->mapToGlobal(QPointF(edge16)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // A double click reaches a widget as press, release and then this event, so the single click
    // before it belongs to the gesture.
    QApplication::sendEvent(vp(), &dbl);
    // Row 3 is the long text added above, the widest in the column, so its width decides.
    const int fitted = view->labelPartWidth(3, 0);
    EXPECT_EQ(view->Columns().Items(0).Width, fitted);

    // The minimum holds for widths set from code too, not just for dragging.
    view->Columns().SetWidth(1, 3);
    EXPECT_EQ(view->Columns().Items(1).Width, 16);
}

TEST_F(ODListView, HomeAndEndSelectAndScrollIntoView) {
    // The height is the header, ten rows and 4 spare pixels, too few for an eleventh row.
    make(kHeader, 100, 17 + 10 * 16 + 4);
    ASSERT_EQ(view->GetItemsShown(), 10);
    view->setFocus();
    key(view.get(), Qt::Key_End);
    EXPECT_EQ(view->ItemIndex(), 99);
    // Row 99 becomes the last of ten visible rows, so the top is 90. The scroll bar counts rows,
    // not pixels.
    EXPECT_EQ(view->TopItem(), 90);
    EXPECT_EQ(view->verticalScrollBar()->value(), 90);
    key(view.get(), Qt::Key_Home);
    EXPECT_EQ(view->ItemIndex(), 0);
    EXPECT_EQ(view->TopItem(), 0);
    key(view.get(), Qt::Key_PageDown);
    EXPECT_EQ(view->ItemIndex(), 10);
    // Row 10 is just below the visible rows 0 to 9, so the view scrolls by one row and no further.
    EXPECT_EQ(view->TopItem(), 1);
    // Left and Right with a modifier do nothing but still reach OnKeyDown.
    int keys = 0;
    view->OnKeyDown = [&](TODCustomListView&, int, Qt::KeyboardModifiers) { ++keys; };
    key(view.get(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(view->HorzOffset(), 0);
    key(view.get(), Qt::Key_Right);
    EXPECT_EQ(view->HorzOffset(), 0);  // 3 x 81 fit into 300 pixels
    EXPECT_EQ(keys, 2);
}

TEST_F(ODListView, AFontChangeSetsTheRowHeightTo164PercentAndALaterHeightStays) {
    make(kHeader, 1);
    EXPECT_EQ(view->ItemHeight(), 16);
    EXPECT_EQ(view->HeaderHeight(), 17);
    QFont f = view->font();
    f.setPixelSize(20);
    view->setFont(f);
    // 164 percent of 20 is 32.8, rounded to 33; the 10-pixel font gives 16.4 and so 16.
    EXPECT_EQ(view->ItemHeight(), 33);
    view->SetItemHeight(18);
    EXPECT_EQ(view->ItemHeight(), 18);
    view->SetOptions(0);
    EXPECT_EQ(view->HeaderHeight(), 0);
}

TEST_F(ODListView, RowChangesMoveTheFocusRowAndClearSorted) {
    make(kHeader | kMulti, 5);
    view->SetSortCriteria(true, 0, TODListViewSortedDir::sdAscending);
    ASSERT_TRUE(view->Sorted());
    click(3);
    view->Items().Insert(1, QStringLiteral("new"));
    EXPECT_FALSE(view->Sorted());
    // The focus follows its row: the insert above it moves it from 3 to 4.
    EXPECT_EQ(view->ItemIndex(), 4);
    view->Items().Delete(4);
    // Deleting the focus row itself moves the focus up to its neighbour, which does not become
    // selected.
    EXPECT_EQ(view->ItemIndex(), 3);
    EXPECT_EQ(view->SelectedCount(), 0);
    view->Items().Exchange(3, 0);
    // The focus row was swapped to the top, and the focus goes with it.
    EXPECT_EQ(view->ItemIndex(), 0);
    view->Items().Clear();
    // An empty list has no focus row, marked by -1, while the anchor rests at 0; reading a row
    // then throws.
    EXPECT_EQ(view->ItemIndex(), -1);
    EXPECT_EQ(view->SelectionAnchor(), 0);
    EXPECT_THROW(view->Items().Strings(0), std::out_of_range);
}

TEST(ODListSort, SeventyThousandRowsSortRightWithEqualKeysAdjacent) {
    dialogs_test::ensureApplication();
    TODListView view;
    view.Columns().Add(QStringLiteral("key"), 50, TODSortMode::Both);
    // The fixed seed gives the same rows in every run.
    std::mt19937 rng(7);
    view.Items().reserve(70000);
    view.BeginUpdate();
    for (int i = 0; i < 70000; ++i) {
        // Keys are padded to five digits so that comparing them as text gives number order: 00042
        // comes before 00100. With 5000 possible keys for 70000 rows, equal keys are certain.
        view.Items().Add(QStringLiteral("%1\t%2").arg(rng() % 5000, 5, 10, QLatin1Char('0')).arg(i));
    }
    view.EndUpdate();
    int swaps = 0;
    // Sorting moves rows by swaps and reports them here.
    view.OnSwapItems = [&](int, int) { ++swaps; };
    view.SetSortCriteria(true, 0, TODListViewSortedDir::sdAscending);
    EXPECT_TRUE(view.Sorted());
    EXPECT_GT(swaps, 0);
    for (int r = 1; r < view.Items().Count(); ++r) {
        // Checking neighbours is enough: if no row is greater than the next, the whole list is in
        // order and equal keys lie together.
        ASSERT_LE(compareAnsiText(cellText(view.Items().Strings(r - 1), 0), cellText(view.Items().Strings(r), 0)), 0)
            << r;
    }
    // This sort starts from rows already in ascending order, the reverse of what it has to
    // produce.
    view.SetSortCriteria(true, 0, TODListViewSortedDir::sdDescending);
    for (int r = 1; r < view.Items().Count(); ++r) {
        ASSERT_GE(compareAnsiText(cellText(view.Items().Strings(r - 1), 0), cellText(view.Items().Strings(r), 0)), 0);
    }
}

TEST(ODListSort, TheProcedureSortsEveryShapeOfSmallInput) {
    std::mt19937 rng(11);
    for (int n = 0; n < 40; ++n) {
        // One possible key makes all values equal and two or three make long runs of equals, while
        // 1000 gives mostly distinct ones. Lengths 0 and 1 are among the inputs.
        for (int keys : {1, 2, 3, 1000}) {
            std::vector<int> v(static_cast<std::size_t>(n));
            for (int& x : v) {
                x = static_cast<int>(rng() % static_cast<unsigned>(keys));
            }
            std::vector<int> expected = v;
            std::sort(expected.begin(), expected.end());
            // The procedure knows only positions, counted from 1, and works on the data just
            // through the two callbacks, hence the - 1 on each index. For n = 0 the range 1 to 0
            // is empty.
            odQuickSortRange(
                1, n, [&](int i, int j) { return v[i - 1] < v[j - 1] ? -1 : (v[i - 1] > v[j - 1] ? 1 : 0); },
                [&](int i, int j) { std::swap(v[i - 1], v[j - 1]); });
            ASSERT_EQ(v, expected) << n << " " << keys;
        }
    }
}

TEST(ODListSort, BytesCompareAsWindows1252) {
    // The euro sign is byte 0x80: after "z", before "ä" (0xE4).
    EXPECT_LT(compareAnsiText(u"z", u"\u20ac"), 0);
    // Comparing Unicode values would give the opposite result, as U+20AC is larger than U+00E4.
    EXPECT_LT(compareAnsiText(u"\u20ac", u"\u00e4"), 0);
    // Case is not folded: "B" is byte 0x42 and "a" is 0x61.
    EXPECT_LT(compareAnsiText(u"B", u"a"), 0);
    EXPECT_EQ(compareAnsiText(u"ab", u"ab"), 0);
    // When one text begins with the whole of the other, the shorter comes first.
    EXPECT_LT(compareAnsiText(u"ab", u"abc"), 0);
}

TEST_F(ODListView, Screenshot) {
    make(kHeader | kIndicators | kMulti, 12);
    view->Items().Put(2, QStringLiteral("a text far too wide for its column\tx"));
    // Sorting comes before the clicks, which pick rows by position; the changed text starts with
    // "a" and so moves to the top.
    view->SetSortCriteria(true, 0, TODListViewSortedDir::sdAscending);
    view->setFocus();
    click(1);
    click(3, Qt::ShiftModifier);
    const QImage shot = view->grab().toImage();
    dialogs_test::saveScreenshot(view.get(), QStringLiteral("od_list_view"));
    // A selected row is filled with the highlight colour right of the image part.
    const QPoint selectedPixel = vp()->mapTo(view.get(), rowPoint(2) + QPoint(60, 0));
    EXPECT_EQ(shot.pixelColor(selectedPixel), view->palette().color(QPalette::Highlight));
    const QPoint plainPixel = vp()->mapTo(view.get(), rowPoint(6) + QPoint(60, 0));
    EXPECT_EQ(shot.pixelColor(plainPixel), view->palette().color(QPalette::Base));
}

}  // namespace
}  // namespace foundation::controls
