// What a Y/t diagram changes on the lines it shows: the local cycle and mean setting of a line it
// takes (the customer adaptation), the line's axis entry when it lets the line go, the statistics
// window that follows the visible window, the lines written into a part file, and the gap, pause and
// clear of the local measuring buttons. Everything else of the diagram reads its lines through the
// read-only view (line_view.h).
#include "diagrams/services.h"
#include "diagrams/ui/yt_diag.h"
#include "measuring/line/dline.h"

#include <QIODevice>

namespace diagrams::ui {

bool TDiag::addLine(TDLine* line, int* count, bool adaptation) {
    if (!line)
        return true;
    TDiaWithTop::AddALine(line, count);
    addLegendItem(line);
    knownCount_[line] = TDLineView(*line).getAnzahl();
    if (adaptation && services().morvenauAdaptation) {
        line->setCalcMittel(CalcMean ? 1 : 0);
        line->setLocalCycle(LocalCycle);
    }
    const int axis = GetAchse(*line);
    if (getTYAchse(axis).getDimension() == -1)
        getTYAchse(axis).setDimension(TDLineView(*line).getEinheit());
    repaintNeeded_ = true;
    return true;
}

void TDiag::deleteALine(TDLine* line) {
    TDiaWithTop::deleteALine(line);
    removeLegendItem(line);
    if (line) {
        line->DeleteAchsenAttachment(getContentsDiahandle(Diahandle));
        drawCounters_.forget(*line);
        knownCount_.erase(line);
    }
    invalidatePicture();
}

QString TDiag::twoCursorCellText(const TDLine& line, LegendCell cell, LimitColour& colour) const {
    const TDLineView view(line);
    const int decimals = view.getNkStellen();
    const std::int32_t l = std::min(leftCursorTime_, rightCursorTime_);
    const std::int32_t r = std::max(leftCursorTime_, rightCursorTime_);
    if (l == foundation::time::kInvalidTime)
        return legendValueText(foundation::time::kNoValue, decimals);
    const double atL = valueAt(line, l);
    const double atR = valueAt(line, r);
    switch (cell) {
        case LegendCell::valueLeft:
            return legendValueText(atL, decimals);
        case LegendCell::valueRight:
            return legendValueText(atR, decimals);
        case LegendCell::difference:
            return legendDifferenceText(atL, atR, decimals);
        default:
            break;
    }
    // The statistics between the cursors use the line's statistics window.
    auto& changed = const_cast<TDLine&>(line);
    const std::uint8_t zeroBased = getZeroBased() ? 1 : 0;
    changed.setLow(zeroBased, l);
    changed.setHigh(zeroBased, r);
    measuring::line::TStatistics stats{};
    changed.GetStatistics(0, stats);
    const double lo = stats[measuring::line::kStatMin];
    const double hi = stats[measuring::line::kStatMax];
    double lower = foundation::time::kNoValue;
    double upper = foundation::time::kNoValue;
    view.getLVRecord(lower, upper);
    switch (cell) {
        case LegendCell::minimum:
            colour = statisticLimitColour(lo, lower, upper);
            return legendValueText(lo, decimals);
        case LegendCell::maximum:
            colour = statisticLimitColour(hi, lower, upper);
            return legendValueText(hi, decimals);
        case LegendCell::range:
            return legendDifferenceText(hi, lo, decimals);
        case LegendCell::mean:
            colour = statisticLimitColour(stats[measuring::line::kStatMean], lower, upper);
            return legendValueText(stats[measuring::line::kStatMean], decimals);
        default:
            return {};
    }
}

void TDiag::moveStatisticsWindow(TDLine& line, std::uint8_t zeroBased, const TimeWindow& w) {
    line.setLow(zeroBased, w.from);
    line.setHigh(zeroBased, w.to);
}

bool TDiag::SaveMyLines(QIODevice& stream, std::int32_t from, std::int32_t to) {
    const auto n = static_cast<std::int16_t>(GettDLineList().size());
    bool ok = stream.write(reinterpret_cast<const char*>(&n), 2) == 2;
    for (TDLine* line : GettDLineList())
        ok = ok && line && line->SavePartLine(stream, from, to);
    SetNTS(false);
    return ok;
}

void TDiag::addGapToLines() {
    for (TDLine* line : GettDLineList())
        if (line)
            line->AddWrong();
}

void TDiag::setLinesRunning(bool running) {
    for (TDLine* line : GettDLineList())
        if (line)
            line->setLocalCycle(running ? LocalCycle : -1);
}

void TDiag::clearLines() {
    for (TDLine* line : GettDLineList())
        if (line)
            line->Deldaten();
}

}  // namespace diagrams::ui
