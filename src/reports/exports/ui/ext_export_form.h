#pragma once
// "Definition der Exporte": which text export runs (standard or extended), the period of its files,
// how its lines are put together, when it runs and where its files go. "Konfigurieren..." edits the
// named definitions of the free configuration; leaving that with no definitions chooses "Alle
// Kanäle in eine Datei". "Ok" stores the settings and the definitions "Konfigurieren..." changed,
// whose own OK only keeps them; "Abbruch" leaves the settings and the definitions' files untouched.

#include "foundation/settings/settings_checkpoint.h"
#include "reports/exports/definitions_checkpoint.h"

#include <QDialog>

#include <functional>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace reports::exports::ui {

class TfrmExtExport : public QDialog {
    Q_OBJECT

public:
    // Opens the definition dialog modally and answers how many definitions exist afterwards; by
    // default "Exportkonfiguration" over the program's collection.
    using ConfigureDefinitions = std::function<int(QWidget* parent)>;

    // definitions: the collection "Konfigurieren..." edits, put back as it was by a cancel; the
    // program's with the default definition dialog, none with another one unless given.
    explicit TfrmExtExport(QWidget* parent = nullptr, ConfigureDefinitions configure = {},
                           tExportCollection* definitions = nullptr);

    void fbbtnAsciiClick();
    // "Ok": stores the settings and the definitions changed through "Konfigurieren...", and closes.
    void Button1Click();
    // "Abbruch" (also Esc and the window's close): the definitions as the dialog found them, and no
    // backup folder that reading the settings made.
    void reject() override;

private:
    void LoadSettings();
    void SaveSettings();
    void EnOrDisableAll();
    void chooseFolder();

    ConfigureDefinitions configure_;
    tExportCollection* collection_ = nullptr;
    bool programDefinitions_ = false;
    std::unique_ptr<DefinitionsCheckpoint> definitionsAsFound_;
    foundation::settings::FolderCheckpoint backupFolder_{
        foundation::settings::FolderCheckpoint::kBackupFolderKind};
    QCheckBox* autoReadout_ = nullptr;
    QCheckBox* online_ = nullptr;
    QRadioButton* standard_ = nullptr;
    QRadioButton* extended_ = nullptr;
    QGroupBox* formatGroup_ = nullptr;
    QRadioButton* formats_[4] = {};
    QLineEdit* folder_ = nullptr;
    QGroupBox* compositionGroup_ = nullptr;
    QRadioButton* allLines_ = nullptr;
    QRadioButton* perNetwork_ = nullptr;
    QRadioButton* definitions_ = nullptr;
    QPushButton* configureButton_ = nullptr;
    QCheckBox* resetFlags_ = nullptr;
};

}  // namespace reports::exports::ui
