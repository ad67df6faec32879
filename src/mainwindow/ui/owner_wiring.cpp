#include "mainwindow/ui/owner_wiring.h"

#include "diagrams/plot/line_drawing.h"
#include "diagrams/ui/dia_basis.h"
#include "diagrams/ui/dialogs/apply_dialog.h"
#include "diagrams/ui/multi_dia.h"
#include "events/alarms/alert_client.h"
#include "events/alarms/open_alarms.h"
#include "events/alarms/ui/alert_message.h"
#include "events/alarms/ui/alert_msg_list.h"
#include "events/users/ui/hr_passwort.h"
#include "events/users/user_verwaltung.h"
#include "foundation/dialogs/message_box.h"
#include "foundation/services.h"
#include "foundation/text/lang.h"
#include "logger/connect/ui/phone_book_form.h"
#include "logger/connect/ui/transfer_window.h"
#include "logger/services.h"
#include "mainwindow/program/main_services.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/mkt_wiring.h"
#include "mainwindow/ui/valuelist/own_lists.h"
#include "measuring/line/dline.h"
#include "measuring/pumps/pump_control.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <vector>

namespace mainwindow::ui {

namespace {

namespace msg = foundation::main_messages;

// The windows disabled while all connections open or close, to be enabled again afterwards.
std::vector<QPointer<QWidget>> g_disabledWindows;
// The main window's diagram manager: it opens the list of unacknowledged alarms.
QPointer<diagrams::ui::TMultiDia> g_multiDia;

bool onMainThread() {
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Every shown top-level window except the transfer window, which reports the opening.
void enableOtherWindows(bool enabled) {
    if (!onMainThread())
        return;
    if (enabled) {
        for (const QPointer<QWidget>& window : g_disabledWindows)
            if (window)
                window->setEnabled(true);
        g_disabledWindows.clear();
        return;
    }
    const QWidget* transfer = logger::connect::existingBrannorTrans();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window == transfer || !window->isVisible() || !window->isEnabled())
            continue;
        window->setEnabled(false);
        g_disabledWindows.emplace_back(window);
    }
}

}  // namespace

void wireWindowOwners(logger::connect::ConnectionServices& connections) {
    connections.enableOtherWindows = enableOtherWindows;
    // Drawing a line moves its statistics window to the visible part of the curve.
    // The painter holds only a line's view; the line itself is the line list's own, never const.
    diagrams::setStatisticsWindowHook([](const measuring::line::TDLine& line, bool zeroBased,
                                         std::int32_t low, std::int32_t high) {
        auto& owned = const_cast<measuring::line::TDLine&>(line);
        owned.setLow(zeroBased ? 1 : 0, low);
        owned.setHigh(zeroBased ? 1 : 0, high);
    });
    // The active-alarm client: alarms of the lines reach their windows, the actuators and the plug-ins;
    // while alarms are active the main window asks before it closes.
    events::alarms::InitAlertClient();
    AlarmHostServices& alarms = mainServices().alarms;
    alarms.alarmClientExists = [] { return events::alarms::tAlertClient::instance() != nullptr; };
    // Asked only when the event store does not let the program close over unacknowledged alarms: a
    // refusal names the alarms closing waits for and brings the alarm windows to the front (they may
    // be hidden behind the main window). An alarm of a line without alarm windows has no window to
    // answer: then the list of unacknowledged alarms opens, which shows every alarm closing waits for,
    // also those of a document closed meanwhile.
    alarms.alarmClientAgreesToQuit = [] {
        const events::alarms::tAlertClient* client = events::alarms::tAlertClient::instance();
        if (!client || client->CanQuit())
            return true;
        namespace fd = foundation::dialogs;
        using foundation::text::GetText;
        const bool everyAlarmHasItsWindow =
            events::alarms::AlertMsgList().shownCount() >= client->getAlertCount();
        const QFontMetrics font(QApplication::font());
        const QStringList names = events::alarms::openAlarmNames(
            *client, 10, [&font](const QString& text) { return font.horizontalAdvance(text); });
        const QString text = (everyAlarmHasItsWindow ? GetText(2871, QStringLiteral("StResCantCloseAlarms"))
                                                     : GetText(0, QStringLiteral("StResCantCloseAlarmsInList"))) +
                             QStringLiteral("\n\n") +
                             GetText(0, QStringLiteral("StResCantCloseAlarmsNamed")).arg(names.join(QLatin1Char('\n')));
        fd::ShowMessageBox(text, fd::mt::Warning, fd::mb::OK, true, 0);
        // Once the box has handed the focus back to the window below it. The alarm windows come to the
        // front; when some alarm has no shown window, the list opens above them.
        QTimer::singleShot(0, [] {
            const events::alarms::tAlertClient* waiting = events::alarms::tAlertClient::instance();
            events::alarms::tAlertMsgList& windows = events::alarms::AlertMsgList();
            windows.BringForward();
            if (g_multiDia && waiting && windows.shownCount() < waiting->getAlertCount())
                g_multiDia->ZeigeUnquitEvents();
        });
        return false;
    };
    alarms.shutDownAccounts = [] {
        if (events::users::tUserVerwaltung* accounts = events::users::tUserVerwaltung::instance())
            accounts->ShutDown();
    };
    alarms.logonWindow = [] { events::users::passwortEingabe(); };
}

void unwireWindowOwners() {
    diagrams::setStatisticsWindowHook({});
    events::alarms::AlertClientExit();
    enableOtherWindows(true);
}

void attachWindowOwners(TfrmMain& window) {
    diagrams::ui::TMultiDia& multi = *window.multiDia();
    g_multiDia = &multi;
    multi.IxonDeleteNotify = [&window] { window.ownLists().reloadLines(); };
    diagrams::ui::installDiagramSettings(multi);
    // A network without a number reaches the pumps through the modem with a number from the phone book.
    multi.makePumpControl = [] {
        auto control = std::make_unique<measuring::pumps::PumpControl>();
        control->choosePhone = [](logger::tables::tIxonArray&) { return logger::connect::choosePhoneNumber(); };
        return control;
    };
    MainServices& s = mainServices();
    s.state.focusedIsYt = [&multi] { return multi.IsYTDia(); };
    // An event acknowledged in the unacknowledged-alarms window closes its alarm window.
    window.core().target().setHandler(msg::kAcknowledge, [](platform::WParam, platform::LParam event) {
        if (events::alarms::tAlertClient* client = events::alarms::tAlertClient::instance())
            client->Handlequit(static_cast<std::int32_t>(event));
        return platform::LResult{0};
    });
    attachMkt(window);
}

void detachWindowOwners(TfrmMain& window) {
    detachMkt();
    window.core().target().setHandler(msg::kAcknowledge, {});
    g_multiDia = nullptr;
    MainServices& s = mainServices();
    s.state.focusedIsYt = nullptr;
    if (diagrams::ui::TMultiDia* multi = window.multiDia()) {
        multi->IxonDeleteNotify = nullptr;
        multi->makePumpControl = nullptr;
        multi->Diapara = nullptr;
    }
}

}  // namespace mainwindow::ui
