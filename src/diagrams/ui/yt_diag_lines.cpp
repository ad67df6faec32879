// What a Y/t diagram changes on the lines it shows: the local cycle and mean setting of a line it
// takes (the customer adaptation), the line's axis entry when it lets the line go, the statistics
// window that follows the visible window or lies between the two data cursors, the lines written
// into a part file, and the gap, pause and clear of the local measuring buttons. Everything else of
// the diagram reads its lines through the read-only view (line_view.h).
#include "diagrams/services.h"
#include "diagrams/ui/yt_diag.h"
#include "measuring/line/dline.h"

#include <QIODevice>

namespace diagrams::ui {

bool TDiag::addLine(TDLine* line, int* count, bool adaptation) {
    if (!line)
        return true;
    if (TDiag* o = overview())
        o->addLine(line, nullptr, adaptation);
    TDiaWithTop::AddALine(line, count);
    addLegendItem(line);
    knownCount_[line] = TDLineView(*line).getAnzahl();
    // The overview leaves the lines' cycle and mean to its host.
    if (adaptation && services().morvenauAdaptation && !isOverview()) {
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
    if (!destroying_) {
        if (TDiag* o = overview())
            o->deleteALine(line);
        removeLegendItem(line);
    }
    TDiaWithTop::deleteALine(line);
    if (line) {
        line->DeleteAchsenAttachment(getContentsDiahandle(Diahandle));
        drawCounters_.forget(*line);
        knownCount_.erase(line);
    }
    invalidatePicture();
    if (isOverview() && !destroying_) {
        AutoX();
        AutoY();
    }
}

TwoCursorValues TDiag::twoCursorValues(TDLine& line) const {
    const TDLineView view(line);
    TwoCursorValues v;
    v.decimals = view.getNkStellen();
    const std::int32_t l = std::min(leftCursorTime_, rightCursorTime_);
    const std::int32_t r = std::max(leftCursorTime_, rightCursorTime_);
    if (l == foundation::time::kInvalidTime)
        return v;
    v.atLeft = valueAt(line, l);
    v.atRight = valueAt(line, r);
    // Over the samples both cursors show, the right one's included. Read from the store's summaries
    // in one pass: the table is drawn anew at every step of a cursor drag, over millions of samples.
    const measuring::line::TRangeStatistics stats = line.statisticsBetween(getZeroBased() ? 1 : 0, l, r);
    v.minimum = stats.minimum;
    v.maximum = stats.maximum;
    v.mean = stats.mean;
    view.getLVRecord(v.lowerLimit, v.upperLimit);
    return v;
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

void TDiag::setLineAxis(TDLine& line, std::uint8_t axis) {
    line.setAchse(axisHandle(), axis);
}

}  // namespace diagrams::ui
