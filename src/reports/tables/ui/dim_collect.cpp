/*
 * Shows the unit table's names as a sorted check list and stores the checked ones as the sum
 * units. The constructor reads the stored units, ticks the matching names and only then starts
 * watching for changes. OkClick collects the ticked names from the list itself and writes them
 * back, so the list is the only place where the choice is held.
 */
#include "reports/tables/ui/dim_collect.h"

#include "foundation/dialogs/message_box.h"
#include "foundation/settings/ini.h"
#include "foundation/text/lang.h"
#include "foundation/text/ui/language_wizard.h"
#include "logger/setup/unit_table.h"
#include "reports/tables/report_settings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace reports::tables::ui {

TfrmDimCollect::TfrmDimCollect(const logger::setup::TEinheitDat& units, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmDimCollect"));
    setWindowTitle(QStringLiteral("Summierung"));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(QStringLiteral("Wählen Sie die Einheiten, für die eine Summierung \n"
                                           "der Kanäle durchgeführt werden soll."),
                            this);
    text->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(text);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("CheckListBox1"));
    list_->setSortingEnabled(true);
    layout->addWidget(list_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ok_ = new QPushButton(QStringLiteral("Ok"), this);
    ok_->setObjectName(QStringLiteral("OkBtn"));
    ok_->setDefault(true);
    buttons->addWidget(ok_);
    layout->addLayout(buttons);

    QStringList sumUnits;
    readSumUnits(sumUnits, false);
    // Record positions start at 1 and include MaxRecs. Records with a blank name get no entry.
    for (int position = 1; position <= units.MaxRecs(); ++position) {
        logger::setup::EinheitRecord record;
        units.rtRecNo(position, record);
        const QString name = record.name().trimmed();
        if (name.isEmpty())
            continue;
        auto* item = new QListWidgetItem(name, list_);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        // Case is ignored when matching, so a stored "KWH" ticks a unit named "kWh".
        item->setCheckState(sumUnits.contains(name, Qt::CaseInsensitive) ? Qt::Checked : Qt::Unchecked);
    }
    // Connected after the list is filled; otherwise setting the initial check marks would already
    // set changed_. Ticking an entry and unticking it again leaves changed_ true.
    connect(list_, &QListWidget::itemChanged, this, [this] { changed_ = true; });
    connect(ok_, &QPushButton::clicked, this, [this] { OkClick(); });

    auto* wizard = new foundation::text::ui::TLanguageWizard(this, QStringLiteral("TfrmDimCollect"));
    wizard->Loaded();
}

void TfrmDimCollect::OkClick() {
    QStringList checked;
    // Sorting means that a list row does not tell the unit's position in the table, so the texts
    // are collected instead.
    for (int i = 0; i < list_->count(); ++i)
        if (list_->item(i)->checkState() == Qt::Checked)
            checked << list_->item(i)->text();
    try {
        writeSumUnits(checked);
    } catch (const foundation::settings::IniWriteError& error) {
        // After a failed write the message is shown and the dialog still closes as accepted.
        foundation::dialogs::ShowMessageBox(QString::fromLocal8Bit(error.what()),
                                            foundation::dialogs::mt::Error, foundation::dialogs::mb::OK, false, 0);
    }
    accept();
}

}  // namespace reports::tables::ui
