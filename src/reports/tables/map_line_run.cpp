// The evaluations of tMapLine: standard, table (with wind pairs) and sum.
#include "foundation/time/time_scale.h"
#include "measuring/line/report_values.h"
#include "reports/tables/map_line.h"

#include <algorithm>
#include <cstdint>
#include <mutex>

namespace ft = foundation::time;
using measuring::line::TDLineView;

namespace reports::tables {
namespace {

bool isRunMarker(double v) {
    return ft::compWrongData(v);
}

// A slot between two samples of the line, none inside: the line ran, so the slot has data, with sum 0
// and no mean. An interval evaluation answers no result for it (it finds no sample), so the bounds are
// looked at here.
bool isRecordingGap(TDLineView line, std::int32_t start, std::int32_t end) {
    // Held to the end so that the count and the indexes below describe the same samples.
    std::lock_guard guard(line.Lock());
    const std::int32_t count = line.getAnzahl();
    // Samples are numbered from 1 to count. The test for 0 must come first, as there is no sample
    // 1 to read then. A slot wholly before the first or after the last sample is no gap, because
    // the line was not running yet or no longer.
    if (count == 0 || end < line.getDatenTime(1) || start > line.getDatenTime(count)) {
        return false;
    }
    // The two indexes cross only if no sample lies in the slot. With samples at 100 and 500 and a
    // slot from 200 to 300, the start leads to sample 2 and the end to sample 1.
    return line.FindIndex(start, 0) > line.FindIndex(end, 1);
}

// Strict replacement of an overall extreme, so that of equal extremes the earliest stays.
void takeMinimum(double v, std::int32_t at, double& slot, std::int32_t& time) {
    // A marker in slot means that nothing was taken yet, so the first real value always goes in.
    if (!isRunMarker(v) && (isRunMarker(slot) || v < slot)) {
        slot = v;
        time = at;
    }
}
void takeMaximum(double v, std::int32_t at, double& slot, std::int32_t& time) {
    if (!isRunMarker(v) && (isRunMarker(slot) || v > slot)) {
        slot = v;
        time = at;
    }
}

}  // namespace

// Narrows the period to the samples at hand: for each line it finds the first and last sample
// between the start of the first slot and the end of the last, then keeps the earliest and latest
// over all lines.
std::pair<std::int32_t, std::int32_t> tMapLine::coveredTimes() const {
    std::int32_t first = ft::kInvalidTime;
    std::int32_t last = ft::kInvalidTime;
    if (slots_.empty()) {
        return {first, last};
    }
    const std::int32_t from = slots_.front().Start;
    const std::int32_t until = slots_.back().Ende;
    for (int i = 0; i < GetColCount(); ++i) {
        const auto line = lineOf(i);
        if (!line) {
            continue;
        }
        std::lock_guard guard(line->Lock());
        const std::int32_t count = line->getAnzahl();
        const std::int32_t a = line->findIndexAtOrAfter(from);
        // The last sample up to until is the one before the first sample after it. With times 100,
        // 200, 300 and a period from 150 to 250, a is 2 and b is 3 - 1 = 2; from 210 to 290, a is
        // 3 and b is 2, so nothing lies inside. At INT32_MAX the + 1 would overflow and is left
        // out.
        const std::int32_t b = line->findIndexAtOrAfter(until == INT32_MAX ? until : until + 1) - 1;
        if (a > count || b < a) {
            continue;  // no sample within the period
        }
        const std::int32_t at = line->getDatenTime(a);
        const std::int32_t to = line->getDatenTime(b);
        if (first == ft::kInvalidTime || at < first) {
            first = at;
        }
        if (last == ft::kInvalidTime || to > last) {
            last = to;
        }
    }
    return {first, last};
}

// Goes from column to handle to line view. The result is empty without a definition, for a column
// outside its list, or when the source finds no line for the handle, so callers must test it.
std::optional<TDLineView> tMapLine::lineOf(int column) const {
    if (mrc_ == nullptr || column < 0 || column >= mrc_->getKanalCount()) {
        return std::nullopt;
    }
    return lines_.FindALineByHandle(mrc_->Kanaele()[static_cast<std::size_t>(column)]);
}

// The reverse of lineOf for a handle: the first column that lists it, or -1. A definition must be
// bound.
int tMapLine::columnOf(std::int32_t handle) const {
    const auto& handles = mrc_->Kanaele();
    const auto it = std::find(handles.begin(), handles.end(), handle);
    return it == handles.end() ? -1 : static_cast<int>(it - handles.begin());
}

// Fills one column over all slots. The slot keeps only sum and mean; minimum and maximum go
// straight into the overall extremes together with their times.
void tMapLine::evaluateLine(int i, TDLineView line) {
    for (tResultRec& slot : slots_) {
        measuring::line::NormalReportValues v;
        measuring::line::berechneNormalReportMittel(line.line(), slot.Start, slot.Ende, v);
        if (v.found != 0) {
            slot.HasData[i] = true;
            slot.Summe[i] = v.sum;
            slot.Mittel[i] = v.mean;
            overallSum_[i] += v.sum;
            takeMinimum(v.minimum, v.timeOfMinimum, overallMin_[i], overallMinAt_[i]);
            takeMaximum(v.maximum, v.timeOfMaximum, overallMax_[i], overallMaxAt_[i]);
        } else if (isRecordingGap(line, slot.Start, slot.Ende)) {
            // Marking the gap as data keeps the slot from being removed after Run. The mean is
            // left untouched, so averages over the slots do not count a zero here.
            slot.HasData[i] = true;
            slot.Summe[i] = 0;
        }
    }
}

void tMapLine::RunListenAuswertung() {
    for (int i = 0; i < GetColCount(); ++i) {
        if (const auto line = lineOf(i)) {
            evaluateLine(i, *line);
        }
    }
}

// Fills the speed column i and the direction column j in one pass, because both results come from
// the same paired evaluation. Results are stored even when nothing was found; takeMinimum and
// takeMaximum drop markers themselves.
void tMapLine::evaluateWindPair(int i, int j, TDLineView speed, TDLineView direction) {
    for (tResultRec& slot : slots_) {
        const measuring::line::WindReport w =
            measuring::line::BerechneNormalReportWind(speed.line(), &direction.line(), slot.Start, slot.Ende);
        slot.HasData[i] = w.found != 0;
        slot.HasData[j] = w.found != 0;
        slot.Mittel[i] = w.speed;
        slot.Mittel[j] = w.direction;
        takeMinimum(w.minimumSpeed, w.timeOfMinimumSpeed, overallMin_[i], overallMinAt_[i]);
        takeMaximum(w.maximumSpeed, w.timeOfMaximumSpeed, overallMax_[i], overallMaxAt_[i]);
        takeMinimum(w.minimumDirection, w.timeOfMinimumDirection, overallMin_[j], overallMinAt_[j]);
        takeMaximum(w.maximumDirection, w.timeOfMaximumDirection, overallMax_[j], overallMaxAt_[j]);
    }
    // A total of wind speeds or directions has no meaning; the marker makes getDSumme return an
    // empty text instead of a zero.
    overallSum_[i] = ft::kNoValue;
    overallSum_[j] = ft::kNoValue;
}

void tMapLine::RunBerichteListenAuswertung() {
    for (int i = 0; i < GetColCount(); ++i) {
        const auto line = lineOf(i);
        if (!line) {
            continue;
        }
        if (measuring::line::isWindSpeedKanal(line->line())) {
            const auto partner = lines_.ReturnPartnerKanal(*line);
            // A partner that exists but is not listed in the report also gives -1, since there is
            // no column to put its direction in.
            const int j = partner ? columnOf(partner->LineHandle()) : -1;
            if (j >= 0) {
                evaluateWindPair(i, j, *line, *partner);
            }
            continue;  // without its partner among the report's lines a speed line shows nothing
        }
        if (measuring::line::isWindDirKanal(line->line())) {
            continue;  // its values come from its speed line
        }
        evaluateLine(i, *line);
    }
}

void tMapLine::RunSummenAuswertung() {
    if (slots_.empty() || !sumLine_) {
        return;
    }
    const measuring::line::TDLine& line = sumLine_->line();
    double factor = 1;
    std::int32_t cycle = 0;
    // Also fills factor and cycle, which the loop passes on for every slot. The expected count
    // comes from the first slot alone, so the slots must exist before this call.
    const std::int32_t expected = measuring::line::berechneSummenReportCount(
        line, slots_.front().Start, slots_.front().Ende, factor, cycle);
    const bool precipitation = mrc_->Summenreport() == kPrecipitationReport;
    for (tResultRec& slot : slots_) {
        const measuring::line::FlowReportValues v = measuring::line::berechneSummenReportMittel(
            line, slot.Start, slot.Ende, precipitation, factor, cycle);
        slot.HasData[0] = v.found != 0;
        slot.Minimum[0] = v.minimum;
        slot.Maximum[0] = v.maximum;
        slot.Mittel[0] = v.mean;
        slot.Summe[0] = v.sum;
        // A line that cannot tell its cycle time (one sample) expects nothing: 0 %, no division.
        slot.Prozent[0] = expected == 0 ? 0.0 : 100.0 / expected * v.count;
    }
}

// A slot stays if at least one column has data, so one line that ran keeps the row for all the
// others. Erasing moves the remaining slots, so current_ has to be set again afterwards.
void tMapLine::removeSlotsWithoutData() {
    std::erase_if(slots_, [](const tResultRec& slot) {
        return std::none_of(slot.HasData.begin(), slot.HasData.end(), [](bool b) { return b; });
    });
}

void tMapLine::Run() {
    if (mrc_ == nullptr) {
        return;
    }
    if (mrc_->Summenreport() == kStandardReport) {
        BelegeAuswerteliste();
        RunListenAuswertung();
    } else if (sumLine_) {
        // The slots have to be built before the evaluation, which only fills slots that exist and
        // returns at once when there are none.
        BelegeAuswerteliste();
        RunSummenAuswertung();
    } else {
        return;
    }
    removeSlotsWithoutData();
    // Points current_ at the rebuilt slots while keeping the position. After SetMrc that position
    // is -1, so there is no current slot until the cursor is moved.
    moveTo(recNo_);
}

// Does not look at the kind of report or at the line from SetDLine; the bound definition alone
// decides what is evaluated.
void tMapLine::BerichteRun() {
    if (mrc_ == nullptr) {
        return;
    }
    BelegeAuswerteliste();
    RunBerichteListenAuswertung();
    moveTo(recNo_);
}

}  // namespace reports::tables
