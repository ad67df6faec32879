// Alarm windows acknowledged after "Messung beenden!": the part's event file holds the acknowledgements
// at once, without a save. "Datei > Beenden" while alarms of lines without alarm windows wait (the
// demo's minimum and maximum lines of the first logger's first channel): the refusal names them and the
// list of unacknowledged alarms opens, with the document and after "Datei > Neu" closed it;
// acknowledged in the list, the program may end.

#include "acceptance_row.h"
#include "events/alarms/alert_client.h"
#include "events/alarms/ui/alert_message.h"
#include "events/alarms/ui/events_unquit.h"
#include "events/store/event_file.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "mainwindow/documents/documents.h"
#include "mainwindow/measurement/part_backup.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/measuring_wiring.h"
#include "program_end.h"
#include "program_rig.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>

namespace acceptance {
namespace {

using events::alarms::tAlertClient;
using events::alarms::TfrmEventsUnquit;

int waitingAlarms() {
    const tAlertClient* client = tAlertClient::instance();
    return client ? client->getAlertCount() : 0;
}

// The part's event file as the event file reader reads it: how many of its alarms are acknowledged with
// the row's text.
std::size_t acknowledgedInTheEventFile() {
    const QString file = mainwindow::eventFileBeside(mainwindow::ui::programDocuments()->name());
    std::size_t count = 0;
    const events::EventFileContent content = events::readEventFile(file, 100000);
    events::EventRecord r;
    for (const auto& stored : content.records) {
        stored->copyTo(r);
        count +=
            r.text(events::field::UserText) == QStringLiteral("Abnahme") && !r.isUnacknowledged() ? 1 : 0;
    }
    return count;
}

// The acknowledgements made after the end are the audit trail: the part's event file holds them (time
// and text) as soon as they are made, with no save of the document and no question. Earlier
// measurements of the day acknowledged alarms with the same text in the same file: only the new ones
// count.
void acknowledgementsAreInTheEventFile(std::size_t before, std::size_t acknowledged) {
    dialogs_test::BoxAnswerer none(QStringList{"YES", "NO", "CANCEL", "OK"});
    EXPECT_TRUE(waitFor([&] { return acknowledgedInTheEventFile() >= before + acknowledged; }))
        << acknowledgedInTheEventFile() << " acknowledged in the event file, " << before << " before, "
        << acknowledged << " made";
    EXPECT_EQ(none.count(), 0) << "asked: " << none.lastText().toStdString();
}

// "Datei > Beenden" refused: the box names every waiting alarm by its channel, and the list opens
// with one line for each. Answers the list.
TfrmEventsUnquit* quitRefusedWithTheList(const Row& row, const QString& shot) {
    QAction* quit = enabledEntry(row);
    if (!quit)
        return nullptr;
    QStringList channels;
    for (int i = 0; i < std::min(waitingAlarms(), 10); ++i)  // the box names ten
        channels << tAlertClient::instance()->record(i)->channelText;
    {
        dialogs_test::BoxAnswerer ok("OK");
        quit->trigger();
        EXPECT_TRUE(waitFor([&] { return ok.count() > 0; })) << "Beenden said nothing";
        for (const QString& channel : channels)
            EXPECT_TRUE(ok.lastText().contains(channel)) << ok.lastText().toStdString();
        // These alarms have no window to be acknowledged in: the box sends the user to the list.
        EXPECT_FALSE(ok.lastText().contains(QStringLiteral("in den Alarmfenstern"))) << ok.lastText().toStdString();
    }
    EXPECT_TRUE(mainWindow()->isVisible());
    EXPECT_TRUE(waitFor([] { return shownUnacknowledgedList() != nullptr; })) << "the list of unacknowledged alarms did not open";
    TfrmEventsUnquit* list = shownUnacknowledgedList();
    if (list) {
        EXPECT_GE(list->list()->topLevelItemCount(), waitingAlarms()) << "beside the store's unacknowledged events";
        screenshot(list, shot);
    }
    return list;
}

// Measuring above the first channel's limit until an alarm of its minimum or maximum line waits (no
// window shows it); the shown windows are acknowledged one by one, so only those are left.
void quitRefusedOverAlarmsWithoutWindows(const Row& row) {
    rig().setSimulatorFaults(
        R"({"faults": [{"command": "?N", "canId": 1, "action": "shift", "words": 400}]})");
    startFromTheToolBar("YES");
    EXPECT_TRUE(waitFor([] { return waitingAlarms() > int(shownAlarmWindows().size()); }))
        << "no alarm of a line without alarm windows";
    rig().setSimulatorFaults(R"({"faults": []})");
    stopFromTheMenu();
    const std::vector<events::alarms::TfrmAlertMessage*> windows = shownAlarmWindows();
    ASSERT_FALSE(windows.empty()) << "no alarm window to acknowledge";
    const std::size_t acknowledgedBefore = acknowledgedInTheEventFile();
    for (events::alarms::TfrmAlertMessage* window : windows) {
        window->userTextEdit()->insert(QStringLiteral("Abnahme"));
        QTest::mouseClick(window->quitButton(), Qt::LeftButton);
    }
    EXPECT_TRUE(waitFor([] { return shownAlarmWindows().empty(); })) << "alarm windows left";
    acknowledgementsAreInTheEventFile(acknowledgedBefore, windows.size());
    ASSERT_GT(waitingAlarms(), 0) << "the alarms without windows went with the others";

    TfrmEventsUnquit* list = quitRefusedWithTheList(row, QStringLiteral("quit_refused_alarms_without_windows"));
    if (list)
        list->close();
}

// After "Datei > Neu" the store holds their events no more, or read back under other numbers: the list
// still shows them, and acknowledging its lines lets the program end.
void quitRefusedAfterTheDocumentClosed(const Row& row) {
    ASSERT_GT(waitingAlarms(), 0) << "needs the alarms the row before left";
    TfrmEventsUnquit* list = quitRefusedWithTheList(row, QStringLiteral("quit_refused_document_closed"));
    if (!list)
        return;
    acknowledgeEveryLineOf(*list);
    EXPECT_TRUE(waitFor([] { return waitingAlarms() == 0; })) << "the program would still refuse to end";
    EXPECT_TRUE(waitFor([] { return shownUnacknowledgedList() == nullptr; })) << "the empty list stays open";
}

}  // namespace

std::vector<Row> windowlessAlarmRows() {
    return {
        {"Datei > Beenden with alarms of lines without alarm windows", "Beenden",
         "not measuring, a document with the demo's lines", quitRefusedOverAlarmsWithoutWindows},
        {"Datei > Beenden with alarms of lines without alarm windows after Datei > Neu", "Beenden",
         "the alarms of the row before, the document closed", quitRefusedAfterTheDocumentClosed},
    };
}

}  // namespace acceptance
