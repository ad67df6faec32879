/*
 * Shows one row per bound plug-in and lets the user open a plug-in's own settings. Row i stands
 * for entry i of plugInList, and that shared index is the only link between the two. Marks are
 * written by CheckListCheck from the plug-in's answer, and a click on a mark leads back there.
 * Configuring holds back the coordinator for its duration and rebuilds its workers before runs may
 * start again.
 */
#include "events/plugin_host/ui/pen_config.h"

#include "events/eventlog/rp_dunmore.h"
#include "events/plugin_host/plugin_host.h"
#include "foundation/text/lang.h"
#include "foundation/text/ui/form_registry.h"
#include "foundation/text/ui/language_wizard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

VRG_REGISTER_FORM("events", events::plugin_host::TfrmPenConfig)

namespace events::plugin_host {

TfrmPenConfig::TfrmPenConfig(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmPenConfig"));
    setWindowTitle(QStringLiteral("Konfiguration"));
    auto* label = new QLabel(QStringLiteral("Verfügbare Plugins:"));
    label->setObjectName(QStringLiteral("Label1"));
    list_ = new QListWidget;
    list_->setObjectName(QStringLiteral("chkList"));
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A line longer than the list (the second instance's note) wraps instead of being cut.
    list_->setWordWrap(true);
    configure_ = new QPushButton(QStringLiteral("&Konfigurieren"));
    configure_->setObjectName(QStringLiteral("Button1"));
    close_ = new QPushButton(QStringLiteral("Schliessen"));
    close_->setObjectName(QStringLiteral("btnButton1"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(configure_);
    buttons->addWidget(close_);
    // The widgets are made without a parent; the layout set on this dialog adopts them, so they
    // are deleted with it.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(list_);
    layout->addLayout(buttons);

    connect(configure_, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { Button1Click(); });
    connect(list_, &QListWidget::itemChanged, this, [this] {
        // Without this test the marks written by CheckListCheck would raise itemChanged and call
        // the handler again.
        if (!checking_)
            chkListClickCheck();
    });
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
    (new foundation::text::ui::TLanguageWizard(this, QStringLiteral("TfrmPenConfig")))->Loaded();

    // `FormCreate`
    const auto& entries = plugInList();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        QString name;
        EventNotifyMenuName(entries[i].library, name);
        auto* item = new QListWidgetItem(name, list_);
        checking_ = true;
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        checking_ = false;
        CheckListCheck(int(i));
    }
    // An empty list would look like a program folder without plug-ins.
    if (entries.empty() && plugInsLeftToFirstInstance()) {
        auto* why =
            new QListWidgetItem(foundation::text::GetText(0, QStringLiteral("StResPlugInsOfFirstInstance")));
        // Without flags the row can be neither selected nor ticked, since no plug-in stands behind
        // it.
        why->setFlags(Qt::NoItemFlags);
        list_->addItem(why);
    }
}

void TfrmPenConfig::CheckListCheck(int index) {
    const auto& entries = plugInList();
    // The list may hold the note row, which has no entry: with 0 entries and 1 row, index 0 ends
    // here.
    if (index < 0 || std::size_t(index) >= entries.size() || index >= list_->count())
        return;
    bool ready = false;
    if (!EventNotifyIsInit(entries[std::size_t(index)].library, ready))
        return;
    checking_ = true;
    list_->item(index)->setCheckState(ready ? Qt::Checked : Qt::Unchecked);
    checking_ = false;
}

void TfrmPenConfig::chkListClickCheck() {
    for (int i = 0; i < list_->count(); ++i)
        if (list_->item(i)->isSelected())
            CheckListCheck(i);
    // The user cannot change a mark: put every mark back to the plug-in's answer.
    for (int i = 0; i < list_->count(); ++i)
        CheckListCheck(i);
}

void TfrmPenConfig::Button1Click() {
    TPenRunClass* coordinator = PenRunClass();
    // A busy run means a worker may be inside a plug-in, so nothing is opened and the click has no
    // effect.
    if (!coordinator->getAllDone())
        return;
    coordinator->SetInConfig(true);
    try {
        const auto& entries = plugInList();
        for (int i = 0; i < list_->count() && std::size_t(i) < entries.size(); ++i) {
            if (!list_->item(i)->isSelected())
                continue;
            EventNotifyConfigure(entries[std::size_t(i)].library);
            CheckListCheck(i);
            // Rebuilt after each configured plug-in, while the in-config mark still holds back new
            // runs, because its ready answer may have changed.
            coordinator->reFillThreadList();
        }
    } catch (...) {
        // If the mark stayed set after an exception, RunAll would start no further run.
        coordinator->SetInConfig(false);
        throw;
    }
    coordinator->SetInConfig(false);
}

void PlugInAlarmServices::showPenConfig(QObject* parent) {
    // A parent that is not a widget becomes null, and the dialog then opens as a window without
    // parent.
    TfrmPenConfig dialog(qobject_cast<QWidget*>(parent));
    dialog.exec();
}

void PlugInAlarmServices::reloadAlarmPrintoutRules() {
    eventlog::RpDunmoreAlertClass().LoadRules();
}

}  // namespace events::plugin_host
