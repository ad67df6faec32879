#pragma once
// The automatic memory read-out: `TfrmAutoSpLesen` stores the schedule and its options,
// `TfrmRunAutoSP` shows the next query time and a log and asks the main window for a read-out at
// each due time (and at once, or a memory clearing first, when it opens).
//
// The main window's lock handler, the user accounts' access rule and the dialogs of later parts of
// the program (export definitions, serial settings, phone book) come through the hooks; a button
// whose hook is not set is disabled. "Modem benutzen" is written at each click and those dialogs
// store on their own OK, all into the dialog's draft of the settings, which reaches the file at
// "Starten" only; the cancel of `TfrmAutoSpLesen` drops it and puts back the export definitions.

#include "foundation/settings/settings_checkpoint.h"
#include "foundation/settings/settings_draft.h"
#include "logger/protocol/auto_readout.h"

#include <QDialog>

#include <functional>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QToolButton;
class QWidget;

namespace logger::protocol::ui {

struct AutoReadoutHooks {
    std::function<void()> exportDefinitions;     // the export-definition dialog, modal
    std::function<void()> serialSettings;        // the serial settings dialog, modal
    std::function<QString()> choosePhoneNumber;  // the phone book; empty: nothing chosen
    // The main window's lock handler: installed with a handler, removed with none.
    std::function<void(std::function<void(bool locked)>)> setLockHandler;
    // The access rule (system open and the user not a plain user), and its change notification.
    std::function<bool()> accessAllowed;
    std::function<void(std::function<void()>)> watchAccess;
    // The main window's close event.
    std::function<void()> closed;
    // What those dialogs store outside the settings file (the export definitions), kept when the
    // settings dialog opens; the function given back puts it back at a cancel.
    std::function<std::function<void()>()> keepStoredFiles;
};

class TfrmAutoSpLesen : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAutoSpLesen(AutoReadoutHooks hooks, QWidget* parent = nullptr);

    void Starten();
    QCheckBox* modem() const { return modem_; }
    QCheckBox* readOnStart() const { return readOnStart_; }
    QCheckBox* clearOnStart() const { return clearOnStart_; }
    QLineEdit* number() const { return number_; }
    int schedule() const;
    void setSchedule(int kind);
    // Cancel (also Esc and the window's close): the settings as the dialog found them.
    void reject() override;

private:
    void modemClicked();

    AutoReadoutHooks hooks_;
    // What the dialog and the dialogs it opens write waits here for "Starten".
    foundation::settings::SettingsDraft draft_;
    foundation::settings::FolderCheckpoint backupFolder_{
        foundation::settings::FolderCheckpoint::kBackupFolderKind};
    std::function<void()> putBackStoredFiles_;
    QButtonGroup* radioGroup1_;
    QCheckBox* modem_;
    QCheckBox* sync_;
    QCheckBox* readOnStart_;
    QCheckBox* clearOnStart_;
    QCheckBox* ascii_;
    QPushButton* configure_;
    QPushButton* interface_;
    QPushButton* numberButton_;
    QToolButton* smallNumberButton_;
    QWidget* numberPanel_;
    QLineEdit* number_;
};

class TfrmRunAutoSP : public QDialog {
    Q_OBJECT
public:
    // now: the system time at opening (the program's clock unless a test gives one).
    explicit TfrmRunAutoSP(AutoReadoutHooks hooks, std::function<std::int32_t()> now = {},
                           QWidget* parent = nullptr);
    ~TfrmRunAutoSP() override;

    void DoText(const QString& text);
    void Add(const QString& text);
    void DoLockOrUnLock(bool locked);
    // One timer tick (every second).
    void onTimer();
    const Schedule& schedule() const { return schedule_; }
    QPlainTextEdit* log() const { return memo_; }
    QToolButton* closeButton() const { return closeBtn_; }
    QToolButton* nextQueryButton() const { return nextQuery_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showNextQuery();
    void applyAccess();

    AutoReadoutHooks hooks_;
    std::function<std::int32_t()> now_;
    bool closable_ = true;
    Schedule schedule_;
    QToolButton* closeBtn_;
    QToolButton* nextQuery_;
    QPlainTextEdit* memo_;
    QLabel* status_;
    QTimer* timer_;
};

}  // namespace logger::protocol::ui
