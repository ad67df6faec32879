/*
 * Lists alarms that are not yet acknowledged and acknowledges the selected ones with a typed text.
 * Rows come from the event store and, outside the readout variant, also from the client's active
 * alarms. A store change passes through EventsAreChanged, a timer and a posted message before the
 * list reloads, so a burst of changes costs one reload; the selection is saved before it and
 * restored after it. SpeedButton2Click handles store events first and active alarms second, both
 * only in an open system. Closing and destruction both deregister the callbacks, because these
 * capture the window.
 */
#include "events/alarms/ui/events_unquit.h"

#include "events/alarms/alert_client.h"
#include "events/alarms/open_alarms.h"
#include "events/alarms/ui/alert_message.h"
#include "events/alarms/ui/alert_msg_list.h"
#include "events/store/event_file_facade.h"
#include "foundation/app/global_notify.h"
#include "foundation/app/lock_rule.h"
#include "foundation/app/ui/window_list.h"
#include "foundation/controls/column_fit.h"
#include "foundation/controls/speed_buttons.h"
#include "foundation/dialogs/help_topic.h"
#include "foundation/services.h"
#include "foundation/settings/ui/form_position.h"
#include "foundation/text/ui/form_registry.h"
#include "foundation/text/ui/language_wizard.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVariant>
#include <QVariantList>
#include <QVBoxLayout>

#include <exception>
#include <utility>

VRG_REGISTER_FORM("alarms", events::alarms::TfrmEventsUnquit)
VRG_REGISTER_FORM("alarms", events::alarms::TfrmSPEventsUnquit)

namespace events::alarms {
namespace {

// Holds the row's unchanged tab-separated line. Event handles are read from here and not from the
// visible first column, which ReloadUnquitMessages may overwrite with another number.
constexpr int kLineRole = Qt::UserRole;
// The alert handles of the active alarms a line shows.
constexpr int kAlertRole = Qt::UserRole + 1;

// Resumes the store's change notifications however the acknowledging ends.
class ChangesLocked {
public:
    explicit ChangesLocked(tEventFile* store) : store_(store) {
        if (store_)
            store_->LockChanges();
    }
    ~ChangesLocked() {
        if (store_)
            store_->UnLockChanges();
    }
    // A copy would unlock the store a second time.
    ChangesLocked(const ChangesLocked&) = delete;
    ChangesLocked& operator=(const ChangesLocked&) = delete;

private:
    tEventFile* store_;
};

// An active alarm acknowledged here: its window closes as acknowledged elsewhere and takes the alarm
// out of the client's list; without a window the client lets go of it itself (nothing when the
// acknowledgment of its event closed the window already).
void acknowledgeActiveAlarm(std::int32_t alertHandle) {
    tAlertMsgList& windows = AlertMsgList();
    for (int i = windows.count() - 1; i >= 0; --i) {
        if (windows.at(i)->alertHandle() == alertHandle) {
            // DirectQuit may take the window out of the list, so the index is not used again and
            // the search ends here.
            windows.at(i)->DirectQuit();
            return;
        }
    }
    if (tAlertClient* client = tAlertClient::instance())
        client->DeletebyHandle(alertHandle);
}

// The number of the event an active alarm's window wrote, as the list showed it while the store held
// that event; -1 without a window or an event.
std::int32_t eventNumberOfAlarm(std::int32_t alertHandle) {
    const tAlertMsgList& windows = AlertMsgList();
    for (int i = 0; i < windows.count(); ++i) {
        if (windows.at(i)->alertHandle() == alertHandle)
            return windows.at(i)->eventHandle();
    }
    return -1;
}

}  // namespace

// "123" before the first tab gives 123. A line without a tab, or with a first field that is no
// number such as "-", gives -1.
std::int32_t handleOfLine(const QString& line) {
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    if (tab < 0)
        return -1;
    bool ok = false;
    const int handle = line.left(tab).trimmed().toInt(&ok);
    return ok ? handle : -1;
}

TfrmEventsUnquit::TfrmEventsUnquit(bool onlyReadout, QWidget* parent)
    : QDialog(parent), onlyReadout_(onlyReadout) {
    // An accepted close also destroys the dialog, so it must be created with new and not be used
    // by its opener afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setObjectName(onlyReadout_ ? QStringLiteral("frmSPEventsUnquit") : QStringLiteral("frmEventsUnquit"));
    setWindowTitle(onlyReadout_ ? QStringLiteral("Beim Speicherauslesen ermittelte Ereignisse...")
                                : QStringLiteral("Nicht quittierte Alarme"));

    close_ = foundation::controls::textSpeedButton("SpeedButton1", QStringLiteral("Schliessen"));
    acknowledge_ = foundation::controls::textSpeedButton(
        "SpeedButton2", QStringLiteral("Quittieren der selektierten Alarme"));
    help_ = foundation::controls::textSpeedButton("SpeedButton3", QStringLiteral("Hilfe"));
    // Closing and the help only show; acknowledging has its own rule for a locked system
    // (CloseOpenChanged: it takes an open system), as in the alarm windows.
    for (QToolButton* own : {close_, acknowledge_, help_})
        foundation::app::markUsableWhileLocked(*own);
    auto* label = new QLabel(QStringLiteral("Quittierungstext:"));
    label->setObjectName(QStringLiteral("Label1"));
    edit_ = new QLineEdit;
    edit_->setObjectName(QStringLiteral("Edit1"));
    // The same limit is applied again with left(255) when the text goes to the store.
    edit_->setMaxLength(255);
    list_ = new QTreeWidget;
    list_->setObjectName(QStringLiteral("ListBox1"));
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setHeaderLabels({QStringLiteral("Nr."), QStringLiteral("Art"), QStringLiteral("Zeit"),
                            QStringLiteral("Kanal"), QStringLiteral("Wert"), QStringLiteral("Untergrenze"),
                            QStringLiteral("Obergrenze")});
    foundation::controls::keepColumnsWideEnough(*list_);

    auto* panel = new QHBoxLayout;
    panel->addWidget(close_);
    panel->addWidget(acknowledge_);
    panel->addWidget(help_);
    panel->addSpacing(12);
    panel->addWidget(label);
    panel->addWidget(edit_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(panel);
    layout->addWidget(list_);
    resize(720, 320);

    connect(close_, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(acknowledge_, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(help_, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
    connect(edit_, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    // The reload replaces the row items and with them their selection, so the order save, reload,
    // mark is required; the marks are found again by event handle.
    target_.setHandler(kEventsChangedMessage, [this](platform::WParam, platform::LParam) {
        SaveMarkedEntries();
        ReloadUnquitMessages();
        MarkEntriesFromSaved();
        return platform::LResult{0};
    });
    target_.setHandler(kReFilterMessage, [](platform::WParam, platform::LParam) {
        if (tEventFile* store = eventFile())
            store->ReFilter();
        return platform::LResult{0};
    });

    auto* wizard = new foundation::text::ui::TLanguageWizard(
        this, onlyReadout_ ? QStringLiteral("TfrmSPEventsUnquit") : QStringLiteral("TfrmEventsUnquit"));
    wizard->Loaded();
    connect(wizard, &foundation::text::ui::TLanguageWizard::OnAfterChange, this,
            [this] { foundation::app::ui::AllWindowList().CaptionChanged(windowTitle(), this); });

    // `FormCreate`
    acknowledge_->setEnabled(false);
    // The list is filled before the change callback is registered, so a store that is present is
    // read once without waiting for a change.
    ReloadUnquitMessages();
    if (tEventFile* store = eventFile()) {
        storeKey_ = GetFormNotifyHandle();
        store->AddEventsChanged(storeKey_, [this](tEventFile*) { EventsAreChanged(); });
    }
    // The accounts report only later changes of the open state; the direct CloseOpenChanged call
    // further down sets the buttons for the state at opening.
    if (foundation::UserAccounts* accounts = foundation::userAccounts()) {
        accountsKey_ = foundation::GetUserVFormNotifyHandle();
        accounts->AddFormOpenChanged(
            accountsKey_, [this] { CloseOpenChanged(); }, this);
    }
    foundation::settings::ReadFormPosition(this, section(), false, false);
    CloseOpenChanged();
    invoker_ = new foundation::app::ui::TWindowListInvoker(this);
    invoker_->Hook(this);
}

// Repeats the clean-up of closeEvent for a window destroyed without being closed. After a normal
// close both keys are -1 and onEnde_ is empty, so these steps do nothing then.
TfrmEventsUnquit::~TfrmEventsUnquit() {
    invoker_->unHook(this);
    removeTimer();
    if (tEventFile* store = eventFile(); store && storeKey_ >= 0)
        store->AddEventsChanged(storeKey_, {});
    if (foundation::UserAccounts* accounts = foundation::userAccounts(); accounts && accountsKey_ >= 0)
        accounts->AddFormOpenChanged(accountsKey_, {}, this);
    tellEnde();
}

TfrmSPEventsUnquit::TfrmSPEventsUnquit(QWidget* parent) : TfrmEventsUnquit(true, parent) {}

// Each variant keeps its window position under its own section, so moving one leaves the other
// where it was.
QString TfrmEventsUnquit::section() const {
    return onlyReadout_ ? QStringLiteral("TfrmSPEventsUnquit") : QStringLiteral("EVNTUNQUIT");
}

void TfrmEventsUnquit::ReloadUnquitMessages() {
    QStringList lines;
    if (tEventFile* store = eventFile())
        store->FillStringsWithUnquit(lines, onlyReadout_);
    list_->clear();
    const auto addLine = [this](const QString& line) {
        // Each tab-separated field fills one column in header order, while the whole line is kept
        // beside it for handleOfLine and Selektiere.
        auto* item = new QTreeWidgetItem(line.split(QLatin1Char('\t')));
        item->setData(0, kLineRole, line);
        list_->addTopLevelItem(item);
        return item;
    };
    // Rows must go in unsorted and complete before the active alarms follow, because
    // open.storeLine is used as the row index: storeLine 2 means the third row.
    for (const QString& line : lines)
        addLine(line);
    // Closing waits for every active alarm: a line of the store that shows one acknowledges it too,
    // and those the store does not list (their document is closed) get lines of their own.
    const tAlertClient* client = tAlertClient::instance();
    if (!onlyReadout_ && client) {
        for (const OpenAlarmLine& open : openAlarmLines(*client, lines)) {
            QTreeWidgetItem* item = open.storeLine >= 0 ? list_->topLevelItem(open.storeLine) : addLine(open.line);
            // The store no longer holds the alarm's event (a new or another document): the line shows
            // the number its window wrote, so the alarm keeps its number. The line itself keeps "-":
            // that number may stand for another event of the store now and is never acknowledged there.
            if (const std::int32_t number = eventNumberOfAlarm(open.alertHandle); open.storeLine < 0 && number >= 0)
                item->setText(0, QString::number(number));
            // Several active alarms can belong to one row, so the handle is appended. With 7
            // already stored and 9 arriving, the row holds both, and acknowledging it releases
            // both.
            QVariantList alerts = item->data(0, kAlertRole).toList();
            alerts << open.alertHandle;
            item->setData(0, kAlertRole, alerts);
        }
    }
    // An empty list closes the window only after an acknowledgment made here; one emptied by other
    // changes stays open. The flag is used up by this reload whether or not it closes.
    const bool closeNow = reloadCloses_ && list_->topLevelItemCount() == 0;
    reloadCloses_ = false;
    // WA_DeleteOnClose deletes through the event loop, so the caller can still finish its work on
    // this object.
    if (closeNow)
        close();
}

std::vector<std::int32_t> TfrmEventsUnquit::selectedHandles() const {
    std::vector<std::int32_t> handles;
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list_->topLevelItem(i);
        // A selected row without an event number contributes -1, so this list can be non-empty
        // although no store event is selected.
        if (item->isSelected())
            handles.push_back(handleOfLine(item->data(0, kLineRole).toString()));
    }
    return handles;
}

std::vector<std::int32_t> TfrmEventsUnquit::selectedAlerts() const {
    std::vector<std::int32_t> alerts;
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list_->topLevelItem(i);
        if (!item->isSelected())
            continue;
        for (const QVariant& alert : item->data(0, kAlertRole).toList())
            alerts.push_back(alert.toInt());
    }
    return alerts;
}

void TfrmEventsUnquit::SaveMarkedEntries() {
    std::vector<std::int32_t> handles = selectedHandles();
    // An empty selection does not clear the memory: handles remembered earlier are marked again
    // after the next reload, until another selection replaces them or the window closes.
    if (!handles.empty())
        remembered_ = std::move(handles);
}

void TfrmEventsUnquit::MarkEntriesFromSaved() {
    for (std::int32_t handle : remembered_)
        Selektiere(handle);
}

void TfrmEventsUnquit::Selektiere(std::int32_t eventHandle) {
    const QString number = QString::number(eventHandle);
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list_->topLevelItem(i);
        const QString line = item->data(0, kLineRole).toString();
        // The whole first field is compared, so 12 does not mark the row of 123. Rows that start
        // with "-" match no number and lose their mark on a reload.
        if (line.left(line.indexOf(QLatin1Char('\t'))) == number)
            item->setSelected(true);
    }
}

void TfrmEventsUnquit::EventsAreChanged() {
    // A refresh is already pending and will pick up this change too. Without the hub no timer
    // starts, and refreshTimer_ stays negative.
    if (refreshTimer_ >= 0)
        return;
    if (auto* hub = foundation::app::GlobalNotify())
        refreshTimer_ = hub->timerPool().add(
            1000, [this](int, int, std::int64_t) { CanDoTrigger(); }, this);
}

void TfrmEventsUnquit::CanDoTrigger() {
    // The timer goes first, which resets refreshTimer_ to -1 and lets the next change start a new
    // one. Posting moves the reload out of the timer callback into the message loop.
    removeTimer();
    target_.post(kEventsChangedMessage);
}

void TfrmEventsUnquit::removeTimer() {
    if (refreshTimer_ < 0)
        return;
    if (auto* hub = foundation::app::GlobalNotify())
        hub->timerPool().remove(refreshTimer_);
    refreshTimer_ = -1;
}

void TfrmEventsUnquit::CloseOpenChanged() {
    const bool open = foundation::SystemOffen();
    edit_->setEnabled(open);
    // Reopening the system enables the button again at once if a text is still in the edit.
    acknowledge_->setEnabled(open && !edit_->text().isEmpty());
}

void TfrmEventsUnquit::Edit1Change() {
    // Typing needs an enabled edit, which CloseOpenChanged grants in an open system;
    // SpeedButton2Click asks for that state again before it acknowledges.
    acknowledge_->setEnabled(!edit_->text().isEmpty());
}

void TfrmEventsUnquit::SpeedButton1Click() {
    close();
}

void TfrmEventsUnquit::SpeedButton2Click() {
    // Window closing and messages run inside this method; until mayClose_ is set again, closeEvent
    // refuses every attempt to close, so the members stay valid to the end.
    mayClose_ = false;
    close_->setEnabled(false);
    acknowledge_->setEnabled(false);
    // Only an open system acknowledges, also with a text typed before it closed.
    tEventFile* store = eventFile();
    // Both lists are read before anything is acknowledged, because the first block clears the
    // selection and the second still needs its alarms.
    const std::vector<std::int32_t> handles = selectedHandles();
    const std::vector<std::int32_t> alerts = selectedAlerts();
    if (store && !handles.empty() && foundation::SystemOffen()) {
        // Change notifications stay locked for the whole loop and resume at the end of this block,
        // before the active alarms are handled.
        const ChangesLocked locked(store);
        const QString text = edit_->text().left(255);
        for (std::int32_t handle : handles) {
            // Only an event the store accepted is reported to the main window and allows the next
            // reload to close this one.
            if (store->QuittiereEvent(handle, text)) {
                platform::sendMessage(platform::mainMessageTarget(), foundation::main_messages::kAcknowledge,
                                      0, handle);
                reloadCloses_ = true;
            }
        }
        list_->clearSelection();
    }
    // The open state is asked for again here, since the messages sent above ran other code in
    // between.
    const bool alertsAcknowledged = !alerts.empty() && foundation::SystemOffen();
    if (alertsAcknowledged) {
        for (std::int32_t alert : alerts)
            acknowledgeActiveAlarm(alert);
        reloadCloses_ = true;
        list_->clearSelection();
    }
    edit_->clear();
    // Must come before the reload below: that reload may find the list empty and call close(),
    // which closeEvent would ignore while mayClose_ is false.
    mayClose_ = true;
    close_->setEnabled(true);
    // Clearing the text has disabled the button through Edit1Change; this call brings edit and
    // button in line with the current system state.
    CloseOpenChanged();
    target_.post(kReFilterMessage);
    // No store change follows them: the list shows at once that they are gone.
    if (alertsAcknowledged)
        ReloadUnquitMessages();
}

void TfrmEventsUnquit::SpeedButton3Click() {
    foundation::dialogs::ShowHelpTopic(onlyReadout_ ? 1621 : 1620);
}

void TfrmEventsUnquit::closeEvent(QCloseEvent* event) {
    if (!mayClose_) {
        event->ignore();
        return;
    }
    try {
        foundation::settings::WriteFormPosition(this, section());
    } catch (const std::exception&) {
        // A settings file that cannot be written keeps the old position; closing goes on.
    }
    removeTimer();
    if (tEventFile* store = eventFile(); store && storeKey_ >= 0)
        store->AddEventsChanged(storeKey_, {});
    // With the key at -1 the destructor does not deregister a second time; the same holds for
    // accountsKey_ below.
    storeKey_ = -1;
    if (foundation::UserAccounts* accounts = foundation::userAccounts(); accounts && accountsKey_ >= 0)
        accounts->AddFormOpenChanged(accountsKey_, {}, this);
    accountsKey_ = -1;
    tellEnde();
    remembered_.clear();
    event->accept();
}

void TfrmEventsUnquit::reject() {
    // Escape closes as "Schliessen" does, through the close query.
    close();
}

void TfrmEventsUnquit::tellEnde() {
    // The callback is taken out before it runs, so it is called at most once although closeEvent
    // and the destructor both come here, even if it leads back into this method.
    if (auto method = std::exchange(onEnde_, nullptr))
        method(this);
}

void TfrmEventsUnquit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter acknowledges from anywhere in the window under the button's own condition. It is
        // swallowed when the button is disabled, too, so QDialog's own Enter handling never sees
        // it.
        if (acknowledge_->isEnabled())
            SpeedButton2Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace events::alarms
