// TDiag during a measurement: the window follows new samples, Y-axis tracking, the newest segment
// drawn into the cached picture, the sensor-state indicators and the local measuring buttons.

#include "diagrams/plot/line_drawing.h"
#include "diagrams/services.h"
#include "diagrams/ui/bitmap_cache.h"
#include "diagrams/ui/plot_targets.h"
#include "diagrams/ui/yt_diag.h"
#include "foundation/controls/speed_buttons.h"
#include "foundation/services.h"
#include "foundation/text/lang.h"

#include <QMetaObject>
#include <QPainter>

namespace diagrams::ui {

namespace {

// The tag is what localButton compares, the glyph name picks the picture, and number and name
// together fetch the tooltip.
struct YtButtonSpec {
    int tag;
    const char* glyph;
    int textId;
    const char* textName;
};

// The index here is also the index in buttons_; localButton relies on it.
constexpr YtButtonSpec kYtLocalButtons[4] = {
    {LocalMeasuring::kRestart, "DIAMESSUNG", 1215, "StResDiaRestart"},
    {LocalMeasuring::kStop, "DIAMESSUNGSTOP", 1216, "StResDiaStop"},
    {LocalMeasuring::kClear, "DIACLEAR", 1217, "StResDiaClear"},
    {LocalMeasuring::kPause, "DIAMESSUNGPAUSE", 1218, "StResDiaPause"},
};

// The order is shared with answers in AfterCycle and kRowOffset in placeMeasuringButtons: index i
// means the same state in each. These buttons are reached by index, not by tag, hence the zeros.
constexpr YtButtonSpec kYtIndicators[6] = {
    {0, "BROKENPAST", 1213, "StResPastSensorBroken"}, {0, "BROKENNOW", 1220, "StResActSensorBroken"},
    {0, "INJUREDPAST", 1214, "StResPastMaxInjured"},  {0, "MAXINJUREDNOW", 1221, "StResActMaxInjured"},
    {0, "INJUREDPAST", 1238, "StResPastMinInjured"},  {0, "MININJUREDNOW", 1239, "StResActMinInjured"},
};

foundation::controls::TMultiDiaSpeedButton* ytMakeButton(QWidget* parent, const YtButtonSpec& spec,
                                                         QSize size) {
    auto* b = new foundation::controls::TMultiDiaSpeedButton(parent);
    b->setIcon(QIcon(QPixmap::fromImage(diagramGlyph(QString::fromLatin1(spec.glyph)))));
    b->setToolTip(foundation::text::GetText(spec.textId, QString::fromLatin1(spec.textName)));
    b->setProperty("tag", spec.tag);
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedSize(size);
    return b;
}

}  // namespace

// Null for an unknown tag and also while the button does not exist, as after freeMeasuringButtons,
// so callers test the result.
foundation::controls::TMultiDiaSpeedButton* TDiag::localButton(int tag) const {
    for (std::size_t i = 0; i < 4; ++i)
        if (kYtLocalButtons[i].tag == tag)
            return buttons_[i];
    return nullptr;
}

foundation::controls::TMultiDiaSpeedButton* TDiag::indicator(int i) const {
    return i >= 0 && i < 6 ? indicators_[static_cast<std::size_t>(i)] : nullptr;
}

// Can run again without a free in between: existing local buttons are kept with their connections,
// while the indicators are deleted and built anew, hidden until AfterCycle shows them.
void TDiag::createMeasuringButtons() {
    if (services().morvenauAdaptation) {
        for (std::size_t i = 0; i < 4; ++i) {
            if (buttons_[i])
                continue;
            buttons_[i] = ytMakeButton(this, kYtLocalButtons[i], QSize(24, 24));
            // Clear has no state to hold down. As it is not checkable, the setChecked in
            // applyButtonStates has no effect on it.
            buttons_[i]->setCheckable(kYtLocalButtons[i].tag != LocalMeasuring::kClear);
            buttons_[i]->move(4, 1);
            const int tag = kYtLocalButtons[i].tag;
            connect(buttons_[i], &QToolButton::clicked, this, [this, tag] { TagCom(tag); });
        }
    }
    for (std::size_t i = 0; i < 6; ++i) {
        delete indicators_[i];
        indicators_[i] = ytMakeButton(this, kYtIndicators[i], QSize(24, 20));
        indicators_[i]->SetOnlyGlyph(true);
        indicators_[i]->hide();
    }
}

// The pointers must go back to null: createMeasuringButtons skips a filled slot, and the other
// methods take non-null for a living button.
void TDiag::freeMeasuringButtons() {
    for (auto*& b : buttons_) {
        delete b;
        b = nullptr;
    }
    for (auto*& b : indicators_) {
        delete b;
        b = nullptr;
    }
}

void TDiag::placeMeasuringButtons(int plotTop) {
    if (auto* restart = localButton(LocalMeasuring::kRestart)) {
        restart->move(4, plotTop);
        restart->show();
    }
    if (auto* pause = localButton(LocalMeasuring::kPause)) {
        pause->move(4, plotTop + 23);
        pause->show();
    }
    for (int tag : {LocalMeasuring::kStop, LocalMeasuring::kClear})
        if (auto* b = localButton(tag))
            b->hide();
    applyButtonStates();
    // Past and present of one kind share a row: with plotTop 40 both broken indicators go to y
    // 134, the next pairs to 152 and 170. When both are shown the present one covers the past one,
    // as Qt stacks later children higher.
    static constexpr int kRowOffset[6] = {94, 94, 112, 112, 130, 130};
    for (std::size_t i = 0; i < 6; ++i)
        if (indicators_[i])
            indicators_[i]->move(4, plotTop + kRowOffset[i]);
}

// Makes the buttons mirror local_. setChecked does not emit clicked, so setting a state here does
// not run TagCom again.
void TDiag::applyButtonStates() {
    const LocalMeasuring::Buttons s = local_.buttons(foundation::SystemOffenAndNotIsUser());
    const std::pair<int, LocalMeasuring::Button> states[4] = {{LocalMeasuring::kRestart, s.restart},
                                                              {LocalMeasuring::kStop, s.stop},
                                                              {LocalMeasuring::kClear, s.clear},
                                                              {LocalMeasuring::kPause, s.pause}};
    for (const auto& [tag, state] : states) {
        if (auto* b = localButton(tag)) {
            b->setEnabled(state.enabled);
            b->setChecked(state.down);
        }
    }
}

// ---- the measurement ---------------------------------------------------------------------------

void TDiag::StartMessung() {
    TDiaWithTop::StartMessung();
    dataCursorsOff();
    overviewBeforeMeasuring_ = ShouldShowOverView;
    switchOverviewForMeasuring(false);
    // Lines that already hold data keep the current window; otherwise the first sample to arrive
    // moves it in UpdateForAdded.
    firstSampleSeen_ = LinesGotData();
    if (services().morvenauAdaptation)
        local_.start(*this, MorvenauFlag != 0);
    // The indicators must exist before AfterCycle sets their visibility.
    createMeasuringButtons();
    AfterCycle();
    invalidatePicture();
}

void TDiag::switchOverviewForMeasuring(bool on) {
    // The overview goes for the measurement or the read-out and comes back after it: no change of the
    // document.
    const bool changedBefore = NeedToSave();
    // The change mark is taken back only if the document was unchanged before; an earlier unsaved
    // change keeps it.
    SetOverViewAn(on);
    if (!changedBefore)
        SetNTS(false);
}

// A read-out shares the base start but has no buttons. With liveUpdate_ false, UpdateForAdded just
// keeps the sample counts and MyPaint leaves the lines out, until BeendeMessung switches it on
// again and requests a full render.
void TDiag::StartSpLesen() {
    TDiaWithTop::StartMessung();
    overviewBeforeMeasuring_ = ShouldShowOverView;
    switchOverviewForMeasuring(false);
    liveUpdate_ = false;
    firstSampleSeen_ = LinesGotData();
    invalidatePicture();
}

void TDiag::BeendeMessung() {
    if (!measuring_)
        return;
    TDiaWithTop::BeendeMessung();
    switchOverviewForMeasuring(overviewBeforeMeasuring_);
    liveUpdate_ = true;
    if (services().morvenauAdaptation && local_.state() != LocalMeasuring::kNone)
        local_.end(*this);
    freeMeasuringButtons();
    invalidatePicture();
}

// The states are ORed over the shown lines, so one affected line is enough to show an indicator.
void TDiag::AfterCycle() {
    if (!measuring_)
        return;
    bool answers[6] = {};
    for (TDLine* shown : GettDLineList()) {
        if (!shown)
            continue;
        const TDLineView line(*shown);
        answers[0] = answers[0] || line.getpastBroken();
        answers[1] = answers[1] || line.getNowBroken();
        answers[2] = answers[2] || line.getPastMaxInjured();
        answers[3] = answers[3] || line.getNowMaxInjured();
        answers[4] = answers[4] || line.getPastMinInjured();
        answers[5] = answers[5] || line.getNowMinInjured();
    }
    for (std::size_t i = 0; i < 6; ++i)
        if (indicators_[i])
            indicators_[i]->setVisible(answers[i]);
}

void TDiag::UpdateForAdded(TDLine& notified, std::int32_t first, std::int32_t lastIndex) {
    const TDLineView line(notified);
    const std::int32_t count = line.getAnzahl();
    // The newest sample the notice names (samples deleted meanwhile leave indices beyond the count).
    const std::int32_t newest = std::min(lastIndex, count);
    // Updated before the early returns, so notices that are not drawn still count. With 100 known,
    // a notice starting at 101 is new, while one starting at 95 rewrites samples already known. If
    // deletions leave 40 samples, known falls to 40. A line not yet in the map starts at 0.
    std::int32_t& known = knownCount_[&notified];
    const bool rewritten = first <= known;
    known = std::max(std::min(known, count), newest);
    if (!liveUpdate_ || UpdateCount() > 0 || painting_)
        return;
    const bool paused = local_.paused();
    // No named sample exists any more, for example 90 to 95 when 80 are left.
    if (newest <= 0 || first > newest)
        return;
    const std::uint8_t zeroBased = getZeroBased() ? 1 : 0;
    const std::int32_t last = line.getDatenTimeZB(zeroBased, newest);
    // The first sample moves the window and the full render then draws it. While paused, the
    // window kept in local_ moves instead and the picture stands still.
    if (!firstSampleSeen_) {
        firstSampleSeen_ = true;
        if (paused) {
            local_.setPausedWindow(windowAtFirstSample(local_.pausedWindow(), last));
        } else {
            const TimeWindow w = windowAtFirstSample(window(), last);
            setAbzissen(w.from, w.to);
            invalidatePicture();
        }
        return;
    }
    if (last == kMissingTime)
        return;
    bool full = false;
    if (paused) {
        if (const auto w = windowFollowing(local_.pausedWindow(), last))
            local_.setPausedWindow(*w);
        return;
    }
    if (const auto w = windowFollowing(window(), last)) {
        setAbzissen(w->from, w->to);
        SetNTS(true);
        full = true;
    }
    // Whether the axis follows comes first: counting the axis's lines walks every shown line, which
    // a notice of each line would make a walk of all lines squared per cycle.
    TNeueYAchse& axis = getTYAchse(GetAchse(notified));
    if (axis.getVerfolgung() && AchseHasLines(GetAchse(notified))) {
        measuring::line::TDisplayRecord received;
        line.getLastReceived(received);
        const YAxisSet s = axis.getYAxisSet();
        if (const auto r = trackedRange({s.lower, s.upper}, received.value, axis.getVFInterval(),
                                        linesOnAxis(GetAchse(notified)) > 1, s.main)) {
            YAxisSet next = s;
            next.lower = r->lower;
            next.upper = r->upper;
            axis.setYAxisSet(next);
            SetNTS(true);
            full = true;
        }
    }
    // DrawLast adds to the picture and takes nothing off it, so a moved window, a new axis range
    // or rewritten samples need a full render.
    if (full || rewritten) {
        invalidatePicture();
        return;
    }
    if (!canDrawIntoPicture())
        return;  // a full render is on its way and draws these samples with the rest
    PainterTarget picture(livePainter());
    ReachTarget target(picture);
    DrawParams params;
    params.canvas = &target;
    fillParams(notified, params);
    DrawLast(line, params, drawCounters_.of(notified), first, newest);
    SetNTS(true);
    // Only what the pen reached is shown again: the window copies that much of the picture, not the
    // plot's width right of the newest sample, once a cycle.
    const QRect changed = target.reached().intersected(plot_.adjusted(0, 0, 1, 1));
    if (!changed.isEmpty())
        markPictureChanged(changed);
}

// With repaintNeeded_ set the picture may no longer match the window or axes; a null cache or
// empty plot offers nothing to draw into.
bool TDiag::canDrawIntoPicture() const {
    return liveUpdate_ && UpdateCount() == 0 && !painting_ && !repaintNeeded_ && !cache_.isNull() &&
           !plot_.isEmpty();
}

// Several lines reporting in one cycle cause one update: the first call queues flushDirty, later
// ones just enlarge the rectangle. Qt drops the queued call if the diagram is destroyed first.
void TDiag::markPictureChanged(const QRect& changed) {
    dirty_ = dirty_.united(changed);
    if (!flushQueued_) {
        flushQueued_ = true;
        QMetaObject::invokeMethod(
            this, [this] { flushDirty(); }, Qt::QueuedConnection);
    }
}

void TDiag::flushDirty() {
    flushQueued_ = false;
    // Empty if invalidatePicture came in between; it has then asked for the whole window already.
    if (!dirty_.isEmpty())
        update(dirty_);
    dirty_ = QRect();
}

QPainter& TDiag::livePainter() {
    // Opening a painter costs more than drawing a few lines' new segments: the lines and cycles
    // share one until the picture is rendered anew.
    if (!livePainter_)
        livePainter_ = std::make_unique<QPainter>(&cache_);
    return *livePainter_;
}

// A QImage takes one active painter at a time, so this has to run before the picture is rendered,
// replaced or handed out.
void TDiag::endLivePainter() {
    livePainter_.reset();
}

QImage& TDiag::cachedPicture() {
    endLivePainter();
    return cache_;
}

// ---- the local measuring buttons -----------------------------------------------------------------

void TDiag::TagCom(int tag) {
    if (!measuring_)
        return;
    if (!focused() && OnSetOnTop)
        OnSetOnTop(*this);
    // Qt has already toggled a checkable button when clicked arrives, so the states are set again
    // from local_, whatever the command did.
    local_.command(*this, tag);
    applyButtonStates();
}

void TDiag::UpdateVisibles() {
    if (local_.resumeWhenDue(*this))
        applyButtonStates();
}

void TDiag::CloseOpenChanged() {
    applyButtonStates();
}

// Without a confirm service the answer is no, the same as a refusal.
bool TDiag::confirmClear() {
    const auto& confirm = services().confirm;
    return confirm && confirm(foundation::text::GetText(1219, QStringLiteral("StResDiaClearMessage")));
}

}  // namespace diagrams::ui
