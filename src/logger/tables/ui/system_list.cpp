/*
 * Shows the system tables in a list and turns button presses into calls on them, using the list
 * row as the table index. The list is refilled from the tables on construction and again on each
 * update event, which is registered under the dialog's own handle and removed in the destructor.
 * After every refill the enabled state of the edit and delete buttons is worked out again from the
 * selection. Editing and alarm classes are handed to openers set from outside; without an opener
 * the request does nothing. Closing through the button, and opening the alarm classes, first
 * register the channels with the set-up.
 */
#include "logger/tables/ui/system_list.h"

#include "foundation/dialogs/help_topic.h"
#include "foundation/dialogs/message_box.h"
#include "foundation/text/lang.h"
#include "foundation/text/ui/form_registry.h"
#include "foundation/text/ui/language_wizard.h"
#include "foundation/util/handles.h"
#include "logger/setup/darudezo.h"
#include "logger/tables/systemtabelle.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The program's own tables and set-up, so that the text-collecting command can open the list.
[[maybe_unused]] const bool kSystemListFormRegistered =
    (foundation::text::ui::registerForm(
         QStringLiteral("tables"),
         [] {
             // The tables and the set-up are fetched when the factory runs, not while static
             // objects are still being initialised.
             return static_cast<QWidget*>(new logger::tables::ui::TfrmAllSystem(
                 logger::tables::SystemTables(), logger::setup::MeasurementSetup()));
         }),
     true);
}  // namespace

namespace logger::tables::ui {

namespace {
constexpr int kSystemListHelpContext = 15000;
}

// The update event is registered only after the list and buttons exist, because its callback uses
// them. The callback captures `this`, so it must not outlive the dialog.
TfrmAllSystem::TfrmAllSystem(TSystemtabelle& tables, setup::DArudezo& set, QWidget* parent)
    : QDialog(parent), tables_(tables), set_(set), windowHandle_(foundation::util::GetGUIHandle()) {
    setObjectName(QStringLiteral("frmAllSystem"));
    setWindowTitle(QStringLiteral("Systemtabellen:"));
    auto* layout = new QGridLayout(this);
    auto* label = new QLabel(QStringLiteral("&Verfügbare Systemtabellen:"), this);
    label->setObjectName(QStringLiteral("Label1"));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("SystabList"));
    label->setBuddy(list_);
    layout->addWidget(label, 0, 0);
    layout->addWidget(list_, 1, 0);
    auto* column = new QVBoxLayout;
    // The object name given here is the key by which button() finds the widget; the order of the
    // calls is the order in the column.
    auto add = [&](const char* name, const char* text) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QString::fromLatin1(name));
        column->addWidget(b);
        return b;
    };
    btnEdit_ = add("btnEdit", "&Bearbeiten");
    btnNew_ = add("btnNew", "&Neu");
    btnDelete_ = add("btnDelete", "&Löschen");
    button1_ = add("Button1", "Alarmierung");
    column->addStretch();
    btnHelp_ = add("btnHelp", "&Hilfe");
    btnClose_ = add("BtnClose", "&Schliessen");
    layout->addLayout(column, 1, 1);

    connect(list_, &QListWidget::itemSelectionChanged, this, [this] { SystabListClick(); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { CallSysEdit(list_->currentRow()); });
    connect(btnNew_, &QPushButton::clicked, this, [this] { CallSysEdit(-1); });
    connect(btnEdit_, &QPushButton::clicked, this, [this] {
        // Without this check a row of -1 would reach CallSysEdit(), which takes it as the request
        // for a new table.
        if (list_->currentRow() >= 0)
            CallSysEdit(list_->currentRow());
    });
    connect(btnDelete_, &QPushButton::clicked, this, [this] {
        // Deleted without asking: the network goes, its devices stay in the master.
        tables_.Delete(list_->currentRow());
        // After a deletion the same row number can stand for the following table; clearing the
        // selection keeps a second click from deleting that one.
        list_->setCurrentRow(-1);
        list_->clearSelection();
        SystabListClick();
    });
    connect(btnHelp_, &QPushButton::clicked, this,
            [] { foundation::dialogs::ShowHelpTopic(kSystemListHelpContext); });
    connect(btnClose_, &QPushButton::clicked, this, [this] { BtnCloseClick(); });
    connect(button1_, &QPushButton::clicked, this, [this] { Button1Click(); });

    list_->addItems(tables_.FillStringList(false));
    if (list_->count() > 0)
        list_->setCurrentRow(0);
    // An empty list emits no selection signal, so the buttons are set explicitly.
    SystabListClick();
    tables_.SetUpdateEvent(windowHandle_, [this](tIxonBasis&) { SystemUpdated(); });
    button1_->setEnabled(true);
    auto* wizard = new foundation::text::ui::TLanguageWizard(this, QStringLiteral("TfrmAllSystem"));
    wizard->Loaded();
}

// Removes the callback that holds `this`, under the same handle it was registered with.
TfrmAllSystem::~TfrmAllSystem() {
    tables_.DeleteUpdateEvent(windowHandle_);
}

QPushButton* TfrmAllSystem::button(const char* name) const {
    return findChild<QPushButton*>(QString::fromLatin1(name));
}

void TfrmAllSystem::SystemUpdated() {
    // Read before clear(), which resets the current row. With row 2 of three tables selected and
    // one removed, 2 < 2 fails, so nothing is selected and both buttons go off.
    const int row = list_->currentRow();
    list_->clear();
    list_->addItems(tables_.FillStringList(false));
    if (row >= 0 && row < list_->count())
        list_->setCurrentRow(row);
    SystabListClick();
}

void TfrmAllSystem::SystabListClick() {
    const bool selected = !list_->selectedItems().isEmpty();
    btnEdit_->setEnabled(selected);
    btnDelete_->setEnabled(selected);
}

// A negative index becomes handle -1, a new table; other indexes are translated by the tables, so
// list and tables must be in the same order.
void TfrmAllSystem::CallSysEdit(int index) {
    const std::int32_t handle = index < 0 ? -1 : tables_.GetHandle(index);
    if (openEditor_)
        openEditor_(handle);
}

void TfrmAllSystem::registerChannels() {
    tables_.IterateEntrys();
    set_.createLines();
}

void TfrmAllSystem::BtnCloseClick() {
    using namespace foundation::dialogs;
    // Any answer but Yes keeps the dialog open and registers nothing.
    if (tables_.isOneNotAssigned() &&
        ShowMessageBox(foundation::text::GetText(2002, QStringLiteral("StResNotApplied")), mt::Information,
                       mb::Yes | mb::No, true, 0) != mr::Yes)
        return;
    registerChannels();
    accept();
}

void TfrmAllSystem::Button1Click() {
    // Registered first, so that the channels are known to the set-up before the alarm classes
    // open.
    registerChannels();
    if (openAlarmClasses_)
        openAlarmClasses_();
}

}  // namespace logger::tables::ui
