// The data line: binary search by time, the statistics of a window and of the whole line, the state
// queries of display views, the mean sample interval, the slope and the sample time list.
//
// Every operation holds the line's lock while it reads samples, so a statistics run sees one state of
// the store even while the cycle thread adds samples.
#include "logger/setup/cycle_settings.h"
#include "measuring/line/dline.h"
#include "measuring/line/spread.h"
#include "measuring/line/word_scale.h"
#include "measuring/stats/linear_regression.h"

#include <cmath>
#include <memory>
#include <vector>

namespace ft = foundation::time;

namespace measuring::line {

namespace {

bool isValid(const TWertRecord& r) {
    // A sample needs both a real value and a non-zero Flag2 to enter the totals; a marker value or
    // a cleared flag keeps it out.
    return !ft::compWrongData(r.Wert) && r.Flag2 != 0;
}

// The running minimum, maximum and mean of a series of valid values.
struct Running {
    std::int32_t count = 0;
    double minimum = ft::kNoValue;
    double maximum = ft::kNoValue;
    double mean = ft::kNoValue;
    // Stays kNoValue until a second value arrives, because its factor divides by count - 1.
    double correctedMean = ft::kNoValue;

    void add(double v) {
        ++count;
        if (count == 1) {
            // The first value replaces the kNoValue sentinels, which must not take part in the
            // comparisons or the mean below.
            minimum = maximum = mean = v;
            return;
        }
        if (v > maximum) {
            maximum = v;
        }
        if (v < minimum) {
            minimum = v;
        }
        // The mean is moved by a share of the difference, so no growing sum is kept. The values 2,
        // 4 and 9 give means of 2, 3 and 5, and the corrected mean ends at 3 / 2 * 5 = 7.5, the
        // sum divided by count - 1.
        mean += (v - mean) / count;
        correctedMean = static_cast<double>(count) / (count - 1) * mean;
    }
};

}  // namespace

// --- time search ---

int TDLine::TimeCompare(std::int32_t a, std::int32_t b) {
    // Comparing instead of subtracting avoids an overflow when the two times lie far apart.
    return a < b ? -1 : (a > b ? 1 : 0);
}

int TDLine::TimeCompareMSec(std::int32_t a, std::int32_t aMs, std::int32_t b, std::int32_t bMs) {
    if (a != b) {
        return TimeCompare(a, b);
    }
    // An invalid millisecond part counts as 0, so a sample without one ties with the full second.
    // The parts matter only when the seconds are equal.
    const auto ms = [](std::int32_t v) { return v == ft::kInvalidTime ? 0 : v; };
    return TimeCompare(ms(aMs), ms(bMs));
}

bool TDLine::Suche(std::int32_t time, std::int32_t& index) const {
    // The mutex is recursive, as statisticsBetween shows by naming its type. That lets FindIndex,
    // GetStatistics and the others call this search while they already hold the lock.
    std::lock_guard guard(Lock());
    if (samples_.HasIntervalSamples == 0 || services().options.isHalvorSpec) {
        // Every sample's time is its stored time (getDatenTime): the store halves alone.
        return store_.halveByTime(time, index);
    }
    std::int32_t lo = 0;
    std::int32_t hi = store_.count();
    bool found = false;
    while (hi >= lo) {
        const std::int32_t mid = lo + (hi - lo) / 2;
        const int c = TimeCompare(getDatenTime(mid), time);
        if (c < 0) {
            lo = mid + 1;
        } else {
            // On an equal time the search goes on to the left, so index ends at the first of
            // several equal times. Without a hit it is the position of the next later sample, or
            // count + 1 behind the last. With times 10, 20, 20, 30 at 1 to 4, and position 0
            // comparing as earlier, 20 gives 2 with a hit and 25 gives 4 without one. The times
            // must not descend.
            hi = mid - 1;
            found = found || c == 0;
        }
    }
    index = lo;
    return found;
}

bool TDLine::SuchemSec(std::int32_t time, std::int32_t ms, std::int32_t& index) const {
    std::lock_guard guard(Lock());
    // The same halving as in Suche, with the milliseconds deciding between equal seconds. There is
    // no shortcut through the store here; each step asks for both time parts.
    std::int32_t lo = 0;
    std::int32_t hi = store_.count();
    bool found = false;
    while (hi >= lo) {
        const std::int32_t mid = lo + (hi - lo) / 2;
        const int c = TimeCompareMSec(getDatenTime(mid), getMSecTime(mid), time, ms);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            found = found || c == 0;
        }
    }
    index = lo;
    return found;
}

std::int32_t TDLine::FindIndex(std::int32_t time, std::uint8_t before) const {
    std::int32_t index = 0;
    // An exact hit keeps its index whatever the flag says. Between samples at 10 and 20, the time
    // 15 gives the earlier one with the flag set and the later one without. The result can lie
    // outside 1 to count, so GetStatistics clamps it.
    if (!Suche(time, index) && before != 0) {
        --index;
    }
    return index;
}

std::int32_t TDLine::FindSteigungsIndex(std::int32_t time) const {
    std::lock_guard guard(Lock());
    std::int32_t lo = 0;
    if (Suche(time, lo)) {
        return lo;
    }
    const std::int32_t count = store_.count();
    // The two bounds keep the neighbours read below inside the stored samples: past them, lo - 1
    // is at least 1 and lo is less than count.
    if (lo <= 1) {
        return 1;
    }
    if (lo >= count) {
        return count;
    }
    // Between two inner samples the nearer one wins and a tie goes to the later: with neighbours
    // 10 and 20, the time 14 picks 10 and 15 picks 20. The 64-bit differences cannot overflow.
    const std::int64_t toEarlier = std::int64_t{time} - getDatenTime(lo - 1);
    const std::int64_t toLater = std::int64_t{getDatenTime(lo)} - time;
    return toEarlier < toLater ? lo - 1 : lo;
}

// --- value at a time ---

namespace {

void fillWertAnZeit(const TDLine& line, std::int32_t index, bool found, TWertAnZeitRecord& out) {
    TWertRecord r;
    line.getDaten(index, r);
    out = TWertAnZeitRecord{};
    out.value = r.Wert;
    // Without an exact hit the value, validity and index still come from the position where the
    // search stopped, so callers must check found before they take the value as belonging to the
    // requested time.
    out.found = found ? 1 : 0;
    out.valid = r.Flag2;
    out.index = index;
    // A gap needs an exact hit, the value kNoValue and a non-zero Fehler together; without the hit
    // the marker would belong to another time.
    out.gap = found && r.Wert == ft::kNoValue && r.Fehler != 0 ? 1 : 0;
    out.state = line.limitState(r.Wert);
}

}  // namespace

void TDLine::getWertAnZeit(std::int32_t time, TWertAnZeitRecord& out) const {
    std::lock_guard guard(Lock());
    std::int32_t index = 0;
    const bool found = Suche(time, index);
    fillWertAnZeit(*this, index, found, out);
}

void TDLine::getWertAnZeitmSec(std::int32_t time, std::int32_t ms, TWertAnZeitRecord& out) const {
    std::lock_guard guard(Lock());
    std::int32_t index = 0;
    const bool found = SuchemSec(time, ms, index);
    fillWertAnZeit(*this, index, found, out);
}

void TDLine::getWertAnZeitZB(std::uint8_t zeroBased, std::int32_t time, TWertAnZeitRecord& out) const {
    std::lock_guard guard(Lock());
    // The offset turns the caller's time into a stored time. The outer lock keeps the offset and
    // the lookup on the same state of the line.
    getWertAnZeit(time + GetOffset(zeroBased), out);
}

void TDLine::getWertAnZeitZBmSec(std::uint8_t zeroBased, std::int32_t time, TWertAnZeitRecord& out,
                                 std::int32_t ms) const {
    std::lock_guard guard(Lock());
    // Zero milliseconds go through the search by seconds alone, so a sample at second 100 with 250
    // ms is still an exact hit. SuchemSec would compare 250 with 0 and miss it.
    if (ms == 0) {
        getWertAnZeitZB(zeroBased, time, out);
        return;
    }
    getWertAnZeitmSec(time + GetOffset(zeroBased), ms, out);
}

// --- statistics of a window ---

void TDLine::setLow(std::uint8_t zeroBased, std::int32_t time) {
    std::lock_guard guard(Lock());
    // The lower bound snaps to the first sample at or after the time, the upper bound in setHigh
    // to the last one at or before it. Cached results are dropped when the snapped time moves, so
    // shifting the bound between the same two samples costs no new count.
    const std::int32_t t = getDatenTime(FindIndex(time + GetOffset(zeroBased), 0));
    if (t != statistics_.StatLow) {
        statistics_.StatValid = 0;
        statistics_.VarianzValid = 0;
    }
    statistics_.StatLow = t;
}

void TDLine::setHigh(std::uint8_t zeroBased, std::int32_t time) {
    std::lock_guard guard(Lock());
    const std::int32_t t = getDatenTime(FindIndex(time + GetOffset(zeroBased), 1));
    if (t != statistics_.StatHigh) {
        statistics_.StatValid = 0;
        statistics_.VarianzValid = 0;
    }
    statistics_.StatHigh = t;
}

void TDLine::GetStatistics(std::uint8_t extendByLimits, TStatistics& out) {
    std::lock_guard guard(Lock());
    TDLineStatistics& st = statistics_;
    // A reference, not a copy: what is written to rec below stays in the line as the cached
    // record.
    TStatistics& rec = st.Statistics;
    const std::int32_t count = store_.count();
    if (count == 0) {
        rec[kStatMin] = rec[kStatMax] = rec[kStatMean] = rec[kStatCorrectedMean] = ft::kNoValue;
        out = rec;
        return;
    }
    // The bounds may have been set in either order, so they are swapped in the line itself;
    // BerechneVarianz relies on that order when it looks up the same window.
    if (st.StatLow > st.StatHigh) {
        std::swap(st.StatLow, st.StatHigh);
    }
    // A bound that matches no sample widens the window outwards: with times 10, 20 and 30, the
    // bounds 15 and 25 cover samples 1 to 3. The clamps catch an index before the first or behind
    // the last sample.
    const std::int32_t first = std::max(FindIndex(st.StatLow, 1), 1);
    const std::int32_t last = std::min(FindIndex(st.StatHigh, 0), count);
    double lower = ft::kNoValue;
    double upper = ft::kNoValue;
    getLVRecord(lower, upper);
    if (st.StatValid == 0) {
        Running run;
        for (std::int32_t i = first; i <= last; ++i) {
            TWertRecord r;
            getDaten(i, r);
            if (ft::compWrongData(r.Wert)) {
                // A marker with a non-zero Fehler is not taken as a break. BrokenSeen and the two
                // injured flags are set here but not cleared, so they keep what earlier windows
                // found; the getPast queries read them.
                if (r.Fehler == 0) {
                    st.BrokenSeen = 1;
                }
            } else {
                // The limits are checked even for samples whose Flag2 is 0, which the totals
                // further down leave out. A value equal to a limit does not count as beyond it.
                if (!ft::compWrongData(lower) && r.Wert < lower) {
                    alarm_.MinInjured = 1;
                }
                if (!ft::compWrongData(upper) && r.Wert > upper) {
                    alarm_.MaxInjured = 1;
                }
            }
            if (isValid(r)) {
                run.add(r.Wert);
            }
        }
        st.Count = run.count;
        rec[kStatMin] = run.minimum;
        rec[kStatMax] = run.maximum;
        rec[kStatMean] = run.mean;
        rec[kStatCorrectedMean] = run.correctedMean;
        st.StatValid = 1;
    }
    if (extendByLimits != 0 && display_.ShowLV != 0) {
        // The range is widened so that a limit lies half a unit inside it. With a lower limit of
        // 10, a minimum of 12 becomes 9.5, while a minimum of 9 stays.
        if (!ft::compWrongData(lower) && lower - 0.5 < rec[kStatMin]) {
            rec[kStatMin] = lower - 0.5;
        }
        if (!ft::compWrongData(upper) && upper + 0.5 > rec[kStatMax]) {
            rec[kStatMax] = upper + 0.5;
        }
    }
    out = rec;
}

TRangeStatistics TDLine::statisticsBetween(std::uint8_t zeroBased, std::int32_t from, std::int32_t to) const {
    // The full guard type is spelled out because HeldReads below takes the guard itself. As reads
    // is declared later it is destroyed first, while the lock is still held.
    const std::lock_guard<std::recursive_mutex> guard(Lock());
    TRangeStatistics out;
    const std::int32_t offset = GetOffset(zeroBased);
    std::int32_t first = 0;
    std::int32_t last = 0;
    // The times may come in either order. The line's own window and cached record are left
    // untouched, so this can run beside setLow, setHigh and GetStatistics.
    Suche(std::min(from, to) + offset, first);
    Suche(std::max(from, to) + offset, last);
    // A time behind the last sample gives count + 1. If the window starts there too, first stays
    // greater than last and the empty result is returned.
    last = std::min(last, store_.count());
    if (first > last) {
        return out;
    }
    // The samples that are no plain value (gaps, markers) are decoded one by one, as GetStatistics
    // reads every sample; the plain ones come as totals of stored quantities.
    Running others;
    // Kept beside the running mean because the mean at the end must come from one sum over both
    // groups; others supplies just its count and extremes.
    long double otherSum = 0;
    const SampleStore::HeldReads reads(store_, guard);
    const PlainTotals plain = reads.plainTotals(first, last, [&](const SampleEntry& e) {
        TWertRecord r;
        decode(e, r);
        if (isValid(r)) {
            others.add(r.Wert);
            otherSum += r.Wert;
        }
    });
    out.count = plain.count + others.count;
    if (out.count == 0) {
        return out;
    }
    long double sum = otherSum;
    double low = others.minimum;
    double high = others.maximum;
    if (plain.count > 0) {
        double plainLow = plain.low;
        double plainHigh = plain.high;
        // With word encoding the totals are raw words and must become measured values before they
        // are merged with the decoded samples. The sum is converted together with its count; other
        // encodings are used as they stand.
        if (store_.encoding() == SampleStore::Encoding::Words) {
            const Range range = wordRange();
            const WordScale scale(range.low, range.high);
            plainLow = scale.measured(static_cast<std::uint16_t>(plain.low));
            plainHigh = scale.measured(static_cast<std::uint16_t>(plain.high));
            sum += scale.sumOf(plain.count, plain.sum);
        } else {
            sum += plain.sum;
        }
        // A scale running downwards turns the lowest word into the highest value.
        const double a = std::min(plainLow, plainHigh);
        const double b = std::max(plainLow, plainHigh);
        // With no decoded samples, others still holds kNoValue as its extremes, and comparing with
        // that sentinel could give a false minimum or maximum.
        low = others.count == 0 ? a : std::min(low, a);
        high = others.count == 0 ? b : std::max(high, b);
    }
    out.minimum = low;
    out.maximum = high;
    out.mean = static_cast<double>(sum / out.count);
    return out;
}

double TDLine::BerechneVarianz(TStatistics& out) {
    std::lock_guard guard(Lock());
    TDLineStatistics& st = statistics_;
    if (st.VarianzValid == 0) {
        TStatistics rec{};
        // Has to run first: it orders the bounds, refreshes the mean and sets st.Count, all used
        // below for the same window. Passing 0 asks for no margin for the limits.
        GetStatistics(0, rec);
        // The three results start as kNoValue and stay so when the window has no valid sample.
        rec[kStatVariance] = rec[kStatDeviation] = rec[kStatTurbulence] = ft::kNoValue;
        if (st.Count > 0) {
            const std::int32_t first = std::max(FindIndex(st.StatLow, 1), 1);
            const std::int32_t last = std::min(FindIndex(st.StatHigh, 0), store_.count());
            std::vector<double> values;
            for (std::int32_t i = first; i <= last; ++i) {
                TWertRecord r;
                getDaten(i, r);
                if (!ft::compWrongData(r.Wert)) {
                    values.push_back(r.Wert);
                }
            }
            // The unit text, fetched with mask 0x08, decides whether spreadOf treats the values as
            // wind speed.
            const bool windSpeed = getErstelletext(0x08) == QStringLiteral("m/s");
            const Spread s = spreadOf(values, rec[kStatMean], st.Count, windSpeed);
            rec[kStatVariance] = s.variance;
            rec[kStatDeviation] = s.standardDeviation;
            rec[kStatTurbulence] = s.turbulence;
        }
        // The whole record is written back and kept until VarianzValid is cleared, as setLow and
        // setHigh do when a bound moves.
        st.Statistics = rec;
        st.VarianzValid = 1;
    }
    out = st.Statistics;
    return st.Statistics[kStatTurbulence];
}

// --- whole-line statistics ---

namespace {

Running wholeLine(const TDLine& line, const TWertRecord* pending) {
    Running run;
    const std::int32_t count = line.getAnzahl();
    for (std::int32_t i = 1; i <= count; ++i) {
        TWertRecord r;
        line.getDaten(i, r);
        if (isValid(r)) {
            run.add(r.Wert);
        }
    }
    // The pending sample is not in the store yet, so it is added last. It is checked for a marker
    // value alone, not for Flag2.
    if (pending != nullptr && !ft::compWrongData(pending->Wert)) {
        run.add(pending->Wert);
    }
    return run;
}

}  // namespace

void TDLine::RecountOnlineStatistics() {
    std::lock_guard guard(Lock());
    // The totals are reset before the stored samples are fed in again one by one, or old counts
    // would mix with the new ones. The other entries of OnlineStat keep their values.
    statistics_.Count = 0;
    statistics_.BrokenSeen = 0;
    for (const int i : {kStatMin, kStatMax, kStatMean, kStatCorrectedMean}) {
        statistics_.OnlineStat[static_cast<std::size_t>(i)] = ft::kNoValue;
    }
    TWertRecord record;
    for (std::int32_t i = 1; i <= store_.count(); ++i) {
        getDaten(i, record);
        countIntoStatistics(record);
    }
}

double TDLine::GetWholeStatisticMittel() const {
    std::lock_guard guard(Lock());
    const TWertRecord* pending = samples_.PendingValid != 0 ? &samples_.PendingSample : nullptr;
    // With an empty store the pending value is returned as it stands, even if it is a marker.
    // Otherwise each of the three whole-line queries walks all samples anew, so asking for mean,
    // minimum and maximum costs three passes.
    if (store_.count() == 0) {
        return pending != nullptr ? pending->Wert : ft::kNoValue;
    }
    return wholeLine(*this, pending).mean;
}

double TDLine::GetWholeStatisticMin() const {
    std::lock_guard guard(Lock());
    const TWertRecord* pending = samples_.PendingValid != 0 ? &samples_.PendingSample : nullptr;
    if (store_.count() == 0) {
        return pending != nullptr ? pending->Wert : ft::kNoValue;
    }
    return wholeLine(*this, pending).minimum;
}

double TDLine::GetWholeStatisticMax() const {
    std::lock_guard guard(Lock());
    const TWertRecord* pending = samples_.PendingValid != 0 ? &samples_.PendingSample : nullptr;
    if (store_.count() == 0) {
        return pending != nullptr ? pending->Wert : ft::kNoValue;
    }
    return wholeLine(*this, pending).maximum;
}

// --- state queries ---

bool TDLine::getPastMaxInjured() const {
    // MaxInjured is remembered from earlier samples, so this can be true although the latest value
    // is back within the limits; getNowMaxInjured judges the last value alone.
    return isMeasuring() && alarm_.MaxInjured != 0;
}

bool TDLine::getPastMinInjured() const {
    return isMeasuring() && alarm_.MinInjured != 0;
}

bool TDLine::getpastBroken() const {
    std::lock_guard guard(Lock());
    return samples_.Measuring != 0 && statistics_.BrokenSeen != 0;
}

bool TDLine::getNowMaxInjured() const {
    std::lock_guard guard(Lock());
    const double last = statistics_.LastValue;
    const double upper = KanalRecord != nullptr ? KanalRecord->upperLimit() : ft::kNoValue;
    // A missing record or limit gives kNoValue, which counts as not injured. The comparison is
    // strict: a value equal to the limit is still within it.
    return samples_.Measuring != 0 && !ft::compWrongData(last) && !ft::compWrongData(upper) && last > upper;
}

bool TDLine::getNowMinInjured() const {
    std::lock_guard guard(Lock());
    const double last = statistics_.LastValue;
    const double lower = KanalRecord != nullptr ? KanalRecord->lowerLimit() : ft::kNoValue;
    return samples_.Measuring != 0 && !ft::compWrongData(last) && !ft::compWrongData(lower) && last < lower;
}

bool TDLine::getNowBroken() const {
    std::lock_guard guard(Lock());
    // A line without samples is not reported as broken, whatever LastValue holds.
    return store_.count() > 0 && samples_.Measuring != 0 && ft::compWrongData(statistics_.LastValue);
}

// --- sample time list ---

void TDLine::TimeMonsterListFuellen(std::uint8_t zeroBased, stats::tMonsterList<TTimeEntry>& list,
                                    std::uint8_t onlyInjured) const {
    std::lock_guard guard(Lock());
    const std::int32_t offset = GetOffset(zeroBased);
    const std::int32_t count = store_.count();
    for (std::int32_t i = 1; i <= count; ++i) {
        if (i % 500 == 0 && services().resetMessTimer) {
            // A long walk during a measurement must not count as a lost connection.
            services().resetMessTimer();
        }
        TWertRecord r;
        getDaten(i, r);
        if (r.Fehler != 0) {
            continue;
        }
        // With the filter on, values inside the limits are left out. A marker with Fehler 0 is
        // still listed, as limitState is asked for real values alone.
        if (onlyInjured != 0 && !ft::compWrongData(r.Wert) && limitState(r.Wert) == 0) {
            continue;
        }
        // Subtracting the offset gives times in the caller's frame, the reverse of the addition in
        // getWertAnZeitZB. The list receives ownership of the entry.
        list.Add(std::make_unique<TTimeEntry>(TTimeEntry{r.Zeit - offset, getMSecTime(i)}));
    }
}

// --- mean sample interval ---

std::int32_t TDLine::getmittlereZyklusZeit() const {
    std::lock_guard guard(Lock());
    const std::int32_t count = store_.count();
    std::int32_t n = 0;
    std::int64_t mean = 0;
    TWertRecord previous;
    getDaten(1, previous);
    for (std::int32_t i = 2; i <= count; ++i) {
        TWertRecord current;
        getDaten(i, current);
        const bool pair = !ft::compWrongData(previous.Wert) && !ft::compWrongData(current.Wert);
        const std::int64_t dt = std::int64_t{current.Zeit} - previous.Zeit;
        // Moved on before the skip, so an interval runs between direct neighbours and does not
        // bridge a marker.
        previous = current;
        if (!pair) {
            continue;
        }
        ++n;
        if (n == 1) {
            mean = dt;
            continue;
        }
        const double x = static_cast<double>(dt - mean) / n;
        // A running mean in whole numbers, each step rounded. Intervals of 10 and 14 give 10 and
        // then 12. If the next is 12 the difference is 0 and the loop stops, so a regular line
        // ends after two intervals and later samples are not read.
        mean += static_cast<std::int64_t>(std::nearbyint(x));
        if (std::fabs(x) < 1e-8) {
            break;
        }
    }
    if (n == 0) {
        return ft::kInvalidTime;
    }
    return static_cast<std::int32_t>(mean);
}

std::int32_t TDLine::BerechnemittlereZyklusZeit() const {
    const std::int32_t mean = getmittlereZyklusZeit();
    // Without two neighbouring values there is no interval to measure, and the configured cycle
    // time takes its place.
    return mean != ft::kInvalidTime ? mean : logger::setup::Zyklus().getZyklusZeit();
}

// --- slope ---

void TDLine::ProvideData(std::int32_t k, std::int32_t& x, long double& y) const {
    std::lock_guard guard(Lock());
    TWertRecord r;
    // The regression counts its points from 1, so with SlopeIndex 5 the first point is sample 5.
    getDaten(statistics_.SlopeIndex + k - 1, r);
    x = r.Zeit;
    // Every marker counts as a point without a value: a pump marker is no measurement either.
    y = ft::compWrongData(r.Wert) ? static_cast<long double>(ft::kNoValue) : r.Wert;
}

void TDLine::ErmittleSteigung(std::int32_t time1, std::int32_t time2, TSteigungRecord& out) {
    std::lock_guard guard(Lock());
    // On the early returns slope is the one field written; callers must test it for kNoValue
    // before they read the other four.
    out.slope = ft::kNoValue;
    if (store_.count() == 0) {
        return;
    }
    const std::int32_t i1 = FindSteigungsIndex(time1);
    const std::int32_t i2 = FindSteigungsIndex(time2);
    // Must be set before Calculate, because ProvideData turns point numbers into sample numbers
    // with it. It is state of the line, so the lock has to be held until the calculation ends.
    statistics_.SlopeIndex = i1;
    stats::TLinearRegression regression;
    regression.OnData = [this](std::int32_t k, std::int32_t& x, long double& y) { ProvideData(k, x, y); };
    // If the second time lies before the first, the point count would go negative: indices 4 and 2
    // give -1, which becomes 0 points.
    regression.Initialize(std::max(i2 - i1 + 1, 0));
    regression.Calculate();
    out.slope = regression.Slope;
    if (regression.Slope == static_cast<long double>(ft::kNoValue)) {
        return;
    }
    // The intercept belongs to the first sample with a value, which need not lie at time1.
    out.startValue = regression.OrdinateValue(static_cast<long double>(time1) - regression.ReferenceTime);
    out.endValue = regression.OrdinateValue(static_cast<long double>(time2) - regression.ReferenceTime);
    out.start = time1;
    out.end = time2;
}

}  // namespace measuring::line
