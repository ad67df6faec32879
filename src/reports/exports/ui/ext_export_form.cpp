/*
 * Builds the export settings dialog, fills it through readExportSettings and writes it back
 * through writeExportSettings on Ok. The constructor creates the widgets, loads the settings,
 * derives the enabled states and connects the signals last. The definitions follow a second track:
 * fbbtnAsciiClick takes a checkpoint of the collection before it is first edited, and the presence
 * of that checkpoint later decides whether Button1Click saves the collection and whether reject
 * restores it.
 */
#include "reports/exports/ui/ext_export_form.h"

#include "foundation/dialogs/help_topic.h"
#include "foundation/dialogs/message_box.h"
#include "foundation/text/ui/form_registry.h"
#include "foundation/text/ui/language_wizard.h"
#include "reports/exports/export_definitions.h"
#include "reports/exports/export_settings.h"
#include "reports/exports/ui/qsv_export_form.h"
#include "reports/print/ui/form_parts.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

VRG_REGISTER_FORM("reports", reports::exports::ui::TfrmExtExport)

namespace reports::exports::ui {

namespace {

using reports::print::namedButton;
using reports::print::namedCheckBox;

constexpr int kHelpContext = 1340;

// The button has no parent yet; the group box becomes its owner once the box's layout receives it.
// Radio buttons exclude each other among siblings, so this parenting is also what keeps the three
// groups of the dialog independent.
QRadioButton* namedRadio(const char* name, const QString& text) {
    auto* r = new QRadioButton(text);
    r->setObjectName(QString::fromLatin1(name));
    return r;
}

}  // namespace

TfrmExtExport::TfrmExtExport(QWidget* parent, ConfigureDefinitions configure, tExportCollection* definitions)
    : QDialog(parent), configure_(std::move(configure)), collection_(definitions) {
    if (!configure_) {
        // True only if neither a callback nor a collection was given. collection_ then stays null
        // until fbbtnAsciiClick fetches the program's collection, which it does before it calls
        // configure_.
        programDefinitions_ = collection_ == nullptr;
        // The lambda captures this and reads collection_ when it runs, so it sees a collection
        // assigned after construction. The result of exec is not used: the count is answered after
        // Ok and after Escape alike.
        configure_ = [this](QWidget* over) {
            TfrmQSVExport dialog(over, collection_);
            dialog.exec();
            return collection_->GetCount();
        };
    }
    setObjectName(QStringLiteral("frmExtExport"));
    setWindowTitle(QStringLiteral("Definition der Exporte"));

    autoReadout_ = namedCheckBox("cbAutoSp", QStringLiteral("Export bei automatischer Abfrage"), false);
    online_ = namedCheckBox("cbOnline", QStringLiteral("Export während Onlinemessung"), false);

    auto* exportGroup = new QGroupBox(QStringLiteral("Export"));
    exportGroup->setObjectName(QStringLiteral("RadioGroup1"));
    standard_ = namedRadio("rbStandard", QStringLiteral("Standard"));
    extended_ = namedRadio("rbErweitert", QStringLiteral("Erweiterte Exportfunktion"));
    auto* exportLayout = new QVBoxLayout(exportGroup);
    exportLayout->addWidget(standard_);
    exportLayout->addWidget(extended_);

    formatGroup_ = new QGroupBox(QStringLiteral("Exportformat"));
    formatGroup_->setObjectName(QStringLiteral("RadioGroup2"));
    const char* formatNames[4] = {"rbEineDatei", "rbTage", "rbWochen", "rbMonate"};
    const QString formatTexts[4] = {QStringLiteral("Eine Datei mit allen Daten"),
                                    QStringLiteral("Tagesdateien"), QStringLiteral("Wochendateien"),
                                    QStringLiteral("Monatsdateien")};
    auto* formatLayout = new QVBoxLayout(formatGroup_);
    // The index of a button is the number stored as the format: 0 is one file, 1 days, 2 weeks, 3
    // months. LoadSettings and SaveSettings rely on this order, so reordering the arrays would
    // change the meaning of stored settings.
    for (int i = 0; i < 4; ++i) {
        formats_[i] = namedRadio(formatNames[i], formatTexts[i]);
        formatLayout->addWidget(formats_[i]);
    }

    auto* folderGroup = new QGroupBox(QStringLiteral("Exportpfad"));
    folderGroup->setObjectName(QStringLiteral("gbExportpfad"));
    folder_ = new QLineEdit;
    folder_->setObjectName(QStringLiteral("edExportpfad"));
    auto* browse = namedButton("btnExportpfad", QStringLiteral("..."));
    auto* folderLayout = new QHBoxLayout(folderGroup);
    folderLayout->addWidget(folder_, 1);
    folderLayout->addWidget(browse);

    compositionGroup_ = new QGroupBox(QStringLiteral("Zusammenstellung der Kanäle für den Export"));
    compositionGroup_->setObjectName(QStringLiteral("GroupBox1"));
    allLines_ = namedRadio("RadioButton1", QStringLiteral("Alle Kanäle in eine Datei"));
    perNetwork_ = namedRadio("RadioButton2", QStringLiteral("Export nach Systemtabellen"));
    definitions_ = namedRadio("RadioButton3", QStringLiteral("Freie Konfiguration"));
    configureButton_ = namedButton("fbbtnAscii", QStringLiteral("Konfigurieren..."));
    auto* compositionLayout = new QVBoxLayout(compositionGroup_);
    compositionLayout->addWidget(allLines_);
    compositionLayout->addWidget(perNetwork_);
    auto* freeRow = new QHBoxLayout;
    freeRow->addWidget(definitions_);
    freeRow->addStretch();
    freeRow->addWidget(configureButton_);
    // Adding the row gives definitions_ the group box as its parent, like the two buttons above
    // it; without that it would not switch off when one of them is chosen.
    compositionLayout->addLayout(freeRow);

    resetFlags_ = namedCheckBox("cbResetFlags", QStringLiteral("Exportflags zurücksetzen"), false);

    auto* ok = namedButton("Button1", QStringLiteral("Ok"));
    ok->setDefault(true);
    auto* cancel = namedButton("Button2", QStringLiteral("Abbruch"));
    auto* help = namedButton("Button3", QStringLiteral("Hilfe"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);

    auto* groups = new QHBoxLayout;
    groups->addWidget(exportGroup);
    groups->addWidget(formatGroup_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(autoReadout_);
    layout->addWidget(online_);
    layout->addLayout(groups);
    layout->addWidget(folderGroup);
    layout->addWidget(compositionGroup_);
    layout->addWidget(resetFlags_);
    layout->addLayout(buttons);

    // No signal is connected yet, so checking the buttons here does not reach EnOrDisableAll; the
    // explicit call afterwards sets the initial states.
    LoadSettings();
    EnOrDisableAll();

    // Watching one button of the pair is enough: choosing extended_ switches standard_ off, which
    // emits its toggled signal too. The same holds for definitions_ and its two neighbours.
    connect(standard_, &QRadioButton::toggled, this, [this] { EnOrDisableAll(); });
    connect(definitions_, &QRadioButton::toggled, this, [this] { EnOrDisableAll(); });
    connect(configureButton_, &QPushButton::clicked, this, &TfrmExtExport::fbbtnAsciiClick);
    connect(browse, &QPushButton::clicked, this, &TfrmExtExport::chooseFolder);
    connect(ok, &QPushButton::clicked, this, &TfrmExtExport::Button1Click);
    // reject is virtual, so this connection ends in the override below and its restoring steps
    // run.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { foundation::dialogs::ShowHelpTopic(kHelpContext); });

    auto* wizard = new foundation::text::ui::TLanguageWizard(this, QStringLiteral("TfrmExtExport"));
    wizard->Loaded();
}

// A format outside 0 to 3 checks none of the four format buttons. Unless the user picks one,
// SaveSettings then stores the format a new ExportSettings starts with.
void TfrmExtExport::LoadSettings() {
    const ExportSettings s = readExportSettings();
    autoReadout_->setChecked(s.afterAutomaticReadout);
    online_->setChecked(s.duringMeasurement);
    (s.extended ? extended_ : standard_)->setChecked(true);
    if (s.format >= 0 && s.format < 4) {
        formats_[s.format]->setChecked(true);
    }
    folder_->setText(s.folder);
    switch (s.composition) {
        case ExportComposition::AllLinesInOneFile:
            allLines_->setChecked(true);
            break;
        case ExportComposition::PerNetwork:
            perNetwork_->setChecked(true);
            break;
        case ExportComposition::Definitions:
            definitions_->setChecked(true);
            break;
    }
    resetFlags_->setChecked(s.resetFlags);
}

// Reads the disabled groups as well, so choosing the standard export does not lose the format and
// composition shown for the extended one.
void TfrmExtExport::SaveSettings() {
    ExportSettings s;
    s.afterAutomaticReadout = autoReadout_->isChecked();
    s.duringMeasurement = online_->isChecked();
    s.extended = extended_->isChecked();
    for (int i = 0; i < 4; ++i) {
        if (formats_[i]->isChecked()) {
            s.format = static_cast<std::int16_t>(i);
        }
    }
    // Blanks around the path are cut off, and a path of blanks alone is stored as empty.
    s.folder = folder_->text().trimmed();
    s.composition = perNetwork_->isChecked()    ? ExportComposition::PerNetwork
                    : definitions_->isChecked() ? ExportComposition::Definitions
                                                : ExportComposition::AllLinesInOneFile;
    s.resetFlags = resetFlags_->isChecked();
    writeExportSettings(s);
}

void TfrmExtExport::EnOrDisableAll() {
    const bool extended = !standard_->isChecked();
    formatGroup_->setEnabled(extended);
    compositionGroup_->setEnabled(extended);
    // Needs both conditions: with the extended export and "Alle Kanäle in eine Datei" the group is
    // enabled but this button is not.
    configureButton_->setEnabled(extended && definitions_->isChecked());
}

// The order matters: first the collection is determined, then its checkpoint taken, then the
// editor opened. With a foreign callback and no collection, collection_ stays null, no checkpoint
// is made, and Ok stores the settings only.
void TfrmExtExport::fbbtnAsciiClick() {
    // The program's collection, taken only when it is edited.
    if (programDefinitions_)
        collection_ = &ExportCollection();
    // Taken at the first click only. After a second round of editing, a cancel therefore still
    // goes back to the state before the first one.
    if (definitionsAsFound_ == nullptr && collection_ != nullptr)
        definitionsAsFound_ = std::make_unique<DefinitionsCheckpoint>(*collection_);
    // With no definitions left the free configuration has nothing to export. Checking allLines_
    // switches definitions_ off, and its toggled signal then disables the configure button through
    // EnOrDisableAll.
    if (configure_(this) == 0) {
        allLines_->setChecked(true);
    }
}

void TfrmExtExport::reject() {
    // Null as long as no collection was opened for editing, in which case there is nothing to put
    // back.
    if (definitionsAsFound_ != nullptr)
        definitionsAsFound_->restore();
    // backupFolder_ is initialised before the constructor's body runs, hence before LoadSettings
    // reads the settings, so it knows the folder's state from before that read.
    backupFolder_.restore();
    QDialog::reject();
}

void TfrmExtExport::Button1Click() {
    try {
        SaveSettings();
        // A checkpoint exists only if collection_ was set, so the pointer is valid here. Without
        // one the definition files are not written.
        if (definitionsAsFound_ != nullptr)
            collection_->SaveToFile();
    } catch (const std::exception& e) {
        namespace fd = foundation::dialogs;
        fd::ShowMessageBox(QString::fromLocal8Bit(e.what()), fd::mt::Error, fd::mb::OK, true, 0);
        // Returning without accept keeps the dialog open with its entries and the checkpoint, so
        // the user can try again or cancel.
        return;
    }
    accept();
}

void TfrmExtExport::chooseFolder() {
    // Qt's own dialog, so that its texts follow the program's language.
    const QString chosen = QFileDialog::getExistingDirectory(
        this, QString(), folder_->text(), QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    // The folder dialog answers an empty string when it is cancelled; the path in the field then
    // stays.
    if (!chosen.isEmpty()) {
        folder_->setText(chosen);
    }
}

}  // namespace reports::exports::ui
