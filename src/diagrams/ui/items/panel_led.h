#pragma once
// `THRLED`: the function-panel display: a digital value display with which an operator runs the
// measurement of its line locally. Restart, pause (ended automatically after 60 seconds) and trend
// buttons under the digits, a lamp at the lower right for the line's run state that flashes red
// while an alarm of the line is pending, and an up/down spinner that shows the line's upper or
// lower limit while it is held. Run-state changes go to the line (so every display of the line
// follows) and into the event log as user actions. The function panel drives the lamp's blinking
// (`ToggleAlarm`, `DoPaintPause`). It keeps its trend window's axis settings in its LED record.
// Main thread only.

#include "diagrams/items/led_record.h"
#include "diagrams/ui/items/led_display.h"
#include "platform/tick_clock.h"

#include <QPointer>

#include <optional>

namespace foundation::dialogs {
class TMySpinButton;
}

namespace diagrams::ui {

class THRLED : public TLED {
    Q_OBJECT
public:
    enum RunState : std::uint8_t { kNoMeasurement = 0, kMeasuring = 1, kStopped = 2, kPaused = 3 };
    enum Tag : int { kRestart = 120, kPause = 123, kTrend = 124 };
    static constexpr std::int64_t kPauseSeconds = 60;

    explicit THRLED(QWidget* parent = nullptr);
    ~THRLED() override;

    std::uint8_t runState() const { return runState_; }
    bool alarmOpen() const { return alarmOpen_; }
    // The lamp's bitmap cache code: 14 off, 15 measuring, 16 stopped, 17 paused, 18 alarm.
    int lampCode() const { return lampCode_; }
    QRect lampRect() const;
    foundation::controls::TMultiDiaSpeedButton* restartButton() const { return restart_; }
    foundation::controls::TMultiDiaSpeedButton* pauseButton() const { return pause_; }
    foundation::controls::TMultiDiaSpeedButton* trendButton() const { return trend_; }
    foundation::dialogs::TMySpinButton* limitSpinner() const { return spinner_; }
    const items::TrendSettings& trendSettings() const { return trendSettings_; }
    TDiaBasis* trendWindow() const { return trendWindow_; }

    // The function panel's handlers (`RunNotify`, `AlarmNotify`).
    NotifyEvent OnRunState;
    std::function<void(THRLED& sender, bool raised)> OnAlarm;

    bool AddALine(TDLine* line, int* count = nullptr) override;
    void deleteALine(TDLine* line) override;
    // The line's alarm-message state: 0 an alarm is pending, anything else none.
    void InComeingAlert(TDLine& line, std::uint8_t state);
    // The line's run state, set by this or any other display of the line.
    void NotifyRunState(TDLine& line, std::uint8_t state);

    void StartMessung() override;
    void BeendeMessung() override;
    void UpdateForAdded(TDLine& line, std::int32_t first, std::int32_t last) override;
    void SetZahl(double value) override;
    void UpdateVisibles() { SetTastenStatus(); }

    // A press of the restart, pause or trend button.
    void TagCom(int tag);
    virtual void SetTastenStatus();

    void ShowgwMin();
    void ShowGwMax();
    void ShowNormal();
    // The spinner: 0 none, 2 up, 3 down.
    void OvcSClick(int spinState);

    void DoPaintAlarm(std::uint8_t phase);
    void ToggleAlarm(std::uint8_t phase);
    // The panel's pause blink tick: ends a pause whose 60 seconds have run out.
    void DoPaintPause(std::uint8_t phase);

    void CalcWidthAndHeight() override;
    QString GetHint(QPoint pos) const override;

    void ShowTrend();
    void SaveTrendSettings();

    void setExtraInfos(const items::LedRecord& record) override;
    void getExtraInfos(items::LedRecord& record) const override;

protected:
    void DrawPastBrokenAndInjured(QPainter& painter, TDLine* line) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Mode 1 the lower, 2 the upper limit.
    void showLimit(std::uint8_t mode);
    void placeButtons();
    void setLamp(int code);
    // The lamp of the run state, only while no alarm message is pending.
    void runStateLamp();
    void setLinesRunState(std::uint8_t state);
    void AddEvent(std::uint8_t action);
    void TrendEnde();

    foundation::controls::TMultiDiaSpeedButton* restart_ = nullptr;
    foundation::controls::TMultiDiaSpeedButton* pause_ = nullptr;
    foundation::controls::TMultiDiaSpeedButton* trend_ = nullptr;
    foundation::dialogs::TMySpinButton* spinner_ = nullptr;
    std::uint8_t runState_ = kNoMeasurement;
    std::optional<platform::TickTimer> pauseTimeout_;
    bool trendShown_ = false;
    QPointer<TDiaBasis> trendWindow_;
    std::uint8_t alertState_ = 1;
    bool alarmOpen_ = false;
    std::uint8_t blinkPhase_ = 0;
    bool checkRights_ = true;
    items::TrendSettings trendSettings_;
    int lampCode_ = 14;
    bool automaticRestart_ = false;
};

}  // namespace diagrams::ui
