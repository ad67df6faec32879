/*
 * Checks the list of the program's tool windows, the change messages it sends and the window that
 * displays it. A tool window joins through an invoker hooked to it and leaves when it is
 * destroyed; in between, the list reports showing, hiding and caption changes. The list is reached
 * through AllWindowList() and outlives a single test, so handlers and windows have to be cleared
 * away again. The fixture records the messages in the order they arrive.
 */
#include "foundation/app/ui/window_list.h"
#include "foundation/app/ui/window_list_form.h"

#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/settings/program_dir_fixture.h"

#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace foundation::app::ui {
namespace {

// One message of the list as the handler received it; the window pointer is only compared, as the
// window may be gone by then.
struct Change {
    QWidget* window;
    QString caption;
    std::uint8_t kind;
};

class WindowList : public ProgramDirTest {
protected:
    static void SetUpTestSuite() { dialogs_test::ensureApplication(); }
    void SetUp() override {
        ProgramDirTest::SetUp();
        listen();
    }
    // The handler captures this fixture, so it must be taken out before the fixture is destroyed.
    void TearDown() override {
        AllWindowList().Setchanged({});
        ProgramDirTest::TearDown();
    }
    void listen() {
        AllWindowList().Setchanged([this](TWindowList*, QWidget* w, const QString& caption, std::uint8_t kind) {
            changes.push_back(Change{w, caption, kind});
        });
    }
    // A tool window that joins the list as the program's tool windows do.
    static std::unique_ptr<QWidget> toolWindow(const QString& caption) {
        auto w = std::make_unique<QWidget>();
        w->setWindowTitle(caption);
        // The window owns the invoker as its parent, so the invoker goes when the window does and
        // needs no delete.
        auto* invoker = new TWindowListInvoker(w.get());
        invoker->Hook(w.get());
        return w;
    }
    std::vector<Change> changes;
};

TEST_F(WindowList, AListedWindowMinimisedWhileTheMainWindowListensIsHidden) {
    auto values = toolWindow("Messwertliste");
    values->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(values.get()));
    // Drops the messages about joining and showing, so that exactly one is left to expect from the
    // minimising.
    changes.clear();
    values->setWindowState(Qt::WindowMinimized);
    EXPECT_FALSE(values->isVisible());
    EXPECT_FALSE(values->isMinimized());
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].kind, window_change::kHidden);
    EXPECT_EQ(changes[0].window, values.get());

    // The list brings it back.
    AllWindowList().ShowItem(values.get());
    EXPECT_TRUE(values->isVisible());
    EXPECT_EQ(changes.back().kind, window_change::kShown);

    // Without the main window listening it minimises as any window does.
    AllWindowList().Setchanged({});
    values->setWindowState(Qt::WindowMinimized);
    EXPECT_TRUE(values->isMinimized());
    EXPECT_TRUE(values->isVisible());
}

TEST_F(WindowList, EntriesAreFoundByTheirWindowAndRemovalsAlwaysTold) {
    auto first = toolWindow("Ereignisliste");
    auto second = toolWindow("Ereignisliste");
    TWindowList& list = AllWindowList();
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(changes[0].kind, window_change::kAdded);
    EXPECT_EQ(changes[0].caption, "Ereignisliste");

    list.ShowItem(second.get());
    EXPECT_TRUE(second->isVisible());
    EXPECT_FALSE(first->isVisible());  // the same caption, the other window

    list.CaptionChanged("Event log", second.get());
    EXPECT_EQ(list.caption(1), "Event log");
    EXPECT_EQ(changes.back().kind, window_change::kCaptionChanged);

    // Never joined the list: its removal is still reported, with an empty caption, while the count
    // stays at 2.
    QWidget stranger;
    changes.clear();
    list.RemoveItem(&stranger);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].kind, window_change::kRemoved);
    EXPECT_EQ(changes[0].caption, "");
    EXPECT_EQ(list.GetCount(), 2);

    second.reset();  // a window that goes leaves the list
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetObject(0), first.get());
    first.reset();
    EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(WindowList, TheOpenWindowsListShowsTheCaptionsAndRestoresTheHandlerItReplaced) {
    auto values = toolWindow("Messwertliste");
    auto events = toolWindow("Ereignisliste");
    std::vector<QString> closed;
    // Two list windows are opened one on top of the other, so the second replaces the first one's
    // handler and must still pass changes on to it.
    auto* first = ShowFensterliste();
    first->SetOnCloseEvent([&closed](TfrmFensterliste*) { closed.push_back("first"); });
    auto* second = ShowFensterliste();
    second->SetOnCloseEvent([&closed](TfrmFensterliste*) { closed.push_back("second"); });
    EXPECT_EQ(second->windowTitle(), "Fensterliste");
    EXPECT_EQ(second->size(), QSize(185, 203));
    ASSERT_EQ(second->list()->count(), 2);
    EXPECT_EQ(second->list()->item(1)->text(), "Ereignisliste");

    auto pumps = toolWindow("Pumpensteuerung");  // both lists follow a change
    EXPECT_EQ(second->list()->count(), 3);
    dialogs_test::saveScreenshot(second, "window_list");

    // A double-click shows the selected window; without a selection nothing happens.
    second->list()->setCurrentRow(-1);
    emit second->list()->itemDoubleClicked(nullptr);
    EXPECT_FALSE(events->isVisible());
    second->list()->setCurrentRow(1);
    emit second->list()->itemDoubleClicked(second->list()->item(1));
    EXPECT_TRUE(events->isVisible());

    second->close();
    // Carries out the pending deletion at once, without an event loop. It must happen before the
    // next window leaves, so that the second list no longer takes part.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    pumps.reset();  // told to the first list only, whose handler is back
    // Three entries less the pump window: the first list heard of the removal.
    EXPECT_EQ(first->list()->count(), 2);
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // With both list windows gone no handler is left behind in wlistchanged().
    EXPECT_FALSE(AllWindowList().wlistchanged());
    EXPECT_EQ(closed, (std::vector<QString>{"second", "first"}));
}

}  // namespace
}  // namespace foundation::app::ui
