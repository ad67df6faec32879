// tRegressionsDia: what the diagram asks of its regression line. The fit goes through the line's own
// slope computation, which keeps its place in the line's statistics, so this file takes the whole line.

#include "diagrams/plot/line_drawing.h"
#include "diagrams/ui/plot_targets.h"
#include "diagrams/ui/regression_dia.h"
#include "foundation/time/markers.h"
#include "foundation/util/number_texts.h"
#include "measuring/line/dline.h"
#include "measuring/services.h"

#include <cmath>

namespace diagrams::ui {

namespace {

namespace ft = foundation::time;

constexpr std::uint32_t kCursorSegmentColour = 0x0000FF;  // red, stored as 0x00BBGGRR
constexpr int kCursorSegmentWidth = 5;

}  // namespace

// Turns a pixel column into the time of a stored sample and moves x onto that sample's column, so
// that column and time agree afterwards. With no plot width or no positive scale it leaves x alone
// and returns kept, which also keeps the division below from meeting zero. With a window start of
// 100, a plot left of 50 and 2 pixels per time unit, x = 71 gives 100 + lround(10.5) = 111; if
// that snaps to 112, x becomes 74.
std::int32_t tRegressionsDia::RtTime(std::int16_t& x, std::int32_t kept) const {
    const QRect plot = plotRect();
    const double relation = timeAxis().getRelationX();
    if (plot.width() <= 0 || relation <= 0)
        return kept;
    const std::int32_t from = window().from;
    const auto t = static_cast<std::int32_t>(from + std::lround((x - plot.left()) / relation));
    const std::int32_t snapped = snappedTime(t);
    x = static_cast<std::int16_t>(std::lround((snapped - from) * relation) + plot.left());
    return snapped;
}

// The time comes in on the diagram's scale. The offset moves it to the line's own times for the
// lookup and is taken off again from the result. Without a line or samples there is nothing to
// snap to, and the time comes back unchanged.
std::int32_t tRegressionsDia::snappedTime(std::int32_t time) const {
    if (!line_ || line_->getAnzahl() == 0)
        return time;
    const std::int32_t offset = TDLineView(*line_).GetOffset(getZeroBased());
    const std::int32_t index = line_->FindSteigungsIndex(time + offset);
    return line_->getDatenTime(index) - offset;
}

QString tRegressionsDia::lineUnit() const {
    // Both the line and the unit callback may be absent; the empty text then makes valueText show
    // the number alone.
    const auto& name = measuring::services().unitName;
    return line_ && name ? name(TDLineView(*line_).getEinheit()) : QString();
}

QString tRegressionsDia::valueText(std::int32_t time) const {
    static const QString kMissing = QStringLiteral("- - -");
    if (!line_)
        return kMissing;
    const TDLineView view(*line_);
    const std::int32_t index = view.FindIndex(time + view.GetOffset(getZeroBased()), 1);
    // Sample indexes count from 1 up to and including getAnzahl.
    if (index < 1 || index > view.getAnzahl())
        return kMissing;
    const double value = view.getDatenWert(index);
    // An index in range is not enough, as the sample itself can hold a value that counts as wrong
    // data.
    if (ft::compWrongData(value))
        return kMissing;
    QString text = foundation::util::fixedText(value, view.getNkStellen());
    text.remove(QLatin1Char(' '));
    const QString unit = lineUnit();
    return unit.isEmpty() ? text : text + QLatin1Char(' ') + unit;
}

std::optional<tRegressionsDia::Fit> tRegressionsDia::fitBetween(std::int32_t earlier,
                                                                std::int32_t later) const {
    if (!line_)
        return std::nullopt;
    const std::int32_t offset = TDLineView(*line_).GetOffset(getZeroBased());
    measuring::line::TSteigungRecord record;
    line_->ErmittleSteigung(earlier + offset, later + offset, record);
    // The slope doubles as the success mark: kNoValue there means no fit, and the start and end
    // values are dropped with it.
    if (record.slope == static_cast<long double>(ft::kNoValue))
        return std::nullopt;
    return Fit{static_cast<double>(record.slope), static_cast<double>(record.startValue),
               static_cast<double>(record.endValue)};
}

// Needs line_ to be set. A Fit from fitBetween implies that, as long as the line has not been
// taken away since.
void tRegressionsDia::drawFit(QPainter* painter, const Fit& fit, std::int32_t earlier, std::int32_t later) {
    // Declared at function level because p.canvas points into it during all the drawing below;
    // without a painter the canvas stays null.
    std::optional<PainterTarget> target;
    if (painter)
        target.emplace(*painter);
    DrawParams p;
    p.canvas = target ? &*target : nullptr;
    fillParams(*line_, p);
    const TDLineView view(*line_);
    const std::int32_t offset = view.GetOffset(getZeroBased());
    std::int16_t counter = 0;
    DrawSteigung(view, p, counter, -1, -1, earlier + offset, later + offset, fit.start, fit.end);
    for (const std::int32_t t : {earlier, later}) {
        counter = 0;
        // Start and end time are the same here, so each segment stands upright at its cursor, from
        // p.ymin to p.ymax.
        DrawSteigung(view, p, counter, kCursorSegmentWidth, kCursorSegmentColour, t + offset, t + offset,
                     p.ymin, p.ymax);
    }
}

}  // namespace diagrams::ui
