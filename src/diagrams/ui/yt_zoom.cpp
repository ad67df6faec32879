// TDiag: the view history, the zoom into a dragged rectangle, the zoom ladder on a double click and the
// axis scaling dialog.

#include "diagrams/ui/axis_scaling_dialog.h"
#include "diagrams/ui/yt_diag.h"
#include "foundation/services.h"

#include <QPainter>
#include <QScreen>

namespace diagrams::ui {

// ---- history ------------------------------------------------------------------------------------

void TDiag::PushX(const XAxisSet& view) {
    if (!isOverview() && !loading_)
        xStack_.Push(view);
}

void TDiag::PushY(const YView& view) {
    if (!isOverview() && !loading_)
        yStack_.Push(view);
}

YView TDiag::BackupYAchsen() const {
    return {yAxes_[0].getYAxisSet(), yAxes_[1].getYAxisSet(), yAxes_[2].getYAxisSet()};
}

void TDiag::ReCallY() {
    YView view;
    if (!yStack_.Pop(view))
        return;
    for (std::size_t i = 0; i < yAxes_.size(); ++i)
        yAxes_[i].setYAxisSet(view[i]);
    invalidatePicture();
}

void TDiag::RecallX() {
    XAxisSet view;
    if (!xStack_.Pop(view))
        return;
    const bool sameRelative = view.relative == xAxis_.getXAxisSet().relative;
    xAxis_.SetXAxisSet(view);
    if (sameRelative) {
        invalidatePicture();
        fireNewAbzissen(window().from, window().to);
    } else {
        // The kept window was in the other time scale: it is made anew from the data, and not kept.
        const bool wasLoading = loading_;
        loading_ = true;
        AutoX();
        loading_ = wasLoading;
        invalidatePicture();
        fireZeroBasedChanged(view.relative);
    }
    fireXAchseChanged();
    reportCommand(2, window().from, window().to);
}

void TDiag::fireNewAbzissen(std::int32_t from, std::int32_t to) {
    if (OnNewAbzissen)
        OnNewAbzissen(*this, from, to);
}

void TDiag::fireXAchseChanged() {
    if (XAchseChanged)
        XAchseChanged(*this, getXAxisSet());
}

void TDiag::fireZeroBasedChanged(bool zeroBased) {
    if (OnZeroBasedChanged)
        OnZeroBasedChanged(*this, zeroBased);
}

// ---- zoom ---------------------------------------------------------------------------------------

ZoomAxes TDiag::zoomAxes() const {
    ZoomAxes axes;
    for (std::size_t i = 0; i < axes.size(); ++i) {
        const TNeueYAchse& a = yAxes_[i];
        axes[i] = {AchseHasLines(static_cast<int>(i) + 1), a.getOrdinata1(), a.getOrdinata2(),
                   a.core().relation()};
    }
    return axes;
}

void TDiag::ZoomToNewRect(int x1, int y1, int x2, int y2) {
    zoomCorners_ = sortedCorners({x1, y1, x2, y2});
    if (zoomIsClick(zoomCorners_)) {
        // An overview has no data cursor: its click does nothing.
        if (!isOverview())
            DrawTheMarker(zoomCorners_.x2);
        return;
    }
    const auto request = zoomRequestFor(zoomCorners_, plot_, window(), xAxis_.getRelationX(), zoomAxes());
    // An overview's rectangle is a new time window for its host.
    TDiag* target = isOverview() ? qobject_cast<TDiag*>(hostDiagram()) : this;
    if (request && target)
        target->SetNewZoomValues(*this, request->from, request->to, request->lower, request->upper);
}

void TDiag::SetNewZoomValues(TDiag& source, std::int32_t from, std::int32_t to,
                             const std::array<double, 3>& lower, const std::array<double, 3>& upper) {
    const bool sameDiagram = &source == this;
    const auto plan = planZoom({from, to, lower, upper}, window(), zoomAxes(), sameDiagram);
    if (!plan)
        return;
    PushX(getXAxisSet());
    setAbzissen(plan->window.from, plan->window.to);
    fireXAchseChanged();
    if (sameDiagram) {
        const YView kept = BackupYAchsen();
        for (std::size_t i = 0; i < plan->ranges.size(); ++i)
            if (const auto& range = plan->ranges[i])
                setordinaten(static_cast<int>(i) + 1, range->lower, range->upper);
        if (BackupYAchsen() != kept) {
            PushY(kept);
            invalidatePicture();
        }
    }
    SetNTS(true);
    reportCommand(2, plan->window.from, plan->window.to);
}

void TDiag::DoSmartZoom(int x, Qt::MouseButton button) {
    if (plot_.width() <= 0)
        return;
    const auto t = timeAtColumn(x, plot_.left(), xAxis_.getRelationX(), window().from);
    if (!t)
        return;
    const XAxisSet before = getXAxisSet();
    xAxis_.GetNextZoomState(*t, button == Qt::LeftButton);
    if (getXAxisSet() == before)
        return;
    PushX(before);
    invalidatePicture();
    fireXAchseChanged();
    SetNTS(true);
}

void TDiag::SetSmartZoom(bool on) {
    smartZoom_ = on;
    if (on)
        SetXAchseRelativ(false);
    else
        SetMarkerAn(true);
}

// ---- the zoom rectangle: state painted over the cached picture ----------------------------------

void TDiag::DrawZoomFrame(int x1, int y1, int x2, int y2) {
    const QRect frame = QRect(QPoint(x1, y1), QPoint(x2, y2)).normalized();
    const bool same = zoomFrame_ == frame;
    removeZoomFrame();
    if (same)
        return;
    zoomFrame_ = frame;
    update(frame.adjusted(-1, -1, 1, 1));
}

void TDiag::removeZoomFrame() {
    if (!zoomFrame_)
        return;
    update(zoomFrame_->adjusted(-1, -1, 1, 1));
    zoomFrame_.reset();
}

// The frame's four edges are the picture inverted (white XOR), each pixel once.
void TDiag::paintZoomFrame(QPainter& painter) const {
    if (!zoomFrame_)
        return;
    const QRect f = *zoomFrame_;
    auto invert = [&](const QRect& strip) {
        const QRect part = strip.intersected(cache_.rect());
        if (part.isEmpty())
            return;
        QImage pixels = cache_.copy(part);
        pixels.invertPixels();
        painter.drawImage(part.topLeft(), pixels);
    };
    invert(QRect(f.left(), f.top(), f.width(), 1));
    if (f.height() > 1)
        invert(QRect(f.left(), f.bottom(), f.width(), 1));
    if (f.height() > 2) {
        invert(QRect(f.left(), f.top() + 1, 1, f.height() - 2));
        if (f.width() > 1)
            invert(QRect(f.right(), f.top() + 1, 1, f.height() - 2));
    }
}

// ---- axis scaling dialog ------------------------------------------------------------------------

void TDiag::GetAchsen(int page) {
    if (foundation::SystemOffen())
        messages_.post(kGetAchsenMessage, static_cast<platform::WParam>(page));
}

void TDiag::WMGetAchsen(int page) {
    std::unique_ptr<AxisScalingDialog> dialog = makeAxisScalingDialog(this);
    if (!dialog)
        return;
    QPoint place = mapToGlobal(QPoint(0, 0));
    if (const QScreen* s = screen())
        place = keptOnScreen(place, dialog->size(), s->availableGeometry());
    dialog->move(place);
    for (int a = 1; a <= 3; ++a)
        if (AchseHasLines(a))
            dialog->setValueAxis(a - 1, getTYAchse(a).getYAxisSet());
    dialog->setTimeAxis(getXAxisSet());
    dialog->setPage(page);
    fireWindowEvent_ = true;
    if (dialog->execModal()) {
        PushY(BackupYAchsen());
        for (int a = 1; a <= 3; ++a)
            if (AchseHasLines(a))
                getTYAchse(a).setYAxisSet(dialog->valueAxis(a - 1));
        const XAxisSet current = getXAxisSet();
        const XAxisSet chosen = dialog->timeAxis();
        bool relativeSwitch = false;
        if (encodeXAxisSet(chosen) != encodeXAxisSet(current)) {
            if (chosen.relative != current.relative) {
                relativeSwitch = true;
                fireWindowEvent_ = false;
            }
            if (fireWindowEvent_)
                fireNewAbzissen(chosen.start, chosen.end);
            PushX(current);
            // A switch of the time scale makes its window anew below: nothing is pushed meanwhile.
            const bool wasLoading = loading_;
            loading_ = loading_ || relativeSwitch;
            SetXAxisSet(chosen);
            loading_ = wasLoading;
            if (!relativeSwitch)
                fireXAchseChanged();
            reportCommand(2, window().from, window().to);
        }
        if (enlarged_)
            overviewTakesAxes();
        SetNTS(true);
        if (relativeSwitch) {
            const bool wasLoading = loading_;
            loading_ = true;
            AutoX();
            loading_ = wasLoading;
            fireXAchseChanged();
            // The keep-window byte is the dialog's request only: applied again without it (straight to
            // the axis, as a settings comparison does not look at it), the window stays as it is now.
            XAxisSet applied = getXAxisSet();
            applied.keepWindow = 0;
            xAxis_.SetXAxisSet(applied);
            fireZeroBasedChanged(chosen.relative);
        }
        invalidatePicture();
    }
    fireWindowEvent_ = true;
}

}  // namespace diagrams::ui
