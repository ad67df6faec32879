#include "program_end.h"

#include "events/alarms/alert_client.h"
#include "events/alarms/ui/alert_message.h"
#include "events/alarms/ui/events_unquit.h"
#include "foundation/app/global_notify.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "mainwindow/program/main_services.h"
#include "mainwindow/ui/main_window.h"
#include "program_rig.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <cstdio>

namespace acceptance {

namespace {

// A user who keeps being refused for the same reason gives up; each try answers one refusal.
constexpr int kTries = 5;
// After "Beenden" the program ends by itself; one that keeps running without its window fails the run.
constexpr int kEndLimitMs = 60000;

int openAlarms() {
    const events::alarms::tAlertClient* client = events::alarms::tAlertClient::instance();
    return client ? client->getAlertCount() : 0;
}

bool mainWindowShown() { return mainWindow() && mainWindow()->isVisible(); }

// "Messung beenden!" as the user chooses it, its question answered "Ja".
void stopMeasuring() {
    if (!foundation::app::GlobalNotify()->MessungLaeuft())
        return;
    QAction* stop = entry(QStringLiteral("Messungbeenden2"));
    if (!stop || !stop->isEnabled())
        return;
    dialogs_test::BoxAnswerer yes("YES");
    stop->trigger();
    waitFor([] { return !foundation::app::GlobalNotify()->MessungLaeuft(); });
}

// The alarm windows with "Alle Alarme quittieren", then the alarms without a window in the list a
// refusal opens (once its box has gone).
void acknowledgeWhatIsOpen(bool refused) {
    acknowledgeAlarmWindows();
    if (refused && openAlarms() > 0)
        waitFor([] { return shownUnacknowledgedList() != nullptr; }, 5000);
    if (events::alarms::TfrmEventsUnquit* list = shownUnacknowledgedList()) {
        acknowledgeEveryLineOf(*list);
        waitFor([] { return openAlarms() == 0; }, 10000);
    }
}

// A plug-in run of a late alarm (a call takes seconds of line time) or a printout refuses the end
// while it runs: the user waits for it.
bool somethingRuns() {
    const mainwindow::MainServices& s = mainwindow::mainServices();
    return (s.alarms.pluginRunBusy && s.alarms.pluginRunBusy()) || (s.print.printing && s.print.printing());
}

}  // namespace

events::alarms::TfrmEventsUnquit* shownUnacknowledgedList() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* list = qobject_cast<events::alarms::TfrmEventsUnquit*>(window); list && list->isVisible())
            return list;
    return nullptr;
}

void acknowledgeEveryLineOf(events::alarms::TfrmEventsUnquit& list) {
    for (int i = 0; i < list.list()->topLevelItemCount(); ++i)
        list.list()->topLevelItem(i)->setSelected(true);
    QTest::keyClicks(list.textEdit(), QStringLiteral("Abnahme"));
    QTest::mouseClick(list.acknowledgeButton(), Qt::LeftButton);
}

bool endAsTheUser() {
    // Armed before each "Beenden": a window nobody answers waits inside the command. It outlives this
    // call, since the program ends after it.
    auto* limit = new QTimer(qApp);
    limit->setSingleShot(true);
    QObject::connect(limit, &QTimer::timeout, [] {
        std::fprintf(stderr, "acceptance: the program kept running after Datei > Beenden\n");
        QCoreApplication::exit(1);
    });
    QPointer<events::alarms::TfrmAlertMessage> leftOpen;
    for (int attempt = 1; attempt <= kTries && mainWindowShown(); ++attempt) {
        stopMeasuring();
        acknowledgeWhatIsOpen(attempt > 1);
        if (!waitFor([] { return !somethingRuns(); }))
            std::fprintf(stderr, "acceptance: a plug-in run or a printout did not end\n");
        // Made after the acknowledgments, which would close it as well.
        if (!leftOpen) {
            leftOpen = new events::alarms::TfrmAlertMessage;
            leftOpen->show();
        }
        QAction* quit = entry(QStringLiteral("Beenden"));
        if (!quit) {
            std::fprintf(stderr, "acceptance: no Datei > Beenden\n");
            return false;
        }
        limit->start(kEndLimitMs);
        // "Nein" to the question whether to save; "OK" to a refusal.
        dialogs_test::BoxAnswerer answer(QStringList{"NO", "OK"});
        quit->trigger();
        if (mainWindowShown())
            std::fprintf(stderr, "acceptance: Datei > Beenden refused (%s), %d alarms open\n",
                         qPrintable(answer.texts().join(QStringLiteral(" | "))), openAlarms());
    }
    if (!mainWindowShown())
        return true;
    limit->stop();
    std::fprintf(stderr, "acceptance: Datei > Beenden refused %d times\n", kTries);
    return false;
}

}  // namespace acceptance
