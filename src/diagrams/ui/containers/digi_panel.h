#pragma once
// `TCustomDigiPanel`: the function panel (kind 6): a digital display diagram of function-panel
// displays (`THRLED`) with a run-state lamp in its header bar that sums them up: green while all
// measure, white when one is stopped, yellow when one is paused, flashing red while any has an
// open alarm. Two 500 ms timers of the hub's timer pool drive the flashing (alarm) and the paused
// displays' blinking (pause) while a measurement runs; a tick that arrives while another tick of the
// same kind (of any panel) is handled is dropped. Main thread only.

#include "diagrams/ui/containers/digi_graph.h"
#include "diagrams/ui/items/panel_led.h"

namespace diagrams::ui {

class TCustomDigiPanel : public TCustomDigiGraph {
    Q_OBJECT
public:
    explicit TCustomDigiPanel(QWidget* parent = nullptr);
    ~TCustomDigiPanel() override;

    std::int32_t Kennung() const override;
    THRLED* GetLED(int index) const { return static_cast<THRLED*>(item(index)); }

    // 0 no measurement, 1 all measure, 2 one stopped, 3 one paused (none stopped).
    std::uint8_t runStatus() const { return runStatus_; }
    std::int16_t alarmCount() const { return alarmCount_; }
    bool alertTimerOn() const { return alertTimerOn_; }
    bool pauseTimerOn() const { return timerOn_; }
    // The lamp's bitmap cache code now: 14 off, 15 green, 16 white, 17 yellow, 18 red.
    int lampCode() const;
    // The lamp's rectangle at the lower right of the header bar.
    QRect lampRect() const;

    void RunNotify(TDiaBasis& sender);
    void AlarmNotify(TDiaBasis& sender, bool raised);
    // The user accounts opened or closed: every display checks its buttons.
    void CloseOpenChanged();
    // The tick handlers of the alarm and the pause timer.
    void Trigger();
    void NormalTrigger();

    void StartMessung() override;
    void BeendeMessung() override;

protected:
    TDiaBasis* makeItem() override;
    void paintAfter(QPainter& painter) override;
    void updateItemVisibles(TDiaBasis& item) override;

private:
    void InstallTimer();
    void DeInstallTimer();
    void InstallAlertTimer();
    void DeInstallAlertTimer();
    // Removes the alarm timer without summing up the run states again.
    void removeAlertTimer();

    std::uint8_t runStatus_ = 0;
    std::int16_t alarmCount_ = 0;
    bool alertTimerOn_ = false;
    int alertTimerHandle_ = -1;
    bool timerOn_ = false;
    int timerHandle_ = -1;
    bool alarmPhase_ = false;
    bool pausePhase_ = false;
};

using TPanelGraph = TCustomDigiPanel;

}  // namespace diagrams::ui
