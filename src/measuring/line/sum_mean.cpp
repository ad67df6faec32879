// Sum and mean lines computed from a source line. Each interval's samples are copied out under the
// source line's lock and the derived samples are stored afterwards, so the two lines' locks are never
// held together.
#include "measuring/line/sum_mean.h"

#include "measuring/line/dline.h"
#include "measuring/measuring_settings.h"
#include "measuring/stats/interval_bounds.h"

#include <algorithm>

namespace ft = foundation::time;

namespace measuring::line {

namespace {

constexpr std::int32_t kSumMeanDaySeconds = 86400;
constexpr std::int32_t kSumMeanWeekSeconds = 7 * 86400;

// The samples of an interval: with inner only those inside [start, end], else also the one at or
// before the start and the one at or after the end (as far as they exist).
std::vector<TWertRecord> intervalSamples(const TDLine& source, std::int32_t start, std::int32_t end,
                                         bool inner, std::int32_t* firstIndex = nullptr) {
    // Held over the index search and the copying, so that the indexes still fit the samples when
    // they are read.
    std::lock_guard guard(source.Lock());
    const std::int32_t count = source.getAnzahl();
    std::int32_t first = 0;
    std::int32_t last = 0;
    if (inner) {
        first = source.FindIndex(start, 0);
        last = source.FindIndex(end, 1);
    } else {
        // Where no sample lies at or before the start, or none at or after the end, the limits
        // fall back to the first and last stored index.
        first = std::max(source.FindIndex(start, 1), 1);
        last = std::min(source.FindIndex(end, 0), count);
    }
    if (firstIndex != nullptr) {
        *firstIndex = first;
    }
    std::vector<TWertRecord> samples;
    // When first is above last, nothing is copied and the caller gets an empty vector.
    for (std::int32_t i = first; i <= last; ++i) {
        source.getDaten(i, samples.emplace_back());
    }
    return samples;
}

// An empty line gives kInvalidTime, which both computations test before they work out any
// interval.
std::int32_t sumMeanNewestTime(const TDLine& source) {
    std::lock_guard guard(source.Lock());
    const std::int32_t count = source.getAnzahl();
    return count > 0 ? source.getDatenTime(count) : ft::kInvalidTime;
}

// The count is read and the sample added under one lock, so the index passed is still the next
// free one.
void appendSample(TDLine& line, const TWertRecord& record) {
    std::lock_guard guard(line.Lock());
    line.AddDatenNoAction(line.getAnzahl() + 1, record);
}

void keepResponsive() {
    if (services().processMessages) {
        services().processMessages();
    }
}

// The flow units whose sums are volumes: the volume's unit name and the rate's time unit in seconds.
struct FlowUnit {
    // Compared with the line's unit in upper case, so an entry has to be written in upper case to
    // match.
    const char16_t* rate;
    const char16_t* volume;
    double seconds;
};
constexpr FlowUnit kSumMeanFlowUnits[] = {
    {u"M³/H", u"m³", 3600.0}, {u"L/H", u"l", 3600.0}, {u"M/MIN", u"m", 60.0}, {u"L/MIN", u"l", 60.0}};

// Trimming and upper case let "m³/h " match "M³/H". A null result means that the line is summed
// plainly.
const FlowUnit* flowUnitOf(const TDLine& line) {
    const QString unit = line.getErstelletext(0x08).trimmed().toUpper();
    for (const FlowUnit& f : kSumMeanFlowUnits) {
        if (unit == QString::fromUtf16(f.rate)) {
            return &f;
        }
    }
    return nullptr;
}

// A marker adds nothing but still gets a sample that repeats the sum so far: 2, marker, 3 are
// stored as 2, 2, 5. The sum is local, so each call, and with it each interval, starts again from
// 0.
void plainSum(const std::vector<TWertRecord>& samples, TDLine& sumLine, const SumMeanProgress& progress) {
    double sum = 0.0;
    for (const TWertRecord& r : samples) {
        if (!ft::compWrongData(r.Wert)) {
            sum += r.Wert;
        }
        TWertRecord out;
        BelegeWertRecord(out, r.Zeit, 0, sum);
        out.Min = r.Min;
        out.Max = r.Max;
        appendSample(sumLine, out);
        if (progress) {
            progress(sumLine.getAnzahl());
        }
    }
}

// The mean rate since the interval's first sample times the time elapsed since it.
void flowVolume(const std::vector<TWertRecord>& samples, double rateSeconds, TDLine& sumLine,
                const SumMeanProgress& progress) {
    if (samples.empty()) {
        return;
    }
    // The first sample only fixes the time origin: no time has elapsed yet, so 0 is stored for it
    // and its rate does not enter the sum.
    const std::int32_t firstTime = samples.front().Zeit;
    TWertRecord out;
    BelegeWertRecord(out, firstTime, 0, 0.0);
    appendSample(sumLine, out);
    double sum = 0.0;
    for (std::size_t k = 1; k < samples.size(); ++k) {
        const TWertRecord& r = samples[k];
        if (!ft::compWrongData(r.Wert)) {
            sum += r.Wert;
        }
        // Widened before subtracting, so that the difference is not limited to 32 bits.
        const double elapsed = static_cast<double>(r.Zeit) - firstTime;
        // In M³/H, rates 10, 10 and 20 at 0, 1800 and 3600 s give 0, then 10 / 1 * 1800 / 3600 =
        // 5, then 30 / 2 * 3600 / 3600 = 15 m³.
        BelegeWertRecord(out, r.Zeit, 0, sum / static_cast<double>(k) * elapsed / rateSeconds);
        appendSample(sumLine, out);
        if (progress) {
            progress(sumLine.getAnzahl());
        }
    }
}

// The mean of an interval; perSample is called with the index of every sample taken.
HalvorMittel meanOf(const TDLine& source, std::int32_t start, std::int32_t end,
                    const std::function<void(std::int32_t index)>& perSample) {
    std::int32_t first = 0;
    const std::vector<TWertRecord> samples =
        intervalSamples(source, start, end, MeansTakeInnerSamples(), &first);
    // With no samples the last index is one below the first, both times stay invalid and the mean
    // stays kNoValue.
    HalvorMittel result{
        ft::kNoValue,    0, first, first + static_cast<std::int32_t>(samples.size()) - 1, ft::kInvalidTime,
        ft::kInvalidTime};
    if (!samples.empty()) {
        result.firstTime = samples.front().Zeit;
        result.lastTime = samples.back().Zeit;
    }
    for (std::size_t k = 0; k < samples.size(); ++k) {
        const TWertRecord& r = samples[k];
        // A sample counts only if its value is no marker and its Flag2 is set; the others still
        // lie within the reported index range.
        if (!ft::compWrongData(r.Wert) && r.Flag2 != 0) {
            ++result.count;
            // The first valid value replaces kNoValue, which would otherwise swamp the running
            // mean. After that 2, 4, 9 give 2, then 3, then 3 + (9 - 3) / 3 = 5.
            if (result.count == 1) {
                result.mean = r.Wert;
            } else {
                result.mean += (r.Wert - result.mean) / result.count;
            }
        }
        // Called for skipped samples too. The source lock was released when the copy was made, so
        // this function does not hold it during the callback.
        if (perSample) {
            perSample(first + static_cast<std::int32_t>(k));
        }
    }
    return result;
}

// An interval without valid samples still gets its sample, with kNoValue as the mean, so the mean
// line keeps one entry per interval.
void storeMean(TDLine& meanLine, const HalvorMittel& m, std::int32_t intervalEnd) {
    TWertRecord out;
    BelegeWertRecord(out, intervalEnd, 0, m.mean);
    if (services().options.isHalvorSpec) {
        BelegeWertRecordEx(out, m.firstTime, m.lastTime);
    }
    appendSample(meanLine, out);
}

}  // namespace

// Each of these three accessors returns the same object on every call, so a change made through
// the reference stays in force for later callers.
SumParameters& Summenparameter() {
    static SumParameters parameters;
    return parameters;
}

MeanParameters& Halvorparameter() {
    static MeanParameters parameters;
    return parameters;
}

IntervalList& ListenAuswertung() {
    static IntervalList list;
    return list;
}

// The start matters for months only, whose length varies; callers therefore ask again for every
// interval. The 0 for an unknown kind ends their loops.
std::int32_t IntervalLength(std::int32_t start, std::uint8_t type, std::int32_t individualLength) {
    switch (type) {
        case stats::kIntervalDay:
            return kSumMeanDaySeconds;
        case stats::kIntervalWeek:
            return kSumMeanWeekSeconds;
        case stats::kIntervalMonth:
            return stats::MonatsLaengeInSekunden(start);
        case kIntervalIndividual:
            return individualLength;
        default:
            return 0;
    }
}

// The definition is written to the sum line before any early return, so it is there even when no
// sample can be computed yet.
void BerechneSumme(const TDLine& source, TDLine& sumLine, const SumParameters& p,
                   const SumMeanProgress& progress) {
    sumLine.SetIsItSumme(1);
    sumLine.SetExtStart(p.start);
    sumLine.SetExtEnde(p.end);
    sumLine.SetExtInterval(p.interval);
    sumLine.SetExtInterValType(p.type);
    sumLine.SetExtCanId(source.getGeraet());
    sumLine.SetExtKanal(source.getKanalNumber());

    const FlowUnit* flow = flowUnitOf(source);
    if (flow != nullptr) {
        // Without the lookup hook the unit index is set to -1.
        const auto& index = services().unitIndexOfName;
        sumLine.setEinheit(index ? index(QString::fromUtf16(flow->volume)) : -1);
    }
    const std::int32_t newest = sumMeanNewestTime(source);
    if (newest == ft::kInvalidTime) {
        return;
    }
    const std::int32_t meanInterval = source.BerechnemittlereZyklusZeit();
    // Intervals are not started past the newest sample, even if the chosen end lies later.
    const std::int32_t last = std::min(p.end, newest);
    std::int32_t start = p.start;
    std::int32_t end = last;
    // Only the calendar kinds have their limits adjusted; individual intervals are counted from
    // the given start.
    if (p.type < kIntervalIndividual) {
        start = stats::BerechneIVal(p.start, p.type, true);
        end = stats::BerechneIVal(last, p.type, false);
    }
    std::int32_t length = IntervalLength(start, p.type, p.interval);
    // Intervals shorter than the source's mean cycle time are refused, and nothing is stored.
    if (length < meanInterval || start >= end) {
        return;
    }
    const bool inner = SumsTakeInnerSamples();
    // A length of 0 (an unknown kind, or a cycle time of 0) would never leave the first interval.
    while (start < end && length > 0) {
        // The end is inclusive, hence the - 1: days run from 0 to 86399 and from 86400 on. The
        // last interval keeps its full length: start 0, length 600 and end 1000 give 0 to 599 and
        // 600 to 1199.
        const std::vector<TWertRecord> samples = intervalSamples(source, start, start + length - 1, inner);
        if (flow != nullptr) {
            flowVolume(samples, flow->seconds, sumLine, progress);
        } else {
            plainSum(samples, sumLine, progress);
        }
        start += length;
        // Asked for again because the next month may differ: 31 days are 2678400 s, 30 days
        // 2592000 s.
        length = IntervalLength(start, p.type, p.interval);
    }
}

HalvorMittel getHalvorMittel(const TDLine& source, std::int32_t start, std::int32_t end) {
    return meanOf(source, start, end, {});
}

// Stores the definition that belongs to the mode, then computes the means in one of three ways,
// each pairing meanOf with storeMean. An unknown mode leaves the line with its definition but no
// samples.
void BerechneHalvorMittel(const TDLine& source, TDLine& meanLine, std::uint8_t mode, const MeanParameters& p,
                          const IntervalList& list, const SumMeanProgress& progress) {
    meanLine.SetMittelType(mode);
    meanLine.SetIsItMittel(1);
    if (mode == kMeanIntervals) {
        meanLine.SetExtInterValType(p.intervalType);
        meanLine.SetExtStart(p.intervalStart);
        meanLine.SetExtInterval(p.intervalLength);
    } else if (mode == kMeanMoving) {
        meanLine.SetExtInterval(p.movingWindow);
        meanLine.SetExtStart(p.movingStart);
        meanLine.SetExtEnde(p.movingEnd);
    }
    meanLine.SetExtCanId(source.getGeraet());
    meanLine.SetExtKanal(source.getKanalNumber());

    // Reports the sample's index in the source line and lets pending messages run, so long
    // intervals do not block the program.
    const auto eachSample = [&](std::int32_t index) {
        if (progress) {
            progress(index);
        }
        keepResponsive();
    };
    // Handled before the check for an empty source, so every listed interval yields a sample,
    // stored at its end time.
    if (mode == kMeanList) {
        for (const auto& [from, to] : list) {
            storeMean(meanLine, meanOf(source, from, to, eachSample), to);
        }
        return;
    }
    const std::int32_t newest = sumMeanNewestTime(source);
    if (newest == ft::kInvalidTime) {
        return;
    }
    if (mode == kMeanIntervals) {
        const std::int32_t meanInterval = source.BerechnemittlereZyklusZeit();
        std::int32_t start = p.intervalStart;
        std::int32_t end = newest;
        if (p.intervalType < kIntervalIndividual) {
            start = stats::BerechneIVal(p.intervalStart, p.intervalType, true);
            end = stats::BerechneIVal(newest, p.intervalType, false);
        }
        std::int32_t length = IntervalLength(start, p.intervalType, p.intervalLength);
        if (length < meanInterval || start >= end) {
            return;
        }
        while (start < end && length > 0) {
            const std::int32_t intervalEnd = start + length - 1;
            storeMean(meanLine, meanOf(source, start, intervalEnd, eachSample), intervalEnd);
            start += length;
            length = IntervalLength(start, p.intervalType, p.intervalLength);
        }
        return;
    }
    if (mode != kMeanMoving) {
        return;
    }
    const std::int32_t end = std::min(p.movingEnd, newest);
    // One window opens at each source sample from the moving start on, so windows overlap when
    // they are longer than the sample spacing.
    for (std::int32_t i = source.FindIndex(p.movingStart, 0);; ++i) {
        std::int32_t t = 0;
        {
            // The count is read anew in each pass, as messages handled in between may have changed
            // the line. The inner scope frees the lock before storeMean takes the mean line's.
            std::lock_guard guard(source.Lock());
            if (i > source.getAnzahl()) {
                break;
            }
            t = source.getDatenTime(i);
        }
        // Only a window's start is tested against the end; the window itself may reach beyond it.
        if (t >= end) {
            break;
        }
        // With t = 100 and a window of 600 the mean covers 100 to 700 and is stored at 700. No
        // per-sample callback is passed, so progress is reported once per window.
        storeMean(meanLine, meanOf(source, t, t + p.movingWindow, {}), t + p.movingWindow);
        if (progress) {
            progress(i);
        }
        keepResponsive();
    }
}

}  // namespace measuring::line
