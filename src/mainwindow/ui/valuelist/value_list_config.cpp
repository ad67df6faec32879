/*
 * Shows a small form for the texts of the printed page header and stores them when the user
 * confirms. The constructor builds and names the widgets, lets the language wizard run over them
 * and then fills in the stored settings. From there the widgets alone hold the edited values until
 * accept() writes them back; cancelling simply drops them.
 */
#include "mainwindow/ui/valuelist/value_list_config.h"

#include "foundation/settings/ini_document.h"
#include "foundation/text/ui/form_registry.h"
#include "foundation/text/ui/language_wizard.h"
#include "mainwindow/valuelist/list_settings.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

VRG_REGISTER_FORM("valuelist", mainwindow::ui::TfrmValueListConfig)

namespace mainwindow::ui {

TfrmValueListConfig::TfrmValueListConfig(QWidget* parent)
    : QDialog(parent),
      header_(new QLineEdit(this)),
      line1_(new QLineEdit(this)),
      line2_(new QLineEdit(this)),
      useCustom_(new QCheckBox(QStringLiteral("Benutzerdefinierte Überschriften drucken"), this)) {
    setObjectName(QStringLiteral("frmValueListConfig"));
    setWindowTitle(QStringLiteral("Dokumentation der Meßdatenliste für Ausdruck"));
    header_->setObjectName(QStringLiteral("edUeberschrift"));
    line1_->setObjectName(QStringLiteral("edZeile1"));
    line2_->setObjectName(QStringLiteral("edZeile2"));
    useCustom_->setObjectName(QStringLiteral("cbUseCustom"));
    auto* group = new QGroupBox(QStringLiteral("Texte für den Ausdruck:"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto* form = new QFormLayout(group);
    auto* headerLabel = new QLabel(QStringLiteral("Überschrift:"), group);
    headerLabel->setObjectName(QStringLiteral("Label1"));
    auto* infoLabel = new QLabel(QStringLiteral("Informationen:"), group);
    infoLabel->setObjectName(QStringLiteral("Label2"));
    // addRow hands the line edits, created with the dialog as parent, over to the group box that
    // owns this layout.
    form->addRow(headerLabel, header_);
    form->addRow(infoLabel, line1_);
    form->addRow(QString(), line2_);
    // Named buttons of our own, so that their texts follow the program's language.
    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setDefault(true);
    auto* cancel = buttons->addButton(QStringLiteral("&Abbrechen"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    // accept() is virtual, so this connection runs the override below, which saves before the
    // dialog closes.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(useCustom_);
    layout->addWidget(buttons);
    header_->setMinimumWidth(360);
    // Runs after the object names are set and before the stored texts are read, so that the user's
    // own texts are put in last and are not touched by the language texts.
    auto* wizard = new foundation::text::ui::TLanguageWizard(this, QStringLiteral("TfrmValueListConfig"));
    wizard->Loaded();

    const valuelist::ValueListPrintTexts texts = valuelist::readPrintTexts();
    header_->setText(texts.header);
    line1_->setText(texts.line1);
    line2_->setText(texts.line2);
    useCustom_->setChecked(texts.useCustom);
}

// Saves first and closes only on success: when writing throws, the message appears and the dialog
// stays open with the entered texts, so that nothing typed is lost.
void TfrmValueListConfig::accept() {
    try {
        valuelist::writePrintTexts(
            {header_->text(), line1_->text(), line2_->text(), useCustom_->isChecked()});
    } catch (const std::exception& e) {
        QMessageBox::warning(this, windowTitle(), QString::fromLocal8Bit(e.what()));
        return;
    }
    QDialog::accept();
}

}  // namespace mainwindow::ui
