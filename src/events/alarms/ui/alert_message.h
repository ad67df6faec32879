#pragma once
// TfrmAlertMessage: the window of one active alarm ("Alarm"). The active-alarm client creates one for
// every alarm it takes and hands it the record; the window writes the alarm's event, shows its data
// and its duration while it lasts, and lets the user acknowledge it with a text and silence the
// actuator relay. It is a tool window, and it exists (writes its event, waits for its
// acknowledgment) also when the alarm's line does not show alarm windows.
//
// Acknowledged by the user, by "Alle Alarme quittieren" of another window, by the unacknowledged-
// alarms dialog (through the main window's WM_USER+252 and Handlequit) or by the line itself
// (DirectQuit), the window removes its alarm from the active list, writes the end into the event and
// closes; it is freed when closed. Main thread only.

#include "events/store/event_record.h"
#include "foundation/app/alert_record.h"

#include <QWidget>

#include <cstdint>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace events {
class tEventFile;
}

namespace events::alarms {

class TfrmAlertMessage : public QWidget {
    Q_OBJECT
public:
    // Notebook pages.
    enum Page { kLimitPage = 0, kBreakPage = 1, kFailurePage = 2 };

    // `FormCreate`: a new window handle, the 500 ms refresh in the hub's timer pool, into the list of
    // alarm windows.
    explicit TfrmAlertMessage(QWidget* parent = nullptr);
    ~TfrmAlertMessage() override;

    // Connects the window to its alarm; with writeEvent set the alarm's event is written.
    void setAlertEvent(bool writeEvent, foundation::app::AlertRecord* record);
    // When the store's event of that handle is the one this window wrote, acknowledged elsewhere.
    // Answers the window's event handle.
    std::int32_t Handlequit(std::int32_t eventHandle);
    // The line's automatic acknowledgment (its value is back inside the limits).
    void DirectQuit();
    // "Alle Alarme quittieren" of another window: acknowledges this one with the text, without
    // cascading further.
    void AutoQuit(const QString& text);
    // Detaches the window from its line and record (program end).
    void AlertDestroy();
    // The line is destroyed: no command goes to it any more.
    void DLineDestroy();
    std::int32_t GetLastFiredTime() const;
    bool BinIchVoralarm() const { return preAlarm_; }
    void TryToCloseAlert();

    // Handlers.
    void BitBtn1Click();  // "Quittieren"
    void StummClick();    // "Relais Stumm"
    void PasswordBitBtnClick();
    void Edit1Change();
    void CanDoTrigger();

    std::int32_t windowHandle() const { return windowHandle_; }
    std::int32_t eventHandle() const { return eventHandle_; }
    // The alert handle of its alarm; -1 once the window let go of the record.
    std::int32_t alertHandle() const { return record_ ? record_->handle : -1; }
    bool acknowledged() const { return acknowledged_; }
    bool acknowledgedElsewhere() const { return acknowledgedElsewhere_; }
    int refreshTimer() const { return refreshTimer_; }
    int page() const;
    QLineEdit* userTextEdit() const { return userText_; }
    QCheckBox* ackAllBox() const { return ackAll_; }
    QPushButton* quitButton() const { return quit_; }
    QPushButton* muteButton() const { return mute_; }
    QPushButton* passwordButton() const { return password_; }
    QLabel* promptPanel() const { return prompt_; }
    QLabel* valuesLabel() const { return values_; }
    QLabel* durationLabel() const { return duration_[0]; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void build();
    void fillLabels();
    void nameTheKind();
    void setDuration(const QString& text);
    void stopRefresh();
    // While not acknowledged: the text and "Quittieren" take a logged-on user, "Passworteingabe ..."
    // shows while nobody is.
    void followOpenState();
    void setEndTime(std::int32_t lastFired);
    // The store's event under eventHandle_ while it is the one this window wrote, else nullptr (the
    // next document numbers its events afresh: the number may be another alarm's now). Under LockList.
    EventRecord* ownEvent(tEventFile& store) const;

    std::int32_t windowHandle_;
    foundation::app::AlertRecord* record_ = nullptr;
    bool mayClose_ = false;
    bool acknowledged_ = false;
    bool acknowledgedElsewhere_ = false;
    std::int32_t eventHandle_ = -1;
    EventRecord writtenEvent_;
    int refreshTimer_ = -1;
    std::int32_t alarmStart_ = 0;
    bool writeEvent_ = false;
    bool preAlarm_ = false;
    bool listed_ = false;
    // Raised while a measurement ran; once it has ended the duration and end time stay as they were.
    bool raisedWhileMeasuring_ = false;
    bool durationEnded_ = false;

    QStackedWidget* notebook_ = nullptr;
    QLabel* dateTime_[2] = {};
    QLabel* address_[2] = {};
    QLabel* description_[2] = {};
    QLabel* duration_[2] = {};
    QLabel* values_ = nullptr;
    QLabel* failureTime_ = nullptr;
    QLabel* restartTime_ = nullptr;
    QLabel* userTextLabel_ = nullptr;
    QLineEdit* userText_ = nullptr;
    QCheckBox* ackAll_ = nullptr;
    QLabel* prompt_ = nullptr;
    QPushButton* quit_ = nullptr;
    QPushButton* mute_ = nullptr;
    QPushButton* password_ = nullptr;
};

}  // namespace events::alarms
