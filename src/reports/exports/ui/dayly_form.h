#pragma once
// "Dateien zeitbezogen speichern als...": the period of the periodic data files, the online text
// export and where it goes, the backup of the last files, and the printout at every file change.
// With the fixed-online-file installation the options name one text file and the backup folder
// instead of the export folder. "&Ok" stores everything and sets saving after every cycle.

#include "foundation/settings/settings_checkpoint.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace reports::exports::ui {

// The installation's switches and the user's rights the dialog depends on.
struct DaylyOptions {
    bool tolvarVariant = false;    // one fixed online text file and a backup folder
    bool dunmoreVariant = false;   // the printout at a file change exists
    bool talvenorVariant = false;  // the administrator may change the printout
    bool systemOpen = false;       // the user accounts report the system open
    bool administrator = false;    // and the active user an administrator
};

class TfrmDayly : public QDialog {
    Q_OBJECT

public:
    explicit TfrmDayly(const DaylyOptions& options = {}, QWidget* parent = nullptr);

    // "&Ok": stores the settings and closes. Shows the error and stays open when the program INI file
    // cannot be written.
    void OKBtnClick();
    // "&Abbruch" (also Esc and the window's close): no backup folder that reading the settings made.
    void reject() override;

private:
    void FormCreate();
    void saveSettings();
    void chooseExportFolder();
    // "Wählen" of the file name.
    void BitBtn1Click();
    void chooseBackupFolder();

    DaylyOptions options_;
    foundation::settings::FolderCheckpoint backupFolder_{
        foundation::settings::FolderCheckpoint::kBackupFolderKind};
    QRadioButton* periods_[3] = {};
    QGroupBox* printGroup_ = nullptr;
    QCheckBox* print_ = nullptr;
    // Standard page.
    QLineEdit* folder_ = nullptr;
    QCheckBox* onlineAscii_ = nullptr;
    // Fixed-file page.
    QLineEdit* fileName_ = nullptr;
    QCheckBox* fixedOnlineAscii_ = nullptr;
    QLineEdit* backupPath_ = nullptr;
    QCheckBox* backup_ = nullptr;
};

}  // namespace reports::exports::ui
