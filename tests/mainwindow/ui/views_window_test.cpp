// The views panel in the wired program: the tree follows the diagrams and the window list, its check
// boxes and double clicks act on them, the panel's width, the report nodes' rule, the report windows
// of a new document, the toolbar commands of the window as one table and the display items' menu.

#include "diagrams/ui/dia_with_top.h"
#include "diagrams/ui/multi_dia.h"
#include "diagrams/ui/visual/visual_prj.h"
#include "foundation/app/global_notify.h"
#include "foundation/app/ui/window_list.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/services.h"
#include "foundation/settings/ini.h"
#include "mainwindow/document_samples_support.h"
#include "mainwindow/documents/documents.h"
#include "mainwindow/ui/valuelist/main_list.h"
#include "mainwindow/ui/valuelist/own_lists.h"
#include "mainwindow/ui/views/dia_tabs.h"
#include "mainwindow/ui/views/views_panel.h"
#include "mainwindow/ui/views/views_tree.h"
#include "mainwindow/ui/visual_wiring.h"
#include "measuring/list/multi_line.h"
#include "reports/tables/report_lines.h"
#include "reports/tables/ui/report_window.h"
#include "views_window_fixture.h"

#include <QDialog>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardItem>
#include <QToolButton>

namespace mainwindow::ui {
namespace {

namespace fs = foundation::settings;
namespace node = views_node;

// The changes are made on the diagram manager and the window list, and the tree's nodes are read
// straight afterwards. No events are processed in between, so the notices have to reach the tree
// within the calls themselves.
TEST_F(ViewsWindow, TheTreeFollowsTheDiagramsStatusAndTheWindowList) {
    openWindow();
    for (int kind : {node::kDiagramsRoot, node::kWindowsRoot, node::kReportsRoot}) {
        // A missing root ends the test here, because the next two lines dereference it.
        ASSERT_NE(tree().root(kind), nullptr) << kind;
        EXPECT_TRUE(tree().root(kind)->font().bold());
        EXPECT_TRUE(tree().isExpanded(tree().root(kind)->index()));
    }
    EXPECT_EQ(childTexts(node::kReportsRoot).size(), 3);

    // 0 added, 3 renamed (cut to 255 characters), 2 visibility, 1 removed.
    diagrams::ui::TDiaWithTop* boiler = addDiagram(QStringLiteral("Kessel"));
    diagrams::ui::TDiaWithTop* hall = addDiagram(QString(300, QLatin1Char('H')));
    EXPECT_EQ(childTexts(node::kDiagramsRoot),
              (QStringList{QStringLiteral("Kessel"), QString(255, QLatin1Char('H'))}));
    EXPECT_TRUE(checked(boiler));
    boiler->SetisVisible(false);
    EXPECT_FALSE(checked(boiler));
    window->multiDia()->FreeDiaByPointer(hall);
    EXPECT_EQ(childTexts(node::kDiagramsRoot), QStringList{QStringLiteral("Kessel")});

    // 0 registered (checked), 2 hidden, 1 shown, 4 caption, 3 removed.
    foundation::app::ui::TWindowList& list = foundation::app::ui::AllWindowList();
    QWidget tool;
    // The list is given the address of a local widget, and nodeOf() finds the node by that same
    // address.
    list.Add(QStringLiteral("Liste"), &tool);
    EXPECT_EQ(childTexts(node::kWindowsRoot), QStringList{QStringLiteral("Liste")});
    // The test has not called show() on the widget, so the check mark comes from the registration
    // and not from what is on screen.
    EXPECT_TRUE(checked(&tool));
    // The hidden state is reported by hand and the widget itself is not touched; the node has to
    // follow the notice alone.
    list.DoChanged(&tool, foundation::app::ui::window_change::kHidden, {});
    EXPECT_FALSE(checked(&tool));
    list.ShowItem(&tool);
    EXPECT_TRUE(checked(&tool));
    list.CaptionChanged(QStringLiteral("Grenzwerte"), &tool);
    EXPECT_EQ(childTexts(node::kWindowsRoot), QStringList{QStringLiteral("Grenzwerte")});
    list.RemoveItem(&tool);
    EXPECT_TRUE(childTexts(node::kWindowsRoot).isEmpty());

    // A rebuild lists what exists, in the manager's and the list's order.
    list.Add(QStringLiteral("Liste"), &tool);
    addDiagram(QStringLiteral("Halle"));
    window->viewsPanel().InitVirtualTreeAndPanel();
    EXPECT_EQ(childTexts(node::kDiagramsRoot),
              (QStringList{QStringLiteral("Kessel"), QStringLiteral("Halle")}));
    // The diagram was hidden further up and not shown since, so the rebuild must take the check
    // mark from the diagram's state instead of starting every node as checked.
    EXPECT_FALSE(checked(boiler));
    EXPECT_EQ(childTexts(node::kWindowsRoot), QStringList{QStringLiteral("Liste")});
    // The widget dies at the end of this body, before TearDown() runs, so its entry has to leave
    // the list first.
    list.RemoveItem(&tool);
}

TEST_F(ViewsWindow, CheckBoxesShowAndHideAndDoubleClicksBringForward) {
    openWindow();
    diagrams::ui::TMultiDia& multi = *window->multiDia();
    diagrams::ui::TDiaWithTop* boiler = addDiagram(QStringLiteral("Kessel"));
    diagrams::ui::TDiaWithTop* hall = addDiagram(QStringLiteral("Halle"));

    // Unchecking hides the diagram and focuses the next; checking shows and focuses it.
    multi.ExternalFocusDia(multi.GetDiaByPointer(boiler));
    // The focus was put on this diagram beforehand; otherwise the other one could already hold it
    // and the focus check below would prove nothing.
    tree().nodeOf(boiler)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(boiler->isVisibleFlag());
    EXPECT_EQ(multi.GetFocused(), multi.GetDiaByPointer(hall));
    tree().nodeOf(boiler)->setCheckState(Qt::Checked);
    EXPECT_TRUE(boiler->isVisibleFlag());
    EXPECT_EQ(multi.GetFocused(), multi.GetDiaByPointer(boiler));
    // This diagram is visible already and the focus lies on the other one, so the double click has
    // just the focus to move.
    doubleClick(*tree().nodeOf(hall));
    EXPECT_EQ(multi.GetFocused(), multi.GetDiaByPointer(hall));

    // A window node hides and shows its window; a double click brings it back.
    QWidget tool;
    // Shown before it is registered, so that unchecking the node has a visible window to hide.
    tool.show();
    foundation::app::ui::AllWindowList().Add(QStringLiteral("Liste"), &tool);
    tree().nodeOf(&tool)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(tool.isVisible());
    // The window is hidden and its node unchecked at this point; the double click must bring back
    // both the window and the check mark.
    doubleClick(*tree().nodeOf(&tool));
    EXPECT_TRUE(tool.isVisible());
    EXPECT_TRUE(checked(&tool));
    foundation::app::ui::AllWindowList().RemoveItem(&tool);
}

TEST_F(ViewsWindow, ThePanelTakesItsStoredWidthFoldsAndStoresAMovedOne) {
    openWindow();
    QSplitter& splitter = *window->viewsSplitter();
    struct Case {
        int viewSize;
        bool wendrik;
        int width;
    };
    // A stored 0 still gives a pane 1 pixel wide, 150 is taken as it is, and with the variant
    // switched on the same 150 gives 0.
    for (const Case& c : {Case{0, false, 1}, Case{150, false, 150}, Case{150, true, 0}}) {
        fs::WriteIniInteger(QStringLiteral("SYSTEM"), QStringLiteral("VIEWSIZE"),
                            static_cast<std::int16_t>(c.viewSize));
        fs::WriteIniBoolean(QStringLiteral("Variant"), QStringLiteral("WendrikVariant"), c.wendrik);
        // The panel picks up both settings in this call, so they have to be written before it.
        window->viewsPanel().InitVirtualTreeAndPanel();
        EXPECT_EQ(splitter.sizes().value(0), c.width) << c.viewSize << " " << c.wendrik;
        // Checked in both directions: the handle has no width with the variant and keeps some
        // width without it.
        EXPECT_EQ(splitter.handleWidth() == 0, c.wendrik);
    }
    fs::WriteIniBoolean(QStringLiteral("Variant"), QStringLiteral("WendrikVariant"), false);
    // The last case left the handle 0 pixels wide, so it gets a width again before the panel is
    // set up for the dragging part.
    splitter.setHandleWidth(5);
    window->viewsPanel().InitVirtualTreeAndPanel();

    splitter.setSizes({240, 700});
    // QSplitter sends splitterMoved for a dragged handle but not for setSizes(), so the handler is
    // called directly.
    window->viewsPanel().Splitter1Moved();
    // The default of -1 tells a missing entry from a stored width.
    EXPECT_EQ(fs::ReadIniInteger(QStringLiteral("SYSTEM"), QStringLiteral("VIEWSIZE"), -1), 240);
    window->findChild<QToolButton*>(QStringLiteral("SpeedButton1"))->click();
    // Folding leaves 1 pixel, and that width is stored too, replacing the 240.
    EXPECT_EQ(splitter.sizes().value(0), 1);
    EXPECT_EQ(fs::ReadIniInteger(QStringLiteral("SYSTEM"), QStringLiteral("VIEWSIZE"), -1), 1);
}

TEST_F(ViewsWindow, ReportNodesRunOnlyWithLinesAndNoMeasurement) {
    openWindow();
    std::vector<std::int32_t> runs;
    mainServices().runTimeReport = [&runs](const TimeReportRequest& report) {
        runs.push_back(report.reportType);
    };
    // The enabled state of the nodes is worked out during the menu refresh, hence a refresh after
    // every change and before every look at them.
    refreshMenu();
    EXPECT_EQ(reportNodesEnabled(), (std::vector<bool>{false, false, false}));

    mainwindow_test::buildSetUp(3);
    refreshMenu();
    EXPECT_EQ(reportNodesEnabled(), (std::vector<bool>{true, true, true}));
    // The node's row becomes the report type: row 1 has to arrive as type 1 in the recorded runs.
    doubleClick(*tree().root(node::kReportsRoot)->child(1));
    EXPECT_EQ(runs, std::vector<std::int32_t>{1});

    foundation::app::GlobalNotify()->setMessungLaeuft(true);
    refreshMenu();
    EXPECT_EQ(reportNodesEnabled(), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(window->viewsPanel().saveButton()->isEnabled());
    // The signal is emitted directly, past the view's own treatment of disabled items, so the
    // refusal has to come from the receiver. Had the report run, a 0 would follow the 1 in the
    // recorded runs.
    doubleClick(*tree().root(node::kReportsRoot)->child(0));
    EXPECT_EQ(runs, std::vector<std::int32_t>{1});
}

TEST_F(ViewsWindow, ANewDocumentClosesTheReportWindowsAndTheirNodes) {
    openWindow();
    // The window is built on a reference to these lines, so they are held here for longer than the
    // window lives.
    const auto lines = reports::tables::reportLinesOf(measuring::list::MultiLine());
    // QPointer turns null when the widget is destroyed, which lets the test ask about the window
    // after its deletion.
    QPointer<QWidget> report = new reports::tables::ui::TFrmBerichte(*lines);
    QWidget other;
    foundation::app::ui::AllWindowList().Add(QStringLiteral("andere"), &other);
    // Two nodes although one window was added by hand: the report window enters itself in the
    // list.
    ASSERT_EQ(childTexts(node::kWindowsRoot).size(), 2);

    programDocuments()->ZustandNeu();
    EXPECT_TRUE(report.isNull());
    EXPECT_EQ(childTexts(node::kWindowsRoot), QStringList{QStringLiteral("andere")});
    foundation::app::ui::AllWindowList().RemoveItem(&other);
}

TEST_F(ViewsWindow, TheWindowsToolbarCommandsAreOneTable) {
    openWindow();
    std::vector<QString> entries;
    for (const char* name : {"ConfigureWebServer", "SelbrookReport"})
        mainServices().commands[QString::fromLatin1(name)] =
            [&entries, n = QString::fromLatin1(name)](QWidget*) { entries.push_back(n); };
    int mktAsked = 0;
    mainServices().jobs.chooseMktDefinition = [&mktAsked] {
        ++mktAsked;
        return QString();
    };
    // Read before the commands run, because the check afterwards expects exactly the opposite
    // value.
    const bool background = fs::ReadIniBoolean(QStringLiteral("Background"), QStringLiteral("visible"), true);
    dialogs_test::BoxAnswerer no("NO");
    for (std::int32_t id : {22, 79, 170, 127, 128, 129, 130, 131, 132, 133, 134, 189, 190, 196, 198}) {
        // The command does not return while its dialog is open, so the answer has to be arranged
        // before the call.
        if (id == 127)
            dialogs_test::whenModal([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
        bool handled = false;
        window->speedBarCommand(id, handled);
        EXPECT_TRUE(handled) << id;
    }
    // These ids lie outside the table, some right beside its entries: 126 and 135 enclose 127 to
    // 134, and 197 lies between 196 and 198. The flag starts as true, so the call must clear it
    // itself.
    for (std::int32_t id : {0, 21, 41, 56, 126, 135, 197}) {
        bool handled = true;
        window->speedBarCommand(id, handled);
        EXPECT_FALSE(handled) << id;
    }
    QApplication::processEvents();
    EXPECT_EQ(fs::ReadIniBoolean(QStringLiteral("Background"), QStringLiteral("visible"), true), !background);
    EXPECT_NE(window->ownLists().valueList(), nullptr);
    EXPECT_NE(window->ownLists().limitList(), nullptr);
    EXPECT_EQ(no.count(), 2);  // 128 and 129 ask first; without lines 130 to 134 do nothing
    // The order counts as well: the entries are recorded in the order in which the loop sends the
    // ids.
    EXPECT_EQ(entries,
              (std::vector<QString>{QStringLiteral("ConfigureWebServer"), QStringLiteral("SelbrookReport")}));
    EXPECT_EQ(mktAsked, 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);  // 196 without the DunmoreVariant: nothing
}

TEST_F(ViewsWindow, TheItemMenuFollowsTheValueListAndTheUsersRole) {
    mainwindow_test::buildSetUp(3);
    openWindow();
    diagrams::ui::tVisualPrj* project = visualProject();
    ASSERT_NE(project, nullptr);
    project->AddDrawing(QStringLiteral("/nowhere/hall.bmp"), QStringLiteral("Halle"));
    project->setVisual(0);
    // The snapshot is a temporary, so the plain pointer stays valid only because the list of lines
    // goes on holding the line.
    measuring::line::TDLine* line = measuring::list::MultiLine().snapshot().front().get();
    diagrams::ui::VisualItemRecord* record = project->addSimpleView(line, false);
    ASSERT_TRUE(record && record->view);
    diagrams::ui::TDiaBasis& item = *record->view;
    EXPECT_EQ(item.PopupMenu.data(), window->itemPopup());

    QMenu& menu = *window->itemPopup();
    // Prepares the menu for the item first, then collects the tags of the enabled actions in menu
    // order. That is why 5 stands before 2 in the expected lists.
    const auto enabledTags = [&] {
        window->svPopupPopup(item, menu);
        std::vector<int> on;
        for (QAction* a : menu.actions())
            if (a->isEnabled())
                on.push_back(a->data().toInt());
        return on;
    };
    const auto action = [&](int tag) {
        for (QAction* a : menu.actions())
            if (a->data().toInt() == tag)
                return a;
        // The cast gives both returns the same type; a bare nullptr would make the deduction of
        // the lambda's return type fail.
        return static_cast<QAction*>(nullptr);
    };
    // Tag 4 (short names) is for square views only.
    EXPECT_EQ(enabledTags(), (std::vector<int>{1, 5, 2, 3}));
    action(1)->trigger();
    ASSERT_NE(window->ownLists().valueList(), nullptr);
    EXPECT_EQ(window->ownLists().valueList()->table().lines(), std::vector<measuring::line::TDLine*>{line});
    // Tag 1 is no longer enabled, since the line is in the value list now.
    EXPECT_EQ(enabledTags(), (std::vector<int>{5, 2, 3}));
    action(5)->trigger();
    EXPECT_FALSE(item.Moveable);
    // Called for its side effect: preparing the menu again brings the check mark of tag 5 up to
    // date.
    enabledTags();
    EXPECT_TRUE(action(5)->isChecked());

    foundation::setUserAccountsFactory([] {
        auto plain = std::make_unique<FakeUserAccounts>();
        plain->role = 2;  // a plain user
        return plain;
    });
    // The accounts are set up anew so that the factory installed above is used; TearDown() takes
    // both back.
    foundation::InitUserVerwaltung();
    EXPECT_TRUE(enabledTags().empty());
}

// The tab bar switches the notebook's page; both pages for review.
TEST_F(ViewsWindow, TheTabsSwitchBetweenTheDiagramPageAndThePictureScreenPage) {
    openWindow();
    addDiagram(QStringLiteral("Kessel"));
    // A hidden diagram gives the picture an unchecked node beside the checked one.
    addDiagram(QStringLiteral("Halle"))->SetisVisible(false);
    QWidget tool;
    foundation::app::ui::AllWindowList().Add(QStringLiteral("Messdatenliste"), &tool);
    window->core().wmUpdateMenuItems();
    QApplication::processEvents();
    dialogs_test::saveScreenshot(window.get(), QStringLiteral("views_panel"));

    TDiaTabBar& tabs = *window->tabs();
    ASSERT_EQ(tabs.count(), 2);
    EXPECT_EQ(tabs.tabRect(1).height(), TDiaTabBar::kTabHeight);
    // QRect's bottom() is the last row inside, so the bar may start on that row at the earliest:
    // with a bottom of 599 its top must be 599 or more.
    EXPECT_GT(tabs.geometry().top(), window->notebook()->geometry().bottom() - 1);  // at the bottom
    tabs.setCurrentIndex(1);
    EXPECT_EQ(window->notebook()->currentIndex(), 1);
    QApplication::processEvents();
    dialogs_test::saveScreenshot(window.get(), QStringLiteral("picture_screen_page"));
    tabs.setCurrentIndex(0);
    EXPECT_EQ(window->notebook()->currentIndex(), 0);
    // The other tab is yellow; the tab of the page shown is marked by its bold caption.
    auto inkOf = [&tabs](int tab) {
        // Counts the dark pixels of one tab; a bold caption covers more of them than a plain one.
        const QImage image = tabs.grab(tabs.tabRect(tab)).toImage();
        int ink = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ink += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
        return ink;
    };
    // Each tab is compared with itself, once shown and once not, so the different lengths of the
    // captions play no part. The shown state needs over a tenth more ink: 200 dark pixels when not
    // shown ask for at least 221.
    for (int tab = 0; tab < 2; ++tab) {
        tabs.setCurrentIndex(tab);
        const int shown = inkOf(tab);
        tabs.setCurrentIndex(1 - tab);
        EXPECT_GT(shown, inkOf(tab) * 11 / 10) << tab;
    }
    tabs.setCurrentIndex(0);
    foundation::app::ui::AllWindowList().RemoveItem(&tool);
}

}  // namespace
}  // namespace mainwindow::ui
