/*
 * Drives one alarm's window from taking the record to closing. setAlertEvent stores the record,
 * gives the line its callbacks and writes the event; a timer then calls CanDoTrigger, which
 * updates the duration, the event's end time and the buttons. The ways of acknowledging meet in
 * TryToCloseAlert, which lets go of the record, has the client delete the alarm and posts the
 * close. The client owns the record, so record_ must be null once the alarm is deleted, and the
 * event is touched only after ownEvent has confirmed it.
 */
#include "events/alarms/ui/alert_message.h"

#include "events/alarms/alarm_event.h"
#include "events/alarms/alert_client.h"
#include "events/alarms/ui/alert_msg_list.h"
#include "events/services.h"
#include "events/store/event_file_facade.h"
#include "events/users/ui/hr_passwort.h"
#include "foundation/app/global_notify.h"
#include "foundation/app/lock_rule.h"
#include "foundation/services.h"
#include "foundation/settings/accessors.h"
#include "foundation/text/lang.h"
#include "foundation/text/ui/form_registry.h"
#include "foundation/text/ui/language_wizard.h"
#include "foundation/time/rlm.h"
#include "foundation/util/handles.h"
#include "measuring/services.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

VRG_REGISTER_FORM("alarms", events::alarms::TfrmAlertMessage)

namespace events::alarms {
namespace {

using foundation::app::AlertAnswerArgs;

// The program's pre-alarm colour.
const QColor kPreAlarmColour(251, 138, 0);

QLabel* caption(const char* name, const QString& text) {
    auto* label = new QLabel(text);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// A label that shows data: no name, so that translating the form leaves it alone.
QLabel* dataLabel() {
    auto* label = new QLabel;
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// Sends a command to the line through the record's callback. Without a record or callback nothing
// happens, which is what DLineDestroy relies on when it empties the callback.
void tell(foundation::app::AlertRecord* record, std::int32_t code, std::int32_t a = 0,
          std::function<void()> handler = {}) {
    if (!record || !record->answer)
        return;
    AlertAnswerArgs args;
    args.code = code;
    args.a = a;
    args.handler = std::move(handler);
    record->answer(args);
}

// With this option an acknowledgment needs an open system and a text that is not empty, and
// TryToCloseAlert completes the event in the store. Without it the text field is hidden and that
// last step is left out.
bool withTexts() {
    return services().options.isTalvenor50Anpassung;
}

}  // namespace

TfrmAlertMessage::TfrmAlertMessage(QWidget* parent)
    : QWidget(parent, Qt::Tool), windowHandle_(foundation::util::createDiaHandle()) {
    setAttribute(Qt::WA_DeleteOnClose);
    // Has to come first: the rest of the constructor and the timer's CanDoTrigger use the widgets
    // created here.
    build();
    // Without a hub there is no refresh, and refreshTimer_ stays -1, which stopRefresh takes as
    // nothing to remove.
    if (auto* hub = foundation::app::GlobalNotify())
        refreshTimer_ = hub->timerPool().add(
            500, [this](int, int, std::int64_t) { CanDoTrigger(); }, this);
    userText_->clear();
    if (!withTexts()) {
        // No text is asked for.
        userText_->hide();
        userTextLabel_->hide();
    }
    AlertMsgList().AddAlertMsg(this);
    listed_ = true;
    mute_->setVisible(true);
    mute_->setEnabled(true);
    followOpenState();
}

// After a normal close, closeEvent has already stopped the timer and cleared listed_. The work
// here is for a window destroyed without closing, for example by its parent.
TfrmAlertMessage::~TfrmAlertMessage() {
    stopRefresh();
    if (listed_)
        AlertMsgList().deleteAlertMSG(this);
}

void TfrmAlertMessage::build() {
    setObjectName(QStringLiteral("frmAlertMessage"));
    setWindowTitle(QStringLiteral("Alarm"));

    notebook_ = new QStackedWidget;
    // The stack numbers its pages in the order they are added, so the three calls below must keep
    // the order of the Page enum.
    const auto page = [this](const char* name, const QString& title) {
        auto* box = new QGroupBox(title);
        box->setObjectName(QString::fromLatin1(name));
        notebook_->addWidget(box);
        return new QFormLayout(box);
    };
    QFormLayout* limit = page("GroupGrenzwert", QStringLiteral("Grenzwertverletzung"));
    QFormLayout* broken = page("GroupFuehlerbruch", QStringLiteral("Fühlerbruch"));
    QFormLayout* failure = page("GroupSystemausfall", QStringLiteral("Systemausfall"));
    // Index 0 belongs to the limit page and 1 to the sensor-break page; fillLabels picks between
    // them by the same numbers. The failure page has labels of its own.
    for (int p = 0; p < 2; ++p) {
        dateTime_[p] = dataLabel();
        address_[p] = dataLabel();
        description_[p] = dataLabel();
        duration_[p] = dataLabel();
    }
    values_ = dataLabel();
    limit->addRow(caption("LabelZeit", QStringLiteral("Datum/Zeit:")), dateTime_[0]);
    limit->addRow(caption("LabelAdresse", QStringLiteral("Fühleradresse:")), address_[0]);
    limit->addRow(caption("LabelWerte", QStringLiteral("Mess-/Grenzwerte:")), values_);
    limit->addRow(caption("LabelBeschreibung", QStringLiteral("Beschreibung:")), description_[0]);
    limit->addRow(caption("LabelDauer", QStringLiteral("Dauer:")), duration_[0]);
    broken->addRow(caption("LabelZeitFB", QStringLiteral("Datum/Zeit:")), dateTime_[1]);
    broken->addRow(caption("LabelAdresseFB", QStringLiteral("Fühleradresse:")), address_[1]);
    broken->addRow(caption("LabelBeschreibungFB", QStringLiteral("Beschreibung:")), description_[1]);
    broken->addRow(caption("LabelDauerFB", QStringLiteral("Dauer:")), duration_[1]);
    failureTime_ = dataLabel();
    restartTime_ = dataLabel();
    failure->addRow(caption("LabelAusfall", QStringLiteral("Ausfallzeitpunkt:")), failureTime_);
    failure->addRow(caption("LabelNeustart", QStringLiteral("Neustart:")), restartTime_);

    userTextLabel_ = caption("LabelBenutzer", QStringLiteral("Benutzerbeschreibung:"));
    userText_ = new QLineEdit;
    userText_->setObjectName(QStringLiteral("Edit1"));
    userText_->setMaxLength(255);
    ackAll_ = new QCheckBox(QStringLiteral("Alle Alarme quittieren"));
    ackAll_->setObjectName(QStringLiteral("CheckBox1"));
    prompt_ = caption("Panel1", QStringLiteral("Bitte zunächst Beschreibung eingeben!"));
    prompt_->setFrameShape(QFrame::Panel);
    prompt_->setAlignment(Qt::AlignCenter);
    prompt_->hide();
    quit_ = new QPushButton(QStringLiteral("Quittieren"));
    quit_->setObjectName(QStringLiteral("BitBtn1"));
    quit_->setDefault(true);
    mute_ = new QPushButton(QStringLiteral("Relais Stumm"));
    mute_->setObjectName(QStringLiteral("Stumm"));
    password_ = new QPushButton(QStringLiteral("Passworteingabe ..."));
    password_->setObjectName(QStringLiteral("PasswordBitBtn"));
    password_->hide();
    // The alarm window has its own rule for a locked system (followOpenState): acknowledging without a
    // text, silencing the relays and logging on stay open to anyone standing at the alarm.
    for (QAbstractButton* own : std::initializer_list<QAbstractButton*>{quit_, mute_, password_, ackAll_})
        foundation::app::markUsableWhileLocked(*own);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(quit_);
    buttons->addWidget(mute_);
    buttons->addWidget(password_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(notebook_);
    layout->addWidget(userTextLabel_);
    layout->addWidget(userText_);
    layout->addWidget(ackAll_);
    layout->addWidget(prompt_);
    layout->addLayout(buttons);

    connect(quit_, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(mute_, &QPushButton::clicked, this, [this] { StummClick(); });
    connect(password_, &QPushButton::clicked, this, [this] { PasswordBitBtnClick(); });
    connect(userText_, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    // The Return key does not go through the button, so its enabled state is checked here;
    // otherwise Return would acknowledge while the button is greyed.
    connect(userText_, &QLineEdit::returnPressed, this, [this] {
        if (quit_->isEnabled())
            BitBtn1Click();
    });

    auto* wizard = new foundation::text::ui::TLanguageWizard(this, QStringLiteral("TfrmAlertMessage"));
    wizard->Loaded();
    // The labels the window fills speak the language it is switched to, like its designed texts.
    connect(wizard, &foundation::text::ui::TLanguageWizard::OnAfterChange, this, [this] {
        // There is no record before setAlertEvent or after the window has let go of it, and
        // fillLabels reads it without a check of its own.
        if (record_) {
            nameTheKind();
            fillLabels();
        }
    });
}

void TfrmAlertMessage::nameTheKind() {
    // The colour alone does not tell an operator that this is the pre-alarm.
    if (preAlarm_)
        setWindowTitle(foundation::text::GetText(0, QStringLiteral("StResAlertMsgPreAlarm")));
}

int TfrmAlertMessage::page() const {
    return notebook_->currentIndex();
}

void TfrmAlertMessage::setAlertEvent(bool writeEvent, foundation::app::AlertRecord* record) {
    writeEvent_ = writeEvent;
    record_ = record;
    if (!record_)
        return;
    // Kept as a copy, since BinIchVoralarm and nameTheKind can still be called when the record is
    // gone.
    preAlarm_ = record_->preAlarm != 0;
    if (preAlarm_) {
        for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(notebook_)}) {
            QPalette p = w->palette();
            p.setColor(QPalette::Window, kPreAlarmColour);
            w->setPalette(p);
            w->setAutoFillBackground(true);
        }
    }
    if (record_->answer) {
        // The line may keep these longer than the window lives.
        const QPointer<TfrmAlertMessage> self(this);
        tell(record_, answerCode(3, preAlarm_), 0, [self] {
            if (self)
                self->DirectQuit();
        });
        // Code 7 carries windowHandle_, the same number that is sent with code 8 when the window
        // lets go of its record.
        tell(record_, 7, windowHandle_, [self] {
            if (self)
                self->DLineDestroy();
        });
    }
    alarmStart_ = record_->begin;
    const foundation::app::tGlobalNotifyObject* hub = foundation::app::GlobalNotify();
    // Stays false for an alarm raised outside a measurement, whose duration is then never frozen
    // by CanDoTrigger.
    raisedWhileMeasuring_ = hub && hub->MessungLaeuft();
    switch (record_->kind) {
        case kLimitViolation:
            notebook_->setCurrentIndex(kLimitPage);
            break;
        case kSystemFailure:
            notebook_->setCurrentIndex(kFailurePage);
            break;
        // Takes sensor breaks and every other kind; fillLabels likewise uses index 1 for them.
        default:
            notebook_->setCurrentIndex(kBreakPage);
            break;
    }
    // -1 means that the window has no event: setEndTime, Handlequit and TryToCloseAlert then leave
    // the store alone.
    eventHandle_ = -1;
    if (writeEvent_) {
        // The copy is what ownEvent later compares with the store's event, to tell whether the
        // handle still means this alarm.
        writtenEvent_ = alarmEvent(*record_);
        if (tEventFile* store = eventFile())
            eventHandle_ = store->Add(writtenEvent_);
    }
    setDuration(QStringLiteral("00:00:00"));
    nameTheKind();
    fillLabels();
}

void TfrmAlertMessage::fillLabels() {
    auto& rlm = foundation::time::rlm();
    if (record_->kind == kSystemFailure) {
        failureTime_->setText(rlm.ReturnDateTimeString(record_->failureTime));
        restartTime_->setText(rlm.ReturnDateTimeString(record_->restartTime));
        return;
    }
    const int p = record_->kind == kLimitViolation ? 0 : 1;
    dateTime_[p]->setText(rlm.ReturnDateTimeString(record_->begin));
    address_[p]->setText(record_->channelText);
    description_[p]->setText(record_->description);
    if (record_->kind == kLimitViolation) {
        const auto& unitName = measuring::services().unitName;
        values_->setText(alarmValuesText(*record_, unitName ? unitName(record_->unit) : QString()));
    }
}

// Writes to both pages, so callers need not know which one is showing.
void TfrmAlertMessage::setDuration(const QString& text) {
    duration_[0]->setText(text);
    duration_[1]->setText(text);
}

void TfrmAlertMessage::CanDoTrigger() {
    if (!durationEnded_) {
        const std::int32_t lastFired = GetLastFiredTime();
        if (lastFired == kNoTime) {
            setDuration(QStringLiteral("-"));
        } else {
            // Widened to 64 bits before subtracting, so the difference cannot overflow. A start of
            // 1000 and a last firing at 1090 give 90.
            setDuration(foundation::time::rlm().MakeZeitString(std::int64_t{lastFired} - alarmStart_));
            setEndTime(lastFired);
        }
        // An alarm of a measurement lasts at most until that measurement ends: what the line fires in a
        // later one is none of its own. This was the last reading of its measurement.
        const foundation::app::tGlobalNotifyObject* hub = foundation::app::GlobalNotify();
        // Set after the update above, so the tick that notices the end still takes one reading and
        // later ticks skip it. A missing hub counts as an ended measurement.
        durationEnded_ = raisedWhileMeasuring_ && !(hub && hub->MessungLaeuft());
    }
    followOpenState();
}

void TfrmAlertMessage::followOpenState() {
    // Once the user has acknowledged, a refresh must not enable "Quittieren" again.
    if (acknowledged_)
        return;
    const bool open = foundation::SystemOffen();
    userText_->setEnabled(open);
    // Acknowledging with a text takes a logged-on user: while the system is locked "Quittieren" is
    // greyed and "Passworteingabe ..." beside it is the way on.
    quit_->setEnabled(open || !withTexts());
    QPalette p = userText_->palette();
    p.setColor(QPalette::Base, palette().color(open ? QPalette::Base : QPalette::Button));
    userText_->setPalette(p);
    if (open) {
        password_->hide();
    } else {
        prompt_->hide();
        password_->show();
        password_->raise();
    }
}

void TfrmAlertMessage::setEndTime(std::int32_t lastFired) {
    tEventFile* store = eventFile();
    if (!store || eventHandle_ < 0)
        return;
    store->LockList();
    EventRecord* event = ownEvent(*store);
    // The refresh comes twice a second, so the store is told of a change only when the time really
    // differs.
    const bool changed = event && event->get(field::EndTime) != lastFired;
    if (changed)
        event->set(field::EndTime, lastFired);
    store->UnlockList();
    if (changed)
        store->Change(eventHandle_, event->kind(), event);
}

EventRecord* TfrmAlertMessage::ownEvent(tEventFile& store) const {
    EventRecord* held = eventHandle_ >= 0 ? store.getItemByHandle(eventHandle_) : nullptr;
    return held && isSameAlarmEvent(*held, writtenEvent_) ? held : nullptr;
}

std::int32_t TfrmAlertMessage::GetLastFiredTime() const {
    tAlertClient* client = tAlertClient::instance();
    // An acknowledged window has no record left, so it gets kNoTime here; TryToCloseAlert uses the
    // time returned by the deletion instead.
    if (!record_ || !client)
        return kNoTime;
    return client->returnLastFiredByHandle(record_->handle);
}

void TfrmAlertMessage::BitBtn1Click() {
    const QString text = userText_->text();
    if (withTexts()) {
        // The edit is enabled only while the system is open; a text typed before it closed does not
        // acknowledge either.
        if (!foundation::SystemOffen()) {
            // Ends in followOpenState, which greys the button and offers the password entry at
            // once instead of at the next tick.
            CanDoTrigger();
            return;
        }
        // Only an empty text is refused; blanks count as a text.
        if (text.isEmpty()) {
            prompt_->show();
            prompt_->raise();
            return;
        }
        // The other windows are handled first, while this one is still unacknowledged and its text
        // is at hand.
        if (ackAll_->isChecked())
            AlertMsgList().QuittiereAlle(this, text);
    } else if (ackAll_->isChecked()) {
        AlertMsgList().QuittiereAlle(this, QString());
    }
    // Must be set before TryToCloseAlert, which reads it to decide whether the event is closed as
    // acknowledged by the user.
    acknowledged_ = true;
    quit_->setEnabled(false);
    stopRefresh();
    TryToCloseAlert();
}

void TfrmAlertMessage::AutoQuit(const QString& text) {
    // A window already acknowledged or about to close is left as it is, so its own text is not
    // overwritten.
    if (acknowledged_ || mayClose_)
        return;
    // Unticked so that BitBtn1Click does not start another round over all windows. That method's
    // checks still apply: when texts are required, a locked system or an empty text leaves this
    // window open.
    ackAll_->setChecked(false);
    userText_->setText(text);
    BitBtn1Click();
}

std::int32_t TfrmAlertMessage::Handlequit(std::int32_t eventHandle) {
    if (eventHandle != eventHandle_ || eventHandle_ < 0 || mayClose_)
        return eventHandle_;
    // The acknowledged event has this window's number, but after Neu or opening another document that
    // number may be another alarm's event.
    tEventFile* store = eventFile();
    if (!store)
        return eventHandle_;
    store->LockList();
    // Only the answer is kept and the lock is released before DirectQuit, because TryToCloseAlert
    // locks the list itself.
    const bool own = ownEvent(*store) != nullptr;
    store->UnlockList();
    if (own) {
        QThread::yieldCurrentThread();
        if (services().resetMessTimer)
            services().resetMessTimer();
        DirectQuit();
    }
    return eventHandle_;
}

void TfrmAlertMessage::DirectQuit() {
    // The close is only posted, so a second call can arrive before the window is gone; it must not
    // go through the closing steps again.
    if (mayClose_)
        return;
    quit_->setEnabled(false);
    stopRefresh();
    // acknowledged_ stays false on this path, so the event is not closed as acknowledged at this
    // window.
    acknowledgedElsewhere_ = true;
    TryToCloseAlert();
}

void TfrmAlertMessage::TryToCloseAlert() {
    std::int32_t lastFired = kNoTime;
    if (record_) {
        // The line is told first, while the record and its callback still exist. The handle is
        // then copied, because it is needed for the deletion after record_ has been cleared.
        tell(record_, 8, windowHandle_);
        const std::int32_t handle = record_->handle;
        // The client frees the record.
        record_ = nullptr;
        if (tAlertClient* client = tAlertClient::instance())
            lastFired = client->DeletebyHandle(handle);
    }
    tEventFile* store = eventFile();
    if (withTexts() && store && eventHandle_ >= 0) {
        store->LockList();
        EventRecord* event = ownEvent(*store);
        if (event)
            closeAlarmEvent(*event, lastFired, acknowledged_ && !acknowledgedElsewhere_,
                            foundation::time::rlm().GMD(), foundation::AktiverBenutzer(), userText_->text());
        store->UnlockList();
        if (event)
            store->Change(eventHandle_, event->kind(), event);
    }
    // closeEvent refuses to close until this is set. The close itself waits for the event loop
    // because it deletes the window, while callers such as BitBtn1Click or a loop over the windows
    // are still running. With this as context, the call is dropped if the window is destroyed
    // earlier.
    mayClose_ = true;
    QTimer::singleShot(0, this, [this] { close(); });
}

void TfrmAlertMessage::StummClick() {
    ActuatorManager* manager = services().actuators;
    if (!record_ || !manager)
        return;
    ZentralAktor* actuator = nullptr;
    // An alarm with a group looks for that group's actuator in the network of its device. If none
    // is found, the setting decides between the device's own actuator and sending nothing. Group 0
    // goes straight to the device's actuator.
    if (record_->alarmGroup != 0) {
        if (SystemTables* tables = services().systemTables) {
            if (Network network = tables->FindeIxonArrayForCanID(record_->device))
                actuator = manager->GAForGruppe(network, record_->alarmGroup);
        }
        if (!actuator && foundation::settings::WennAlarmgruppeNichtDaDannZaAlaram())
            actuator = manager->ZAForCanID(record_->device);
    } else {
        actuator = manager->ZAForCanID(record_->device);
    }
    if (actuator)
        actuator->SendRelaisBefehl(kRelaisMute, false);
}

void TfrmAlertMessage::PasswordBitBtnClick() {
    // Nothing is refreshed here: the next timer tick reads the open state and adjusts the buttons.
    users::passwortEingabe();
}

void TfrmAlertMessage::Edit1Change() {
    prompt_->hide();
}

// Unlike TryToCloseAlert, this neither deletes the alarm from the client nor completes the event,
// and the window stays open. With record_ null, a later close skips both the line and the client.
void TfrmAlertMessage::AlertDestroy() {
    if (!record_)
        return;
    tell(record_, 8, windowHandle_);
    record_ = nullptr;
}

void TfrmAlertMessage::DLineDestroy() {
    // Changes the client's record itself, so tell finds no callback from now on. The refresh and
    // the acknowledgment go on without the line.
    if (record_)
        record_->answer = nullptr;
}

void TfrmAlertMessage::stopRefresh() {
    // Can be called repeatedly: acknowledging, closing and the destructor each do, and only the
    // first call finds a timer to remove.
    if (refreshTimer_ < 0)
        return;
    if (auto* hub = foundation::app::GlobalNotify())
        hub->timerPool().remove(refreshTimer_);
    refreshTimer_ = -1;
}

void TfrmAlertMessage::closeEvent(QCloseEvent* event) {
    // Keeps the title bar's close button from dismissing an alarm that nobody has acknowledged.
    if (!mayClose_) {
        event->ignore();
        return;
    }
    stopRefresh();
    AlertMsgList().deleteAlertMSG(this);
    // Keeps the destructor, which follows because of WA_DeleteOnClose, from taking the window off
    // the list a second time.
    listed_ = false;
    event->accept();
}

void TfrmAlertMessage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The event arrives on losing activation as well, hence the isActiveWindow test. A field that
    // is hidden or locked does not get the focus.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && userText_->isVisible() &&
        userText_->isEnabled())
        userText_->setFocus();
}

}  // namespace events::alarms
