/*
 * Lets the user choose the period of the data files, the printout and the online text export, and
 * stores the choice on OK. The constructor builds one of two option pages, FormCreate fills it
 * from the stored settings, and the chooser slots change only the fields on screen. OKBtnClick
 * writes everything through saveSettings and closes on success; reject puts the backup folder back
 * as it was. Since the page not built leaves its pointers null, each method that touches page
 * fields has to belong to that page or test tolvarVariant first.
 */
#include "reports/exports/ui/dayly_form.h"

#include "foundation/dialogs/file_dialogs.h"
#include "foundation/dialogs/help_topic.h"
#include "foundation/dialogs/message_box.h"
#include "foundation/settings/accessors.h"
#include "foundation/settings/folders.h"
#include "foundation/settings/ini.h"
#include "foundation/text/ui/form_registry.h"
#include "foundation/text/ui/language_wizard.h"
#include "reports/exports/export_settings.h"
#include "reports/print/ui/form_parts.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

VRG_REGISTER_FORM("reports", reports::exports::ui::TfrmDayly)

namespace reports::exports::ui {

namespace {

namespace fs = foundation::settings;
using reports::print::namedButton;
using reports::print::namedCheckBox;

constexpr int kDaylyHelpContext = 8050;
constexpr int kExportFolder = 3;

QRadioButton* periodButton(const char* name, const QString& text) {
    auto* r = new QRadioButton(text);
    r->setObjectName(QString::fromLatin1(name));
    return r;
}

// The user can't type here, so a path changes only through FormCreate or one of the choosers.
QLineEdit* readOnlyField(const char* name) {
    auto* field = new QLineEdit;
    field->setObjectName(QString::fromLatin1(name));
    field->setReadOnly(true);
    return field;
}

QLabel* label(const char* name, const QString& text) {
    auto* l = new QLabel(text);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// Qt's own dialog, so that its texts follow the program's language.
QString chooseFolder(QWidget* parent, const QString& start) {
    // Cancelling gives an empty string, which both callers take as "keep the present path".
    return QFileDialog::getExistingDirectory(parent, QString(), start,
                                             QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
}

}  // namespace

// Order matters here: the widgets come first, then FormCreate, which dereferences them, then the
// button connections and last the language wizard, which gets the finished dialog.
TfrmDayly::TfrmDayly(const DaylyOptions& options, QWidget* parent) : QDialog(parent), options_(options) {
    setObjectName(QStringLiteral("frmDayly"));
    setWindowTitle(QStringLiteral("Dateien zeitbezogen speichern als..."));

    auto* periodGroup = new QGroupBox(QStringLiteral("Zeitraum wählen"));
    periodGroup->setObjectName(QStringLiteral("RadioGroup1"));
    auto* periodLayout = new QVBoxLayout(periodGroup);
    // The array index is the stored period number: 0 for days, 1 for weeks, 2 for months.
    // FormCreate and saveSettings both rely on it, so a reordering here would change the meaning
    // of stored settings.
    periods_[0] = periodButton("rbTage", QStringLiteral("Tagesdateien"));
    periods_[1] = periodButton("rbWochen", QStringLiteral("Wochendateien"));
    periods_[2] = periodButton("rbMonate", QStringLiteral("Monatsdateien"));
    for (QRadioButton* r : periods_)
        periodLayout->addWidget(r);

    printGroup_ = new QGroupBox(QStringLiteral("Auto-Ausdruck"));
    printGroup_->setObjectName(QStringLiteral("GroupBox2"));
    print_ = namedCheckBox("cbPrint", QStringLiteral("Drucken der Y/t-Dias / Eventlisten bei Dateiwechsel"),
                           false);
    (new QVBoxLayout(printGroup_))->addWidget(print_);

    auto* optionsGroup = new QGroupBox(QStringLiteral("Optionen"));
    optionsGroup->setObjectName(QStringLiteral("GroupBox1"));
    auto* optionsLayout = new QGridLayout(optionsGroup);
    // Only one branch runs, so folder_ and onlineAscii_ exist on the standard page alone, and the
    // file name, backup fields and their box on the other alone. A new use of any of them needs
    // the same test of tolvarVariant.
    if (!options_.tolvarVariant) {
        folder_ = readOnlyField("edAsciiPfad");
        auto* browse = namedButton("btnAsciiPfad", QStringLiteral("..."));
        onlineAscii_ = namedCheckBox("cbOnlineAscii",
                                     QStringLiteral("ASCII-Datei während Online-Messung speichern"), false);
        optionsLayout->addWidget(label("Label1", QStringLiteral("Pfad für ASCII-Dateien:")), 0, 0, 1, 2);
        optionsLayout->addWidget(folder_, 1, 0);
        optionsLayout->addWidget(browse, 1, 1);
        optionsLayout->addWidget(onlineAscii_, 2, 0, 1, 2);
        connect(browse, &QPushButton::clicked, this, &TfrmDayly::chooseExportFolder);
    } else {
        fileName_ = readOnlyField("edDateiname");
        auto* chooseFile = namedButton("BitBtn1", QStringLiteral("Wählen"));
        fixedOnlineAscii_ = namedCheckBox(
            "cbFixedOnlineAscii", QStringLiteral("ASCII-Datei während Online-Messung speichern"), false);
        backupPath_ = readOnlyField("edSicherungspfad");
        auto* chooseBackup = namedButton("BitBtn2", QStringLiteral("Wählen"));
        backup_ = namedCheckBox("cbBackup", QStringLiteral("Backupfunktion der letzten 5 Dateien aktivieren"),
                                false);
        optionsLayout->addWidget(label("Label2", QStringLiteral("Dateiname für Online-ASCII-Datei wählen:")),
                                 0, 0, 1, 2);
        optionsLayout->addWidget(fileName_, 1, 0);
        optionsLayout->addWidget(chooseFile, 1, 1);
        optionsLayout->addWidget(fixedOnlineAscii_, 2, 0, 1, 2);
        optionsLayout->addWidget(label("Label3", QStringLiteral("Pfad für die Sicherungsdateien:")), 3, 0, 1,
                                 2);
        optionsLayout->addWidget(backupPath_, 4, 0);
        optionsLayout->addWidget(chooseBackup, 4, 1);
        optionsLayout->addWidget(backup_, 5, 0, 1, 2);
        connect(chooseFile, &QPushButton::clicked, this, &TfrmDayly::BitBtn1Click);
        connect(chooseBackup, &QPushButton::clicked, this, &TfrmDayly::chooseBackupFolder);
    }
    // The path column takes the spare width, while the chooser buttons in column 1 keep their
    // size.
    optionsLayout->setColumnStretch(0, 1);

    auto* ok = namedButton("OKBtn", QStringLiteral("&Ok"));
    // Enter triggers this button.
    ok->setDefault(true);
    auto* cancel = namedButton("CancelBtn", QStringLiteral("&Abbruch"));
    auto* help = namedButton("HelpBtn", QStringLiteral("&Hilfe"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(periodGroup);
    layout->addWidget(printGroup_);
    layout->addWidget(optionsGroup);
    layout->addLayout(buttons);
    setMinimumWidth(420);

    FormCreate();

    connect(ok, &QPushButton::clicked, this, &TfrmDayly::OKBtnClick);
    // reject is virtual, so this pointer to the base method still ends up in TfrmDayly::reject and
    // its restore.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { foundation::dialogs::ShowHelpTopic(kDaylyHelpContext); });

    auto* wizard = new foundation::text::ui::TLanguageWizard(this, QStringLiteral("TfrmDayly"));
    wizard->Loaded();
}

void TfrmDayly::FormCreate() {
    const bool print = readPrintPartFiles();
    // Reading these settings can create the backup folder. The backupFolder_ member is initialised
    // before the constructor body calls FormCreate, so its checkpoint precedes this read and
    // reject can undo the effect.
    const fs::PeriodicSettings periodic = fs::DaylyGetSave();
    // A stored period outside 0 to 2 selects the first button; 5, for example, shows daily files.
    // Without the check the index would run past the array.
    periods_[periodic.period >= 0 && periodic.period <= 2 ? periodic.period : 0]->setChecked(true);
    // One setting serves both pages: the standard page treats it as a folder, the fixed-file page
    // as the full name of the text file.
    const QString exportSetting = fs::welcherPfad(kExportFolder, false);
    if (!options_.tolvarVariant) {
        // The export makes its folder when it first writes, so a folder still missing is the one in
        // use and shown as such; a file of that name (the fixed online file of the other page)
        // cannot be a folder and is not offered.
        const QFileInfo exportFolder(exportSetting);
        // Three cases: an existing folder and a path with nothing there are both shown, while a
        // path that leads to a file leaves the field empty.
        if (exportFolder.isDir() || !exportFolder.exists())
            folder_->setText(exportSetting);
        onlineAscii_->setChecked(periodic.useAscii);
    } else {
        fileName_->setText(exportSetting);
        fileName_->setToolTip(exportSetting);
        fixedOnlineAscii_->setChecked(periodic.useAscii);
        backupPath_->setText(periodic.backupPath);
        backup_->setChecked(periodic.useBackup);
    }
    printGroup_->setVisible(options_.dunmoreVariant);
    // All three conditions are needed to change the printout. Visibility hangs on dunmoreVariant
    // alone, so the group can be visible but disabled.
    const bool mayChangePrint = options_.talvenorVariant && options_.systemOpen && options_.administrator;
    print_->setEnabled(mayChangePrint);
    print_->setChecked(mayChangePrint && print);
    // Comes after the group is shown or hidden, so that the height fits what is visible.
    adjustSize();
}

void TfrmDayly::chooseExportFolder() {
    const QString chosen = chooseFolder(this, folder_->text());
    // Nothing is stored yet; the new path reaches the settings only through saveSettings.
    if (!chosen.isEmpty())
        folder_->setText(chosen);
}

void TfrmDayly::BitBtn1Click() {
    foundation::dialogs::FileKind asciiFiles{{QStringLiteral("Ascii-Dateien (*.TXT)")},
                                             QStringLiteral("TXT")};
    auto dialog = foundation::dialogs::makeFileDialog(this, foundation::dialogs::FileDialogMode::Save,
                                                      fileName_->text(), asciiFiles);
    // No written file is chosen without asking: the online export writes the chosen file anew every
    // cycle, so what it held is gone after the first cycle of a measurement.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return;
    // selectedFiles returns a temporary list, so the name is copied into a value here and not kept
    // as a reference into it.
    const QString chosen = dialog->selectedFiles().constFirst();
    fileName_->setText(chosen);
    // The tooltip carries the full path, which may be longer than the field can show.
    fileName_->setToolTip(chosen);
}

void TfrmDayly::chooseBackupFolder() {
    const QString chosen = chooseFolder(this, backupPath_->text());
    if (!chosen.isEmpty())
        backupPath_->setText(chosen);
}

// Runs from OKBtnClick alone, which catches what the writes throw. The steps aren't undone on
// failure, so values stored before an exception stay stored.
void TfrmDayly::saveSettings() {
    writePrintPartFiles(print_->isChecked());
    // Radio buttons in one group exclude each other, so the loop finds at most one; with none
    // checked the period stays 0.
    int period = 0;
    for (int i = 0; i < 3; ++i) {
        if (periods_[i]->isChecked())
            period = i;
    }
    // The standard page has no backup fields, yet DaylySetSave takes all four values together. The
    // present path and switch are read here and passed back, so that an OK on that page doesn't
    // wipe them.
    const fs::PeriodicSettings current = fs::keptPeriodicSettings();
    if (!options_.tolvarVariant) {
        fs::SetWelcherPfad(kExportFolder, folder_->text());
        fs::DaylySetSave(period, onlineAscii_->isChecked(), current.backupPath, current.useBackup);
    } else {
        // Stores a file name under the folder kind that the standard page uses for a directory.
        fs::SetWelcherPfad(kExportFolder, fileName_->text());
        fs::DaylySetSave(period, fixedOnlineAscii_->isChecked(), backupPath_->text(), backup_->isChecked());
    }
    fs::DaylyGetSave();
    // Periodic files are saved after every cycle whatever the count of cycles says: the count and its
    // switch stay as the user set them, for the day the document is saved by cycles again.
}

// The restore belongs to cancelling only: accept doesn't pass through here, so a folder made while
// reading the settings stays after OK.
void TfrmDayly::reject() {
    backupFolder_.restore();
    QDialog::reject();
}

void TfrmDayly::OKBtnClick() {
    // Caught here because Qt doesn't support exceptions leaving a slot. The return skips accept,
    // so the dialog keeps the user's entries for another try.
    try {
        saveSettings();
    } catch (const std::exception& e) {
        namespace fd = foundation::dialogs;
        fd::ShowMessageBox(QString::fromLocal8Bit(e.what()), fd::mt::Error, fd::mb::OK, true, 0);
        return;
    }
    accept();
}

}  // namespace reports::exports::ui
