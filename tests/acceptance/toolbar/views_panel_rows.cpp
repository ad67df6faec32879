// The views panel's double clicks: a diagram's node, a window's node, a report's node.

#include "toolbar_rig.h"
#include "diagrams/ui/multi_dia.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/views/views_panel.h"
#include "mainwindow/ui/views/views_tree.h"
#include "program_rig.h"

#include <QAction>
#include <QApplication>
#include <QStandardItem>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace acceptance::toolbar_rows {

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

}  // namespace acceptance::toolbar_rows
