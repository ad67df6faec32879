/*
 * Builds the pump window and carries out its commands. The constructor lays out a toolbar, a
 * scrolling row area and a status bar, while the rows come later, from iterateEntrys at the first
 * show or on a requery. Toolbar commands and SwitchEvent work through control_ and put its message
 * texts in the status bar. takeLock and releaseLock bracket commands with a shared count, and
 * while that count is above zero the window refuses to close. CloseOpenChanged turns the user's
 * rights into enabled or disabled controls, both on a rights change and when the last lock is
 * released.
 */
#include "diagrams/ui/pump_window.h"

#include "foundation/app/ui/window_list.h"
#include "foundation/controls/speed_buttons.h"
#include "foundation/dialogs/help_topic.h"
#include "foundation/services.h"
#include "foundation/settings/ui/form_position.h"
#include "foundation/text/ui/form_registry.h"
#include "foundation/text/ui/language_wizard.h"
#include "measuring/pumps/pump_control.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

VRG_REGISTER_FORM("diagrams", diagrams::ui::TfrmPumpensteuerung)

namespace diagrams::ui {

namespace {

constexpr int kPumpHelpContext = 12700;
const QString kPumpSection = QStringLiteral("PUMPENSTEUERUNG");

}  // namespace

TfrmPumpensteuerung::TfrmPumpensteuerung(std::unique_ptr<measuring::pumps::PumpControl> control,
                                         QWidget* parent)
    : QWidget(parent, Qt::Window), control_(std::move(control)) {
    // Qt deletes the window once a close is accepted, so it must be created with new, and clean-up
    // belongs in the destructor.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmPumpensteuerung"));
    setWindowTitle(QStringLiteral("Pumpensteuerung"));

    requery_ =
        foundation::controls::textSpeedButton("SpeedButton1", QStringLiteral("Pumpenstati neu abfragen..."));
    close_ =
        foundation::controls::textSpeedButton("SpeedButton2", QStringLiteral("Pumpensteuerung schließen"));
    allOn_ = foundation::controls::textSpeedButton("SpeedButton3", QStringLiteral("Alle Pumpen anschalten"));
    allOff_ =
        foundation::controls::textSpeedButton("SpeedButton4", QStringLiteral("Alle Pumpen ausschalten"));
    help_ = foundation::controls::textSpeedButton("SpeedButton5", QStringLiteral("Hilfe"));
    toolbar_ = new QWidget;
    toolbar_->setObjectName(QStringLiteral("ToolBar1"));
    auto* toolbar = new QHBoxLayout(toolbar_);
    toolbar->setContentsMargins(0, 0, 0, 0);
    for (QToolButton* b : {requery_, close_, allOn_, allOff_, help_}) {
        toolbar->addWidget(b);
    }
    toolbar->addStretch(1);

    auto* box = new QScrollArea;
    box->setObjectName(QStringLiteral("ScrollBox1"));
    box->setWidgetResizable(true);
    auto* inner = new QWidget;
    rowsLayout_ = new QVBoxLayout(inner);
    rowsLayout_->setContentsMargins(0, 0, 0, 0);
    rowsLayout_->setSpacing(0);
    // The stretch stays the last layout item and keeps the rows at the top; iterateEntrys counts
    // on it when it inserts at count() - 1.
    rowsLayout_->addStretch(1);
    box->setWidget(inner);

    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("StatusBar1"));
    status_->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(toolbar_);
    layout->addWidget(box, 1);
    layout->addWidget(status_);
    resize(520, 260);

    connect(requery_, &QToolButton::clicked, this, [this] { requeryClick(); });
    connect(close_, &QToolButton::clicked, this, [this] { close(); });
    connect(allOn_, &QToolButton::clicked, this, [this] { allOnClick(); });
    connect(allOff_, &QToolButton::clicked, this, [this] { allOffClick(); });
    connect(help_, &QToolButton::clicked, this, [] { foundation::dialogs::ShowHelpTopic(kPumpHelpContext); });

    auto* wizard = new foundation::text::ui::TLanguageWizard(this, QStringLiteral("TfrmPumpensteuerung"));
    wizard->Loaded();
    // The window list gets the title as it stands after the change.
    connect(wizard, &foundation::text::ui::TLanguageWizard::OnAfterChange, this,
            [this] { foundation::app::ui::AllWindowList().CaptionChanged(windowTitle(), this); });

    // `FormCreate`
    if (!control_) {
        control_ = std::make_unique<measuring::pumps::PumpControl>();  // registers its cycle callbacks
    }
    // Without user accounts rightsKey_ keeps its -1, and the destructor then skips its matching
    // call.
    if (foundation::UserAccounts* accounts = foundation::userAccounts()) {
        rightsKey_ = foundation::GetUserVFormNotifyHandle();
        accounts->AddFormOpenChanged(
            rightsKey_, [this] { CloseOpenChanged(); }, this);
    }
    foundation::settings::ReadFormPosition(this, kPumpSection, true, false);
    invoker_ = new foundation::app::ui::TWindowListInvoker(this);
    invoker_->Hook(this);
    // There are no rows yet, so this leaves the toolbar buttons as they are; showEvent calls it
    // again once the rows exist.
    CloseOpenChanged();
}

TfrmPumpensteuerung::~TfrmPumpensteuerung() {
    // An exception leaving a destructor would end the program, so a failed write is swallowed and
    // the remaining clean-up still runs.
    try {
        foundation::settings::WriteFormPosition(this, kPumpSection);
    } catch (const std::exception&) {
        // a settings file that cannot be written keeps the old position
    }
    control_.reset();  // removes the cycle callbacks
    // control_ is already null here, so the handler must not call control().
    if (onClose_) {
        onClose_();
    }
    // The constructor's lambda captures this and must not be called after the window is gone, so
    // an empty handler is passed under the same key.
    if (foundation::UserAccounts* accounts = foundation::userAccounts(); accounts && rightsKey_ >= 0) {
        accounts->AddFormOpenChanged(rightsKey_, {}, this);
    }
    invoker_->unHook(this);
}

void TfrmPumpensteuerung::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The pumps are queried once, at the first show; showing the window again after hiding it
    // leaves the rows as they are, and a fresh query then needs requeryClick.
    if (!firstShow_) {
        return;
    }
    firstShow_ = false;
    control_->queryMessage.clear();
    queryPumpenStati();
    showStatus(control_->queryMessage);
    CloseOpenChanged();
}

void TfrmPumpensteuerung::closeEvent(QCloseEvent* event) {
    // An accepted close leads to deletion, and control_ would go with the window while a command
    // still uses it.
    if (lockCount_ > 0) {
        event->ignore();  // a command is in progress
        return;
    }
    QWidget::closeEvent(event);
}

std::vector<TIndicatorPanel*> TfrmPumpensteuerung::rows() const {
    std::vector<TIndicatorPanel*> all;
    for (int i = 0; i < rowsLayout_->count(); ++i) {
        // The trailing stretch has no widget, so the cast gives null and the item is skipped. Rows
        // come back in layout order, top to bottom.
        if (auto* row = qobject_cast<TIndicatorPanel*>(rowsLayout_->itemAt(i)->widget())) {
            all.push_back(row);
        }
    }
    return all;
}

// Searches the rows one by one and gives null when the id has no row, which iterateEntrys takes as
// the sign to make one.
TIndicatorPanel* TfrmPumpensteuerung::rowOf(int canId) const {
    for (TIndicatorPanel* row : rows()) {
        if (row->CanID() == canId) {
            return row;
        }
    }
    return nullptr;
}

QString TfrmPumpensteuerung::statusText() const {
    return status_->text();
}

void TfrmPumpensteuerung::showStatus(const QString& text) {
    status_->setText(text);
}

void TfrmPumpensteuerung::iterateEntrys() {
    for (const measuring::pumps::PumpDevice& device : control_->pumpDevices()) {
        TIndicatorPanel* row = rowOf(device.canId);
        if (row == nullptr) {
            row = new TIndicatorPanel;
            row->setCanID(device.canId);
            row->setBeschreibung(device.description);
            // Inserts ahead of the stretch: with two rows count() is 3, so the new row goes in at
            // index 2 and the stretch moves to 3.
            rowsLayout_->insertWidget(rowsLayout_->count() - 1, row);
        }
        bool on = false;
        // When the query fails, the row keeps the status it showed before instead of being set to
        // off.
        if (control_->queryState(device.canId, on)) {
            row->setStatus(on ? TIpStatus::ipAn : TIpStatus::ipAus);
        }
        row->setOnSwitch([this](TIndicatorPanel& r, int canId, const QString& text, bool switchOn) {
            return SwitchEvent(r, canId, text, switchOn);
        });
    }
}

void TfrmPumpensteuerung::queryPumpenStati() {
    iterateEntrys();
}

void TfrmPumpensteuerung::requeryClick() {
    takeLock();
    // Cleared first, so that the status bar shows what this query reported and no text from an
    // earlier one.
    control_->queryMessage.clear();
    iterateEntrys();
    showStatus(control_->queryMessage);
    releaseLock();
}

void TfrmPumpensteuerung::allOnClick() {
    takeLock();
    control_->switchMessage.clear();
    for (const measuring::pumps::PumpDevice& device : control_->pumpDevices()) {
        // A device without a row is passed over; rows are made in iterateEntrys, not here.
        if (TIndicatorPanel* row = rowOf(device.canId)) {
            row->Anschalten();
        }
    }
    // Written after the loop, so it replaces any text that SwitchEvent put in the status bar for a
    // single row.
    showStatus(control_->switchMessage);
    releaseLock();
}

void TfrmPumpensteuerung::allOffClick() {
    takeLock();
    control_->switchMessage.clear();
    for (const measuring::pumps::PumpDevice& device : control_->pumpDevices()) {
        if (TIndicatorPanel* row = rowOf(device.canId)) {
            row->Ausschalten();
        }
    }
    showStatus(control_->switchMessage);
    releaseLock();
}

bool TfrmPumpensteuerung::SwitchEvent(TIndicatorPanel&, int canId, const QString& text, bool switchOn) {
    QString working;
    bool ok = false;
    // A busy cycle takes the path without the lock: Switch still runs to supply the refusal text
    // and result, but the controls need not be disabled for it.
    if (control_->cycleBusy()) {
        ok = control_->Switch(canId, text, switchOn, working);  // refused: nothing is sent
    } else {
        takeLock();
        ok = control_->Switch(canId, text, switchOn, working);
        releaseLock();
    }
    showStatus(working);
    return ok;
}

// Locks may nest, since only the count is raised and disabling twice does no harm. Each call needs
// its releaseLock, or the toolbar stays disabled and the window cannot be closed.
void TfrmPumpensteuerung::takeLock() {
    ++lockCount_;
    for (TIndicatorPanel* row : rows()) {
        row->setButtonEnabled(false);
    }
    toolbar_->setEnabled(false);
}

void TfrmPumpensteuerung::releaseLock() {
    // An inner release ends here: with two locks held the count drops from 2 to 1 and the controls
    // stay locked until the outer release.
    if (--lockCount_ > 0) {
        return;
    }
    lockCount_ = 0;
    // Rights are applied before the toolbar is enabled. A button that was disabled itself stays
    // disabled in Qt when its parent is enabled again, so the user does not gain a command by the
    // unlocking.
    CloseOpenChanged();
    toolbar_->setEnabled(true);
}

void TfrmPumpensteuerung::CloseOpenChanged() {
    // Both conditions must hold: the system is open and the role is not that of a plain user.
    const bool allowed = foundation::SystemOffen() && !foundation::RoleIsUser();
    const std::vector<TIndicatorPanel*> all = rows();
    for (TIndicatorPanel* row : all) {
        row->setOpen(allowed);
    }
    // With no rows the three buttons keep their state. The close and help buttons do not depend on
    // the rights.
    if (!all.empty()) {
        for (QToolButton* b : {requery_, allOn_, allOff_}) {
            b->setEnabled(allowed);
        }
    }
}

}  // namespace diagrams::ui
