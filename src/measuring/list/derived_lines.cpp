/*
 * Makes a computed line for each source line in one shared sequence. makeMeanLines and
 * makeSumLines only choose kind, mode code and name and pass their computation to makeLines, which
 * adds the record and line, runs the computation and marks a line that stayed empty. The marked
 * lines are not removed here: the caller ends the run with dropUnusableLines, which clears them
 * out and then announces the changed list.
 */
#include "measuring/list/derived_lines.h"

#include "logger/setup/darudezo.h"
#include "measuring/line/dline.h"
#include "measuring/list/multi_line.h"

#include <cmath>

namespace measuring::list {

namespace {

using line::TDLine;

constexpr double kNoLimit = 1.7e308;
constexpr std::int16_t kMeanKind = -3;
constexpr std::int16_t kSumKind = -5;
// The source line as the description of its derived line: device and channel, then its description
// (or sensor text).
constexpr std::int32_t kSourceTextMask = 0x1003;

struct DerivedKind {
    std::int16_t kind;
    std::int8_t mode;
    QString shortName;
};

// One new channel record and its data line; null when the set-up refused the record.
TDLine* addDerivedLine(const DerivedLineTarget& target, const TDLine& source, const DerivedKind& kind) {
    logger::setup::DArudezo& setup = target.setup;
    // Mean and sum lines are numbered separately; a kind other than the mean kind takes a sum
    // number.
    const std::int16_t number =
        kind.kind == kMeanKind ? setup.FindeErsteAverageNumber() : setup.FindeErsteSummenNumber();
    const TKanalRecord* from = source.kanalRecord();
    // A derived line keeps the unit of its source; a source without a record gives unit 0 and an
    // empty unit text.
    const std::int32_t unit = from ? from->unitIndex() : 0;
    const QString unitText = from ? from->text(logger::setup::channel_field::kUnitText, 5) : QString();
    TKanalRecord* record = nullptr;
    if (!setup.AddToKanalListe(kind.kind, number, 0, unit, 0.0, 1.0, kNoLimit, kNoLimit, 0, kind.shortName,
                               unitText, source.getErstelletext(kSourceTextMask), QString(),
                               static_cast<std::uint8_t>(kind.mode), &record)) {
        return nullptr;
    }
    setup.createLines();
    return target.lines.findeKanal(record);
}

// The computation's sample counts as a rounded percentage of the source line's samples.
line::SumMeanProgress percentOf(const TDLine& source, const PercentProgress& progress) {
    if (!progress)
        return {};
    // Read once, before the computation starts, so all percentages refer to the same total.
    const std::int32_t total = source.getAnzahl();
    return [total, progress](std::int32_t count) {
        // The factor 100.0 makes this a floating-point division: 50 of 200 samples report 25. A
        // total of 0 reports 0 instead of dividing by zero.
        progress(total > 0 ? static_cast<int>(std::nearbyint(100.0 * count / total)) : 0);
    };
}

// A derived line that got no sample is marked for removal.
void markIfEmpty(TDLine& derived) {
    if (derived.getAnzahl() == 0 && derived.kanalRecord() != nullptr)
        derived.kanalRecord()->setUnusable(1);
}

template <typename Compute>
std::vector<TKanalRecord*> makeLines(const DerivedLineTarget& target, const std::vector<TDLine*>& sources,
                                     const DerivedKind& kind, const Compute& compute) {
    std::vector<TKanalRecord*> made;
    for (TDLine* source : sources) {
        TDLine* derived = addDerivedLine(target, *source, kind);
        // A refused record skips only this source, so the answer can be shorter than the source
        // list and must not be matched to it by index.
        if (derived == nullptr)
            continue;
        // An empty source is not computed at all; its derived line then has no samples and is
        // marked just below.
        if (source->getAnzahl() > 0)
            compute(*source, *derived);
        markIfEmpty(*derived);
        // The record is listed even if it was just marked unusable.
        made.push_back(derived->kanalRecord());
    }
    return made;
}

}  // namespace

std::vector<TKanalRecord*> makeMeanLines(const DerivedLineTarget& target, const std::vector<TDLine*>& sources,
                                         std::uint8_t mode, const line::MeanParameters& parameters,
                                         const line::IntervalList& list, const QString& name,
                                         const PercentProgress& progress) {
    // A mode that is neither list nor moving gets the interval code, while the computation still
    // receives the mode as passed.
    const std::int8_t code = mode == line::kMeanList     ? kMeanModeList
                             : mode == line::kMeanMoving ? kMeanModeMoving
                                                         : kMeanModeIntervals;
    return makeLines(target, sources, {kMeanKind, code, name}, [&](const TDLine& source, TDLine& derived) {
        line::BerechneHalvorMittel(source, derived, mode, parameters, list, percentOf(source, progress));
    });
}

std::vector<TKanalRecord*> makeSumLines(const DerivedLineTarget& target, const std::vector<TDLine*>& sources,
                                        const line::SumParameters& parameters,
                                        const PercentProgress& progress) {
    return makeLines(target, sources, {kSumKind, kSumMode, QStringLiteral("Summe")},
                     [&](const TDLine& source, TDLine& derived) {
                         line::BerechneSumme(source, derived, parameters, percentOf(source, progress));
                     });
}

void dropUnusableLines(tMultiLine& lines) {
    // The lines leave first, so the handler of the list change already sees the shortened list.
    lines.loescheAlleNichtBelegte();
    lines.DoLineListChange();
}

}  // namespace measuring::list
