// The value-list window offscreen: its model and views, the frozen header rows and their choice, new
// rows as single insertions, the read-out lock, editing and switching through the window, the
// button layout of the limit list, and closing.
#include "mainwindow/ui/valuelist/value_list_ui_fixture.h"

#include "foundation/app/global_notify.h"
#include "foundation/app/ui/window_list.h"
#include "foundation/services.h"
#include "foundation/text/catalogue_fixture.h"
#include "foundation/text/lang.h"
#include "mainwindow/ui/valuelist/header_choice.h"
#include "mainwindow/ui/valuelist/main_list.h"
#include "mainwindow/ui/valuelist/main_list_model.h"
#include "mainwindow/ui/valuelist/own_lists.h"
#include "mainwindow/ui/valuelist/value_list_config.h"
#include "mainwindow/valuelist/list_settings.h"
#include "../fake_user_accounts.h"
#include "reports/print/ui/page_ing_status.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

namespace mainwindow::ui {
namespace {

using testing::ValueListUiTest;
namespace ft = foundation::time;

// Drives the value-list window as a user and the measuring side would: lines built by the fixture
// go in through SettDLineList() or a bound diagram, and the results are read back from the model,
// the views and the table behind them. In the usual course a sample is added to a line,
// deliverNotices() passes the news on and processEvents() lets the views settle, so checks on rows
// or scroll positions come after those steps. In the grid three header rows come first, then one
// row per time, then three statistics rows, which is where the recurring "+ 6" and row 3 as the
// first sample come from. The windows refer to lines by raw pointer, so a window goes before its
// lines do. Neighbouring dialogs, the page-building window and the main window's own pair of lists
// are checked here too.
class MainListWindowTest : public ValueListUiTest {
protected:
    // Returns the window laid out: the events are run after show() so that row positions, widths
    // and scroll ranges are real when a test reads them. The caller owns the window and deletes
    // it.
    TfrmMainList* open(const std::vector<valuelist::TDLine*>& shown) {
        auto* w = new TfrmMainList;
        w->SettDLineList(shown);
        w->show();
        QCoreApplication::processEvents();
        return w;
    }
};

// The main window's list stays over the main window as its own window, not over every window: a
// dialog the user opens meanwhile ("Drucker einrichten", "Speichern unter") must come above it.
TEST_F(MainListWindowTest, TheMainWindowsListStaysOverItButNotOverItsDialogs) {
    QWidget owner;
    owner.show();
    auto* w = new TfrmMainList(&owner);
    w->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->isWindow());
    EXPECT_FALSE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // A native window exists only once the widget has been shown; the assertion keeps the next
    // line from going through a null handle.
    ASSERT_NE(w->windowHandle(), nullptr);
    // The transient parent is what makes the window system stack the list above its owner alone,
    // so no stay-on-top flag is needed.
    EXPECT_EQ(w->windowHandle()->transientParent(), owner.windowHandle());
    w->close();
}

TEST_F(MainListWindowTest, ModelFollowsTheTableAndNewRowsArriveAsSingleInsertions) {
    auto& a = line(1, 30);
    auto& b = line(2, 10);
    TfrmMainList* w = open({a.get(), b.get()});
    QAbstractItemModel* model = w->view()->model();
    // The tester stays connected to the model, so the insertion further down is checked for
    // consistency as well; Warning mode logs a breach instead of ending the process.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Warning);
    // The second line has only 10 samples but shares its times with the first, so 30 times make 30
    // rows: 3 header + 30 samples + 3 statistics = 36. The four columns are number, time and one
    // for each line.
    EXPECT_EQ(model->rowCount(), 30 + 6);
    EXPECT_EQ(model->columnCount(), 4);
    EXPECT_EQ(model->index(3, 2).data().toString(), "10.0");
    EXPECT_EQ(model->index(3, 3).data().toString(), "20.0");
    EXPECT_EQ(model->index(3, 2).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight, Qt::AlignRight);
    // The last row is the mean, the third of the statistics rows.
    EXPECT_TRUE(model->index(model->rowCount() - 1, 1).data(Qt::FontRole).value<QFont>().bold());
    // The header rows stand in their own view above the scrolling rows.
    EXPECT_TRUE(w->view()->isRowHidden(0));
    EXPECT_EQ(w->headerView()->model()->rowCount(), 3);
    EXPECT_EQ(w->headerView()->model()->index(0, 2).data().toString(), a->getErstelletext(3));
    EXPECT_EQ(w->lockedView()->columnWidth(0), 79);
    EXPECT_EQ(w->lockedView()->columnWidth(1), 140);

    // Both spies are set up before the sample arrives. A reset would also show the right rows, but
    // it makes the views drop their selection, so the count of resets must stay 0.
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);
    // The samples so far lie at t0 to t0 + 29, so this time is new and needs a row of its own.
    a.add(t0 + 30, 99.0);
    deliverNotices();
    QCoreApplication::processEvents();
    // Asserted, because the next line reads the first recorded signal, which an empty spy does not
    // have.
    ASSERT_EQ(inserted.count(), 1);
    // Argument 1 of rowsInserted is the first new row: 3 header rows + 30 samples put the new one
    // at index 33, before the statistics.
    EXPECT_EQ(inserted[0][1].toInt(), 33);
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(model->index(33, 2).data().toString(), "99.0");
    EXPECT_EQ(w->view()->verticalScrollBar()->value(), w->view()->verticalScrollBar()->maximum())
        << "the table shows its end";
    dialogs_test::saveScreenshot(w, "value_list");
    delete w;
}

TEST_F(MainListWindowTest, NumberAndTimeColumnsStayWhileTheLineColumnsScrollSideways) {
    std::vector<valuelist::TDLine*> shown;
    for (std::int16_t n = 1; n <= 12; ++n) {
        auto& l = line(n, 80);
        // Twelve columns of 90 make 1080 pixels, meant to be wider than the view so that there is
        // something to scroll.
        l->SetCellWidth(90);
        shown.push_back(l.get());
    }
    auto& first = lines.front();
    TfrmMainList* w = open(shown);
    QTableView* locked = w->lockedView();
    QTableView* scrolling = w->view();
    QAbstractItemModel* model = scrolling->model();
    for (int c = 0; c < model->columnCount(); ++c) {
        // Columns 0 and 1 are number and time. The four views show the same columns of the grid in
        // two halves: what the locked pair hides, the scrolling pair shows, so no column appears
        // twice or is lost.
        const bool lockedColumn = c < 2;
        EXPECT_EQ(scrolling->isColumnHidden(c), lockedColumn) << c;
        EXPECT_EQ(w->headerView()->isColumnHidden(c), lockedColumn) << c;
        EXPECT_EQ(locked->isColumnHidden(c), !lockedColumn) << c;
        EXPECT_EQ(w->lockedHeaderView()->isColumnHidden(c), !lockedColumn) << c;
    }
    // The locked part is exactly as wide as its two columns and its frame, 219 pixels plus both
    // frame edges, so it has no need to scroll sideways.
    EXPECT_EQ(locked->width(), 79 + 140 + 2 * locked->frameWidth());
    EXPECT_EQ(w->lockedHeaderView()->width(), locked->width());
    // Sharing the selection model lets a click in one half mark the same cells for the other.
    EXPECT_EQ(locked->selectionModel(), scrolling->selectionModel()) << "one selection for the whole row";

    // Sideways to the far end: the header rows follow, the locked columns stay.
    QScrollBar* sideways = scrolling->horizontalScrollBar();
    // With a range of 0 the bar could not move and the checks below would not test any scrolling.
    ASSERT_GT(sideways->maximum(), 0);
    sideways->setValue(sideways->maximum());
    EXPECT_EQ(w->headerView()->horizontalScrollBar()->value(), sideways->value());
    // columnAt(0) is the column at the left edge of the viewport; the first line is column 2, so a
    // greater number means it has left the view.
    EXPECT_GT(scrolling->columnAt(0), 2) << "the first line column has scrolled away";
    // A row in the middle of the viewport is certain to be in view, whatever the scroll position
    // is.
    const int shownRow = scrolling->rowAt(scrolling->viewport()->height() / 2);
    const QRect number = locked->visualRect(model->index(shownRow, 0));
    const QRect time = locked->visualRect(model->index(shownRow, 1));
    EXPECT_EQ(number.left(), 0);
    EXPECT_TRUE(locked->viewport()->rect().contains(time.center()));

    // Up and down together, row beside row, also when a new row scrolls to the end.
    EXPECT_EQ(locked->viewport()->height(), scrolling->viewport()->height());
    // The coupling must work in both directions: first the locked half leads, then scrollToTop()
    // moves the scrolling half.
    locked->verticalScrollBar()->setValue(10);
    EXPECT_EQ(scrolling->verticalScrollBar()->value(), 10);
    scrolling->scrollToTop();
    EXPECT_EQ(locked->rowAt(0), scrolling->rowAt(0));
    first.add(t0 + 80, 1.0);
    deliverNotices();
    QCoreApplication::processEvents();
    // The last pixel line of the viewport. Comparing the rows at the top and at the bottom edge
    // shows that the halves agree over the whole height.
    const int bottom = scrolling->viewport()->height() - 1;
    EXPECT_EQ(locked->rowAt(bottom), scrolling->rowAt(bottom));
    EXPECT_EQ(locked->rowAt(0), scrolling->rowAt(0));
    dialogs_test::saveScreenshot(w, "value_list_scrolled_sideways");

    // Widening the time column from its strip widens the locked part; the lines keep their widths.
    w->lockedHeaderView()->horizontalHeader()->resizeSection(1, 160);
    EXPECT_EQ(locked->columnWidth(1), 160);
    EXPECT_EQ(locked->width(), 79 + 160 + 2 * locked->frameWidth());
    EXPECT_EQ(scrolling->columnWidth(2), 90);
    delete w;
}

TEST_F(MainListWindowTest, ReadOutLockHoldsTheRowCountAndUnlockingScrollsToTheEnd) {
    auto& a = line(1, 60);
    TfrmMainList* w = open({a.get()});
    // Starts away from the end, so that an unwanted jump to the newest row would show as a scroll
    // value other than 0.
    w->view()->scrollToTop();
    w->setLock(true);
    // The lines do receive these ten samples and their notices; the lock only keeps the table from
    // turning them into rows.
    for (int i = 60; i < 70; ++i) {
        a.add(t0 + i, i);
        deliverNotices();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(w->view()->model()->rowCount(), 60 + 6);
    EXPECT_EQ(w->view()->verticalScrollBar()->value(), 0) << "a locked table does not move";
    // Unlocking has to catch up by itself: no further notice is delivered, yet the ten held-back
    // rows appear, 60 + 6 becoming 70 + 6.
    w->setLock(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->view()->model()->rowCount(), 70 + 6);
    EXPECT_EQ(w->view()->verticalScrollBar()->value(), w->view()->verticalScrollBar()->maximum());
    delete w;
}

// Wherever the user left the rows, new rows bring both parts to the end: the newest row and the
// statistics below it in full view, the number and time columns beside their values.
TEST_F(MainListWindowTest, NewRowsShowTheEndInBothPartsFromWhereverTheRowsStood) {
    struct Case {
        const char* name;
        int firstRow;  // the table row scrolled to the top before; -1: left at the end
        int newRows;
    };
    // Row 3 is the first sample, because rows 0 to 2 are hidden in the scrolling view; row 40 is
    // the 38th sample.
    const Case cases[] = {
        {"at the end, one row", -1, 1}, {"at the end, rows in turn", -1, 4},    {"at the top", 3, 1},
        {"in the middle", 40, 1},       {"in the middle, rows in turn", 40, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& a = line(1, 80);
        TfrmMainList* w = open({a.get()});
        QTableView* rows = w->view();
        QTableView* locked = w->lockedView();
        QAbstractItemModel* model = rows->model();
        if (c.firstRow >= 0) {
            // Positions the scrolling half only; the assertions then make sure that both halves
            // really start from the wanted row before new samples arrive.
            rows->scrollTo(model->index(c.firstRow, 2), QAbstractItemView::PositionAtTop);
            ASSERT_EQ(rows->rowAt(0), c.firstRow);
            ASSERT_EQ(locked->rowAt(0), c.firstRow);
        }
        // Each notice is delivered without running the event loop in between, so several
        // insertions can come in before the views have laid themselves out again.
        for (int i = 0; i < c.newRows; ++i) {
            a.add(t0 + 80 + i, 500.0 + i);
            deliverNotices();
        }
        QCoreApplication::processEvents();
        // Worked for four new rows: 80 + 4 + 6 = 90 rows, the newest sample at 90 - 4 = 86 and the
        // mean at 89, with minimum and maximum between them.
        const int count = model->rowCount();
        ASSERT_EQ(count, 80 + c.newRows + 6);
        EXPECT_EQ(rows->verticalScrollBar()->value(), rows->verticalScrollBar()->maximum());
        EXPECT_EQ(locked->verticalScrollBar()->value(), rows->verticalScrollBar()->value());
        const QRect viewport = rows->viewport()->rect();
        const QRect newest = rows->visualRect(model->index(count - 4, 2));
        const QRect mean = rows->visualRect(model->index(count - 1, 2));
        EXPECT_TRUE(viewport.contains(newest)) << "the newest row in full view";
        EXPECT_TRUE(viewport.contains(mean)) << "the statistics below it as well";
        // The mean may end at most one row height above the lower edge, so the view has not been
        // scrolled past its last row.
        EXPECT_GE(mean.bottom(), viewport.bottom() - mean.height()) << "and nothing below the end";
        EXPECT_EQ(locked->visualRect(model->index(count - 4, 1)).top(), newest.top());
        EXPECT_EQ(locked->rowAt(0), rows->rowAt(0));
        delete w;
        lines.clear();
    }
}

TEST_F(MainListWindowTest, HeaderChoiceTogglesRowsAndHidingAllShowsRowZero) {
    auto& a = line(1, 3);
    TfrmMainList* w = open({a.get()});
    // Kept for comparison: hiding a header row must make the frozen strip lower, not leave an
    // empty band.
    const int fullHeight = w->headerView()->height();
    // Returns while the choice is still open, so the test can press its buttons through
    // headerDialog().
    w->chooseHeaderRows();
    TfrmTabellenKopfEinstellen* choice = w->headerDialog();
    ASSERT_NE(choice, nullptr);
    EXPECT_FALSE(choice->button(1)->icon().isNull()) << "visible rows carry the check mark";
    dialogs_test::saveScreenshot(choice, "value_list_header_choice");
    w->chooseHeaderRows();
    EXPECT_EQ(w->headerDialog(), choice) << "a second click while it is open does nothing";

    // Buttons 1 to 3 stand for header rows 0 to 2, so this one hides row 2; button 0 stands for no
    // row.
    QTest::mouseClick(choice->button(3), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->headerDialog(), nullptr) << "every click closes the choice";
    EXPECT_TRUE(w->headerView()->isRowHidden(2));
    EXPECT_LT(w->headerView()->height(), fullHeight);
    // With row 2 hidden, the caption of the number column is found in row 1, the lowest header row
    // still shown.
    EXPECT_EQ(w->headerView()->model()->index(1, 0).data().toString(),
              foundation::text::GetText(1200, "StResMainListNo"));

    // Hides row 1 and then row 0, which was the last one visible. As the header may not become
    // empty, row 0 is shown again at once.
    for (int tag : {2, 1}) {
        w->chooseHeaderRows();
        QTest::mouseClick(w->headerDialog()->button(tag), Qt::LeftButton);
        // Lets the clicked choice go away; while it is still open the next chooseHeaderRows()
        // would do nothing.
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(w->headerView()->isRowHidden(0)) << "row 0 comes back";
    EXPECT_TRUE(w->headerView()->isRowHidden(1));
    w->chooseHeaderRows();
    QTest::mouseClick(w->headerDialog()->button(0), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->table().visibleHeaderRows(), 1) << "the button without caption only closes";
    // The choice is read back from the settings only after the window has been destroyed, since
    // that is when it is expected to have been stored.
    delete w;
    EXPECT_EQ(valuelist::readHeaderRows(), (std::array<bool, 3>{true, false, false})) << "kept at the end";
}

TEST_F(MainListWindowTest, EditingSwitchingAndDoubleClicksThroughTheTable) {
    auto& a = line(1, 3);
    // A fourth sample without a value, at row 6, so that the selection below ends on a marker as
    // well as starting on one.
    a.add(t0 + 3, ft::kNoValue);
    TfrmMainList* w = open({a.get()});
    QAbstractItemModel* model = w->view()->model();
    EXPECT_TRUE(model->flags(model->index(3, 2)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model->flags(model->index(3, 1)) & Qt::ItemIsEditable);
    // Text that is no number is refused and the old value stays; "-" is accepted and turns the
    // sample into a marker without a value.
    EXPECT_FALSE(model->setData(model->index(3, 2), "abc"));
    EXPECT_EQ(model->index(3, 2).data().toString(), "10.0");
    EXPECT_TRUE(model->setData(model->index(3, 2), "-"));
    EXPECT_EQ(model->index(3, 2).data().toString(), "-");

    // Rows 3 to 6 are marker, value, value, marker: the buttons have to switch the values and pass
    // over the markers.
    w->view()->selectionModel()->select(QItemSelection(model->index(3, 2), model->index(6, 2)),
                                        QItemSelectionModel::Select);
    QTest::mouseClick(w->button("btnAusschalten"), Qt::LeftButton);
    EXPECT_FALSE(model->index(3, 2).data(MainListModel::kSwitchedOffRole).toBool()) << "a marker";
    EXPECT_TRUE(model->index(4, 2).data(MainListModel::kSwitchedOffRole).toBool());
    EXPECT_EQ(model->index(4, 2).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
    dialogs_test::saveScreenshot(w, "value_list_switched_off");
    // Works on the same selection, so row 5 is on again too, which the double click below relies
    // on.
    QTest::mouseClick(w->button("btnAnschalten"), Qt::LeftButton);
    EXPECT_FALSE(model->index(4, 2).data(MainListModel::kSwitchedOffRole).toBool());

    const QRect cell = w->view()->visualRect(model->index(5, 2));
    // The single click comes first because a Qt item view takes a double click only on the cell
    // pressed before; otherwise it handles it as a plain press.
    QTest::mouseClick(w->view()->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(w->view()->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_TRUE(model->index(5, 2).data(MainListModel::kSwitchedOffRole).toBool());

    // Recalculating: the formula is asked again after a compile error.
    QStringList asked;
    // Takes the place of the input dialog. It gets the text to start from and returns what the
    // user entered. The first answer "(S*" does not compile, so the question comes again, starting
    // from that text; the second, "(S+1)", is used.
    w->askFormula = [&](const QString& start) -> std::optional<QString> {
        asked << start;
        // The question has already been noted at this point, so a size of 1 means the first time.
        return asked.size() == 1 ? QString("(S*") : QString("(S+1)");
    };
    // Narrows the selection to one cell, since recalculating works on the selected values; S is
    // the old value 11.0, which gives 12.0.
    w->view()->selectionModel()->select(QItemSelection(model->index(4, 2), model->index(4, 2)),
                                        QItemSelectionModel::ClearAndSelect);
    QTest::mouseClick(w->button("btnBerechnen"), Qt::LeftButton);
    EXPECT_EQ(asked, QStringList({"(S", "(S*"}));
    EXPECT_EQ(model->index(4, 2).data().toString(), "12.0");
    delete w;
}

// A double click on a value switches it off, which changes the data as the switching buttons do: while
// the system is locked it does nothing; logged on it switches.
TEST_F(MainListWindowTest, ADoubleClickSwitchesAValueOnlyOnceLoggedOn) {
    auto& a = line(1, 3);
    TfrmMainList* w = open({a.get()});
    QAbstractItemModel* model = w->view()->model();
    const QRect cell = w->view()->visualRect(model->index(5, 2));
    // Accounts and their factory are global. The guard logs off and removes the factory on every
    // way out of the test, so that later tests do not inherit them.
    const auto unlock = qScopeGuard([] {
        foundation::UserExit();
        foundation::setUserAccountsFactory({});
    });
    // The order matters: the value starts switched on, the locked pass must leave it so, and only
    // then may the logged-on pass switch it off. The other way round the locked pass would find it
    // already off.
    for (const bool open : {false, true}) {
        // Ends the previous session first, so that InitUserVerwaltung() below starts with accounts
        // from the new factory.
        foundation::UserExit();
        // Captures the flag by value, because the factory is kept globally and can outlive this
        // turn of the loop.
        foundation::setUserAccountsFactory([open] {
            auto accounts = std::make_unique<FakeUserAccounts>();
            accounts->open = open;
            return accounts;
        });
        foundation::InitUserVerwaltung();
        QTest::mouseClick(w->view()->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(w->view()->viewport(), Qt::LeftButton, {}, cell.center());
        EXPECT_EQ(model->index(5, 2).data(MainListModel::kSwitchedOffRole).toBool(), open)
            << (open ? "logged on" : "locked");
    }
    delete w;
}

TEST_F(MainListWindowTest, LimitListLaysItsButtonsOutAndClosingWaitsWhileBusy) {
    // The last two arguments are the limits. No value of the first line passes 100.0, while the
    // second starts at 20.0 and has a single value above 21.5.
    auto& calm = line(1, 3, 1, 0.0, 100.0);
    auto& hot = line(2, 3, 1, 0.0, 21.5);
    auto* w = new TfrmMainList;
    // Set before the lines are handed over, so that the table picks them by their limits: the calm
    // line drops out as a whole.
    w->setOnlyLimits(true);
    w->SettDLineList({calm.get(), hot.get()});
    w->show();
    EXPECT_EQ(w->windowTitle(), foundation::text::GetText(1411, "StResEventValueList"));
    EXPECT_EQ(w->table().lines().size(), 1u);
    EXPECT_EQ(w->view()->model()->rowCount(), 1 + 6) << "only the value above its limit makes a row";
    // isVisible() is false for every child of a window that is not shown, so this check says
    // something only after show().
    EXPECT_FALSE(w->button("btnAusschalten")->isVisible());
    EXPECT_FALSE(w->button("btnBerechnen")->isVisible());
    // The places run from 4 to 150 in steps of 25, with one step of 21 before the closing button;
    // no gap is left for the two hidden buttons.
    const struct {
        const char* name;
        int x;
    } places[] = {{"btnExport", 4},       {"btnDrucken", 29}, {"btnKopf", 54},   {"btnDokumentation", 79},
                  {"btnSchliessen", 100}, {"btnHilfe", 125},  {"btnFilter", 150}};
    for (const auto& p : places)
        EXPECT_EQ(w->button(p.name)->x(), p.x) << p.name;
    dialogs_test::saveScreenshot(w, "value_list_limits");

    bool closedCalled = false;
    w->OnListClosed = [&](TfrmMainList*) { closedCalled = true; };
    // Becomes null when the window is destroyed, which makes it possible to check for deletion
    // without touching a dead pointer.
    QPointer<TfrmMainList> guard(w);
    // While busy the window refuses to close, so work that still uses it does not lose it; once it
    // is idle the same call succeeds.
    w->setBusy(true);
    EXPECT_FALSE(w->close()) << "busy";
    w->setBusy(false);
    EXPECT_TRUE(w->close());
    // Closing deletes the window through a deferred event, and processEvents() alone would not run
    // it; sending that event type explicitly does.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    EXPECT_TRUE(closedCalled);
}

TEST_F(MainListWindowTest, ColumnWidthsAreKeptByTheLinesWithAMinimum) {
    auto& a = line(1, 2);
    auto& b = line(2, 2);
    b->SetCellWidth(90);
    TfrmMainList* w = open({a.get(), b.get()});
    EXPECT_EQ(w->view()->columnWidth(3), 90);
    // 12 is below the minimum, so the width becomes 30 in the line and is also put back into the
    // view; a narrower column could hardly be grabbed again.
    w->headerView()->horizontalHeader()->resizeSection(2, 12);
    EXPECT_EQ(a->display().CellWidth, 30);
    EXPECT_EQ(w->view()->columnWidth(2), 30);
    w->headerView()->horizontalHeader()->resizeSection(2, 120);
    EXPECT_EQ(a->display().CellWidth, 120);
    EXPECT_EQ(b->display().CellWidth, 90) << "without Shift only the changed column";
    delete w;
}

TEST_F(MainListWindowTest, TheMainWindowKeepsOneValueListAndOneLimitList) {
    auto& a = line(1, 3, 1, 0.0, 100.0);
    auto& b = line(2, 3, 1, 0.0, 21.5);
    // The pair gets its lines through this function instead of holding a list of its own; the
    // captured lines must outlive it.
    OwnListWindows own([&] { return std::vector<valuelist::TDLine*>{a.get(), b.get()}; });
    TfrmMainList* values = own.MessdatenListeFuerAlle(false);
    TfrmMainList* limits = own.MessdatenListeFuerAlle(true);
    EXPECT_NE(values, limits);
    // The same pointer shows that an open window is reused rather than a second one created.
    EXPECT_EQ(own.MessdatenListeFuerAlle(false), values) << "asked again, the same window comes up";
    EXPECT_EQ(values->table().lines().size(), 2u);
    // Only the second line has a value above its limit, so the limit list takes one of the two
    // lines.
    EXPECT_EQ(limits->table().lines().size(), 1u);
    EXPECT_TRUE(limits->table().onlyLimits());
    EXPECT_FALSE(values->canAcceptTimeSet());
    // Both export what they show.
    for (TfrmMainList* list : {values, limits}) {
        ASSERT_TRUE(list->OnExport);
        EXPECT_TRUE(list->findChild<QToolButton*>(QStringLiteral("btnExport"))->isEnabled());
    }

    // One call locks both windows, so neither of them can be left reading while the other stands
    // still.
    own.setLock(true);
    EXPECT_TRUE(values->table().locked());
    EXPECT_TRUE(limits->table().locked());
    own.setLock(false);
    EXPECT_FALSE(values->table().locked());

    // The samples lie at t0 to t0 + 2; the new time makes four entries. No notice is delivered
    // here, so the row can only come from adaptToTimes().
    a.add(t0 + 10, 50.0);
    own.adaptToTimes();
    EXPECT_EQ(values->table().rowEntryCount(), 4);

    // The window is deleted from outside, as closing it would do. The pair has to forget its
    // pointer, otherwise the next request would bring up a destroyed window.
    delete values;
    EXPECT_EQ(own.valueList(), nullptr);
    TfrmMainList* again = own.MessdatenListeFuerAlle(false);
    EXPECT_NE(again, nullptr);
    delete again;
    delete limits;
}

// A diagram as the value list sees it.
struct FakeListDiagram : valuelist::ListDiagram {
    bool yt = true;
    // Seconds, both ends included: points in time normally, durations from the zero point while
    // zero is set.
    std::int32_t from = 0;
    std::int32_t to = 0;
    bool zero = false;
    bool pausedDisplay = false;
    std::vector<valuelist::TDLine*> shown;
    // The handlers the list installs are kept, so a test can call them in place of the diagram and
    // can see by an empty one that the list has let go.
    std::function<void()> zeroChanged;
    std::function<void()> newWindow;
    // Counts the requests, so that a test can tell whether releasing the diagram redrew it.
    int repaints = 0;

    bool isYt() const override { return yt; }
    void timeWindow(std::int32_t& f, std::int32_t& t) const override {
        f = from;
        t = to;
    }
    bool zeroBased() const override { return zero; }
    bool paused() const override { return pausedDisplay; }
    QString headerText() const override { return "Kühlraum"; }
    std::vector<valuelist::TDLine*> lines() const override { return shown; }
    void setZeroBasedChanged(std::function<void()> h) override { zeroChanged = std::move(h); }
    void setNewTimeWindow(std::function<void()> h) override { newWindow = std::move(h); }
    void repaint() override { ++repaints; }
};

TEST_F(MainListWindowTest, AListBoundToADiagramFollowsItsTimeWindow) {
    auto& a = line(1, 20);
    FakeListDiagram dia;
    dia.shown = {a.get()};
    // t0 + 5 to t0 + 9 covers five samples of the twenty, one per second.
    dia.from = t0 + 5;
    dia.to = t0 + 9;
    auto* w = new TfrmMainList;
    w->setDia(&dia);
    EXPECT_EQ(w->diagramTitle, "Kühlraum");
    EXPECT_EQ(w->table().rowEntryCount(), 5) << "the time window is the range, both ends included";
    EXPECT_TRUE(dia.zeroChanged && dia.newWindow);

    dia.from = t0;
    dia.to = t0 + 1;
    // Changing the fake's fields alone tells the list nothing; calling the handler stands for the
    // diagram's announcement, after which the list asks for the window again. t0 and t0 + 1 make
    // two rows.
    dia.newWindow();
    EXPECT_EQ(w->table().rowEntryCount(), 2);

    // Durations from the diagram's zero point.
    dia.zero = true;
    // The window is now given in durations: 0 to 3 seconds are four rows, the first of which shows
    // the duration 0 in the time column.
    dia.from = 0;
    dia.to = 3;
    dia.zeroChanged();
    EXPECT_TRUE(w->table().zeroBased());
    EXPECT_EQ(w->table().rowEntryCount(), 4);
    EXPECT_EQ(w->table().cellText(3, 1), foundation::time::rlm().ReturnDateTimeStringZB(0));

    // Without taking time windows the range goes and every row comes back.
    w->setCanAcceptTimeSet(false);
    EXPECT_EQ(w->table().rowEntryCount(), 20);
    // Taken as a range, 0 to 1 would leave two rows; the handler is still called, but the list no
    // longer follows it.
    dia.to = 1;
    dia.newWindow();
    EXPECT_EQ(w->table().rowEntryCount(), 20) << "no range, no change";

    // A paused display adds no rows.
    FakeListDiagram paused;
    paused.pausedDisplay = true;
    // The window reaches well beyond the new sample at t0 + 20, so its end is not what keeps the
    // row out.
    paused.to = t0 + 100;
    paused.from = t0;
    paused.shown = {a.get()};
    const int before = dia.repaints;
    // Binding to another diagram first lets go of the old one: its handlers are emptied and it is
    // asked to repaint.
    w->setDia(&paused);
    EXPECT_FALSE(dia.zeroChanged) << "the old diagram is released";
    EXPECT_GT(dia.repaints, before);
    a.add(t0 + 20, 1.0);
    deliverNotices();
    EXPECT_EQ(w->table().rowEntryCount(), 20);
    // The list has to be deleted while both diagrams still exist, since it empties the handlers of
    // the bound one as it goes.
    delete w;
    EXPECT_FALSE(paused.newWindow) << "released at the end";
}

TEST_F(MainListWindowTest, PrintTextsDialogWritesOnlyOnOk) {
    {
        TfrmValueListConfig dialog;
        dialog.headerEdit()->setText("Kühlhaus 3");
        dialog.line1Edit()->setText("Prüfung");
        dialog.useCustomBox()->setChecked(true);
        dialogs_test::saveScreenshot(&dialog, "value_list_config");
        // Cancelling must leave the stored texts untouched, although the fields have been filled.
        dialog.reject();
    }
    EXPECT_EQ(valuelist::readPrintTexts().header, "");
    {
        // A dialog of its own in its own block: nothing carries over from the cancelled one, and
        // what is read afterwards can only come from the stored settings.
        TfrmValueListConfig dialog;
        dialog.headerEdit()->setText("Kühlhaus 3");
        dialog.line2Edit()->setText("zweite");
        dialog.useCustomBox()->setChecked(true);
        dialog.accept();
    }
    const valuelist::ValueListPrintTexts texts = valuelist::readPrintTexts();
    EXPECT_EQ(texts.header, "Kühlhaus 3");
    EXPECT_EQ(texts.line2, "zweite");
    EXPECT_TRUE(texts.useCustom);
    // Opened only after the texts were stored, because a new dialog fills its fields from them.
    TfrmValueListConfig again;
    EXPECT_EQ(again.headerEdit()->text(), "Kühlhaus 3");
    EXPECT_TRUE(again.useCustomBox()->isChecked());
}

TEST_F(MainListWindowTest, TheWindowsFollowALanguageChange) {
    // QFile::copy() does not overwrite, so this succeeds only while the test's folder holds no
    // file of that name.
    ASSERT_TRUE(QFile::copy(catalogue_test::generatedDatabase(), folder() + "LSWITCH.DBF"));
    auto& a = line(1, 3);
    TfrmMainList* values = open({a.get()});
    // Never shown, yet it must change its caption too: the switch reaches windows that exist, not
    // just visible ones.
    auto* limits = new TfrmMainList;
    limits->setOnlyLimits(true);
    TfrmValueListConfig config;
    TfrmTabellenKopfEinstellen choice;
    reports::print::TfrmPageIngStatus status;
    EXPECT_EQ(values->windowTitle(), "Meßwertliste");

    foundation::text::LangClass().Switcher()->SetCurrentLanguage(foundation::text::lEnglish);
    // The texts are copied while this array is built, so it has to stand after the switch. All the
    // windows were created under German, so an English text proves that a living window was
    // translated.
    const struct {
        QString shown;
        const char* english;
    } cases[] = {
        {values->windowTitle(), "Value list"},
        {limits->windowTitle(), "Limit list"},
        {values->button("btnKopf")->toolTip(), "Column headings"},
        {config.windowTitle(), "Documentation of the value list for the printout"},
        {config.findChild<QCheckBox*>("cbUseCustom")->text(), "Print headings of my own"},
        {config.findChild<QPushButton*>("CancelBtn")->text(), "&Cancel"},
        {choice.button(2)->text(), "Sensor type and unit"},
        {status.windowTitle(), "List printout"},
        {status.titleLabel()->text(), "Please wait, the pages are being built"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.shown, c.english);
    // The window list shows the list under its new caption.
    auto& windows = foundation::app::ui::AllWindowList();
    // Stays empty if the window is not found in the list, and then the comparison fails as well.
    QString listed;
    for (int i = 0; i < windows.GetCount(); ++i)
        if (windows.GetObject(i) == values)
            listed = windows.caption(i);
    EXPECT_EQ(listed, "Value list");
    dialogs_test::saveScreenshot(&config, "value_list_config_english");
    // The language is global, so it is set back for the tests that follow; the limit list shows
    // that the way back works too.
    foundation::text::LangClass().Switcher()->SetCurrentLanguage(foundation::text::lGerman);
    EXPECT_EQ(limits->windowTitle(), "Grenzwertliste");
    delete limits;
    delete values;
}

TEST_F(MainListWindowTest, EscRaisesTheUserCancel) {
    // Created before the handler is set, and ended last, after the window is gone.
    foundation::app::CreateGlobalNotify();
    bool cancelled = false;
    foundation::app::GlobalNotify()->setUserCancel([&] { cancelled = true; });
    auto& a = line(1, 3);
    TfrmMainList* w = open({a.get()});
    w->view()->setFocus();
    // The key goes to the table, not to the window, because that is where the focus is while the
    // user works in the list.
    QTest::keyClick(w->view(), Qt::Key_Escape);
    EXPECT_TRUE(cancelled);
    // The handler refers to a local variable and is removed before that goes out of scope.
    foundation::app::GlobalNotify()->setUserCancel({});
    delete w;
    foundation::app::GlobalExit();
}

TEST_F(MainListWindowTest, PageBuildingWindowTakesTheHubsHandlers) {
    foundation::app::CreateGlobalNotify();
    auto* hub = foundation::app::GlobalNotify();
    bool previousCalled = false;
    // Stands for a handler that was there before the window. The window takes over while it lives
    // and has to put this one back when it is destroyed at the end of the block.
    hub->SetOnStatus([&](std::uint16_t) { previousCalled = true; });
    {
        reports::print::TfrmPageIngStatus status;
        status.show();
        // Without a cancel handler there is nothing the button could do, so it stays hidden until
        // one is set.
        EXPECT_FALSE(status.cancelButton()->isVisible());
        hub->setVariable1String("Seite 1");
        EXPECT_EQ(status.line(1)->text(), "Seite 1");
        bool cancelled = false;
        hub->setUserCancel([&] { cancelled = true; });
        EXPECT_TRUE(status.cancelButton()->isVisible()) << "a cancel handler shows the button";
        dialogs_test::saveScreenshot(&status, "page_ing_status");
        QTest::mouseClick(status.cancelButton(), Qt::LeftButton);
        EXPECT_TRUE(cancelled);
        // The handler writes to a variable of this block, so it must be taken out before the block
        // ends.
        hub->setUserCancel({});
        // The frame number belongs to the class, not to one window; it is compared with its own
        // earlier value because its starting point is not fixed here.
        const int frame = reports::print::TfrmPageIngStatus::frameNumber();
        status.Animate();
        EXPECT_NE(reports::print::TfrmPageIngStatus::frameNumber(), frame);
    }
    // Raises the status by hand once the window is gone, which must now reach the handler set at
    // the start.
    hub->DoCall();
    EXPECT_TRUE(previousCalled) << "the previous handler is back";
    foundation::app::GlobalExit();
}

}  // namespace
}  // namespace mainwindow::ui
