#pragma once
// Mean and sum lines made by the averaging and sum dialogs: for each chosen source line a new channel
// record of the derived kind in the measurement set-up, its data line, and the computation from the
// source line's samples. A derived line left without samples is marked unusable and taken out of the
// list again at the end.
//
// Main thread, while no measurement runs (the dialogs are enabled only then): the line list takes its
// own lock for every change, so a reader never sees half a list.

#include "measuring/line/sum_mean.h"
#include "measuring/services.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace logger::setup {
class DArudezo;
}

namespace measuring::line {
class TDLine;
}

namespace measuring::list {

class tMultiLine;

// Mean line codes of the record's mode byte (interval, list, moving) and of a sum line.
inline constexpr std::int8_t kMeanModeIntervals = -3;
inline constexpr std::int8_t kMeanModeList = -4;
inline constexpr std::int8_t kMeanModeMoving = -5;
inline constexpr std::int8_t kSumMode = -7;

// Called with the percentage of the source line's samples handled so far.
using PercentProgress = std::function<void(int percent)>;

// Where derived lines are made: the set-up that numbers them and the list that holds them.
struct DerivedLineTarget {
    logger::setup::DArudezo& setup;
    tMultiLine& lines;
};

// `BerechneHalvorMittel` into a new average line per source (kind -3); mode 0 intervals, 1 list, 2
// moving. Answers the channel records made, in source order (a source whose record could not be added
// is skipped); a line left without samples may already have left the list when the next one was made.
std::vector<TKanalRecord*> makeMeanLines(const DerivedLineTarget& target,
                                         const std::vector<line::TDLine*>& sources, std::uint8_t mode,
                                         const line::MeanParameters& parameters,
                                         const line::IntervalList& list, const QString& name,
                                         const PercentProgress& progress = {});

// `BerechneSumme` into a new sum line per source (kind -5, short name "Summe").
std::vector<TKanalRecord*> makeSumLines(const DerivedLineTarget& target,
                                        const std::vector<line::TDLine*>& sources,
                                        const line::SumParameters& parameters,
                                        const PercentProgress& progress = {});

// The end of a run: every line whose channel record is missing or unusable leaves the list.
void dropUnusableLines(tMultiLine& lines);

}  // namespace measuring::list
