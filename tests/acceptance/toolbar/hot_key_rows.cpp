// The hot-key procedures as a bound key runs them, the event printouts among them read from their
// PDFs.

#include "toolbar_rig.h"
#include "diagrams/ui/multi_dia.h"
#include "events/eventlog/ui/event_table_model.h"
#include "events/eventlog/ui/frm_eventliste.h"
#include "events/store/event_record.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "mainwindow/hot_keys/hot_key_procs.h"
#include "mainwindow/ui/main_window.h"
#include "printouts.h"
#include "program_rig.h"

#include <QAction>
#include <QApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace acceptance::toolbar_rows {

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

}  // namespace acceptance::toolbar_rows
