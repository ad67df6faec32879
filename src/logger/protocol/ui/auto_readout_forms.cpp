/*
 * Two dialogs run unattended, periodic read-outs: one edits the settings, the other waits for the
 * next due time and keeps a log. The first stores its settings when the user starts, and the
 * second reads them once in its constructor, so they must be stored before it is built. The second
 * does not talk to the device itself but posts messages to the main window. Both reach the rest of
 * the program through optional hooks, and work with an empty set of them.
 */
#include "logger/protocol/ui/auto_readout_forms.h"

#include "foundation/dialogs/message_box.h"
#include "foundation/services.h"
#include "foundation/settings/accessors.h"
#include "foundation/settings/ini_document.h"
#include "foundation/text/lang.h"
#include "foundation/text/ui/form_registry.h"
#include "foundation/text/ui/language_wizard.h"
#include "foundation/time/rlm.h"
#include "logger/logger_settings.h"
#include "logger/protocol/dect_settings.h"
#include "logger/protocol/readout_stream.h"
#include "logger/protocol/transfer.h"
#include "platform/message_target.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <vector>

namespace {
// Opened without hooks for the text-collecting command.
[[maybe_unused]] const bool kAutoReadoutFormsRegistered =
    (foundation::text::ui::registerForm(
         QStringLiteral("protocol"),
         [] { return static_cast<QWidget*>(new logger::protocol::ui::TfrmAutoSpLesen({})); }),
     foundation::text::ui::registerForm(
         QStringLiteral("protocol"),
         [] { return static_cast<QWidget*>(new logger::protocol::ui::TfrmRunAutoSP({})); }),
     true);
}  // namespace

namespace logger::protocol::ui {

namespace {
// Posting returns at once, so a constructor or timer handler finishes before the main window acts
// on the message.
void postToMain(int message) {
    platform::postMessage(platform::mainMessageTarget(), message, 0, 0);
}
}  // namespace

// --- settings dialog ----------------------------------------------------------------------------------

TfrmAutoSpLesen::TfrmAutoSpLesen(AutoReadoutHooks hooks, QWidget* parent)
    : QDialog(parent), hooks_(std::move(hooks)) {
    // Taken before anything in the dialog can change the files. The hook returns the function that
    // reject calls to put them back; without the hook that function stays empty.
    if (hooks_.keepStoredFiles)
        putBackStoredFiles_ = hooks_.keepStoredFiles();
    setObjectName(QStringLiteral("frmAutoSpLesen"));
    setWindowTitle(QStringLiteral("Automatische Abfrage definieren"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("Automatische Abfrage starten:"), this);
    group->setObjectName(QStringLiteral("RadioGroup1"));
    auto* g = new QVBoxLayout(group);
    radioGroup1_ = new QButtonGroup(this);
    // The position in this list is the stored schedule number, used as the button id: entry 2,
    // every 6 hours, is saved as 2. Reordering the entries would change the meaning of settings
    // already stored.
    const char* items[] = {"alle 10 Minuten", "zu jeder vollen Stunde", "alle 6 Stunden (um 0,6,12,18 Uhr)",
                           "alle 12 Stunden (um 0,12 Uhr)", "alle 24 Stunden (um 12 Uhr)"};
    for (int i = 0; i < 5; ++i) {
        auto* r = new QRadioButton(QString::fromUtf8(items[i]), group);
        r->setObjectName(QStringLiteral("rbSchedule%1").arg(i));
        radioGroup1_->addButton(r, i);
        g->addWidget(r);
    }
    layout->addWidget(group);
    // Each call also places the box in the layout, so the order of the calls is the order on
    // screen. The button helper further down leaves the placing to its caller.
    auto box = [&](const char* name, const char* caption) {
        auto* c = new QCheckBox(QString::fromUtf8(caption), this);
        c->setObjectName(QString::fromLatin1(name));
        layout->addWidget(c);
        return c;
    };
    modem_ = box("cbModem", "Modem benutzen");
    sync_ = box("cbSyncTime", "Nach jeder Abfrage Geräteuhr mit PC-Uhr syncr.");
    readOnStart_ = box("cbReadOnStart", "Bei Start sofort auslesen");
    clearOnStart_ = box("cbDelMemOnStart", "Bei Start Speicher löschen");
    ascii_ = box("cbAscii", "Ascii-Export der Daten...");
    auto* row = new QHBoxLayout;
    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    configure_ = button("btnConfigure", QStringLiteral("Konfigurieren..."));
    interface_ = button("btnInterface", QStringLiteral("Schnittstelle"));
    numberButton_ = button("btnNumber", QStringLiteral("Nummer"));
    row->addWidget(configure_);
    row->addWidget(interface_);
    row->addWidget(numberButton_);
    layout->addLayout(row);
    // The number controls share one panel, so modemClicked can switch them together.
    numberPanel_ = new QWidget(this);
    auto* p = new QVBoxLayout(numberPanel_);
    auto* numberLabel = new QLabel(
        QStringLiteral("Folgende Nummer für Systemtabellen ohne konfigurierte Telefonnummer verwenden."),
        numberPanel_);
    numberLabel->setObjectName(QStringLiteral("Label1"));
    numberLabel->setWordWrap(true);
    p->addWidget(numberLabel);
    auto* numberRow = new QHBoxLayout;
    number_ = new QLineEdit(numberPanel_);
    smallNumberButton_ = new QToolButton(numberPanel_);
    smallNumberButton_->setText(QStringLiteral("..."));
    numberRow->addWidget(number_);
    numberRow->addWidget(smallNumberButton_);
    p->addLayout(numberRow);
    layout->addWidget(numberPanel_);
    auto* buttons = new QHBoxLayout;
    auto* start = new QPushButton(QStringLiteral("Starten"), this);
    start->setObjectName(QStringLiteral("OKBtn"));
    start->setDefault(true);
    auto* cancel = button("CancelBtn", QStringLiteral("Abbrechen"));
    buttons->addStretch();
    buttons->addWidget(start);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    const AutoReadoutSettings s = readAutoReadoutSettings();
    setSchedule(s.timeDiff);
    modem_->setChecked(foundation::settings::readUseModem());
    sync_->setChecked(s.syncTime);
    // The two start options exclude each other, and the read option is tested last, so it wins:
    // with both stored as true, reading ends up checked and clearing unchecked.
    if (s.delMemOnStart) {
        readOnStart_->setChecked(false);
        clearOnStart_->setChecked(true);
    }
    if (s.readOnStart) {
        readOnStart_->setChecked(true);
        clearOnStart_->setChecked(false);
    }
    ascii_->setChecked(s.ascii);
    configure_->setEnabled(s.ascii && hooks_.exportDefinitions);
    interface_->setEnabled(hooks_.serialSettings != nullptr);
    number_->setText(s.number);
    // Called by hand because setChecked does not emit clicked; otherwise the number controls would
    // not match the loaded modem setting when the dialog opens.
    modemClicked();

    connect(modem_, &QCheckBox::clicked, this, [this] { modemClicked(); });
    // Checking one start option clears the other, while unchecking leaves the other alone, so both
    // may be off. As setChecked emits no clicked signal, the two handlers cannot trigger each
    // other.
    connect(readOnStart_, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            clearOnStart_->setChecked(false);
    });
    connect(clearOnStart_, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            readOnStart_->setChecked(false);
    });
    connect(ascii_, &QCheckBox::clicked, this,
            [this](bool on) { configure_->setEnabled(on && hooks_.exportDefinitions); });
    // The hook needs no test here, because the button is enabled only when it exists. The box is
    // read again afterwards, since the called dialog may have changed the stored setting.
    connect(configure_, &QPushButton::clicked, this, [this] {
        hooks_.exportDefinitions();
        ascii_->setChecked(readAutoReadoutSettings().ascii);
    });
    connect(interface_, &QPushButton::clicked, this, [this] {
        hooks_.serialSettings();
        modem_->setChecked(foundation::settings::readUseModem());
    });
    // An empty answer keeps the number already in the field.
    auto choose = [this] {
        if (!hooks_.choosePhoneNumber)
            return;
        const QString n = hooks_.choosePhoneNumber();
        if (!n.isEmpty())
            number_->setText(n);
    };
    connect(numberButton_, &QPushButton::clicked, this, choose);
    connect(smallNumberButton_, &QToolButton::clicked, this, choose);
    connect(start, &QPushButton::clicked, this, [this] { Starten(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Comes last, when the controls and their German texts exist.
    auto* wizard = new foundation::text::ui::TLanguageWizard(this, QStringLiteral("TfrmAutoSpLesen"));
    wizard->Loaded();
}

int TfrmAutoSpLesen::schedule() const {
    return radioGroup1_->checkedId();
}

// A number outside 0 to 4 falls back to 0, so a stored 7 selects the ten-minute schedule. That way
// one button is checked from the start and schedule() does not return -1.
void TfrmAutoSpLesen::setSchedule(int kind) {
    if (auto* b = radioGroup1_->button(kind < 0 || kind > 4 ? 0 : kind))
        b->setChecked(true);
}

// The modem setting is written on each click, not just on starting, so cancelling has to undo it;
// reject does so.
void TfrmAutoSpLesen::modemClicked() {
    const bool on = modem_->isChecked();
    numberButton_->setEnabled(on && hooks_.choosePhoneNumber);
    smallNumberButton_->setEnabled(on && hooks_.choosePhoneNumber);
    numberPanel_->setEnabled(on);
    foundation::settings::writeUseModem(on);
}

// The order matters: the draft is discarded first, so that the reloads after it read the stored
// values and not the edited ones. The files and the backup folder are put back before the dialog
// closes.
void TfrmAutoSpLesen::reject() {
    draft_.discard();
    // The program's held values follow the file again.
    foundation::settings::DaylyGetSave();
    LoadDectSettings();
    setSpLeseDelay(readReadoutDelaySeconds());
    if (putBackStoredFiles_)
        putBackStoredFiles_();
    backupFolder_.restore();
    QDialog::reject();
}

void TfrmAutoSpLesen::Starten() {
    using namespace foundation::dialogs;
    // A modem read-out needs a number to dial, so the dialog stays open until one is entered. The
    // focus moves only if the field is enabled.
    if (modem_->isChecked() && number_->text().isEmpty()) {
        ShowMessageBox(foundation::text::GetText(1366, QStringLiteral("StResAutoSPModemNo")), mt::Information,
                       mb::OK, false, 0);
        if (number_->isEnabled())
            number_->setFocus();
        return;
    }
    AutoReadoutSettings s;
    s.timeDiff = static_cast<std::int16_t>(schedule());
    s.syncTime = sync_->isChecked();
    s.delMemOnStart = clearOnStart_->isChecked();
    s.readOnStart = readOnStart_->isChecked();
    s.number = number_->text();
    s.ascii = ascii_->isChecked();
    foundation::settings::writeUseModem(modem_->isChecked());
    writeAutoReadoutSettings(s);
    // Sets the shared dial number in advance, so that TTransfer::SetOpen finds one and does not
    // ask for it during an unattended read-out.
    if (modem_->isChecked() && !s.number.isEmpty())
        setCurrentDialNumber(s.number);
    // A failed write is shown to the user, and the dialog is still accepted afterwards.
    try {
        draft_.commit();
    } catch (const foundation::settings::IniWriteError& error) {
        foundation::dialogs::ShowExceptionBox(error);
    }
    accept();
}

// --- scheduler window ---------------------------------------------------------------------------------

TfrmRunAutoSP::TfrmRunAutoSP(AutoReadoutHooks hooks, std::function<std::int32_t()> now, QWidget* parent)
    : QDialog(parent), hooks_(std::move(hooks)), now_(std::move(now)) {
    // The caller can pass its own clock to drive the schedule; without one the program's clock is
    // used.
    if (!now_)
        now_ = [] { return foundation::time::rlm().GetMomentanesDatum(); };
    setObjectName(QStringLiteral("frmRunAutoSP"));
    setWindowTitle(QStringLiteral("Automatische Abfrage"));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    closeBtn_ = new QToolButton(bar);
    closeBtn_->setObjectName(QStringLiteral("closeBtn"));
    closeBtn_->setText(QStringLiteral("X"));
    closeBtn_->setToolTip(QStringLiteral("Automatische Abfrage beenden"));
    nextQuery_ = new QToolButton(bar);
    nextQuery_->setObjectName(QStringLiteral("NextQuery"));
    nextQuery_->setText(QStringLiteral(">"));
    nextQuery_->setToolTip(QStringLiteral("Automatische Abfrage von Hand starten..."));
    bar->addWidget(closeBtn_);
    bar->addWidget(nextQuery_);
    layout->addWidget(bar);
    memo_ = new QPlainTextEdit(this);
    memo_->setReadOnly(true);
    layout->addWidget(memo_);
    status_ = new QLabel(this);
    layout->addWidget(status_);
    timer_ = new QTimer(this);
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, [this] { onTimer(); });
    connect(closeBtn_, &QToolButton::clicked, this, &QWidget::close);
    // Posts the same message as a due query but leaves schedule_ alone, so the planned time still
    // stands after a manual start.
    connect(nextQuery_, &QToolButton::clicked, this,
            [] { postToMain(foundation::main_messages::kAutoReadOutDue); });

    // Set before the lock handler is handed over; done later, it could overwrite a lock reported
    // in the meantime.
    closable_ = true;
    if (hooks_.setLockHandler)
        hooks_.setLockHandler([this](bool locked) { DoLockOrUnLock(locked); });
    const AutoReadoutSettings s = readAutoReadoutSettings();
    schedule_ = firstQuery(s.timeDiff, now_());
    // If both start options are stored, the clear message is posted ahead of the read message.
    if (s.delMemOnStart)
        postToMain(foundation::main_messages::kClearLoggerMemories);
    if (s.readOnStart)
        postToMain(foundation::main_messages::kAutoReadOutDue);
    if (hooks_.watchAccess)
        hooks_.watchAccess([this] { applyAccess(); });
    // Sets the buttons' first state directly, without relying on the watcher to call back at once.
    applyAccess();
    showNextQuery();
    timer_->start();
    resize(420, 300);
    auto* wizard = new foundation::text::ui::TLanguageWizard(this, QStringLiteral("TfrmRunAutoSP"));
    wizard->Loaded();
}

// Both handlers capture this window, so they are replaced by empty ones before it goes; a later
// call would otherwise reach a destroyed object.
TfrmRunAutoSP::~TfrmRunAutoSP() {
    if (hooks_.watchAccess)
        hooks_.watchAccess({});
    if (hooks_.setLockHandler)
        hooks_.setLockHandler({});
}

// Without a hook, access counts as allowed. The close button's state is more than display, because
// closeEvent also tests it.
void TfrmRunAutoSP::applyAccess() {
    const bool allowed = !hooks_.accessAllowed || hooks_.accessAllowed();
    closeBtn_->setEnabled(allowed);
    nextQuery_->setEnabled(allowed);
}

// Joins a message of several lines into one log entry: "A\r\nB" becomes "A B". A lone line feed is
// kept.
void TfrmRunAutoSP::DoText(const QString& text) {
    Add(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
}

void TfrmRunAutoSP::Add(const QString& text) {
    memo_->appendPlainText(text);
}

// Only notes the state; closeEvent reads it when the user tries to close, and the buttons do not
// change.
void TfrmRunAutoSP::DoLockOrUnLock(bool locked) {
    closable_ = !locked;
}

void TfrmRunAutoSP::onTimer() {
    auto& rlm = foundation::time::rlm();
    const std::int32_t now = now_();
    status_->setText(rlm.ReturnDateTimeString(now));
    if (advanceSchedule(schedule_, now)) {
        // The log entry is queued so that it is written after this handler returns. With the
        // window as context, Qt drops the call if the window is destroyed first.
        QMetaObject::invokeMethod(
            this, [this] { showNextQuery(); }, Qt::QueuedConnection);
        postToMain(foundation::main_messages::kAutoReadOutDue);
    }
}

void TfrmRunAutoSP::showNextQuery() {
    static const char* const kDays[] = {"Sonntag",    "Montag",  "Dienstag", "Mittwoch",
                                        "Donnerstag", "Freitag", "Samstag"};
    auto& rlm = foundation::time::rlm();
    const foundation::time::TTimeRec r = rlm.ReturnNumberRec(schedule_.next);
    // Qt counts Monday as 1 and Sunday as 7, while the table starts with Sunday. The remainder
    // turns 7 into 0 and leaves Saturday at 6; an invalid date gives 0, which is still inside the
    // table.
    const int weekday = QDate(r.year, r.month, r.day).dayOfWeek() % 7;  // Sunday 0
    const QString dayName = foundation::text::GetText(0, QString::fromLatin1(kDays[weekday]));
    const QString date = dayName + QStringLiteral(", ") + rlm.returnDateStringLong(schedule_.next);
    Add(foundation::text::GetText(0, QStringLiteral("Nächste Abfrage:")) + u' ' + date + u' ' +
        rlm.ReturnTimeString(schedule_.next));
}

// Closing is refused while a lock is held or access is withdrawn. The closed hook therefore runs
// only when the window really closes.
void TfrmRunAutoSP::closeEvent(QCloseEvent* event) {
    if (!closable_ || !closeBtn_->isEnabled()) {
        event->ignore();
        return;
    }
    if (hooks_.closed)
        hooks_.closed();
    event->accept();
}

}  // namespace logger::protocol::ui
