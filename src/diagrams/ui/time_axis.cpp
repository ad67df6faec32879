/*
 * Runs a horizontal axis in one of two modes, where the mode is simply whether inner_ exists:
 * without it the time core does the work, with it a numeric axis does. Grid settings are held here
 * and copied to the inner axis, so they survive a change of mode. ReturnCanvasRect lays out the
 * band and cuts the rectangle down to the plot area, which DrawDirect then takes.
 */
#include "diagrams/ui/time_axis.h"

namespace diagrams::ui {

tNeueXAchse::tNeueXAchse() = default;
tNeueXAchse::~tNeueXAchse() = default;

void tNeueXAchse::setAszeitAchse(bool on) {
    // Asking for the current mode again must do nothing, as a second switch to value mode would
    // replace the inner axis and lose its range.
    if (on == asTimeAxis()) {
        return;
    }
    if (on) {
        // The value range goes with the inner axis; the time settings are still in core_ and apply
        // again.
        inner_.reset();
        return;
    }
    inner_ = std::make_unique<TXAchse>();
    inner_->setAszeitAchse(false);
    inner_->SetFOnlyTime(true);
    inner_->SetGrid(core_.grid);
    inner_->gridStyle = gridPen_.style;
    inner_->gridColor = gridPen_.colour;
    // The end comes before the start in this call.
    inner_->SetNewAbzisse(100, 0);
}

void tNeueXAchse::SetXAxisSet(const XAxisSet& settings) {
    // In value mode the range goes to the inner axis; the other settings are kept all the same, so
    // that the stored record comes back as it was read.
    core_.SetXAxisSet(settings);
    changed_ = true;
    if (inner_)
        inner_->SetNewAbzisse(settings.end, settings.start);
}

// In value mode the record is the core's with the range replaced by the inner axis's, because
// SetNewAbzisse then changes only the inner axis. After SetNewAbzisse(50, 10) the core still holds
// its older range.
XAxisSet tNeueXAchse::getXAxisSet() const {
    XAxisSet s = core_.getXAxisSet();
    if (inner_) {
        s.start = inner_->GetAbzisse1();
        s.end = inner_->GetAbzisse2();
        s.valueAxis = true;
    }
    return s;
}

void tNeueXAchse::SetNewAbzisse(std::int32_t end, std::int32_t start) {
    if (inner_) {
        inner_->SetNewAbzisse(end, start);
        return;
    }
    core_.SetNewAbzisse(end, start);
    changed_ = true;
}

void tNeueXAchse::AP_SetXAxisSet(const XAxisSet& settings) {
    // Goes to the core in both modes; the range of an inner axis stays as it is.
    core_.AP_SetXAxisSet(settings);
    changed_ = true;
}

void tNeueXAchse::SetAxisSetParam(const XAxisSet& settings) {
    core_.SetAxisSetParam(settings);
    changed_ = true;
}

std::int32_t tNeueXAchse::GetAbzisse1() const {
    return inner_ ? inner_->GetAbzisse1() : core_.GetAbzisse1();
}

std::int32_t tNeueXAchse::GetAbzisse2() const {
    return inner_ ? inner_->GetAbzisse2() : core_.GetAbzisse2();
}

void tNeueXAchse::SetGrid(bool on) {
    core_.grid = on;
    if (inner_) {
        inner_->SetGrid(on);
    }
}

void tNeueXAchse::setGridColor(const QColor& colour) {
    gridPen_.colour = colour;
    if (inner_) {
        inner_->gridColor = colour;
    }
}

void tNeueXAchse::setGridStyle(Qt::PenStyle style) {
    gridPen_.style = style;
    if (inner_) {
        inner_->gridStyle = style;
    }
}

bool tNeueXAchse::PtInRect(int x, int y) const {
    // rect_ is filled only by the time-mode layout, so in value mode the inner axis has to answer.
    return inner_ ? inner_->PtInRect(x, y) : rect_.contains(x, y);
}

void tNeueXAchse::ReturnCanvasRect(QPainter* painter, QRect& r, bool printing) {
    toPrinter_ = printing;
    if (inner_) {
        inner_->ReturnCanvasRect(painter, r, printing);
        return;
    }
    const TargetMetrics metrics(painter);
    const QRect above = core_.ReturnCanvasRect(metrics, r, printing);
    // Read after the core's layout call, which determines the band.
    rect_ = core_.axisRect();
    r = above;
}

void tNeueXAchse::setBx(int newLeft) {
    if (inner_) {
        inner_->setBx(newLeft);
        return;
    }
    core_.setBx(newLeft);
}

void tNeueXAchse::DrawDirect(QPainter* painter, QRect& r, bool printing) {
    toPrinter_ = printing;
    if (inner_) {
        inner_->DrawDirect(painter, r);
        return;
    }
    const TargetMetrics metrics(painter);
    paintAxis(painter, core_.DrawDirect(metrics, r.top()), gridPen_);
    // Cleared only once the axis has been painted in time mode; the value-mode path returns
    // earlier.
    changed_ = false;
}

}  // namespace diagrams::ui
