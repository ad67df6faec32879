// Rows of the diagram tool bar (each button or tool bar menu item a user can press, by its tag), the
// diagrams' pop-up menu, the mouse on a Y/t diagram, the views panel's double clicks, the
// picture-screen page with its display items' pop-up menu, and the hot-key procedures. What the user
// gets: the window that opens (screenshot into <build>/acceptance), the file written, the diagram
// state changed.

#include "acceptance_row.h"
#include "diagrams/kinds.h"
#include "diagrams/services.h"
#include "diagrams/toolbar_commands.h"
#include "diagrams/ui/dia_basis.h"
#include "diagrams/ui/dia_scroll.h"
#include "diagrams/ui/dia_speed_bar.h"
#include "diagrams/ui/items/square_row.h"
#include "diagrams/ui/multi_dia.h"
#include "diagrams/ui/visual/visual_prj.h"
#include "diagrams/ui/visual/visual_screen.h"
#include "diagrams/ui/yt_diag.h"
#include "events/eventlog/ui/event_table_model.h"
#include "events/eventlog/ui/frm_eventliste.h"
#include "events/store/event_record.h"
#include "foundation/app/global_notify.h"
#include "foundation/controls/od_list_view.h"
#include "foundation/controls/speed_buttons.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/settings/ini.h"
#include "foundation/time/rlm.h"
#include "mainwindow/hot_keys/hot_key_procs.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/views/dia_tabs.h"
#include "mainwindow/ui/views/views_panel.h"
#include "mainwindow/ui/views/views_tree.h"
#include "mainwindow/ui/visual_wiring.h"
#include "measuring/line/dline.h"
#include "printouts.h"
#include "program_rig.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QStackedWidget>
#include <QStandardItem>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>

namespace acceptance {
// Named, not anonymous: the acceptance files are compiled as one unit, and the other row files have
// helpers of the same names.
namespace toolbar_rows {

using diagrams::ui::TDiaBasis;
using diagrams::ui::TDiag;

diagrams::ui::TMultiDia& multi() {
    return *mainWindow()->multiDia();
}

diagrams::ui::TDiaSpeedBar& bar() {
    return *mainWindow()->speedBar();
}

TDiaBasis* focused() {
    return multi().GetDia(multi().GetFocused());
}

// The focused diagram when it is a plain Y/t diagram.
TDiag* focusedYt() {
    TDiaBasis* d = focused();
    return d && d->Kennung() == diagrams::kind::kYt ? dynamic_cast<TDiag*>(d) : nullptr;
}

std::pair<std::int32_t, std::int32_t> timeWindow(const TDiag& d) {
    std::int32_t from = 0;
    std::int32_t to = 0;
    d.getAbzissen(from, to);
    return {from, to};
}

bool linesHoldSamples() {
    diagrams::DiagramLines* lines = diagrams::services().lines;
    return lines && lines->HasDatas();
}

QString shotOf(const Row& row) {
    return QStringLiteral("tool_") + QString::fromLatin1(row.entry);
}

// The tool bar button of that name, when the bar has one.
QAbstractButton* barButton(const char* name) {
    for (QAbstractButton* button : bar().buttons())
        if (button->objectName() == QLatin1String(name))
            return button;
    return nullptr;
}

// The row's tool bar button (clicked) or tool bar menu item (triggered), checked to be offered now;
// empty when it is not.
std::function<void()> pressOf(const Row& row) {
    entry(QStringLiteral("Neu"));  // the user's way to the bar; the bar follows the menu state
    bar().SetAllSelectable();
    if (QAbstractButton* button = barButton(row.entry)) {
        EXPECT_TRUE(button->isVisible()) << row.entry << " is hidden";
        EXPECT_TRUE(button->isEnabled()) << row.entry << " is disabled";
        if (!button->isVisible() || !button->isEnabled())
            return {};
        return [button] { button->click(); };
    }
    QAction* action = enabledEntry(row);
    if (!action)
        return {};
    return [action] { action->trigger(); };
}

// Runs `press` from the event loop and takes the window named `name` (object or class name) that
// it shows: screenshot, then `handle` or closed. The names of the windows shown instead on failure.
Opened pressAndTake(const std::function<void()>& press, const QString& name, const QString& shot,
                    const std::function<void(QWidget*)>& handle = {}) {
    Opened opened;
    bool taken = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (taken)
            return;
        for (QWidget* w : QApplication::allWidgets()) {
            const QString className = QString::fromLatin1(w->metaObject()->className());
            if (!w->isVisible() || (w->objectName() != name && className != name))
                continue;
            taken = true;
            opened = {w->objectName(), className, true};
            screenshot(w->window() == mainWindow() ? w : w->window(), shot);
            if (handle)
                handle(w);
            else
                w->close();
            return;
        }
    });
    poll.start(10);
    QTimer::singleShot(0, press);
    waitFor([&] { return taken; }, 20000);
    poll.stop();
    if (!taken) {
        QStringList shown;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != mainWindow())
                shown << w->objectName() + QLatin1Char('(') + QLatin1String(w->metaObject()->className()) + ')';
        // Nothing is left waiting.
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
        ADD_FAILURE() << "no " << name.toStdString() << "; shown: " << shown.join(' ').toStdString();
    }
    waitFor([] { return QApplication::activeModalWidget() == nullptr; });
    return opened;
}

// The command opens the window named `name` (modal or not).
std::function<void(const Row&)> opens(const char* name) {
    return [name](const Row& row) {
        const std::function<void()> press = pressOf(row);
        if (!press)
            return;
        EXPECT_TRUE(pressAndTake(press, QString::fromLatin1(name), shotOf(row)).shown) << row.command;
    };
}

// The command changes what `state` reads: `expect` gets the reading before and after.
template <typename T>
std::function<void(const Row&)> changes(std::function<T()> state, std::function<void(const T&, const T&)> expect) {
    return [state, expect](const Row& row) {
        const std::function<void()> press = pressOf(row);
        if (!press)
            return;
        const T before = state();
        press();
        waitFor([&] { return !(state() == before); }, 3000);
        expect(before, state());
    };
}

// A command that flips a flag; pressed twice, the flag is back.
std::function<void(const Row&)> toggles(std::function<bool()> flag) {
    return [flag](const Row& row) {
        for (int time = 0; time < 2; ++time) {
            const std::function<void()> press = pressOf(row);
            if (!press)
                return;
            const bool before = flag();
            press();
            EXPECT_TRUE(waitFor([&] { return flag() != before; }, 5000)) << row.command << " press " << time + 1;
        }
    };
}

// ---- new diagrams --------------------------------------------------------------------------------

// A new-diagram button: one more diagram of that kind, shown and focused.
std::function<void(const Row&)> addsDiagram(std::int32_t kind) {
    return [kind](const Row& row) {
        const std::function<void()> press = pressOf(row);
        if (!press)
            return;
        const int before = multi().GetAnzahlDias();
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal->isVisible()) {
                screenshot(modal, shotOf(row) + QStringLiteral("_setup"));
                answerDiagramSetup(modal);
            }
        });
        answer.start(10);
        QTimer::singleShot(0, press);
        ASSERT_TRUE(waitFor([&] { return multi().GetAnzahlDias() == before + 1; })) << "no new diagram";
        answer.stop();
        waitFor([] { return QApplication::activeModalWidget() == nullptr; });
        TDiaBasis* added = multi().GetDia(std::int16_t(before));
        EXPECT_EQ(added->Kennung(), kind);
        EXPECT_TRUE(waitFor([&] { return added->isVisible(); }));
        EXPECT_EQ(focused(), added) << "the new diagram has the focus";
        screenshot(added, shotOf(row));
    };
}

// ---- views panel ---------------------------------------------------------------------------------

mainwindow::ui::TViewsTree& tree() {
    return mainWindow()->viewsPanel().tree();
}

// Double click on the node of the demo's Y/t diagram (the first diagram): it gets the focus.
void focusesTheDiagram(const Row&) {
    entry(QStringLiteral("Neu"));  // the nodes follow the menu state
    QStandardItem* diagrams = tree().root(mainwindow::ui::views_node::kDiagramsRoot);
    ASSERT_TRUE(diagrams && diagrams->rowCount() > 1) << "the rows before add diagrams";
    multi().SetFocused(std::int16_t(multi().GetAnzahlDias() - 1));
    QStandardItem* first = diagrams->child(0);
    ASSERT_TRUE(first->isEnabled());
    emit tree().doubleClicked(first->index());
    EXPECT_TRUE(waitFor([] { return multi().GetFocused() == 0; })) << "focused: " << multi().GetFocused();
    EXPECT_NE(focusedYt(), nullptr) << "the demo's Y/t diagram";
}

// Double click on a window node brings that window forward: the value list, hidden, shows again.
void bringsTheWindowForward(const Row&) {
    QAction* list = entry(QStringLiteral("SpeedBarGlobalValueList"));
    ASSERT_TRUE(list && list->isEnabled());
    list->trigger();
    QWidget* window = nullptr;
    ASSERT_TRUE(waitFor([&] {
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == QLatin1String("frmMainList") && w->isVisible())
                window = w;
        return window != nullptr;
    }));
    window->window()->hide();
    QStandardItem* windows = tree().root(mainwindow::ui::views_node::kWindowsRoot);
    ASSERT_NE(windows, nullptr);
    QStandardItem* node = nullptr;
    for (int i = 0; i < windows->rowCount(); ++i)
        if (mainwindow::ui::TViewsTree::objectOf(*windows->child(i)) == window->window())
            node = windows->child(i);
    ASSERT_NE(node, nullptr) << "the value list has no node";
    emit tree().doubleClicked(node->index());
    EXPECT_TRUE(waitFor([&] { return window->isVisible(); })) << "the value list stays hidden";
    screenshot(window->window(), QStringLiteral("views_window_forward"));
    window->window()->close();
}

// Double click on the second or third report: its channel choice opens (cancelled here).
std::function<void(const Row&)> runsReport(int child) {
    return [child](const Row& row) {
        entry(QStringLiteral("Neu"));
        QStandardItem* reports = tree().root(mainwindow::ui::views_node::kReportsRoot);
        ASSERT_TRUE(reports && reports->rowCount() > child);
        QStandardItem* report = reports->child(child);
        ASSERT_TRUE(report->isEnabled());
        const Opened opened = pressAndTake([report] { emit tree().doubleClicked(report->index()); },
                                           QStringLiteral("frmKanSelectBericht"), shotOf(row));
        EXPECT_TRUE(opened.shown) << row.command;
    };
}

// ---- the mouse on the Y/t diagram ------------------------------------------------------------

// The focused Y/t diagram; when another has the focus, the first Y/t diagram gets it after a failure.
TDiag& demoYt() {
    if (TDiag* yt = focusedYt())
        return *yt;
    ADD_FAILURE() << "the demo's Y/t diagram is not focused";
    for (std::int16_t i = 0; i < multi().GetAnzahlDias(); ++i) {
        if (multi().GetDia(i)->Kennung() == diagrams::kind::kYt) {
            multi().SetFocused(i);
            return *focusedYt();
        }
    }
    std::abort();  // the rows cannot go on without it
}

// A drag across the middle of the plot zooms into it: the time window narrows; "Letzte Ansicht
// X-Achse" (tag 152) and "Letzte Ansicht Y-Achse" (tag 47) bring the views back.
void dragZooms(const Row& row) {
    ASSERT_TRUE(linesHoldSamples());
    TDiag& yt = demoYt();
    const QRect plot = yt.plotRect();
    ASSERT_TRUE(plot.width() > 100 && plot.height() > 40) << "no plot painted";
    const auto before = timeWindow(yt);
    const int xViews = yt.XBackupStack().count();
    const int yViews = yt.YBackupStack().count();
    // A band of the upper half: the value axes narrow to it (rounded outwards to their intervals).
    const QPoint from(plot.left() + plot.width() / 4, plot.top() + plot.height() / 8);
    const QPoint to(plot.left() + plot.width() * 3 / 4, plot.top() + plot.height() / 2);
    QTest::mousePress(&yt, Qt::LeftButton, {}, from);
    QTest::mouseMove(&yt, (from + to) / 2);
    QTest::mouseMove(&yt, to);
    QTest::mouseRelease(&yt, Qt::LeftButton, {}, to);
    const auto zoomed = timeWindow(yt);
    EXPECT_GT(zoomed.first, before.first) << row.command;
    EXPECT_LT(zoomed.second, before.second) << row.command;
    EXPECT_EQ(int(yt.XBackupStack().count()), xViews + 1);
    EXPECT_EQ(int(yt.YBackupStack().count()), yViews + 1) << "the value axes kept no view";
    screenshot(&yt, QStringLiteral("mouse_zoomed"));
}

void recallsTheTimeWindow(const Row& row) {
    TDiag& yt = demoYt();
    const auto zoomed = timeWindow(yt);
    const std::function<void()> press = pressOf(row);
    if (!press)
        return;
    press();
    const auto back = timeWindow(yt);
    EXPECT_LT(back.first, zoomed.first);
    EXPECT_GT(back.second, zoomed.second);
}

std::function<void()> popupPressOf(const Row& row, TDiaBasis& d);

// Automatic scaling keeps the view before on the axis's history (+1); "Letzte Ansicht" takes it
// back (-1).
std::function<void(const Row&)> stepsViews(bool popup, bool timeAxis, int step) {
    return [popup, timeAxis, step](const Row& row) {
        TDiag& yt = demoYt();
        const auto views = [&yt, timeAxis] {
            return timeAxis ? yt.XBackupStack().count() : yt.YBackupStack().count();
        };
        const int before = views();
        const std::function<void()> press = popup ? popupPressOf(row, yt) : pressOf(row);
        if (!press)
            return;
        press();
        EXPECT_TRUE(waitFor([&] { return views() == before + step; }, 5000))
            << row.command << ": " << before << " views before, " << views() << " after";
    };
}

// A double click on an axis opens the axis scaling dialog.
std::function<void(const Row&)> axisDoubleClick(bool timeAxis) {
    return [timeAxis](const Row& row) {
        TDiag& yt = demoYt();
        const QRect plot = yt.plotRect();
        const QPoint at = timeAxis ? QPoint(plot.center().x(), plot.bottom() + 8)
                                   : QPoint(plot.left() - 8, plot.center().y());
        const Opened opened = pressAndTake([&yt, at] { QTest::mouseDClick(&yt, Qt::LeftButton, {}, at); },
                                           QStringLiteral("frmSkalierung"), shotOf(row));
        EXPECT_TRUE(opened.shown) << row.command;
    };
}

// A double click on the header opens the diagram's settings.
void headerDoubleClick(const Row& row) {
    TDiag& yt = demoYt();
    const Opened opened = pressAndTake(
        [&yt] { QTest::mouseDClick(&yt, Qt::LeftButton, {}, yt.headerPart().rect().center()); },
        QStringLiteral("frmApply"), shotOf(row));
    EXPECT_TRUE(opened.shown) << row.command;
}

// With autozoom on, a double click into the plot zooms the time axis one step in.
void smartZoomDoubleClick(const Row& row) {
    TDiag& yt = demoYt();
    ASSERT_TRUE(yt.GetSmartZoom()) << row.needs;
    const auto before = timeWindow(yt);
    const QRect plot = yt.plotRect();
    QTest::mouseDClick(&yt, Qt::LeftButton, {}, plot.center());
    const auto after = timeWindow(yt);
    EXPECT_LT(after.second - after.first, before.second - before.first) << row.command;
}

// ---- the diagrams' pop-up menu -------------------------------------------------------------------

// The entry chosen in the open menu with the keyboard (selected, Return), as the menu's own choice.
void chooseInMenu(QMenu& menu, QAction& item) {
    menu.setActiveAction(&item);
    QTest::keyClick(&menu, Qt::Key_Return);
}

// A right click into the focused diagram's plot: the pop-up menu shows.
QMenu* openPopup(TDiaBasis& d) {
    auto* yt = dynamic_cast<TDiag*>(&d);
    const QPoint at = yt ? yt->plotRect().center() : d.rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, d.mapToGlobal(at));
    QApplication::sendEvent(&d, &event);
    QMenu* menu = multi().popupMenu();
    EXPECT_TRUE(menu && waitFor([menu] { return menu->isVisible(); }, 5000)) << "no pop-up menu";
    return menu && menu->isVisible() ? menu : nullptr;
}

// The row's pop-up item, clicked in the shown menu (the click runs later, from the event loop).
std::function<void()> popupPressOf(const Row& row, TDiaBasis& d) {
    QMenu* menu = openPopup(d);
    if (!menu)
        return {};
    QAction* item = menu->findChild<QAction*>(QString::fromLatin1(row.entry));
    if (!item) {
        for (QAction* a : menu->actions())
            if (a->objectName() == QLatin1String(row.entry))
                item = a;
    }
    EXPECT_NE(item, nullptr) << row.entry;
    EXPECT_TRUE(item && item->isEnabled() && item->isVisible()) << row.entry << " is not offered";
    if (!item || !item->isEnabled() || !item->isVisible()) {
        menu->close();
        return {};
    }
    screenshot(menu, QStringLiteral("popup_") + QString::fromLatin1(row.entry));
    return [menu, item] { chooseInMenu(*menu, *item); };
}

std::function<void(const Row&)> popupOpens(const char* name) {
    return [name](const Row& row) {
        const std::function<void()> press = popupPressOf(row, demoYt());
        if (!press)
            return;
        EXPECT_TRUE(pressAndTake(press, QString::fromLatin1(name), QStringLiteral("popup_opened_") +
                                                                       QString::fromLatin1(row.entry))
                        .shown)
            << row.command;
    };
}

// A pop-up item that flips a state of the diagram; chosen twice, the state is back.
std::function<void(const Row&)> popupToggles(std::function<bool(TDiag&)> flag) {
    return [flag](const Row& row) {
        TDiag& yt = demoYt();
        for (int time = 0; time < 2; ++time) {
            const bool before = flag(yt);
            const std::function<void()> press = popupPressOf(row, yt);
            if (!press)
                return;
            press();
            EXPECT_TRUE(waitFor([&] { return flag(yt) != before; }, 5000)) << row.command << ", choice " << time + 1;
        }
    };
}

// "Diagramm speichern unter...": the diagram alone goes into the file typed.
void popupSavesTheDiagram(const Row& row) {
    const std::function<void()> press = popupPressOf(row, demoYt());
    if (!press)
        return;
    const QString file = rig().folder() + QStringLiteral("/Diagramm.VRG");
    QFile::remove(file);
    const Opened opened = pressAndTake(press, QStringLiteral("QFileDialog"), QStringLiteral("popup_save"),
                                       [file](QWidget* w) {
                                           auto* dialog = qobject_cast<QFileDialog*>(w);
                                           dialogs_test::typeFileName(*dialog, file);
                                           QMetaObject::invokeMethod(dialog, "accept");
                                       });
    EXPECT_TRUE(opened.shown);
    EXPECT_TRUE(waitFor([&] { return QFileInfo(file).size() > 0; })) << "no file " << file.toStdString();
}

// "Kopieren in Zwischenablage": the diagram's picture is on the clipboard.
std::function<void(const Row&)> copiesThePicture(bool popup) {
    return [popup](const Row& row) {
        QApplication::clipboard()->clear();
        const std::function<void()> press = popup ? popupPressOf(row, demoYt()) : pressOf(row);
        if (!press)
            return;
        press();
        EXPECT_TRUE(waitFor([] { return !QApplication::clipboard()->image().isNull(); }, 5000))
            << "nothing on the clipboard";
    };
}

// "Statistik-Diagramm": a statistics diagram for the time window comes; chosen again, it goes.
void popupStatistics(const Row& row) {
    const int before = multi().GetAnzahlDias();
    const std::function<void()> press = popupPressOf(row, demoYt());
    if (!press)
        return;
    press();
    EXPECT_TRUE(waitFor([&] { return multi().GetAnzahlDias() == before + 1; }, 5000)) << "no statistics diagram";
    multi().SetFocused(0);
    const std::function<void()> again = popupPressOf(row, demoYt());
    if (!again)
        return;
    again();
    EXPECT_TRUE(waitFor([&] { return multi().GetAnzahlDias() == before; }, 5000)) << "the statistics diagram stays";
}

// ---- tool bar commands on the diagrams -----------------------------------------------------------

std::vector<QRect> diagramPlaces() {
    std::vector<QRect> places;
    multi().Iterate([&places](TDiaBasis& d) { places.push_back(d.geometry()); });
    return places;
}

// "Anordnen": the visible diagrams side by side, none over another.
void tiles(const Row& row) {
    const std::function<void()> press = pressOf(row);
    if (!press)
        return;
    press();
    const std::vector<QRect> places = diagramPlaces();
    for (std::size_t i = 0; i < places.size(); ++i)
        for (std::size_t j = i + 1; j < places.size(); ++j)
            EXPECT_FALSE(places[i].adjusted(2, 2, -2, -2).intersects(places[j].adjusted(2, 2, -2, -2)))
                << "diagrams " << i << " and " << j << " overlap";
    screenshot(mainWindow()->diagramArea(), shotOf(row));
}

// "Überlappen": the diagrams lie over each other, each a step lower right.
void cascades(const Row& row) {
    const std::function<void()> press = pressOf(row);
    if (!press)
        return;
    press();
    // Each a step lower right of the one before, or back at the area's corner where the step leaves
    // the area: they all lie over the first.
    const std::vector<QRect> places = diagramPlaces();
    ASSERT_GT(places.size(), 1u);
    EXPECT_EQ(multi().arrangement(), diagrams::Arrangement::Cascaded);
    for (std::size_t i = 1; i < places.size(); ++i)
        EXPECT_TRUE(places[i].intersects(places[0])) << "diagram " << i << " lies apart";
    screenshot(mainWindow()->diagramArea(), shotOf(row));
}

// "Dia-Zoom auf Maximalgröße": the focused diagram fills the area; pressed again, it is back in its
// place.
void enlarges(const Row& row) {
    const std::function<void()> press = pressOf(row);
    if (!press)
        return;
    TDiaBasis* d = focused();
    ASSERT_NE(d, nullptr);
    const QRect place = d->geometry();
    const QSize area = mainWindow()->diagramArea()->viewport()->size();
    press();
    EXPECT_EQ(multi().arrangement(), diagrams::Arrangement::Enlarged);
    EXPECT_GE(d->width(), area.width() - 10) << "area " << area.width() << " x " << area.height();
    EXPECT_GE(d->height(), area.height() - 10);
    screenshot(mainWindow()->diagramArea(), shotOf(row));
    const std::function<void()> again = pressOf(row);
    if (!again)
        return;
    again();
    EXPECT_NE(multi().arrangement(), diagrams::Arrangement::Enlarged);
    EXPECT_EQ(d->geometry(), place);
}

// "Alle Diagramme verstecken", then "Alle Diagramme anzeigen".
std::function<void(const Row&)> showsAll(bool show) {
    return [show](const Row& row) {
        const std::function<void()> press = pressOf(row);
        if (!press)
            return;
        press();
        multi().Iterate([show](TDiaBasis& d) { EXPECT_EQ(d.isVisible(), show) << d.GetHbText().toStdString(); });
    };
}

// The diagram list's entry of a diagram (all hidden): it shows again, focused, and is checked.
void diagramListItem(const Row&) {
    entry(QStringLiteral("Diagrammlist"));
    QMenu* menu = bar().diagramListMenu();
    ASSERT_NE(menu, nullptr);
    TDiaBasis* first = multi().GetDia(0);
    ASSERT_FALSE(first->isVisible()) << "the row before hides every diagram";
    const auto itemOf = [menu, first]() -> QAction* {
        for (QAction* a : menu->actions())
            if (a->text() == first->GetHbText())
                return a;
        return nullptr;
    };
    QAction* item = itemOf();
    ASSERT_NE(item, nullptr) << "no entry " << first->GetHbText().toStdString();
    EXPECT_FALSE(item->isChecked());
    item->trigger();
    EXPECT_TRUE(waitFor([&] { return first->isVisible(); }, 5000)) << "the diagram stays hidden";
    EXPECT_EQ(multi().GetFocused(), 0);
    item = itemOf();
    EXPECT_TRUE(item && item->isChecked());
}

// "Tageswechsel": the menu item's check mark and the setting follow the flag.
void dayChange(const Row& row) {
    for (int time = 0; time < 2; ++time) {
        const std::function<void()> press = pressOf(row);
        if (!press)
            return;
        const bool before = multi().dayChange();
        press();
        EXPECT_NE(multi().dayChange(), before);
        EXPECT_EQ(entry(QString::fromLatin1(row.entry))->isChecked(), multi().dayChange());
        EXPECT_EQ(foundation::settings::ReadIniBoolean(QStringLiteral("MULTIDIAMANAGER"), QStringLiteral("DAYCHANGE"),
                                                    !multi().dayChange()),
                  multi().dayChange());
    }
}

// Measuring with the start button, ended with the stop button.
void stopButton(const Row& row) {
    QAbstractButton* start = bar().getSpeed(diagrams::toolbar::kTagStart);
    entry(QStringLiteral("Messungstarten"));
    ASSERT_TRUE(start && start->isEnabled());
    {
        // The lines hold samples: the new ones are appended.
        dialogs_test::BoxAnswerer append("YES");
        start->click();
        ASSERT_TRUE(waitFor([] { return foundation::app::GlobalNotify()->MessungLaeuft(); }));
    }
    const std::function<void()> press = pressOf(row);
    if (!press)
        return;
    dialogs_test::BoxAnswerer yes("YES");
    press();
    EXPECT_TRUE(waitFor([] { return !foundation::app::GlobalNotify()->MessungLaeuft(); }));
    EXPECT_TRUE(waitFor([] { return bar().getSpeed(diagrams::toolbar::kTagStop)->isChecked(); }, 5000))
        << "stop shows pressed";
}

// Hot keys are configured only in the installations that offer them ([Variant] DunmoreVariant).
void configuresHotKeys(const Row& row) {
    foundation::settings::WriteIniBoolean(QStringLiteral("Variant"), QStringLiteral("DunmoreVariant"), true);
    // Without X11 (offscreen) the dialog says first that system-wide keys are not available here.
    dialogs_test::BoxAnswerer notice("OK");
    opens("frmHotKeyConfiguration")(row);
    foundation::settings::WriteIniBoolean(QStringLiteral("Variant"), QStringLiteral("DunmoreVariant"), false);
}

// ---- the picture-screen page ---------------------------------------------------------------------

diagrams::ui::tVisualPrj& project() {
    diagrams::ui::tVisualPrj* p = mainwindow::ui::visualProject();
    EXPECT_NE(p, nullptr);
    return *p;
}

int itemCount() {
    diagrams::ui::tVisualScreenInfo* screen = project().currentScreen();
    return screen ? screen->GetCount() : 0;
}

// The tab "Projekt-Visualisierung": the picture-screen page and the "Visualisierung" menu.
std::function<void(const Row&)> showsPage(int index) {
    return [index](const Row&) {
        mainwindow::ui::TDiaTabBar* tabs = mainWindow()->tabs();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
        EXPECT_EQ(mainWindow()->notebook()->currentIndex(), index);
        entry(QStringLiteral("Neu"));
        const std::vector<QMenu*> menus = bar().submenus();
        ASSERT_GE(menus.size(), 2u);
        EXPECT_EQ(menus[0]->menuAction()->isVisible(), index == 0) << "Diagramme";
        EXPECT_EQ(menus[1]->menuAction()->isVisible(), index == 1) << "Visualisierung";
        screenshot(mainWindow(), QStringLiteral("page_") + QString::number(index));
    };
}

QString pictureFile() {
    return rig().folder() + QStringLiteral("/Halle.bmp");
}

// "Zeichnung hinzufügen...": a named screen with its picture.
void addsDrawing(const Row& row) {
    QImage picture(320, 200, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(pictureFile()));
    const std::function<void()> press = pressOf(row);
    if (!press)
        return;
    const int before = project().getScreenCount();
    pressAndTake(press, QStringLiteral("frmBildSelect"), shotOf(row), [](QWidget* dialog) {
        dialog->findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("Halle"));
        dialog->findChild<QLineEdit*>(QStringLiteral("Edit2"))->setText(pictureFile());
        if (auto* add = dialog->findChild<QAbstractButton*>(QStringLiteral("HelpBtn")))
            add->click();
        dialog->close();
    });
    EXPECT_EQ(project().getScreenCount(), before + 1);
    EXPECT_TRUE(project().getExist(QStringLiteral("Halle")));
}

// The display items' dialogs: the first line added ("Zufügen"), then "Schliessen".
std::function<void(const Row&)> addsDisplayItem() {
    return [](const Row& row) {
        const std::function<void()> press = pressOf(row);
        if (!press)
            return;
        const int before = itemCount();
        pressAndTake(press, QStringLiteral("frmVisualLineAdd"), shotOf(row), [](QWidget* dialog) {
            auto* lines = dialog->findChild<QListWidget*>(QStringLiteral("All_Lines"));
            if (lines && lines->count() > 0)
                lines->item(0)->setSelected(true);
            if (auto* add = dialog->findChild<QAbstractButton*>(QStringLiteral("HelpBtn")))
                add->click();
            dialog->close();
        });
        EXPECT_EQ(itemCount(), before + 1) << row.command;
    };
}

TDiaBasis* firstItem() {
    diagrams::ui::tVisualScreenInfo* screen = project().currentScreen();
    return screen && screen->GetCount() > 0 ? screen->item(0).view.data() : nullptr;
}

// A right click on the item: the pop-up menu of the display items; the row's entry, when offered,
// chosen later from the event loop.
std::function<void()> itemPressOn(TDiaBasis* item, const Row& row) {
    EXPECT_NE(item, nullptr) << "no display item";
    if (!item)
        return {};
    const QPoint at = item->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, item->mapToGlobal(at));
    QApplication::sendEvent(item, &event);
    QMenu* menu = mainWindow()->itemPopup();
    if (!waitFor([menu] { return menu->isVisible(); }, 5000)) {
        ADD_FAILURE() << "no pop-up menu on the display item";
        return {};
    }
    QAction* action = nullptr;
    for (QAction* a : menu->actions())
        if (a->objectName() == QLatin1String(row.entry))
            action = a;
    EXPECT_TRUE(action && action->isEnabled()) << row.entry << " is not offered";
    if (!action || !action->isEnabled()) {
        menu->close();
        return {};
    }
    screenshot(menu, QStringLiteral("item_popup_") + QString::fromLatin1(row.entry));
    return [menu, action] { chooseInMenu(*menu, *action); };
}

// The display item a row works on.
using ItemOf = TDiaBasis* (*)();

std::function<void(const Row&)> itemOpens(const char* name, ItemOf item = firstItem) {
    return [name, item](const Row& row) {
        const std::function<void()> press = itemPressOn(item(), row);
        if (!press)
            return;
        EXPECT_TRUE(pressAndTake(press, QString::fromLatin1(name), shotOf(row)).shown) << row.command;
    };
}

std::function<void(const Row&)> itemFixesPosition(ItemOf itemOf = firstItem) {
    return [itemOf](const Row& row) {
        for (int time = 0; time < 2; ++time) {
            TDiaBasis* item = itemOf();
            ASSERT_NE(item, nullptr);
            const bool before = !item->Moveable;
            const std::function<void()> press = itemPressOn(item, row);
            if (!press)
                return;
            press();
            EXPECT_NE(!item->Moveable, before) << "choice " << time + 1;
        }
    };
}

std::function<void(const Row&)> itemCloses(ItemOf itemOf = firstItem) {
    return [itemOf](const Row& row) {
        const int before = itemCount();
        dialogs_test::BoxAnswerer yes("YES");  // "Soll das Diagramm geschlossen werden?"
        const QPointer<TDiaBasis> item = itemOf();
        const std::function<void()> press = itemPressOn(item, row);
        if (!press)
            return;
        press();
        EXPECT_TRUE(waitFor([&] { return itemCount() == before - 1; }, 5000)) << "the item stays";
        EXPECT_TRUE(waitFor([&] { return item.isNull(); }, 5000)) << "the item's window stays";
    };
}

// ---- the status-square row ------------------------------------------------------------------------

// Each square is 30 pixels wide and high; neighbours share their border column.
constexpr int kSquare = 30;

diagrams::ui::tSquareView* squareRow() {
    diagrams::ui::tVisualScreenInfo* screen = project().currentScreen();
    for (int i = 0; screen && i < screen->GetCount(); ++i)
        if (auto* row = qobject_cast<diagrams::ui::tSquareView*>(screen->item(i).view.data()))
            return row;
    return nullptr;
}

TDiaBasis* squareRowItem() {
    return squareRow();
}

// A display item that is no status-square row.
TDiaBasis* otherItem() {
    diagrams::ui::tVisualScreenInfo* screen = project().currentScreen();
    for (int i = 0; screen && i < screen->GetCount(); ++i)
        if (TDiaBasis* item = screen->item(i).view.data();
            item && !qobject_cast<diagrams::ui::tSquareView*>(item))
            return item;
    return nullptr;
}

std::vector<measuring::line::TDLine*> squareLines() {
    diagrams::ui::tSquareView* row = squareRow();
    return row ? row->GettDLineList() : std::vector<measuring::line::TDLine*>{};
}

// What the square settings dialog showed when it opened: its page and the row's lines listed.
struct SquareDialogSeen {
    int page = -1;
    int rowLines = -1;
};

// Takes the square settings dialog: what it shows, then `edit` (on the dialog), a screenshot and "OK".
SquareDialogSeen answerSquareDialog(QWidget* dialog, const QString& shot,
                                    const std::function<void(QWidget*)>& edit) {
    SquareDialogSeen seen;
    if (auto* pages = dialog->findChild<QStackedWidget*>(QStringLiteral("DiaPages")))
        seen.page = pages->currentIndex();
    if (auto* listed = dialog->findChild<QListWidget*>(QStringLiteral("ZLine")))
        seen.rowLines = listed->count();
    edit(dialog);
    screenshot(dialog, shot + QStringLiteral("_edited"));
    if (auto* ok = dialog->findChild<QAbstractButton*>(QStringLiteral("OKBtn")))
        ok->click();
    else
        dialog->close();
    return seen;
}

// On the page "Meßkanalzuordnung": the lines at those places of "Vorhandene Kanäle" selected, then ">".
std::function<void(QWidget*)> addsLines(std::vector<int> places) {
    return [places](QWidget* dialog) {
        auto* all = dialog->findChild<QListWidget*>(QStringLiteral("All_Lines"));
        auto* add = dialog->findChild<QAbstractButton*>(QStringLiteral("BitBtn1"));
        if (!all || !add || all->count() <= *std::max_element(places.begin(), places.end())) {
            ADD_FAILURE() << "too few lines to choose from";
            return;
        }
        for (int place : places)
            all->item(place)->setSelected(true);
        add->click();
    };
}

// "Textbox hinzufügen...": the square settings dialog on "Meßkanalzuordnung", two lines added, "OK":
// a row of two squares, 61 x 30 pixels.
void addsSquareRow(const Row& row) {
    const std::function<void()> press = pressOf(row);
    if (!press)
        return;
    const int before = itemCount();
    SquareDialogSeen seen;
    const Opened opened =
        pressAndTake(press, QStringLiteral("frmSquareApply"), shotOf(row), [&](QWidget* dialog) {
            seen = answerSquareDialog(dialog, shotOf(row), addsLines({0, 1}));
        });
    ASSERT_TRUE(opened.shown) << row.command;
    EXPECT_EQ(seen.page, 0) << "opens on Meßkanalzuordnung";
    EXPECT_EQ(seen.rowLines, 0);
    EXPECT_EQ(itemCount(), before + 1);
    diagrams::ui::tSquareView* squares = squareRow();
    ASSERT_NE(squares, nullptr) << "no status-square row";
    EXPECT_TRUE(squares->isVisible());
    EXPECT_EQ(squareLines().size(), 2u);
    EXPECT_EQ(squares->size(), QSize(2 * kSquare + 1, kSquare));
    screenshot(squares, QStringLiteral("square_row"));
}

// "Messkanalzuordnung...": the dialog on "Meßkanalzuordnung" with the row's lines; a third line
// added, "OK": the row grows by a square.
void squareRowTakesALine(const Row& row) {
    const std::function<void()> press = itemPressOn(squareRow(), row);
    if (!press)
        return;
    SquareDialogSeen seen;
    const Opened opened = pressAndTake(
        press, QStringLiteral("frmSquareApply"), shotOf(row),
        [&](QWidget* dialog) { seen = answerSquareDialog(dialog, shotOf(row), addsLines({2})); });
    ASSERT_TRUE(opened.shown) << row.command;
    EXPECT_EQ(seen.page, 0) << "opens on Meßkanalzuordnung";
    EXPECT_EQ(seen.rowLines, 2) << "the row's lines listed";
    EXPECT_EQ(squareLines().size(), 3u);
    EXPECT_EQ(squareRow()->size(), QSize(3 * kSquare + 1, kSquare));
}

// Whether the display items' menu on the item offers the entry (enabled); the menu is closed again.
bool offeredOn(TDiaBasis& item, const char* name) {
    const QPoint at = item.rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, item.mapToGlobal(at));
    QApplication::sendEvent(&item, &event);
    QMenu* menu = mainWindow()->itemPopup();
    bool offered = false;
    for (QAction* a : menu->actions())
        if (a->objectName() == QLatin1String(name))
            offered = a->isEnabled();
    menu->close();
    return offered;
}

// "Messkanal-Kurzbezeichnung..." (status-square rows only): the dialog on "Kurzbezeichnung", the
// first line's sign typed, "OK": the line carries the sign its square shows.
void squareRowSigns(const Row& row) {
    TDiaBasis* other = otherItem();
    ASSERT_NE(other, nullptr) << "the rows before leave display items";
    EXPECT_FALSE(offeredOn(*other, row.entry)) << "offered on a display item";
    const std::function<void()> press = itemPressOn(squareRow(), row);
    if (!press)
        return;
    SquareDialogSeen seen;
    const Opened opened =
        pressAndTake(press, QStringLiteral("frmSquareApply"), shotOf(row), [&](QWidget* dialog) {
            seen = answerSquareDialog(dialog, shotOf(row), [](QWidget* d) {
                auto* sign = d->findChild<QLineEdit*>(QStringLiteral("Edit1"));
                if (!sign) {
                    ADD_FAILURE() << "no sign field";
                    return;
                }
                sign->clear();
                QTest::keyClicks(sign, QStringLiteral("K1"));
            });
        });
    ASSERT_TRUE(opened.shown) << row.command;
    EXPECT_EQ(seen.page, 1) << "opens on Kurzbezeichnung";
    const std::vector<measuring::line::TDLine*> lines = squareLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front()->display().SignChar, QStringLiteral("K1"));
    screenshot(squareRow(), QStringLiteral("square_row_signed"));
}

// Holds the program's clock at one moment while it lives (the pop-up displays close 2 s after the
// last input); `advance` moves the held moment on.
class HeldClock {
public:
    HeldClock()
        : at_(std::make_shared<std::atomic<std::int64_t>>(
              std::chrono::system_clock::now().time_since_epoch().count())) {
        foundation::time::rlm().setClockForTesting([at = at_] {
            return std::chrono::system_clock::time_point(std::chrono::system_clock::duration(at->load()));
        });
    }
    ~HeldClock() { foundation::time::rlm().setClockForTesting({}); }
    HeldClock(const HeldClock&) = delete;
    HeldClock& operator=(const HeldClock&) = delete;
    void advance(std::chrono::seconds by) {
        *at_ += std::chrono::duration_cast<std::chrono::system_clock::duration>(by).count();
    }

private:
    std::shared_ptr<std::atomic<std::int64_t>> at_;
};

// A double click on the second square: a large display of that square's line stands directly above
// it; null when none came.
QPointer<TDiaBasis> doubleClickSecondSquare() {
    diagrams::ui::tSquareView* squares = squareRow();
    const int before = itemCount();
    QTest::mouseDClick(squares, Qt::LeftButton, {}, QPoint(kSquare + kSquare / 2, kSquare / 2));
    if (itemCount() != before + 1) {
        ADD_FAILURE() << "no pop-up display";
        return nullptr;
    }
    TDiaBasis* display = project().currentScreen()->item(before).view.data();
    EXPECT_TRUE(display->isVisible());
    EXPECT_EQ(display->x(), squares->x() + kSquare - 1);
    EXPECT_EQ(display->y() + display->height(), squares->y()) << "not directly above the square";
    EXPECT_EQ(display->GettDLineList(), std::vector<measuring::line::TDLine*>{squareLines().at(1)});
    return display;
}

// The pop-up display's own menu: "Anzeige schliessen" closes it; one left alone closes by itself
// 2 s after the last input.
void squarePopsUpADisplay(const Row& row) {
    HeldClock clock;
    ASSERT_EQ(squareLines().size(), 3u) << row.needs;
    QPointer<TDiaBasis> display = doubleClickSecondSquare();
    ASSERT_FALSE(display.isNull());
    // Above a row at the screen's top the display lies outside the visible area: taken on its own.
    screenshot(display, QStringLiteral("square_popup_display"));
    const QPoint at = display->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, display->mapToGlobal(at));
    QApplication::sendEvent(display, &event);
    QMenu* menu = mainWindow()->tempItemPopup();
    ASSERT_TRUE(waitFor([menu] { return menu->isVisible(); }, 5000)) << "no menu on the pop-up display";
    QAction* close = menu->findChild<QAction*>(QStringLiteral("TempAnzeigeSchliessen"));
    if (!close)
        for (QAction* a : menu->actions())
            if (a->objectName() == QLatin1String("TempAnzeigeSchliessen"))
                close = a;
    ASSERT_NE(close, nullptr);
    screenshot(menu, QStringLiteral("square_popup_menu"));
    {
        // The entry closes the display and then asks, as every closing of a view does, whether to
        // close it ("Soll das Diagramm geschlossen werden?"): answered before the next step.
        dialogs_test::BoxAnswerer yes("YES");
        chooseInMenu(*menu, *close);
        EXPECT_TRUE(waitFor([&] { return display.isNull(); }, 5000)) << "Anzeige schliessen left the display";
        waitFor([&] { return yes.count() > 0; }, 5000);
    }

    display = doubleClickSecondSquare();
    ASSERT_FALSE(display.isNull());
    clock.advance(std::chrono::seconds(3));
    EXPECT_TRUE(waitFor([&] { return display.isNull(); })) << "the pop-up display stays";
    EXPECT_FALSE(project().popupsActive());
}

// "Aktuelle Zeichnung und Inhalte löschen..." ("Ja"): the screen is gone.
void deletesDrawing(const Row& row) {
    const std::function<void()> press = pressOf(row);
    if (!press)
        return;
    const int before = project().getScreenCount();
    dialogs_test::BoxAnswerer yes("YES");
    press();
    EXPECT_EQ(yes.count(), 1) << "no question";
    EXPECT_EQ(project().getScreenCount(), before - 1);
}

// ---- hot keys ------------------------------------------------------------------------------------

// The procedure a bound key runs, as the key grab calls it; the window it shows.
std::function<void(const Row&)> hotKeyShows(std::int32_t id, const char* name) {
    return [id, name](const Row& row) {
        const Opened opened = pressAndTake([id] { mainWindow()->HotKeyPressed(id); }, QString::fromLatin1(name),
                                           QStringLiteral("hotkey_") + QString::number(id));
        EXPECT_TRUE(opened.shown) << row.command;
        // The value list that printed stays open: closed as the user closes it.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmMainList") && w->isVisible())
                w->close();
    };
}

// `press` shows a printout in the preview; the user prints it there ("Drucken", to PDF) and closes
// it. The printout's text; empty after a failure.
QString printsFromThePreview(const std::function<void()>& press, const QString& name) {
    printToPdf();
    const qsizetype before = printedFiles().size();
    dialogs_test::BoxAnswerer errors("OK");
    const Opened preview = pressAndTake(
        press, QStringLiteral("PreviewForm"), name + QStringLiteral("_preview"), [](QWidget* window) {
            if (auto* print = window->findChild<QAction*>(QStringLiteral("actPrint")))
                print->trigger();
            if (auto* close = window->findChild<QAction*>(QStringLiteral("actClose")))
                close->trigger();
        });
    if (!preview.shown)
        return {};
    const QString text = nextPrintout(before, name);
    EXPECT_EQ(errors.count(), 0) << errors.lastText().toStdString();
    EXPECT_FALSE(text.isEmpty()) << "no printout";
    return text;
}

// The event log window the hot key "Ereignisprotokoll anzeigen" opens, kept open; null when none.
events::eventlog::TfrmEventliste* openEventLog() {
    pressAndTake([] { mainWindow()->HotKeyPressed(mainwindow::hot_key::kShowEventLog); },
                 QStringLiteral("frmEventliste"), QStringLiteral("hotkey_event_log"), [](QWidget*) {});
    return multi().eventList();
}

// Hot key procedure 3 prints the entry selected in the event log: the user picks the last limit
// violation (the rows before measured the demo's violations), presses the key, prints from the
// preview ("Drucken") and closes it. The printout holds that entry alone.
void printsTheSelectedEvent(const Row& row) {
    events::eventlog::TfrmEventliste* log = openEventLog();
    ASSERT_NE(log, nullptr) << "no event log";
    QTableView* view = log->table(events::kLimitViolation);
    events::eventlog::EventTableModel* model = log->model(events::kLimitViolation);
    ASSERT_TRUE(view && model);
    ASSERT_GT(model->eventCount(), 0) << row.needs;
    QTabWidget* pages = log->pages();
    for (int page = 0; page < pages->count(); ++page)
        if (pages->widget(page)->isAncestorOf(view))
            QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(page).center());
    ASSERT_TRUE(waitFor([view] { return view->isVisible(); }, 5000)) << "the limit violations are not shown";
    const int last = model->eventCount() - 1;
    const QModelIndex picked = model->index(last, 0);
    view->scrollTo(picked);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(picked).center());
    ASSERT_EQ(log->activeHandle(), model->handleAt(last)) << "the click selected no entry";
    const QString time = picked.data().toString();
    const QString channel = model->index(last, 2).data().toString();
    const QString otherTime = model->index(0, 0).data().toString();
    screenshot(log, QStringLiteral("hotkey_3_selected"));

    const QString text =
        printsFromThePreview([] { mainWindow()->HotKeyPressed(mainwindow::hot_key::kPrintSelectedEvent); },
                             QStringLiteral("print_selected_event"));
    log->close();
    // The single entry's title (the lists' printout has "Grenzwertverletzungen" and the other
    // lists), the entry's time and channel.
    EXPECT_TRUE(text.contains(QStringLiteral("Grenzwertverletzung"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Anwender-Aktionen"))) << "all lists printed";
    EXPECT_TRUE(text.contains(time)) << time.toStdString() << " missing:\n" << text.toStdString();
    EXPECT_TRUE(text.contains(channel.left(20))) << channel.toStdString() << " missing";
    if (otherTime != time) {
        EXPECT_FALSE(text.contains(otherTime)) << "the first entry was printed too";
    }
}

// Hot key procedure 4 prints all events, whatever the event log's view: the lists in the preview,
// printed there.
void printsAllEvents(const Row&) {
    const QString text =
        printsFromThePreview([] { mainWindow()->HotKeyPressed(mainwindow::hot_key::kPrintAllEvents); },
                             QStringLiteral("print_all_events"));
    for (const char* heading : {"Ereignisprotokoll", "Grenzwertverletzungen", "Anwender-Aktionen"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(heading))) << heading << " missing:\n"
                                                               << text.toStdString();
}

std::vector<Row> rows() {
    using diagrams::kind::kSingleChannel;
    using diagrams::kind::kXy;
    using diagrams::kind::kYt;
    return {
        // New diagrams, then the arrangement of several.
        {"tool bar: Neues Y/t-Diagramm (tag 3)", "TagAddYTDia", "logged on, lines", addsDiagram(kYt)},
        {"tool bar: Neues Einzelkanal Y/t-Diagramm (tag 14)", "TagAddSingleLineYTDia", "lines",
         addsDiagram(kSingleChannel)},
        {"tool bar: Neues X/Y-Diagramm (tag 4)", "TagAddXYDia", "lines", addsDiagram(kXy)},
        {"tool bar: Nächstes Diagramm fokusieren (tag 10)", "TagNextDia", "two diagrams or more",
         changes<std::int16_t>([] { return multi().GetFocused(); },
                               [](const std::int16_t& before, const std::int16_t& after) {
                                   EXPECT_NE(after, before) << "the focus stays";
                               })},
        {"tool bar: Diagramme anordnen (tag 8)", "TAGFTile", "two diagrams or more", tiles},
        {"tool bar: Diagramme überlappen (tag 9)", "TagCascade", "two diagrams or more", cascades},
        {"views panel: double click on a diagram's node", "ViewsTree", "diagrams", focusesTheDiagram},
        {"tool bar: Dia-Zoom auf Maximalgröße (tag 2), twice", "TagMakeLarge", "a diagram focused", enlarges},
        {"tool bar menu Diagramme > Diagrammliste... > Alle Diagramme verstecken (tag 165)",
         "SpeedBarAllDiasHide", "diagrams", showsAll(false)},
        {"tool bar menu Diagramme > Diagrammliste... > the first diagram's entry", "Diagrammlist",
         "the diagrams hidden", diagramListItem},
        {"tool bar menu Diagramme > Diagrammliste... > Alle Diagramme anzeigen (tag 164)", "SpeedBarAllDiasShow",
         "diagrams, some hidden", showsAll(true)},
        // The demo's Y/t diagram focused, its lines holding samples (the rows before measured).
        {"tool bar: Diagrammparameter (tag 43)", "TagConfDia", "a diagram focused", opens("frmApply")},
        {"tool bar menu Diagramme > Meßkanalzuordnung... (tag 48)", "SpeedBarDiaLinienzuordnung",
         "a diagram focused", opens("frmApply")},
        {"tool bar menu Diagramme > Achsenzuordnung... (tag 49)", "SpeedBarDiaAchsenzuordnung",
         "a line diagram with lines focused", opens("frmApply")},
        {"tool bar: Linienparameter (tag 41)", "TagConfLines", "lines", opens("frmLineParas")},
        {"tool bar: Dia-Übergreifend (tag 42), twice", "TagForAll", "",
         toggles([] { return multi().AllDiagrams; })},
        {"tool bar: Gitter setzen (tag 44), twice", "TagGitter", "a line diagram focused",
         toggles([] { return focusedYt() && focusedYt()->Grid(); })},
        {"mouse: a rectangle dragged in the plot zooms into it", "TDiag", "a Y/t diagram with samples", dragZooms},
        {"tool bar: Autoskalierung X-Achse (tag 45)", "TagAutoX", "a zoomed line diagram with samples",
         stepsViews(false, true, +1)},
        {"tool bar: Letzte Ansicht X-Achse (tag 152)", "TagLastXView", "a time window to go back to",
         stepsViews(false, true, -1)},
        {"tool bar: Autoskalierung Y-Achse (tag 46)", "TagAutoY", "a zoomed line diagram with samples",
         stepsViews(false, false, +1)},
        {"tool bar: Letzte Ansicht Y-Achse (tag 47)", "TagLastYView", "value axes to go back to",
         stepsViews(false, false, -1)},
        {"pop-up: Autoskalierung X-Achse", "MultiDiaAutoSkalierungXAchse", "a zoomed Y/t diagram",
         stepsViews(true, true, +1)},
        {"pop-up: Letzte Ansicht X-Achse", "MultiDiaLetzterXAusschnitt", "a time window to go back to",
         stepsViews(true, true, -1)},
        {"pop-up: Autoskalierung Y-Achse", "MultiDiaAutoSkalierungYAchse", "a zoomed Y/t diagram",
         stepsViews(true, false, +1)},
        {"pop-up: Letzte Ansicht Y-Achse", "MultiDiaLetzterYAusschnitt", "value axes to go back to",
         stepsViews(true, false, -1)},
        {"tool bar: Letzte Ansicht X-Achse (tag 152) back to before the mouse zoom", "TagLastXView",
         "the time window before the zoom kept", recallsTheTimeWindow},
        {"mouse: double click on the time axis", "TDiag", "a Y/t diagram", axisDoubleClick(true)},
        {"mouse: double click on the value axis", "TDiag", "a Y/t diagram with lines", axisDoubleClick(false)},
        {"mouse: double click on the diagram's header", "TDiag", "a diagram", headerDoubleClick},
        {"tool bar: Autozoom (tag 167), on", "TagSmartZoom", "a Y/t diagram with samples",
         changes<bool>([] { return demoYt().GetSmartZoom(); },
                       [](const bool&, const bool& after) { EXPECT_TRUE(after); })},
        {"mouse: double click into the plot with autozoom on", "TDiag", "autozoom on", smartZoomDoubleClick},
        {"tool bar: Autozoom (tag 167), off", "TagSmartZoom", "autozoom on",
         changes<bool>([] { return demoYt().GetSmartZoom(); },
                       [](const bool&, const bool& after) { EXPECT_FALSE(after); })},
        {"tool bar menu Diagramme > Tageswechsel (tag 52), twice", "SpeedBarTageswechsel",
         "a Y/t diagram with samples", dayChange},
        {"tool bar: Kopieren in Zwischenablage (tag 59)", "TagCopyToClip", "a diagram", copiesThePicture(false)},
        {"tool bar: Seitenansicht (tag 61)", "TagPreview", "a line diagram focused", opens("PreviewForm")},
        {"tool bar: Globale Ereignisliste (tag 170)", "TagGlobalErrorList", "samples", opens("frmMainList")},
        {"views panel: double click on a window's node (the value list, hidden)", "ViewsTree",
         "the value list open", bringsTheWindowForward},
        {"views panel: double click on the second report", "ViewsTree", "samples, not measuring", runsReport(1)},
        {"views panel: double click on the third report", "ViewsTree", "samples, not measuring", runsReport(2)},
        {"tool bar: Variablen eingeben/editieren (tag 68)", "TagEditVars", "lines, not measuring",
         opens("frmVarsSelect")},
        {"tool bar: Formeln eingeben/editieren (tag 70)", "TagEditFormula", "lines", opens("frmFormulaEntry")},
        {"tool bar: Mittelwertbildungen (tag 71)", "TagMittelWert", "samples, not measuring",
         opens("frmMittelPara")},
        {"tool bar: Summenbildung (tag 72)", "TagSummen", "samples, not measuring", opens("frmSummePara")},
        {"tool bar menu Auswerten > MKT Stabilitätsreport (tag 198)", "SpeedBarMKT", "samples", opens("frmMKT")},
        {"tool bar: Fensterliste (tag 187)", "TagFenster", "", opens("frmFensterliste")},
        {"tool bar menu Optionen > Integrierter Webserver... (tag 189)", "SpeedWebServer", "",
         opens("frmHttpServerConfig")},
        {"tool bar menu Optionen > Tastenkombinationen konfigurieren... (tag 196)", "SpeedbarTastenkominationen",
         "administrator; hot keys offered ([Variant] DunmoreVariant)", configuresHotKeys},
        // The diagrams' pop-up menu on the demo's Y/t diagram.
        {"pop-up: Diagrammparameter...", "MultiDiaDiagrammparameter", "a diagram", popupOpens("frmApply")},
        {"pop-up: Messkanalzuordnung...", "MultiDiaLinienzuordnung", "a diagram", popupOpens("frmApply")},
        {"pop-up: Achsenzuordnung...", "MultiDiaAchsenzuordnung", "a diagram with lines", popupOpens("frmApply")},
        {"pop-up: Messdatenliste...", "MultiDiaMesswertliste", "samples", popupOpens("frmMainList")},
        {"pop-up: Diagramm speichern unter...", "Einzeldiaspeichern", "samples", popupSavesTheDiagram},
        {"pop-up: Kopieren in Zwischenablage...", "MultiDiaCopyToClipBoard", "a diagram", copiesThePicture(true)},
        {"pop-up: Gitter, twice", "MultiDiaGitter", "a Y/t diagram", popupToggles([](TDiag& d) { return d.Grid(); })},
        {"pop-up: Übersichtsdia An/Aus, twice", "MultiDiaOverViewAn", "samples, not measuring",
         popupToggles([](TDiag& d) { return d.ShouldShowOverView; })},
        {"pop-up: Legende An/Aus, twice", "MultiDiaLegendeAn", "a diagram with lines",
         popupToggles([](TDiag& d) { return d.ShouldShowLegende; })},
        {"pop-up: Datencursor An/Aus, twice", "MultiDiaMarkerAn", "samples",
         popupToggles([](TDiag& d) { return d.dataCursorOn(); })},
        {"pop-up: Zwei Datencursor An/Aus, twice", "MultiDiaMarkerAn2", "samples, the data cursor on",
         popupToggles([](TDiag& d) { return d.twoCursors(); })},
        {"pop-up: Statistik-Diagramm, twice", "MultiDiaMeridiaAn", "samples", popupStatistics},
        // Tool bar start and stop.
        {"tool bar: Start, then Messung stoppen (tag 21)", "TagStopMessung", "channels switched on", stopButton},
        // The picture-screen page and its display items.
        {"tab Projekt-Visualisierung", "mDiaTabs", "", showsPage(1)},
        {"tool bar menu Visualisierung > Zeichnung hinzufügen... (tag 127)", "SpeedBarVisAddDraw", "the page shown",
         addsDrawing},
        {"tool bar menu Visualisierung > Anzeige hinzufügen... (tag 130)", "SpeedBarVisAddLed", "a drawing, lines",
         addsDisplayItem()},
        {"tool bar menu Visualisierung > Balken-Anzeige hinzufügen... (tag 133)", "SpeedBarVisAddBar",
         "a drawing, lines", addsDisplayItem()},
        {"tool bar menu Visualisierung > Text-Anzeige hinzufügen... (tag 132)", "SpeedBarVisAddText",
         "a drawing, lines", addsDisplayItem()},
        {"tool bar menu Visualisierung > Windrosen-Anzeige hinzufügen... (tag 134)", "SpeedBarVisAddRose",
         "a drawing, lines", addsDisplayItem()},
        {"display item pop-up: Messdatenliste...", "svMessdatenliste", "a display item", itemOpens("frmMainList")},
        {"display item pop-up: Position fixiert, twice", "svPositionFixiert", "a display item", itemFixesPosition()},
        {"display item pop-up: Messkanalzuordnung...", "svMesskanalzuordnung", "a display item",
         itemOpens("frmSquareApply")},
        {"display item pop-up: Ansicht schliessen", "svAnsichtSchliessen", "a display item", itemCloses()},
        // The status-square row and its pop-up menu.
        {"tool bar menu Visualisierung > Textbox hinzufügen... (tag 131): two lines, OK", "SpeedBarVisAddTextbox",
         "a drawing, lines", addsSquareRow},
        {"status-square row pop-up: Messdatenliste...", "svMessdatenliste", "a status-square row",
         itemOpens("frmMainList", squareRowItem)},
        {"status-square row pop-up: Position fixiert, twice", "svPositionFixiert", "a status-square row",
         itemFixesPosition(squareRowItem)},
        {"status-square row pop-up: Messkanalzuordnung..., a third line, OK", "svMesskanalzuordnung",
         "a status-square row, lines", squareRowTakesALine},
        {"status-square row pop-up: Messkanal-Kurzbezeichnung..., a sign, OK", "svKurzbezeichnung",
         "a status-square row", squareRowSigns},
        {"status-square row: double click on a square, then Anzeige schliessen", "TempAnzeigeSchliessen",
         "a status-square row with three lines", squarePopsUpADisplay},
        {"status-square row pop-up: Ansicht schliessen", "svAnsichtSchliessen", "a status-square row",
         itemCloses(squareRowItem)},
        {"tool bar menu Visualisierung > Aktuelle Zeichnung und Inhalte löschen... (tag 128), Ja",
         "SpeedBarVisDelDraw", "a drawing", deletesDrawing},
        {"tool bar menu Visualisierung > Projekt löschen... (tag 129)", "SpeedBarDelPrj", "the page shown",
         [](const Row& row) {
             const std::function<void()> press = pressOf(row);
             if (!press)
                 return;
             dialogs_test::BoxAnswerer no("NO");
             press();
             EXPECT_EQ(no.count(), 1) << "no question";
         }},
        {"tab Standard", "mDiaTabs", "the picture-screen page shown", showsPage(0)},
        // The hot-key procedures.
        {"hot key: Ereignisprotokoll anzeigen (procedure 1)", "HotKey1", "", hotKeyShows(1, "frmEventliste")},
        {"hot key: Ereignislisten drucken (procedure 2)", "HotKey2", "", hotKeyShows(2, "PreviewForm")},
        {"hot key: aktiven Ereigniseintrag drucken (procedure 3): preview, Drucken", "HotKey3",
         "the event log open, a limit violation selected", printsTheSelectedEvent},
        {"hot key: alle Ereignisse drucken (procedure 4): preview, Drucken", "HotKey4", "events stored",
         printsAllEvents},
        {"hot key: Messwertliste anzeigen (procedure 5)", "HotKey5", "samples", hotKeyShows(5, "frmMainList")},
        {"hot key: Messwertliste drucken (procedure 6)", "HotKey6", "samples", hotKeyShows(6, "PreviewForm")},
        {"hot key: nicht quittierte Ereignisse (procedure 7)", "HotKey7", "", hotKeyShows(7, "frmEventsUnquit")},
    };
}

}  // namespace toolbar_rows

std::vector<Row> toolbarRows() {
    return toolbar_rows::rows();
}

}  // namespace acceptance
