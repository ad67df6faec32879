// TDiag: axes, lines, scaling and the stored record.

#include "diagrams/ui/yt_diag.h"

#include "diagrams/kinds.h"
#include "diagrams/services.h"
#include "diagrams/ui/colours.h"
#include "diagrams/ui/dia_factory.h"
#include "diagrams/yt/legend_choice.h"
#include "diagrams/yt/yt_record.h"
#include "foundation/services.h"
#include "foundation/text/catalogue_user.h"
#include "foundation/time/time_axis_record.h"
#include "measuring/line/line_statistics.h"

#include <QIODevice>
#include <QPainter>

#include <algorithm>

namespace diagrams::ui {

namespace {

// The ordinal can come from a stored record, so a value outside the list falls back to a solid
// line instead of failing.
Qt::PenStyle ytPenStyle(std::uint8_t ordinal) {
    switch (ordinal) {
        case 1:
            return Qt::DashLine;
        case 2:
            return Qt::DotLine;
        case 3:
            return Qt::DashDotLine;
        case 4:
            return Qt::DashDotDotLine;
        case 5:
            return Qt::NoPen;
        default:
            return Qt::SolidLine;
    }
}

}  // namespace

TDiag::TDiag(QWidget* parent) : TDiag(parent, true, std::nullopt) {}

TDiag::TDiag(QWidget* parent, bool reportsStatus, std::optional<std::int32_t> handle)
    : TDiaWithTop(parent, reportsStatus, handle) {
    for (TNeueYAchse& axis : yAxes_)
        axis.SetGrid(false);
    area_.backColor = 0xFFFFFF;
    area_.bevel = 1;
    SetHbText(StandardHeaderText(kind::kYt));
    legendConfiguration = legend::standardLegendConfiguration();
    applyGrid();
    // Handled through the virtual WMGetAchsen, so a derived diagram opens its own version of the
    // dialog from the same message.
    messages_.setHandler(kGetAchsenMessage, [this](platform::WParam page, platform::LParam) {
        WMGetAchsen(static_cast<int>(page));
        return platform::LResult{0};
    });
    languageUser_ = std::make_unique<foundation::text::CatalogueUser>(
        QStringLiteral("TDiag"), [this](foundation::text::TLanguageSwitcher&) {
            // invokeMethod runs the repaint in the thread that owns the diagram, whichever thread
            // switches the language, and Qt drops a queued call if the diagram is destroyed first.
            QMetaObject::invokeMethod(this, [this] { invalidatePicture(); });
        });
    // Last, so that the setup above does not leave the flag set.
    SetNTS(false);
}

TDiag::~TDiag() {
    // Set before the parts are taken down, so code reached from the calls below can tell that the
    // diagram is going away.
    destroying_ = true;
    DelOverView();
    DelLegende();
    freeMeasuringButtons();
    // An overview tells nobody (the dynamic type is gone here, so the embedded flag tells it).
    if (!foundation::g_shuttingDown.load() && !Embedded)
        reportCommand(1, -1, -1);
}

std::int32_t TDiag::Kennung() const {
    return kind::kYt;
}

// ---- axes and window --------------------------------------------------------------------------

TNeueYAchse& TDiag::getTYAchse(int axis) {
    // Numbers outside 1 to 3 are pulled to the nearest axis: 0 gives the first, 7 the third.
    return yAxes_[static_cast<std::size_t>(std::clamp(axis, 1, 3) - 1)];
}

void TDiag::getAbzissen(std::int32_t& from, std::int32_t& to) const {
    from = xAxis_.GetAbzisse1();
    to = xAxis_.GetAbzisse2();
}

TimeWindow TDiag::window() const {
    return {xAxis_.GetAbzisse1(), xAxis_.GetAbzisse2()};
}

void TDiag::setAbzissen(std::int32_t from, std::int32_t to) {
    // An unchanged window fires no event and causes no repaint, which also stops two diagrams that
    // follow each other from calling back and forth.
    if (window() == TimeWindow{from, to})
        return;
    // The end is the first argument. The axis is set before the event, so a listener that asks for
    // the window gets the new one.
    xAxis_.SetNewAbzisse(to, from);
    if (fireWindowEvent_)
        fireNewAbzissen(from, to);
    invalidatePicture();
}

void TDiag::setWindow(TimeWindow w) {
    setAbzissen(w.from, w.to);
}

void TDiag::SetXAxisSet(const XAxisSet& s) {
    const XAxisSet current = xAxis_.getXAxisSet();
    const auto a = encodeXAxisSet(current);
    const auto b = encodeXAxisSet(s);
    if (foundation::time::AxisCompare(a, b) == 0)
        return;
    if (s.keepWindow != 0 && s.relative != current.relative) {
        XAxisSet kept = s;
        // SetXAchseRelativ returns at once if the mode already matches. The other settings are
        // therefore applied with the old mode, and the switch, with its AutoX, is left to that
        // call.
        kept.relative = current.relative;
        xAxis_.SetAxisSetParam(kept);
        SetXAchseRelativ(s.relative);
    } else {
        xAxis_.SetXAxisSet(s);
    }
    SetNTS(true);
    invalidatePicture();
}

void TDiag::SetXAchseRelativ(bool on) {
    XAxisSet s = xAxis_.getXAxisSet();
    if (s.relative == on)
        return;
    s.relative = on;
    xAxis_.SetXAxisSet(s);
    // The window is fitted again because its old bounds were chosen for the other mode.
    AutoX();
    invalidatePicture();
}

void TDiag::setordinaten(int axis, double lower, double upper) {
    TNeueYAchse& a = getTYAchse(axis);
    const YAxisSet current = a.getYAxisSet();
    // No result means the range needs no change. This method requests no repaint itself; that is
    // left to the caller.
    if (const auto next = roundedRange({current.lower, current.upper}, {lower, upper}, current.main)) {
        YAxisSet s = current;
        s.lower = next->lower;
        s.upper = next->upper;
        a.setYAxisSet(s);
    }
}

void TDiag::setDimension(int axis, std::int32_t unit) {
    if (AchseHasLines(axis))
        getTYAchse(axis).setDimension(unit);
}

// An axis without lines reports -1, the same value MakeAchsenAttachment gives to unused axes.
std::int32_t TDiag::getDimension(int axis) const {
    if (!AchseHasLines(axis))
        return -1;
    return yAxes_[static_cast<std::size_t>(std::clamp(axis, 1, 3) - 1)].getDimension();
}

std::uint8_t TDiag::GetAchse(const TDLine& line) const {
    const std::uint8_t a = TDLineView(line).GetAchse(axisHandle());
    // Anything but 1 to 3 becomes axis 1. Callers subtract 1 and index arrays with the result, so
    // this range must hold.
    return a >= 1 && a <= 3 ? a : 1;
}

int TDiag::linesOnAxis(int axis) const {
    int n = 0;
    // The line that supplies the horizontal positions has no curve and must not make an axis look
    // used.
    for (TDLine* line : GettDLineList())
        if (line && line != horizontalLine() && GetAchse(*line) == axis)
            ++n;
    return n;
}

bool TDiag::AchseHasLines(int axis) const {
    if (linesOnAxis(axis) > 0)
        return true;
    // With no lines on any axis, axis 1 still counts as used, so there is at least one value axis
    // to draw, scale and store.
    return axis == 1 && linesOnAxis(2) == 0 && linesOnAxis(3) == 0;
}

void TDiag::BelegeAchsen(std::array<bool, 3>& used, int& lastUsed) const {
    // Lines on axes 1 and 3 give true, false, true and lastUsed 3; a diagram without lines gives
    // axis 1 alone.
    lastUsed = 1;
    for (int i = 1; i <= 3; ++i) {
        used[static_cast<std::size_t>(i - 1)] = AchseHasLines(i);
        if (used[static_cast<std::size_t>(i - 1)])
            lastUsed = i;
    }
}

void TDiag::GetErsteUndLetzteZeit(std::int32_t& first, std::int32_t& last) const {
    // Both results stay kMissingTime when no line has samples, and callers must test for that.
    // Each bound is merged by itself: lines over 10 to 40 and 25 to 90 give 10 to 90.
    first = kMissingTime;
    last = kMissingTime;
    const std::uint8_t zb = getZeroBased() ? 1 : 0;
    for (TDLine* line : GettDLineList()) {
        if (!line || TDLineView(*line).getAnzahl() == 0)
            continue;
        std::int32_t f = kMissingTime, l = kMissingTime;
        TDLineView(*line).GetErsteUndLetzteZeit(zb, f, l);
        if (f != kMissingTime && (first == kMissingTime || f < first))
            first = f;
        if (l != kMissingTime && (last == kMissingTime || l > last))
            last = l;
    }
}

// ---- appearance --------------------------------------------------------------------------------

void TDiag::applyGrid() {
    // At most one value axis carries the grid. All three are cleared first, then the chosen one is
    // switched on if the grid is on.
    xAxis_.SetGrid(grid_);
    for (TNeueYAchse& a : yAxes_)
        a.SetGrid(false);
    // If the chosen axis has lost its lines, the choice moves to the first axis in use and is
    // stored there. This is why the method also runs after lines have been added or units
    // assigned.
    if (!AchseHasLines(gridAxis_)) {
        for (int i = 1; i <= 3; ++i) {
            if (AchseHasLines(i)) {
                gridAxis_ = static_cast<std::uint8_t>(i);
                break;
            }
        }
    }
    getTYAchse(gridAxis_).SetGrid(grid_);
    const QColor colour = toQColor(gridColour_, palette());
    xAxis_.setGridColor(colour);
    xAxis_.setGridStyle(ytPenStyle(gridStyle_));
    for (TNeueYAchse& a : yAxes_)
        a.gridPen = {colour, ytPenStyle(gridStyle_)};
}

void TDiag::SetGrid(bool on) {
    if (grid_ == on)
        return;
    // The overview is a TDiag too, so it takes the setting through the same method and repaints
    // itself.
    if (TDiag* o = overview())
        o->SetGrid(on);
    grid_ = on;
    applyGrid();
    SetNTS(true);
    invalidatePicture();
}

void TDiag::SetGridAchse(std::uint8_t axis) {
    // Axis numbers outside 1 to 3 are ignored here, not clamped as in getTYAchse.
    if (axis < 1 || axis > 3 || gridAxis_ == axis)
        return;
    if (TDiag* o = overview())
        o->SetGridAchse(axis);
    gridAxis_ = axis;
    applyGrid();
    SetNTS(true);
    invalidatePicture();
}

void TDiag::SetDrawAreaBackColor(std::uint32_t colour) {
    if (TDiag* o = overview())
        o->SetDrawAreaBackColor(colour);
    area_.backColor = colour;
    SetNTS(true);
    invalidatePicture();
}

void TDiag::SetGridColor(std::uint32_t colour) {
    if (TDiag* o = overview())
        o->SetGridColor(colour);
    gridColour_ = colour;
    applyGrid();
    invalidatePicture();
}

void TDiag::SetGridStyle(std::uint8_t style) {
    if (TDiag* o = overview())
        o->SetGridStyle(style);
    gridStyle_ = style;
    applyGrid();
    invalidatePicture();
}

void TDiag::setTagesWechsel(bool on) {
    if (TDiag* o = overview())
        o->setTagesWechsel(on);
    dayMarks_ = on;
    invalidatePicture();
}

void TDiag::reportCommand(int command, std::int32_t a, std::int32_t b) {
    // The last argument tells the receiver whether the times in a and b count from zero.
    if (OnDiaCommand)
        OnDiaCommand(*this, command, a, b, getZeroBased());
}

// ---- lines --------------------------------------------------------------------------------------

void TDiag::InitAddALine() {
    TDiaWithTop::InitAddALine();
    if (TDiag* o = overview())
        o->InitAddALine();
    // Noted before lines arrive, because DoneAddALine can no longer tell whether the diagram was
    // empty.
    wasEmpty_ = !gethasLines();
}

bool TDiag::AddALine(TDLine* line, int* count) {
    return addLine(line, count, true);
}

bool TDiag::TrendAddALine(TDLine* line, int* count) {
    return addLine(line, count, false);
}

void TDiag::DoneAddALine() {
    TDiaWithTop::DoneAddALine();
    if (TDiag* o = overview())
        o->DoneAddALine();
    // An overview has no user to scale it, so it fits both axes after each round of adding.
    if (isOverview()) {
        AutoX();
        AutoY();
    }
    // Only a diagram that had no lines gets its window from the data; otherwise adding a line
    // would throw away the section the user is looking at.
    if (wasEmpty_)
        FindLowestAndHighest();
    wasEmpty_ = false;
    UpdateLegendePos();
    applyGrid();
    invalidatePicture();
    reportCommand(4, -1, -1);
    AfterCycle();
}

// ---- scaling ------------------------------------------------------------------------------------

void TDiag::FindLowestAndHighest() {
    std::int32_t first = kMissingTime, last = kMissingTime;
    GetErsteUndLetzteZeit(first, last);
    // Without samples the current window stays.
    if (first == kMissingTime || last == kMissingTime)
        return;
    // The former value is put back instead of false, so a call made while a record is loading does
    // not end the loading state.
    const bool saved = loading_;
    loading_ = true;
    setAbzissen(first, last);
    loading_ = saved;
    SetNTS(true);
    invalidatePicture();
}

void TDiag::AutoX() {
    scaleX();
    // The overview follows only while enlarged_ is set.
    if (TDiag* o = overview(); o && enlarged_)
        o->AutoX();
}

void TDiag::scaleX() {
    if (!gethasLines())
        return;
    std::int32_t first = kMissingTime, last = kMissingTime;
    GetErsteUndLetzteZeit(first, last);
    const TimeWindow w = window();
    // A bound the data cannot supply is taken from the current window, so a missing time never
    // reaches the axis.
    if (first == kMissingTime)
        first = w.from;
    if (last == kMissingTime)
        last = w.to;
    const std::int32_t cycle = services().cycleSeconds ? services().cycleSeconds() : 0;
    last = autoWindowEnd(last, measuring_, cycle);
    // Checked before PushX, so a call that changes nothing saves no view and reports no command.
    if (TimeWindow{first, last} == w)
        return;
    // Must come before SetNewAbzisse, which overwrites the settings being saved.
    PushX(xAxis_.getXAxisSet());
    xAxis_.SetNewAbzisse(last, first);
    reportCommand(2, first, last);
    if (fireWindowEvent_)
        fireNewAbzissen(first, last);
    SetNTS(true);
    invalidatePicture();
}

void TDiag::AutoY() {
    scaleY();
    if (TDiag* o = overview(); o && enlarged_)
        o->AutoY();
}

void TDiag::scaleY() {
    if (!gethasLines())
        return;
    std::array<double, 3> low{kNoValue, kNoValue, kNoValue};
    std::array<double, 3> high{kNoValue, kNoValue, kNoValue};
    const TimeWindow w = window();
    const std::uint8_t zb = getZeroBased() ? 1 : 0;
    // kNoValue is skipped as input and replaced as accumulator. With acc 3 and v 1, the lower case
    // gives 1 and the upper case keeps 3.
    auto take = [](double& acc, double v, bool lower) {
        if (v == kNoValue)
            return;
        if (acc == kNoValue || (lower ? v < acc : v > acc))
            acc = v;
    };
    using measuring::line::kStatMax;
    using measuring::line::kStatMin;
    for (TDLine* line : GettDLineList()) {
        if (!line)
            continue;
        // The statistics window follows the visible time window, so values outside the visible
        // section do not stretch the axis.
        moveStatisticsWindow(*line, zb, w);
        const TDLineView view(*line);
        const auto i = static_cast<std::size_t>(GetAchse(*line) - 1);
        measuring::line::TStatistics stat{};
        if (!measuring_) {
            view.GetStatistics(1, stat);
        } else {
            // During a measurement the running statistics are used; when DoWithGW says so, the
            // extremes of the second statistics are merged in and can only widen the range.
            view.getOnlinestat(stat);
            if (DoWithGW()) {
                measuring::line::TStatistics withLimits{};
                view.GetStatistics(1, withLimits);
                take(stat[kStatMin], withLimits[kStatMin], true);
                take(stat[kStatMax], withLimits[kStatMax], false);
            }
        }
        take(low[i], stat[kStatMin], true);
        take(high[i], stat[kStatMax], false);
    }
    // Copied before applyAutoRanges changes the axes, but pushed only if one of them really
    // changed.
    const YView kept = BackupYAchsen();
    if (applyAutoRanges(low, high)) {
        PushY(kept);
        SetNTS(true);
        invalidatePicture();
    }
}

// Shared by the time diagram and the X/Y diagram, which collect their extremes differently. Index
// 0 of the arrays belongs to axis 1. The result tells the caller whether a repaint is needed.
bool TDiag::applyAutoRanges(const std::array<double, 3>& low, const std::array<double, 3>& high) {
    bool changed = false;
    for (int a = 1; a <= 3; ++a) {
        if (!AchseHasLines(a))
            continue;
        TNeueYAchse& axis = getTYAchse(a);
        YAxisSet s = axis.getYAxisSet();
        const auto i = static_cast<std::size_t>(a - 1);
        if (const auto next = autoRange({s.lower, s.upper}, low[i], high[i], s.main)) {
            s.lower = next->lower;
            s.upper = next->upper;
            axis.setYAxisSet(s);
            changed = true;
        }
    }
    return changed;
}

void TDiag::DataDeleted() {
    XAxisSet s = xAxis_.getXAxisSet();
    // The window keeps its length but starts at 0 again: 3600 to 5400 becomes 0 to 1800. The
    // subtraction is done in 64 bits so that it cannot overflow.
    const std::int64_t length = static_cast<std::int64_t>(s.end) - s.start;
    s.start = 0;
    s.end = static_cast<std::int32_t>(length);
    SetXAxisSet(s);
    DelOverView();
    invalidatePicture();
}

void TDiag::MakeAchsenAttachment() {
    for (int a = 1; a <= 3; ++a) {
        TNeueYAchse& axis = getTYAchse(a);
        if (linesOnAxis(a) > 0 || AchseHasLines(a)) {
            // A unit that was not chosen automatically is kept, whatever lines the axis now has.
            if (!axis.unitChosenAutomatically)
                continue;
            // The first line on the axis decides the unit. In an empty diagram axis 1 gets here
            // too, finds no line and keeps its unit.
            for (TDLine* line : GettDLineList()) {
                if (line && line != horizontalLine() && GetAchse(*line) == a) {
                    axis.setDimension(TDLineView(*line).getEinheit());
                    if (OnSetDimension)
                        OnSetDimension(*this, TDLineView(*line).getEinheit(), a);
                    break;
                }
            }
        } else {
            // An axis that falls out of use forgets a fixed choice, so the next line put on it
            // sets the unit again.
            axis.unitChosenAutomatically = true;
            axis.setDimension(-1);
            if (OnSetDimension)
                OnSetDimension(*this, -1, a);
        }
    }
    applyGrid();
    invalidatePicture();
}

void TDiag::BackUpView() {
    savedView_ = SavedView{xAxis_.getXAxisSet(), BackupYAchsen(), overview() != nullptr, legend_ != nullptr};
}

void TDiag::RestoreView() {
    // Does nothing without an earlier BackUpView. The saved view is not cleared, so it can be
    // restored more than once.
    if (!savedView_)
        return;
    xAxis_.SetXAxisSet(savedView_->time);
    for (std::size_t i = 0; i < 3; ++i)
        yAxes_[i].setYAxisSet(savedView_->axes[i]);
    // Set before the parts are added again; a diagram 500 high gives each of them 100. The heights
    // from before are not part of the saved view.
    overviewHeight_ = height() / 5;
    legendHeight_ = height() / 5;
    if (savedView_->overview)
        AddOverview(overviewHeight_);
    else
        DelOverView();
    if (savedView_->legend)
        AddLegende();
    else
        DelLegende();
    invalidatePicture();
}

void TDiag::CopyToDia(TDiaBasis& target) const {
    TDiaWithTop::CopyToDia(target);
    // A target of another kind gets only what the base class copies.
    auto* yt = dynamic_cast<TDiag*>(&target);
    if (!yt)
        return;
    yt->area_.backColor = area_.backColor;
    yt->area_.bevel = area_.bevel;
    yt->gridColour_ = gridColour_;
    yt->gridStyle_ = gridStyle_;
    yt->grid_ = grid_;
    yt->reserved1 = reserved1;
    yt->reserved2 = reserved2;
    yt->applyGrid();
    // The copy passes header double-clicks on to this diagram and looks up the handler at the time
    // of the click, so a handler set later works too. It holds a plain pointer, so this diagram
    // has to outlive the copy's use of it.
    TDiag* self = const_cast<TDiag*>(this);
    yt->HeaderDblClick = [self](TDiaBasis&) {
        if (self->HeaderDblClick)
            self->HeaderDblClick(*self);
    };
    yt->invalidatePicture();
}

void TDiag::UpdateForLineParas(TDLine&) {
    SetNTS(true);
    invalidatePicture();
}

// ---- stored form --------------------------------------------------------------------------------

void TDiag::SaveToFile(QIODevice& stream) {
    // The base part comes first, and LoadFromFile reads in the same order; changing one without
    // the other makes stored diagrams unreadable.
    TDiaWithTop::SaveToFile(stream);
    YtRecord r;
    r.grid = grid_;
    r.gridColour = gridColour_;
    r.gridStyle = gridStyle_;
    r.reserved1 = reserved1;
    r.reserved2 = reserved2;
    r.showOverview = ShouldShowOverView;
    r.showLegend = ShouldShowLegende;
    for (int a = 1; a <= 3; ++a) {
        // Axes without lines are left unset in the record, and loading then leaves the matching
        // axis untouched.
        if (AchseHasLines(a)) {
            r.axes[static_cast<std::size_t>(a - 1)] = getTYAchse(a).getYAxisSet();
            r.units[static_cast<std::size_t>(a - 1)] = getTYAchse(a).getDimension();
        }
    }
    r.time = xAxis_.getXAxisSet();
    r.legend = legendConfiguration;
    r.cursorOn = cursorOn_;
    stream.write(encodeYtRecord(r));
    SetNTS(false);
}

bool TDiag::LoadFromFile(QIODevice& stream) {
    // Every exit below has to lower this flag again, the failing ones included.
    loading_ = true;
    if (!TDiaWithTop::LoadFromFile(stream)) {
        loading_ = false;
        return false;
    }
    const std::optional<YtRecordRead> read = readYtRecord(stream);
    if (!read) {
        // A cut record: what was read stays, the rest keeps the diagram's values.
        reportDamaged(QStringLiteral("Y/t diagram record"));
        loading_ = false;
        return false;
    }
    const YtRecord& r = read->record;
    grid_ = r.grid;
    gridColour_ = r.gridColour;
    gridStyle_ = r.gridStyle;
    reserved1 = r.reserved1;
    reserved2 = r.reserved2;
    // An older record supplies only the grid settings and the two reserved values; axes,
    // visibility flags and cursor keep what the diagram has.
    if (!read->older) {
        if (read->axesValid) {
            for (int a = 1; a <= 3; ++a) {
                const auto i = static_cast<std::size_t>(a - 1);
                if (r.axes[i]) {
                    getTYAchse(a).setYAxisSet(*r.axes[i]);
                    getTYAchse(a).setDimension(r.units[i]);
                }
            }
            xAxis_.SetXAxisSet(r.time);
        }
        ShouldShowLegende = r.showLegend;
        ShouldShowOverView = r.showOverview;
        if (read->cursorValid)
            cursorOn_ = r.cursorOn;
    }
    applyGrid();
    SetBounds(x(), y(), width(), height());
    if (enlarged_)
        overviewTakesAxes();
    // Cleared after the steps above, since a freshly loaded diagram has no changes of its own yet.
    SetNTS(false);
    loading_ = false;
    invalidatePicture();
    return true;
}

bool TDiag::SavePartToFile(QIODevice& stream, std::int32_t from, std::int32_t to, bool withoutLines) {
    bool ok = true;
    if (!withoutLines) {
        ok = SaveMyLines(stream, from, to);
        // Between the lines and the record stand six bytes, a 16-bit 1 and the 32-bit kind code,
        // in the machine's byte order. Kennung is virtual, so a derived diagram writes its own
        // code.
        const std::int16_t one = 1;
        const std::int32_t kindCode = Kennung();
        ok = ok && stream.write(reinterpret_cast<const char*>(&one), 2) == 2;
        ok = ok && stream.write(reinterpret_cast<const char*>(&kindCode), 4) == 4;
    }
    SaveToFile(stream);
    // The result covers the lines and the two numbers, not the record.
    return ok;
}

AxisParams TDiag::getAchsenParams() const {
    AxisParams p;
    for (std::size_t i = 0; i < 3; ++i) {
        const YAxisSet& s = yAxes_[i].getYAxisSet();
        p.axes[i] = {s.lower, s.upper, s.main, s.aux, s.gridAux, s.format};
    }
    const XAxisSet x = xAxis_.getXAxisSet();
    p.mainIndex = x.mainIndex;
    p.auxIndex = x.auxIndex;
    p.gridAux = x.gridAux;
    p.format = x.format;
    p.relative = x.relative;
    p.header = GetHbText();
    const QFont& f = HeaderFont();
    p.fontName = f.family();
    p.fontSize = f.pointSize();
    // One bit per style, so bold and underlined gives 1 + 4 = 5; SetAchsenParams takes the same
    // bits apart.
    p.fontStyle =
        (f.bold() ? 1 : 0) | (f.italic() ? 2 : 0) | (f.underline() ? 4 : 0) | (f.strikeOut() ? 8 : 0);
    p.alignment = HeaderAlignment();
    return p;
}

std::optional<QString> TDiag::SetAchsenParams(const QByteArray& record) {
    // The whole record is parsed before anything is applied, so an error leaves the diagram
    // unchanged. The name of the faulty field is returned then, and nullopt on success.
    const auto parsed = parseAxisParams(record, getAchsenParams());
    if (const auto* error = std::get_if<AxisParamsError>(&parsed))
        return error->field;
    const AxisParams& p = std::get<AxisParams>(parsed);
    for (std::size_t i = 0; i < 3; ++i) {
        YAxisSet s = yAxes_[i].getYAxisSet();
        const AxisParams::Axis& a = p.axes[i];
        // An axis lacking either bound is skipped completely, its intervals and format included.
        if (a.lower == kNoValue || a.upper == kNoValue)
            continue;
        s.lower = a.lower;
        s.upper = a.upper;
        s.main = a.main;
        s.aux = a.aux;
        s.format = a.format;
        s.gridAux = a.gridAux;
        yAxes_[i].setYAxisSet(s);
    }
    // Starts from the current settings, so the window's start and end, which the parameters do not
    // carry, are kept.
    XAxisSet x = xAxis_.getXAxisSet();
    const bool wasRelative = x.relative;
    x.mainIndex = p.mainIndex;
    x.auxIndex = p.auxIndex;
    x.format = p.format.left(30);
    x.gridAux = p.gridAux;
    x.relative = p.relative;
    xAxis_.AP_SetXAxisSet(x);
    if (wasRelative != p.relative)
        AutoX();
    SetHbText(p.header);
    QFont f = HeaderFont();
    f.setFamily(p.fontName);
    // QFont reports -1 points for a font sized in pixels, and setPointSize accepts only positive
    // values, so the present size stays in that case.
    if (p.fontSize > 0)
        f.setPointSize(p.fontSize);
    f.setBold(p.fontStyle & 1);
    f.setItalic(p.fontStyle & 2);
    f.setUnderline(p.fontStyle & 4);
    f.setStrikeOut(p.fontStyle & 8);
    SetHeaderFont(f);
    SetHeaderAlignment(p.alignment);
    SetNTS(true);
    invalidatePicture();
    return std::nullopt;
}

void registerYtDiagram() {
    // Index 0 is the creation index, which is separate from the kind code returned by Kennung.
    registerDiagramKind(0, [](QWidget* parent) { return new TDiag(parent); });
}

}  // namespace diagrams::ui
