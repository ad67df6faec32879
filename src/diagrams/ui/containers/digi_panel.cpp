/*
 * Runs a panel of displays that report run states and alarms back through callbacks, and condenses
 * both into one lamp. A run report makes the panel ask its displays again, while an alarm report
 * moves a counter that starts or stops the flashing tick. Each tick flips a phase bit and hands it
 * to the displays, so they blink in step. Starting and ending a measurement reset the counter and
 * both phases.
 */
#include "diagrams/ui/containers/digi_panel.h"

#include "diagrams/kinds.h"
#include "diagrams/ui/bitmap_cache.h"
#include "foundation/app/global_notify.h"
#include "foundation/app/timer_pool.h"

#include <QPainter>

#include <algorithm>
#include <functional>

namespace diagrams::ui {

namespace {

constexpr int kBlinkMs = 500;

// One guard per tick kind for all panels: a tick arriving while another is handled (a nested event
// loop inside a display's repaint) is dropped.
bool alarmTickRunning = false;
bool pauseTickRunning = false;

// Null while there is no hub; the timer helpers then register or remove nothing.
foundation::app::TimerPool* panelTimerPool() {
    auto* hub = foundation::app::GlobalNotify();
    return hub ? &hub->timerPool() : nullptr;
}

}  // namespace

TCustomDigiPanel::TCustomDigiPanel(QWidget* parent) : TCustomDigiGraph(parent) {
    SetMinWidth(100);
    SetHbText(StandardHeaderText(kind::kFunctionPanel));
    SetNTS(false);
}

TCustomDigiPanel::~TCustomDigiPanel() {
    // The displays go after this part of the panel: they report to it no more.
    DigiForAll([](int, TDiaBasis& it) {
        // The cast relies on makeItem, which puts nothing but THRLED into this container.
        auto& led = static_cast<THRLED&>(it);
        led.OnRunState = nullptr;
        led.OnAlarm = nullptr;
        return -1;
    });
    // Both ticks capture this, so they have to leave the pool before the panel is gone.
    removeAlertTimer();
    DeInstallTimer();
}

std::int32_t TCustomDigiPanel::Kennung() const {
    return kind::kFunctionPanel;
}

TDiaBasis* TCustomDigiPanel::makeItem() {
    auto* led = new THRLED(itemArea());
    led->setAsLarge(false);
    led->BackGroundColor = 0x808080;
    led->OnRunState = [this](TDiaBasis& sender) { RunNotify(sender); };
    led->OnAlarm = [this](THRLED& sender, bool raised) { AlarmNotify(sender, raised); };
    wireLed(*led);
    return led;
}

int TCustomDigiPanel::lampCode() const {
    // An open alarm outranks the run states: the lamp alternates between red (18) and off (14)
    // with the phase.
    if (alarmCount_ > 0)
        return alarmPhase_ ? 18 : 14;
    switch (runStatus_) {
    case 1: return 15;
    case 2: return 16;
    case 3: return 17;
    default: return 14;
    }
}

QRect TCustomDigiPanel::lampRect() const {
    const QRect band = headerPart().rect();
    // Edges from left plus width, as QRect::right() is one less. A band of 300x20 at (0, 0) puts
    // the lamp at (234, 6), which leaves one pixel free below it.
    const int right = band.left() + band.width();
    const int bottom = band.top() + band.height();
    return {right - 66, bottom - 14, 13, 13};
}

void TCustomDigiPanel::paintAfter(QPainter& painter) {
    BitmapCache().PaintBitmap(painter, lampRect(), lampCode());
}

void TCustomDigiPanel::updateItemVisibles(TDiaBasis& it) {
    static_cast<THRLED&>(it).UpdateVisibles();
}

void TCustomDigiPanel::RunNotify(TDiaBasis&) {
    // While an alarm is open the lamp belongs to it; the run states are summed up again once the
    // last alarm has gone.
    if (alarmCount_ > 0)
        return;
    std::uint8_t status = 1;
    if (measuring_) {
        bool stopped = false;
        bool paused = false;
        DigiForAll([&](int, TDiaBasis& it) {
            const std::uint8_t state = static_cast<THRLED&>(it).runState();
            stopped = stopped || state == THRLED::kStopped;
            paused = paused || state == THRLED::kPaused;
            return -1;
        });
        // One stopped display outweighs any number of paused ones.
        status = stopped ? 2 : paused ? 3 : 1;
    }
    if (status != runStatus_) {
        runStatus_ = status;
        update();
    }
}

void TCustomDigiPanel::AlarmNotify(TDiaBasis&, bool raised) {
    // Held at 0 from below: a display may clear an alarm after a start or end of measurement has
    // already reset the count, which would otherwise give -1.
    alarmCount_ = static_cast<std::int16_t>(std::max(0, alarmCount_ + (raised ? 1 : -1)));
    if (alarmCount_ > 0)
        InstallAlertTimer();
    else
        DeInstallAlertTimer();
    update();
}

void TCustomDigiPanel::CloseOpenChanged() {
    DigiForAll([](int, TDiaBasis& it) {
        static_cast<THRLED&>(it).SetTastenStatus();
        return -1;
    });
}

namespace {

// Registers a 500 ms tick unless registered already.
void installBlinkTimer(bool& on, int& handle, const void* owner, std::function<void()> tick) {
    auto* pool = panelTimerPool();
    // Without a pool the flag stays false, so a later call can try again.
    if (on || !pool)
        return;
    handle = pool->add(kBlinkMs, [tick = std::move(tick)](int, int, std::int64_t) { tick(); }, owner);
    // A negative handle counts as a failed registration and leaves the timer marked off.
    on = handle >= 0;
}

void removeBlinkTimer(bool& on, int& handle) {
    if (!on)
        return;
    if (auto* pool = panelTimerPool())
        pool->remove(handle);
    // Cleared even when the hub is already gone, so the flag and handle do not outlive the pool.
    on = false;
    handle = -1;
}

}  // namespace

void TCustomDigiPanel::InstallTimer() {
    installBlinkTimer(timerOn_, timerHandle_, this, [this] { NormalTrigger(); });
}

void TCustomDigiPanel::DeInstallTimer() {
    removeBlinkTimer(timerOn_, timerHandle_);
}

void TCustomDigiPanel::InstallAlertTimer() {
    installBlinkTimer(alertTimerOn_, alertTimerHandle_, this, [this] { Trigger(); });
}

void TCustomDigiPanel::removeAlertTimer() {
    removeBlinkTimer(alertTimerOn_, alertTimerHandle_);
}

void TCustomDigiPanel::DeInstallAlertTimer() {
    // AlarmNotify comes here whenever the count is 0; without a running alarm tick there is
    // nothing to sum up anew.
    if (!alertTimerOn_)
        return;
    removeAlertTimer();
    // Sum the displays up again (the status changes from 0, so the lamp is drawn anew).
    runStatus_ = 0;
    // Gets past its alarm test only because AlarmNotify has already brought the count down to 0.
    RunNotify(*this);
    DigiForAll([](int, TDiaBasis& it) {
        static_cast<THRLED&>(it).UpdateVisibles();
        return -1;
    });
}

void TCustomDigiPanel::Trigger() {
    if (alarmTickRunning)
        return;
    alarmTickRunning = true;
    alarmPhase_ = !alarmPhase_;
    update(lampRect());
    // Lamp and displays take the same phase, so they flash together.
    const std::uint8_t phase = alarmPhase_ ? 1 : 0;
    DigiForAll([phase](int, TDiaBasis& it) {
        static_cast<THRLED&>(it).ToggleAlarm(phase);
        return -1;
    });
    alarmTickRunning = false;
}

void TCustomDigiPanel::NormalTrigger() {
    // A guard of its own, so a running alarm tick does not hold up the pause blinking.
    if (pauseTickRunning)
        return;
    pauseTickRunning = true;
    pausePhase_ = !pausePhase_;
    const std::uint8_t phase = pausePhase_ ? 1 : 0;
    DigiForAll([phase](int, TDiaBasis& it) {
        static_cast<THRLED&>(it).DoPaintPause(phase);
        return -1;
    });
    pauseTickRunning = false;
}

void TCustomDigiPanel::StartMessung() {
    TCustomDigiGraph::StartMessung();
    InstallTimer();
    runStatus_ = 1;
    alarmCount_ = 0;
    update();
    alarmPhase_ = false;
    pausePhase_ = false;
}

void TCustomDigiPanel::BeendeMessung() {
    TCustomDigiGraph::BeendeMessung();
    runStatus_ = 0;
    alarmCount_ = 0;
    update();
    // Not DeInstallAlertTimer: that calls RunNotify, which would replace the status 0 set above by
    // 1, 2 or 3 and light the lamp again after the end.
    removeAlertTimer();
    DeInstallTimer();
    alarmPhase_ = false;
    pausePhase_ = false;
}

}  // namespace diagrams::ui
