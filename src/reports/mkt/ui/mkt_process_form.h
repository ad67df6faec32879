#pragma once
// `TfrmMKTProcess` ("MKT-Report"): the first program copy's window while the MKT job copy runs. It
// shows the job's messages (errors in bold), lets the user cancel the job while the job allows it,
// steps aside when the job shows its report, and, once the job has shown it, ends the job after
// 3000 ms. What ending the job means and
// whether cancelling needs a question are the main window's (the handlers).
//
// Main thread only.

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

namespace foundation::app {
class TimerPool;
}

namespace reports::mkt::ui {

class TfrmMKTProcess : public QDialog {
    Q_OBJECT

public:
    // The timer runs in the program's shared timer pool.
    explicit TfrmMKTProcess(QWidget* parent = nullptr);
    ~TfrmMKTProcess() override;

    std::function<void()> OnTerminate;
    // True when the job may be ended without asking the user.
    std::function<bool()> OnCouldCloseWithoutQuestion;

    void SetNewMessage(const QString& text);
    void SetNewErrMessage(const QString& text);
    void SetTerminateButtonVisible(bool enabled);
    // Starts the 3000 ms timer whose first tick runs the terminate handler.
    void InstallTimer();
    bool timerInstalled() const { return timer_ >= 0; }

    // A message of the job (codes 1 to 8): 1 a message, 8 an error, 2 and 3 the cancel button off
    // and on, 6 the timer, 7 the report shows in the job's preview (this window leaves the screen).
    void jobMessage(int code, const QString& text);

    // "Abbrechen".
    void Button1Click();
    bool ShallCloseSecondProcess();

    QLabel* messageLine() const { return message_; }
    QPushButton* cancelButton() const { return cancel_; }

private:
    void showMessage(const QString& text, bool bold);

    foundation::app::TimerPool* pool_;
    int timer_ = -1;
    QLabel* message_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace reports::mkt::ui
