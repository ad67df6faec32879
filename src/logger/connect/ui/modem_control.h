#pragma once
// The modem monitor "Modem-Monitor": a small always-on-top window beside a modem connection that
// shows the modem's reply lines, the remaining dial time and a button that cancels the dial. It stays
// usable while a modal window of the program is open, and closes only when its connection lets it.

#include "foundation/dialogs/modal_wing.h"

#include <QPointer>
#include <QWidget>

#include <functional>

#include "logger/connect/modem_dialler.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace logger::connect {

class TfrmModemControl : public QWidget {
    Q_OBJECT
public:
    explicit TfrmModemControl(QWidget* parent = nullptr);
    ~TfrmModemControl() override;

    // What the cancel button calls.
    void setCancel(std::function<void()> cancel) { cancel_ = std::move(cancel); }

    // The display of the dialogue's events (main thread).
    void receiveLine(const QString& line);
    void OnStartDialCount();
    void OnDialCount(int remainingSeconds);
    void OnEndDialCount();
    void SetConnected();
    void SetDisConnected();
    // Lets the window close (the connection frees it).
    void allowClose() { mayClose_ = true; }

    bool connectedLook() const { return connected_; }
    QPlainTextEdit* replies() const { return memo_; }
    QPushButton* cancelButton() const { return cancelButton_; }
    QLabel* answerLabel() const { return answerLabel_; }
    QLabel* remainingLabel() const { return remaining_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void setLook(bool connected);

    QLabel* answerLabel_;
    QPlainTextEdit* memo_;
    QPushButton* cancelButton_;
    QLabel* dialTimeLabel_;
    QLabel* remaining_;
    std::function<void()> cancel_;
    bool dialling_ = false;
    bool connected_ = false;
    bool mayClose_ = false;
    foundation::dialogs::ModalWing wing_;  // keeps the window usable under a modal dialog
};

// The monitor of a connection as the modem dialogue uses it (TModemDialler::MonitorFactory): the
// window is made on the main thread and shown at once; the hooks post every event to it, from any
// thread, and close frees it.
ModemMonitorHooks makeModemMonitor(TBasisConnection& connection, std::function<void()> cancel);

}  // namespace logger::connect
