#pragma once
// TfrmSaveScheduler (caption "Backupmodul"), the queue window of the backup module: the job list
// with a state picture per job, the toolbar and the menu "Einstellungen" to start and stop copying,
// clear the queue, choose the backup folder and put failed jobs back, a status light, and at the
// bottom the backup folder or, during a copy, the progress meter. It shows a SaveScheduler and hands
// the operator's commands to it.
//
// The window starts hidden. Minimising hides it; closing is refused unless the program was started
// by hand (then it may close, and ends the program).

#include <QMainWindow>
#include <QPointer>

class QAction;
class QLabel;
class QListWidget;
class QProgressBar;
class QToolButton;

namespace backup {
class SaveScheduler;
}

namespace backup::ui {

class StatusLight;

class TfrmSaveScheduler : public QMainWindow {
    Q_OBJECT

public:
    TfrmSaveScheduler(SaveScheduler& scheduler, bool mayClose, QWidget* parent = nullptr);
    // Keeps the window's position.
    ~TfrmSaveScheduler() override;

    // Shows the window and brings it to the front (the automation's Show).
    void ShowWindow();

    // The window's parts, for the tests.
    QListWidget* jobList() const { return list_; }
    QProgressBar* meter() const { return meter_; }
    QLabel* folderLabel() const { return folderLabel_; }
    QLabel* versionLabel() const { return version_; }
    StatusLight* light() const { return light_; }
    QToolButton* startButton() const { return startBtn_; }
    QToolButton* stopButton() const { return stopBtn_; }
    QAction* startStopItem() const { return startStopItem_; }

    // The operator's commands.
    void StartStopClick();
    void DeleteAllClick();
    void ChooseFolderClick();
    void ReactivateClick();
    void ListBox1DblClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void RefreshList();
    void showStopped(bool stopped);
    void relabel();
    void CopyStarted(qint64 total);
    void CopyProgress(qint64 bytes);
    void CopyFinished();
    // Runs a command of the operator; a failure goes to the error box.
    template <typename Command>
    void guarded(Command&& command);

    SaveScheduler& scheduler_;
    bool mayClose_;
    bool meterActive_ = false;
    qint64 total_ = 0;

    QListWidget* list_ = nullptr;
    QLabel* version_ = nullptr;
    QLabel* folderLabel_ = nullptr;
    QProgressBar* meter_ = nullptr;
    StatusLight* light_ = nullptr;
    QToolButton* startBtn_ = nullptr;
    QToolButton* stopBtn_ = nullptr;
    QAction* startStopItem_ = nullptr;
    QAction* browseCaption_ = nullptr;
};

}  // namespace backup::ui
