/*
 * Plots lines against another line's values instead of against time. The first line of the list is
 * held in xLine_ and gives the horizontal positions; the others become curves, drawn whole by
 * DrawLines or one newest segment at a time into the cached picture by DoDrawLast. Methods that
 * change the list refresh xLine_, because drawing and scaling tell the X line from the others by
 * that pointer. Scaling gets its extremes from rangeOfAllSamples, writes them to the axes and
 * invalidates the picture.
 */
#include "diagrams/ui/xy_graph.h"

#include "diagrams/kinds.h"
#include "diagrams/ui/axis_scaling_dialog.h"
#include "diagrams/ui/dia_factory.h"
#include "diagrams/ui/plot_targets.h"
#include "diagrams/yt/yt_record.h"
#include "foundation/text/lang.h"
#include "foundation/time/markers.h"
#include "measuring/line/line_statistics.h"
#include "measuring/services.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace diagrams::ui {

// GetStatistics takes no window of its own, so the line's statistics window is first moved to span
// its first to last sample, and it stays there afterwards. A line without samples gives kNoValue
// twice.
std::pair<double, double> TXYGraph::rangeOfAllSamples(TDLine& line) {
    const TDLineView view(line);
    if (view.getAnzahl() == 0)
        return {kNoValue, kNoValue};
    std::int32_t first = kMissingTime;
    std::int32_t last = kMissingTime;
    view.GetErsteUndLetzteZeit(0, first, last);
    moveStatisticsWindow(line, 0, TimeWindow{first, last});
    measuring::line::TStatistics stat{};
    view.GetStatistics(0, stat);
    return {stat[measuring::line::kStatMin], stat[measuring::line::kStatMax]};
}

TXYGraph::TXYGraph(QWidget* parent) : TDiag(parent) {
    timeAxis().setAszeitAchse(false);
    SetHbText(StandardHeaderText(kind::kXy));
    SetNTS(false);
}

std::int32_t TXYGraph::Kennung() const {
    return kind::kXy;
}

// The pointer is borrowed from the line list, so this has to run after the list has changed; an
// empty list gives null, which the drawing methods test for.
void TXYGraph::readXLine() {
    const std::vector<TDLine*>& lines = GettDLineList();
    xLine_ = lines.empty() ? nullptr : lines.front();
}

bool TXYGraph::AddALine(TDLine* line, int* count) {
    const bool added = TDiag::AddALine(line, count);
    readXLine();
    return added;
}

void TXYGraph::DoneAddALine() {
    // Read before the base call: that call may run FindLowestAndHighest, which is overridden here
    // and needs the current X line.
    readXLine();
    TDiag::DoneAddALine();
}

// The base call comes first so that the list is already shorter when it is read again. Deleting X
// from X, A, B makes A the new X line.
void TXYGraph::deleteALine(TDLine* line) {
    TDiag::deleteALine(line);
    readXLine();
    invalidatePicture();
}

bool TXYGraph::LoadFromFile(QIODevice& stream) {
    const bool loaded = TDiag::LoadFromFile(stream);
    readXLine();
    return loaded;
}

void TXYGraph::FindLowestAndHighest() {
    if (!xLine_ || !LinesGotData())
        return;
    auto [lowest, highest] = rangeOfAllSamples(*xLine_);
    if (lowest == kNoValue)
        lowest = 1;
    if (highest == kNoValue)
        highest = 99;
    // The end is passed before the start. Values from 3.2 to 17.6 give an axis from 2 to 19, since
    // 2.2 and 18.6 are rounded; the margin of 1 keeps the extreme points off the edges.
    timeAxis().SetNewAbzisse(static_cast<std::int32_t>(std::nearbyint(highest + 1)),
                             static_cast<std::int32_t>(std::nearbyint(lowest - 1)));
    SetNTS(true);
    invalidatePicture();
}

void TXYGraph::AutoX() {
    FindLowestAndHighest();
}

void TXYGraph::AutoY() {
    if (!gethasLines())
        return;
    std::array<double, 3> low{kNoValue, kNoValue, kNoValue};
    std::array<double, 3> high{kNoValue, kNoValue, kNoValue};
    for (TDLine* line : GettDLineList()) {
        if (!line || line == xLine_)
            continue;
        const auto [lowest, highest] = rangeOfAllSamples(*line);
        // GetAchse yields 1 to 3, so the index fits the three-element arrays.
        const auto i = static_cast<std::size_t>(GetAchse(*line) - 1);
        if (lowest != kNoValue && (low[i] == kNoValue || lowest < low[i]))
            low[i] = lowest;
        if (highest != kNoValue && (high[i] == kNoValue || highest > high[i]))
            high[i] = highest;
    }
    if (applyAutoRanges(low, high)) {
        SetNTS(true);
        invalidatePicture();
    }
}

void TXYGraph::DataDeleted() {
    DelOverView();
    invalidatePicture();
}

void TXYGraph::UpdateForLineParas(TDLine& line) {
    if (&line == xLine_)
        return;
    // The whole picture, so that nothing of the line's old colour or style stays under the new curve.
    SetNTS(true);
    invalidatePicture();
}

void TXYGraph::AllLinesAdded() {
    TDiag::AllLinesAdded();
    DoDrawLast();
}

void TXYGraph::DoDrawLast() {
    if (!xLine_ || !canDrawIntoPicture())
        return;
    QPainter painter(&cachedPicture());
    PainterTarget picture(painter);
    // Collects the area the new segments touch, so that only this part of the cached picture, cut
    // to the widget, is marked as changed.
    ReachTarget target(picture);
    for (TDLine* line : GettDLineList()) {
        if (!line || line == xLine_)
            continue;
        DrawParams p;
        p.canvas = &target;
        fillParams(*line, p);
        DrawXYLast(*line, *xLine_, p, drawCounters().of(*line));
    }
    if (!target.reached().isEmpty())
        markPictureChanged(target.reached().intersected(rect()));
    SetNTS(true);
}

QString TXYGraph::emptyReason() const {
    // Without an X line and at least one other line there is no curve that could be missing, so
    // there is nothing to explain.
    if (!xLine_ || GettDLineList().size() < 2)
        return {};
    const TDLineView view(*xLine_);
    double lowest = 0;
    double highest = 0;
    bool any = false;
    for (std::int32_t i = 1; i <= view.getAnzahl(); ++i) {
        const double v = view.getDatenWert(i);
        if (foundation::time::compWrongData(v))
            continue;
        // The first valid value sets both bounds; otherwise the initial zeros would count as
        // samples.
        lowest = any ? std::min(lowest, v) : v;
        highest = any ? std::max(highest, v) : v;
        any = true;
    }
    const double start = timeAxis().GetAbzisse1();
    const double end = timeAxis().GetAbzisse2();
    // Ranges that merely touch count as overlapping: values 5 to 20 on an axis from 20 to 60 give
    // no message, values 5 to 19 do.
    if (!any || (highest >= start && lowest <= end))
        return {};
    const auto number = [](double v) { return QString::number(v, 'f', 2); };
    return foundation::text::GetText(0, QStringLiteral("StResXYOutsideXAxis"))
        .arg(number(lowest), number(highest), number(start), number(end));
}

void TXYGraph::DrawLines(QPainter* painter) {
    if (!xLine_)
        return;
    // An X line whose values all lie outside the horizontal range leaves the diagram empty: it says
    // why, and which command brings the curves back.
    if (const QString reason = emptyReason(); painter && !reason.isEmpty()) {
        painter->save();
        painter->setPen(Qt::black);
        const QRect room = plotRect().adjusted(10, 10, -10, -10);
        constexpr int flags = Qt::AlignCenter | Qt::TextWordWrap;
        // A small diagram (diagrams tiled) takes the whole text in a smaller face rather than cut it.
        QFont font = painter->font();
        // Starting at 9 points, this tries 9, 8, 7 and 6. If none fits, the last size tried is
        // used.
        for (qreal size = font.pointSizeF(); size > 5; size -= 1) {
            font.setPointSizeF(size);
            const QRect needed = QFontMetrics(font).boundingRect(room, flags, reason);
            if (needed.width() <= room.width() && needed.height() <= room.height())
                break;
        }
        painter->setFont(font);
        painter->drawText(room, flags, reason);
        painter->restore();
    }
    std::optional<PainterTarget> target;
    if (painter) {
        // QPainter reports an empty rectangle when no clip is set, so an empty one means draw
        // everything; only a real clip that misses the plot skips the curves.
        if (!painter->clipBoundingRect().isEmpty() && !painter->clipBoundingRect().intersects(plotRect()))
            return;
        target.emplace(*painter);
    }
    LinePainter linePainter;
    for (TDLine* line : GettDLineList()) {
        if (!line || line == xLine_)
            continue;
        DrawParams p;
        p.canvas = target ? &*target : nullptr;
        fillParams(*line, p);
        DrawXYLine(linePainter, *line, *xLine_, p, drawCounters().of(*line));
    }
}

void TXYGraph::DrawXEinheit(QPainter* painter, int x, int y) {
    QString unit;
    const auto& name = measuring::services().unitName;
    if (xLine_ && name) {
        const std::int32_t u = TDLineView(*xLine_).getEinheit();
        // A negative unit means none and leaves the text between the brackets empty.
        if (u >= 0)
            unit = name(u).left(8);
    }
    drawAxisUnit(painter, x, y, QStringLiteral("< ") + unit + QStringLiteral(" >"));
}

void TXYGraph::WMGetAchsen(int page) {
    const std::unique_ptr<AxisScalingDialog> dialog = preparedScalingDialog(page);
    if (!dialog || !dialog->execModal())
        return;
    // Axes count from 1 here and from 0 in the dialog. Axes without lines keep their settings.
    for (int a = 1; a <= 3; ++a)
        if (AchseHasLines(a))
            getTYAchse(a).setYAxisSet(dialog->valueAxis(a - 1));
    const XAxisSet chosen = dialog->timeAxis();
    timeAxis().SetNewAbzisse(chosen.end, chosen.start);
    SetNTS(true);
    invalidatePicture();
}

void registerXyDiagram() {
    registerDiagramKind(1, [](QWidget* parent) { return new TXYGraph(parent); });
}

}  // namespace diagrams::ui
