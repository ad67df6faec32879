#pragma once
// The evaluation printout ("Multi-Plot"): a Y/t diagram, or every one, printed as a series of pages
// that each show one fixed stretch of time. The settings object lives from the dialog's OK until the
// printout has ended; the diagram manager reads it while it prints.

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace reports::print {

// The stretch of time one page shows must be at least this long: with 0 the pages would never reach
// the end time.
inline constexpr std::int32_t kMinEvaluationTime = 1;

class tAutoAuswertung {
public:
    tAutoAuswertung();

    std::int32_t startTime;       // first time of the first page
    std::int32_t endTime;         // no page starts at or after it
    std::int32_t evaluationTime;  // seconds one page shows
    bool preview = true;          // show the pages instead of printing them
    bool autoYScale = true;       // scale the Y axes to the data of each page
    bool withOverview = false;
    bool withLegend = false;
    std::int32_t pageCount = 0;  // as the dialog showed it
    bool allDiagrams = false;    // every Y/t diagram, not only the current one
};

// The program-wide current settings: set by the dialog's OK, freed by the printout at its end.
tAutoAuswertung* AutoAuswertung();
void setAutoAuswertung(std::unique_ptr<tAutoAuswertung> settings);
void freeAutoAuswertung();

// One page of the printout: the times it shows.
struct EvaluationPage {
    std::int32_t from;
    std::int32_t to;
};

// The pages from start to end, step seconds each: page k shows start + k * step to start + (k + 1) *
// step, for every k whose start lies before end. None when step is below kMinEvaluationTime or either
// time is the missing-time marker. visit answers false to stop (a cancel between pages). Returns the
// number of pages visited.
std::int64_t forEachEvaluationPage(std::int32_t start, std::int32_t end, std::int32_t step,
                                   const std::function<bool(const EvaluationPage&)>& visit);
// How many pages forEachEvaluationPage gives, at most the 32-bit maximum.
std::int32_t evaluationPageCount(std::int32_t start, std::int32_t end, std::int32_t step);

}  // namespace reports::print
