#pragma once
// `TfrmIxonZyklus`: shows the measuring cycle the network allows and sets how the data are saved
// automatically while measuring: never, after a number of cycles, or in time-related files. Every
// change of the saving goes at once into the dialog's draft of the settings, so the program saves by
// it at once, also what the time-related files dialog stores on its OK; the file is written at OK,
// which also sets the measuring cycle. Cancel drops the draft, and leaves no backup folder that
// reading those settings made. Modal.

#include "devconfig/save_cycle.h"
#include "foundation/settings/settings_checkpoint.h"
#include "foundation/settings/settings_draft.h"

#include <QDialog>

#include <functional>

class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace logger::tables {
class TSystemtabelle;
}

namespace devconfig::ui {

class TfrmIxonZyklus : public QDialog {
    Q_OBJECT
public:
    // The time-related files dialog: true for OK. Without it that choice is disabled.
    using PeriodicFilesDialog = std::function<bool(QWidget* parent)>;
    TfrmIxonZyklus(const logger::tables::TSystemtabelle& tables, PeriodicFilesDialog periodicFiles,
                   QWidget* parent = nullptr);

    QSpinBox* cycleEdit() const { return cycle_; }
    QLineEdit* cyclesEdit() const { return cycles_; }
    QRadioButton* neverButton() const { return never_; }
    QRadioButton* afterButton() const { return after_; }
    QRadioButton* partButton() const { return part_; }
    SaveMode mode() const { return mode_; }

    void SetSaveAfterFields();
    void SetSave(SaveMode mode);
    // The cycles field when left: true when accepted (and written).
    bool SaveCycleValidate();
    void SaveNeverClick();
    void SaveAfterClick();
    // Pressing the time-related choice: the dialog opens once the press is over.
    void SavePartMouseDown();
    // OK: the measuring cycle becomes the shown one.
    void BitBtn4Click();
    // Cancel (also Esc and the window's close): the saving as the dialog found it.
    void reject() override;

private:
    void WMPARTSAVEENTER(SaveMode remembered);
    void writeSettings();

    PeriodicFilesDialog periodicFiles_;
    // What the dialog and the time-related files dialog write waits here for the OK.
    foundation::settings::SettingsDraft draft_;
    foundation::settings::FolderCheckpoint backupFolder_{
        foundation::settings::FolderCheckpoint::kBackupFolderKind};
    foundation::settings::SaveSettings settings_;
    SaveMode mode_ = SaveMode::Never;
    QSpinBox* cycle_ = nullptr;
    QLineEdit* cycles_ = nullptr;
    QRadioButton* never_ = nullptr;
    QRadioButton* after_ = nullptr;
    QRadioButton* part_ = nullptr;
};

// The cycle settings over the active window, on the program's tables (the cycle settings form call);
// the time-related choice opens periodicFiles.
void showCycleSettings(const TfrmIxonZyklus::PeriodicFilesDialog& periodicFiles = {});

}  // namespace devconfig::ui
