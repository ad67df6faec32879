/*
 * Runs a panel item that shows one line's value and lets the user pause, restart and chart its
 * measurement. A button press goes through TagCom, which changes runState_, passes it to the lines
 * and stores an event; the lines report back through NotifyRunState and InComeingAlert.
 * SetTastenStatus derives the buttons and the lamp from that shared state, so code that changes
 * the state has to call it afterwards. Blink phases come in from outside through ToggleAlarm and
 * DoPaintPause, and the latter also ends a pause that has run out. While mode_ is not 0 a limit is
 * on show and SetZahl drops new values.
 */
#include "diagrams/ui/items/panel_led.h"

#include "diagrams/items/item_line.h"
#include "diagrams/ui/bitmap_cache.h"
#include "diagrams/ui/multi_dia.h"
#include "diagrams/ui/trend_window.h"
#include "diagrams/ui/value_axis.h"
#include "diagrams/ui/yt_diag.h"
#include "foundation/colors/hls.h"
#include "foundation/controls/speed_buttons.h"
#include "foundation/dialogs/spin_button.h"
#include "foundation/services.h"
#include "foundation/text/lang.h"
#include "foundation/time/rlm.h"
#include "foundation/util/ansi.h"
#include "foundation/util/le_bytes.h"

#include <QMouseEvent>
#include <QPainter>

namespace diagrams::ui {

namespace {

namespace di = diagrams::items;
using foundation::colors::RGB;
using foundation::controls::TMultiDiaSpeedButton;

// These values are also the codes handed to the bitmap cache when the lamp is painted, so they
// cannot be renumbered on their own.
enum Lamp : int { kLampOff = 14, kLampMeasuring = 15, kLampStopped = 16, kLampPaused = 17, kLampAlarm = 18 };

}  // namespace

THRLED::THRLED(QWidget* parent) : TLED(parent) {
    minimumButton()->hide();
    valueButton()->hide();
    maximumButton()->hide();
    SetHeaderBackGround(0);
    SetHeaderBackEnd(0);
    SetHeaderColor(RGB(0, 255, 0));
    BackGroundColor = RGB(128, 128, 128);
    mode_ = 0;
    // This already reaches CalcWidthAndHeight of this class, before the buttons exist;
    // placeButtons then returns early, and the call at the end of the constructor does the
    // placing.
    setAsLarge(false);
    // The left position 0 is provisional, since placeButtons sets the final places. Each handler
    // keeps its own copy of the tag because it runs long after the constructor has ended.
    const auto button = [this](int tag, const QString& hint, const char* glyph) {
        TMultiDiaSpeedButton* b = addSpeedButton(tag, 0, [this, tag] { TagCom(tag); }, hint, glyph);
        b->setCheckable(true);
        return b;
    };
    restart_ = button(kRestart, foundation::text::GetText(1230, QStringLiteral("StResTHRLEDRestart")), "LEDMESSUNG");
    pause_ = button(kPause, foundation::text::GetText(1232, QStringLiteral("StResTHRLEDPause")), "LEDMESSUNGPAUSE");
    trend_ = button(kTrend, foundation::text::GetText(1233, QStringLiteral("StResTHRLEDTrend")), "LEDSHOWTREND");
    spinner_ = new foundation::dialogs::TMySpinButton(this);
    spinner_->setGeometry(106, 42, 16, 19);
    spinner_->setToolTip(foundation::text::GetText(1246, QStringLiteral("StResShowMinMaxValue")));
    // A limit shows only while a spinner button is held: press shows it, release or leaving ends it.
    connect(spinner_->upButton(), &QAbstractButton::pressed, this, [this] { OvcSClick(2); });
    connect(spinner_->downButton(), &QAbstractButton::pressed, this, [this] { OvcSClick(3); });
    connect(spinner_, &foundation::dialogs::TMySpinButton::OnButtonReleased, this, [this] { ShowNormal(); });
    // A pressed Qt button keeps receiving mouse moves outside its own area, which lets eventFilter
    // notice that the pointer has left the spinner.
    spinner_->upButton()->installEventFilter(this);
    spinner_->downButton()->installEventFilter(this);
    CalcWidthAndHeight();
    SetNTS(false);
}

THRLED::~THRLED() {
    if (trendWindow_) {
        SaveTrendSettings();
        // The handler is cleared before the window is deleted, so that the deletion does not call
        // back into an item that is itself being destroyed.
        trendWindow_->OnDiaDestroy = {};
        if (auto* manager = dynamic_cast<TMultiDia*>(foundation::services().diagrams))
            DeleteTheDia(*manager, trendWindow_);
    }
    runState_ = kNoMeasurement;
    // The lines are released here because virtual calls made from this destructor still reach this
    // class's overrides, which is no longer so in the base destructor.
    FreeListe();
}

// ---- the line ---------------------------------------------------------------------------------------

bool THRLED::AddALine(TDLine* line, int* count) {
    // The handlers capture this item, so they must not outlive it; deleteALine removes them by the
    // same registration key.
    const bool added = TLED::AddALine(line, count);
    if (line)
        di::addRunAndAlertHandlers(
            *line, registrationKey(), [this](TDLine& l, std::uint8_t s) { NotifyRunState(l, s); },
            [this](TDLine& l, std::uint8_t s) { InComeingAlert(l, s); });
    return added;
}

void THRLED::deleteALine(TDLine* line) {
    if (line)
        di::removeRunAndAlertHandlers(*line, registrationKey());
    TLED::deleteALine(line);
}

// State 0 opens the alarm and any other state closes it; a repeated state is ignored. Opening does
// not touch the lamp here, since the next ToggleAlarm phase paints it.
void THRLED::InComeingAlert(TDLine&, std::uint8_t state) {
    if (state == alertState_)
        return;
    alertState_ = state;
    alarmOpen_ = state == 0;
    // An answered alarm gives the lamp back to the run state at once; the panel's blinking no longer
    // reaches it, so it would otherwise stay in the alarm's last phase.
    if (!alarmOpen_)
        SetTastenStatus();
    if (OnAlarm)
        OnAlarm(*this, alarmOpen_);
}

void THRLED::NotifyRunState(TDLine&, std::uint8_t state) {
    runState_ = state;
    // A pause reported by the line gets a time limit just like one from the button. Each such
    // report replaces a running timeout, so the full period starts anew.
    if (state == kPaused)
        pauseTimeout_.emplace(platform::secondsToTicks(kPauseSeconds));
    SetTastenStatus();
    if (OnRunState)
        OnRunState(*this);
}

void THRLED::setLinesRunState(std::uint8_t state) {
    for (TDLine* line : GettDLineList()) di::setRunState(*line, state);
}

// ---- measuring and values ---------------------------------------------------------------------------

void THRLED::StartMessung() {
    TLED::StartMessung();
    runState_ = kMeasuring;
    // Blink phase 0 is the dark one, and with the alarm flag cleared the lamp can follow the run
    // state.
    blinkPhase_ = 0;
    alarmOpen_ = false;
    SetTastenStatus();
}

void THRLED::BeendeMessung() {
    TLED::BeendeMessung();
    runState_ = kNoMeasurement;
    blinkPhase_ = 0;
    alarmOpen_ = false;
    SetTastenStatus();
}

void THRLED::UpdateForAdded(TDLine& line, std::int32_t first, std::int32_t last) {
    // Samples that arrive while paused or stopped are passed over, so the digits stand still on
    // the last measured value.
    if (runState_ == kMeasuring)
        TLED::UpdateForAdded(line, first, last);
}

// TLED::UpdateForAdded ends up here. In this class modes 1 and 2 mean the lower and upper limit,
// not the sample's minimum and maximum, so what it passes in those modes must not reach the
// digits.
void THRLED::SetZahl(double value) {
    // While a limit is shown, new values do not overwrite it.
    if (mode_ == 0)
        TLED::SetZahl(value);
}

// ---- buttons ------------------------------------------------------------------------------------------

void THRLED::TagCom(int tag) {
    if (FOnItemClick)
        FOnItemClick(*this);
    // Without a measurement only the trend button has an effect. The buttons are checkable and Qt
    // has already toggled the pressed one, so SetTastenStatus runs on every way out to put it back
    // in line with the state.
    if (!measuring_) {
        if (tag == kTrend)
            ShowTrend();
        SetTastenStatus();
        return;
    }
    if (!focused() && OnSetOnTop)
        OnSetOnTop(*this);
    // DoPaintPause clears checkRights_ around its own restart, so a pause can run out without an
    // entitled user being present.
    const bool allowed = checkRights_ ? foundation::SystemOffenAndNotIsUser() : true;
    if (!allowed) {
        SetTastenStatus();
        return;
    }
    switch (tag) {
    case kPause:
        // Pressing pause again changes nothing; the call after the switch puts the button down
        // again.
        if (runState_ != kPaused) {
            runState_ = kPaused;
            pauseTimeout_.emplace(platform::secondsToTicks(kPauseSeconds));
            setLinesRunState(kPaused);
            AddEvent(2);
        }
        break;
    case kRestart:
        // Leaving a pause drops the timeout, so it cannot fire later. The stored action is 4 when
        // the time ran out and 3 when the user pressed the button.
        if (runState_ == kPaused) {
            runState_ = kMeasuring;
            pauseTimeout_.reset();
            setLinesRunState(kMeasuring);
            AddEvent(automaticRestart_ ? 4 : 3);
        } else if (runState_ == kNoMeasurement || runState_ == kStopped) {
            // Stopped lines are restarted first and only then given the measuring state. A press
            // while already measuring matches neither branch.
            for (TDLine* line : GettDLineList()) di::restartStoppedLine(*line);
            runState_ = kMeasuring;
            setLinesRunState(kMeasuring);
            AddEvent(0);
        }
        break;
    case kTrend:
        ShowTrend();
        break;
    default:
        break;
    }
    SetTastenStatus();
}

// The actions passed in are 0 for a restart after a stop, 2 for a pause, 3 for its end by the user
// and 4 for its end by timeout. Without a line or a store nothing is recorded.
void THRLED::AddEvent(std::uint8_t action) {
    TDLine* line = ReturnLine();
    foundation::EventStore* store = foundation::services().eventStore;
    if (!line || !store)
        return;
    namespace er = foundation::event_record;
    foundation::EventRecordBytes record{};
    const std::span<std::uint8_t> bytes(record);
    const TDLineView view(*line);
    foundation::util::putLE<std::int32_t>(bytes, er::kTime, foundation::time::rlm().GMD());
    // A short string starts with its length byte, so 21 bytes hold up to 20 characters; likewise
    // 11 hold 10 and 256 hold 255.
    foundation::util::writeShortString(bytes.subspan(er::kChannel, 21), view.getErstelletext(3));
    foundation::util::writeShortString(bytes.subspan(er::kShortText, 11), view.getErstelletext(128));
    foundation::util::putLE<std::uint32_t>(bytes, er::kValidity, er::kValidityTag);
    record[er::kKind] = 3;
    record[er::kAction] = action;
    foundation::util::writeShortString(bytes.subspan(er::kActionUser, 256), foundation::AktiverBenutzer());
    store->Add(record);
}

// Buttons are enabled only while the system is open to an entitled user. During a measurement the
// trend needs nothing more; outside one it also needs a line with data. An open alarm takes the
// lamp before the run state does.
void THRLED::SetTastenStatus() {
    const bool e = foundation::SystemOffenAndNotIsUser();
    if (measuring_) {
        trend_->setEnabled(e);
        switch (runState_) {
        case kMeasuring:
            restart_->setEnabled(e);
            restart_->setChecked(true);
            pause_->setEnabled(e);
            pause_->setChecked(false);
            break;
        case kStopped:
            restart_->setEnabled(e);
            restart_->setChecked(false);
            pause_->setEnabled(e);
            pause_->setChecked(false);
            break;
        case kPaused:
            restart_->setChecked(false);
            pause_->setChecked(true);
            restart_->setEnabled(e);
            pause_->setEnabled(e);
            break;
        default:
            break;
        }
    } else {
        restart_->setChecked(false);
        pause_->setChecked(false);
        restart_->setEnabled(false);
        pause_->setEnabled(false);
        TDLine* line = ReturnLine();
        trend_->setEnabled(line && e && TDLineView(*line).HasDatas());
    }
    trend_->setChecked(trendShown_);
    if (alarmOpen_)
        DoPaintAlarm(blinkPhase_);
    else
        runStateLamp();
}

// ---- limits on the spinner --------------------------------------------------------------------------

void THRLED::ShowgwMin() {
    showLimit(1);
}

void THRLED::ShowGwMax() {
    showLimit(2);
}

// The digits are written directly, not through SetZahl, which would drop the value when switching
// from one limit straight to the other. The lower limit (mode 1) sets limit state 2 and the upper
// one (mode 2) sets state 1.
void THRLED::showLimit(std::uint8_t mode) {
    TDLine* line = ReturnLine();
    if (mode_ == mode || !line)
        return;
    double lower = 0, upper = 0;
    TDLineView(*line).getLVRecord(lower, upper);
    const double limit = mode == 1 ? lower : upper;
    // Without a limit three minus signs on the normal colours; else white on blue or red.
    const bool none = limit == foundation::time::kNoValue;
    FLED->SetZahl(none ? foundation::time::kNoNumber : limit);
    FLimitState = none ? 0 : (mode == 1 ? 2 : 1);
    mode_ = mode;
    redrawValue();
}

// Leaving the spinner and then releasing the button both lead here; the second call finds mode 0
// and does nothing.
void THRLED::ShowNormal() {
    if (mode_ == 0)
        return;
    double value = 0;
    std::uint8_t state = 0;
    if (TDLine* line = ReturnLine()) {
        const TDLineView view(*line);
        // During a measurement the value is the last one received, otherwise the newest stored
        // sample; with neither, 0 in limit state 0 is shown.
        if (measuring_) {
            measuring::line::TDisplayRecord last;
            view.getLastReceived(last);
            value = last.value;
            state = last.limitState;
        } else if (const di::NewestSample newest = di::newestSample(*line); newest.present) {
            value = newest.value;
            state = newest.limitState;
        }
    }
    // mode_ is still a limit mode at this point, so SetZahl would ignore the value.
    FLED->SetZahl(value);
    mode_ = 0;
    FLimitState = state;
    redrawValue();
}

// Spin state 2 shows the upper limit, 3 the lower one and 0 the value again.
void THRLED::OvcSClick(int spinState) {
    if (FOnItemClick)
        FOnItemClick(*this);
    if (spinState == 0)
        ShowNormal();
    else if (spinState == 2)
        ShowGwMax();
    else if (spinState == 3)
        ShowgwMin();
}

bool THRLED::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove) {
        auto* move = static_cast<QMouseEvent*>(event);
        // The cast relies on the filter being installed on widgets only, here the two spinner
        // buttons. The position is relative to the button and has to be mapped to the spinner
        // before the test.
        auto* button = static_cast<QWidget*>(watched);
        const QPoint inSpinner = button->mapTo(spinner_, move->position().toPoint());
        if ((move->buttons() & Qt::LeftButton) && !spinner_->rect().contains(inSpinner))
            ShowNormal();
    }
    return TLED::eventFilter(watched, event);
}

// ---- the lamp -------------------------------------------------------------------------------------------

QRect THRLED::lampRect() const {
    const QRect inner = RectAnpassen(GetClientRect(), true);
    // QRect's right and bottom are the last pixels inside, hence the + 1. An inner area of 100 x
    // 80 at the origin puts the lamp at (85, 63), leaving 2 pixels free on the right and 4 below.
    const int r = inner.right() + 1, b = inner.bottom() + 1;
    return {r - 15, b - 17, 13, 13};
}

// An unchanged code causes no repaint, and a change repaints just the lamp's rectangle, so
// blinking does not redraw the digits.
void THRLED::setLamp(int code) {
    if (code == lampCode_)
        return;
    lampCode_ = code;
    update(lampRect());
}

void THRLED::runStateLamp() {
    // The run state may use the lamp only while the alert state is 1; in any other state the lamp
    // keeps its last code.
    if (alertState_ != 1)
        return;
    switch (runState_) {
    case kMeasuring: setLamp(kLampMeasuring); break;
    case kStopped: setLamp(kLampStopped); break;
    case kPaused: setLamp(kLampPaused); break;
    default: setLamp(kLampOff); break;
    }
}

// The single lamp takes the place of the two indicators of the base class.
void THRLED::DrawPastBrokenAndInjured(QPainter& painter, TDLine*) {
    BitmapCache().PaintBitmap(painter, lampRect(), lampCode_);
}

void THRLED::DoPaintAlarm(std::uint8_t phase) {
    // The phase is kept so that SetTastenStatus can repaint an open alarm without changing its
    // blink.
    blinkPhase_ = phase;
    setLamp(phase == 1 ? kLampAlarm : kLampOff);
}

void THRLED::ToggleAlarm(std::uint8_t phase) {
    if (alarmOpen_)
        DoPaintAlarm(phase);
}

void THRLED::DoPaintPause(std::uint8_t phase) {
    if (runState_ != kPaused)
        return;
    // The timeout is looked at only when a blink phase arrives, so the restart comes with the
    // first phase after it has expired. Both flags are switched just for this one TagCom call: no
    // rights check, and the event marked as automatic.
    if (pauseTimeout_ && pauseTimeout_->expired()) {
        checkRights_ = false;
        automaticRestart_ = true;
        TagCom(kRestart);
        automaticRestart_ = false;
        checkRights_ = true;
        SetTastenStatus();
        return;
    }
    // A pending alarm owns the lamp: it flashes red, not the paused yellow.
    if (!alarmOpen_)
        setLamp(phase == 1 ? kLampPaused : kLampOff);
}

QString THRLED::GetHint(QPoint pos) const {
    QString hint = TLED::GetHint(pos);
    // Over the lamp its own text replaces the inherited hint, and an open alarm goes before the
    // run state, as it does for the lamp.
    if (!lampRect().contains(pos))
        return hint;
    if (alarmOpen_)
        return foundation::text::GetText(1250, QStringLiteral("StResAlarm"));
    switch (runState_) {
    case kMeasuring: return foundation::text::GetText(1247, QStringLiteral("StResNormalMess"));
    case kStopped: return foundation::text::GetText(1248, QStringLiteral("StResStopped"));
    case kPaused: return foundation::text::GetText(1249, QStringLiteral("StResPaused"));
    default: return {};
    }
}

// ---- size and places ----------------------------------------------------------------------------------

void THRLED::CalcWidthAndHeight() {
    applySize(di::panelItemSize(FLED->GetWidth(), FLED->GetHeight(), itemFrame()));
    // A hidden window hears of its new size only when it is shown.
    placeButtons();
}

void THRLED::placeButtons() {
    // restart_ is the first button made and stands for all three in this test.
    if (!restart_)
        return;
    const QRect r = GetClientRect();
    // The buttons sit 5 pixels above the lower edge: a client area 100 high gives top 74, and 21
    // pixels of button end at 94.
    const int top = r.bottom() + 1 - 26;
    restart_->move(r.left() + 5, top);
    pause_->move(r.left() + 25, top);
    trend_->move(r.left() + 45, top);
}

void THRLED::resizeEvent(QResizeEvent* event) {
    TLED::resizeEvent(event);
    placeButtons();
}

// ---- the trend window ---------------------------------------------------------------------------------

void THRLED::ShowTrend() {
    TDLine* line = ReturnLine();
    auto* manager = dynamic_cast<TMultiDia*>(foundation::services().diagrams);
    // An item has at most one trend window at a time, and it needs both a line and the diagram
    // manager to open one.
    if (trendShown_ || !line || !manager)
        return;
    const di::TrendSettings& s = trendSettings_;
    // The stored axis settings go in, with flags telling whether they are valid, so a reopened
    // window can look like the last one. The two callbacks store the settings again and clear the
    // shown state.
    trendWindow_ = ui::ShowTrend(
        *manager, *line, runState_, s.valueAxis, [this](TDiaBasis&) { SaveTrendSettings(); },
        [this](TDiaBasis&) { TrendEnde(); }, s.valueAxisValid, s.mainIndex, s.auxIndex, s.relative,
        s.timeAxisValid, s.format);
    // Only a window that opened counts as shown, else the button would stay down for good.
    trendShown_ = trendWindow_ != nullptr;
}

void THRLED::TrendEnde() {
    trendWindow_ = nullptr;
    trendShown_ = false;
    SetTastenStatus();
}

void THRLED::SaveTrendSettings() {
    // If the window is gone or of another type the cast gives null, and the settings stored
    // earlier stay.
    auto* trend = dynamic_cast<TDiag*>(trendWindow_.data());
    if (!trend)
        return;
    trendSettings_.valueAxis = trend->getTYAchse(1).getYAxisSet();
    trendSettings_.valueAxisValid = true;
    const XAxisSet x = trend->getXAxisSet();
    trendSettings_.mainIndex = x.mainIndex;
    trendSettings_.auxIndex = x.auxIndex;
    trendSettings_.relative = x.relative;
    trendSettings_.format = x.format.left(30);
    trendSettings_.timeAxisValid = true;
}

void THRLED::getExtraInfos(di::LedRecord& record) const {
    // TLED::SaveToFile calls this before it writes the record, so the trend settings travel with
    // the digit counts.
    di::putTrendSettings(record, trendSettings_);
}

void THRLED::setExtraInfos(const di::LedRecord& record) {
    // A record without usable trend settings leaves the present ones unchanged.
    if (const std::optional<di::TrendSettings> s = di::takeTrendSettings(record))
        trendSettings_ = *s;
}

}  // namespace diagrams::ui
