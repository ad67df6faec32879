// The report values of a line over one interval. The samples of the interval are copied out under
// the line's lock and evaluated afterwards, so no two lines' locks are held together. The MKT, which
// reads one line alone, walks its interval in place.
#include "measuring/line/report_values.h"

#include "measuring/line/dline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <span>
#include <vector>

namespace ft = foundation::time;

namespace measuring::line {

namespace {

// pi / 180 and 180 / pi: std::cos and std::sin take radians and std::atan2 returns them, while
// directions are held in degrees.
constexpr double kReportDegToRad = 0.017453292519943295;
constexpr double kReportRadToDeg = 57.29577951308232;
// Samples the MKT reads at a time, on the stack.
constexpr std::size_t kMktChunk = 256;

// The samples of [start, end] with their indices; overlaps is false when the line has no samples or
// the interval lies wholly before the first or after the newest sample.
struct ReportInterval {
    bool overlaps = false;
    // Indices as the line counts them, from 1. For an interval between two samples, first is
    // greater than last and samples is empty.
    std::int32_t first = 0;
    std::int32_t last = 0;
    std::vector<TWertRecord> samples;  // first .. last
};

// Count, indices and copy are taken under one hold of the lock, so a sample added or deleted
// meanwhile cannot shift them against each other. The lock ends with the return, and callers work
// on the copy.
ReportInterval reportInterval(const TDLine& line, std::int32_t start, std::int32_t end) {
    std::lock_guard guard(line.Lock());
    ReportInterval r;
    const std::int32_t count = line.getAnzahl();
    // The count is tested first because getDatenTime(1) needs a first sample to exist.
    if (count == 0 || end < line.getDatenTime(1) || start > line.getDatenTime(count)) {
        return r;
    }
    r.overlaps = true;
    r.first = line.FindIndex(start, 0);
    r.last = line.FindIndex(end, 1);
    // The size of the vector tells getDatenRange how many samples to copy: indices 11 to 30 give
    // 20, and first 6 with last 5 gives 0. std::max keeps a negative difference from turning into
    // a huge size_t.
    r.samples.resize(static_cast<std::size_t>(std::max(r.last - r.first + 1, 0)));
    line.getDatenRange(r.first, r.samples);
    return r;
}

bool isReportMarker(double v) {
    return ft::compWrongData(v);
}

// The sensor kind of a line's channel; 0 for a line without a channel object.
std::uint8_t sensorKindOf(const TDLine& line) {
    // Either step can yield null; the resulting kind 0 matches neither of the wind tests below.
    const auto* record = line.kanalRecord();
    const auto channel = record != nullptr ? record->channelObject() : nullptr;
    return channel != nullptr ? channel->getSensorArt() : 0;
}

// A strict minimum or maximum slot; a slot holding a marker is empty.
void takeIfBelow(double v, std::int32_t t, double& slot, std::int32_t& time) {
    // An equal value does not replace the slot, so the time is that of the first occurrence: 5 at
    // time 10 and again at time 20 keeps 10.
    if (isReportMarker(slot) || v < slot) {
        slot = v;
        time = t;
    }
}
void takeIfAbove(double v, std::int32_t t, double& slot, std::int32_t& time) {
    if (isReportMarker(slot) || v > slot) {
        slot = v;
        time = t;
    }
}

}  // namespace

// Puts the mean, sum and extremes of the interval into the caller's values. A return before found
// is set leaves values untouched. runningTotal is not reset, so it grows over successive intervals
// evaluated with the same object.
void berechneMorvenauReportMittel(const TDLine& line, std::int32_t start, std::int32_t end,
                                  NormalReportValues& values, bool negativeAsZero) {
    const ReportInterval interval = reportInterval(line, start, end);
    // One sample index gives no report line; an interval between two samples holds no value either.
    if (!interval.overlaps || interval.first >= interval.last) {
        return;
    }
    // Set before any value is seen: an interval of markers alone counts as found, with sum 0 and
    // with mean and extremes as the caller left them.
    values.found = 1;
    values.sum = 0;
    std::int32_t n = 0;
    for (const TWertRecord& r : interval.samples) {
        if (isReportMarker(r.Wert)) {
            continue;
        }
        // A replaced zero counts as a full sample: -2 and 4 give mean 2 and minimum 0, where the
        // raw values would give 1 and -2.
        const double v = negativeAsZero && r.Wert < 0 ? 0.0 : r.Wert;
        values.sum += v;
        values.runningTotal += v;
        ++n;
        // The first value sets the mean and extremes outright, so nothing left from an earlier
        // interval enters them.
        if (n == 1) {
            values.mean = v;
            values.minimum = v;
            values.timeOfMinimum = r.Zeit;
            values.maximum = v;
            values.timeOfMaximum = r.Zeit;
            continue;
        }
        // Running mean: 10, 20 and 30 give 10, then 15, then 20.
        values.mean += (v - values.mean) / n;
        takeIfBelow(v, r.Zeit, values.minimum, values.timeOfMinimum);
        takeIfAbove(v, r.Zeit, values.maximum, values.timeOfMaximum);
    }
}

void berechneNormalReportMittel(const TDLine& line, std::int32_t start, std::int32_t end,
                                NormalReportValues& values) {
    berechneMorvenauReportMittel(line, start, end, values, false);
}

// Works out the conversion factor, the mean sample interval and, as the result, how many samples
// the report interval has room for. Both outputs are set even when the result is 0.
std::int32_t berechneSummenReportCount(const TDLine& line, std::int32_t start, std::int32_t end,
                                       double& factor, std::int32_t& meanInterval) {
    meanInterval = line.BerechnemittlereZyklusZeit();
    QString unit;
    line.isLSOrM3S(unit);
    // The factors turn a flow into cubic metres per second: 60 L/MIN times 1/60000 is 0.001. Any
    // other unit text leaves the values as they are.
    if (unit == QStringLiteral("L/S")) {
        factor = 0.001;
    } else if (unit == QStringLiteral("L/MIN")) {
        factor = 1.0 / 60000.0;
    } else if (unit == QStringLiteral("M³/H")) {
        factor = 1.0 / 3600.0;
    } else {
        factor = 1.0;
    }
    if (meanInterval <= 0) {
        return 0;  // no sample interval to count by
    }
    // end belongs to the interval, hence the + 1: 0 to 3599 with a mean interval of 60 gives 60. A
    // remainder is cut off, and the 64-bit difference cannot overflow.
    return static_cast<std::int32_t>((std::int64_t{end} - start + 1) / meanInterval);
}

// One sample is enough here, unlike in berechneMorvenauReportMittel. An interval without a usable
// value comes back with found 1 and count 0, so count tells whether mean and extremes were set.
FlowReportValues berechneSummenReportMittel(const TDLine& line, std::int32_t start, std::int32_t end,
                                            bool impulse, double factor, std::int32_t weight) {
    double divisor = 1.0;
    if (impulse) {
        // Spaces and letter case do not matter for the match; a description that is neither word
        // keeps the divisor at 1.
        const QString description = line.getErstelletext(0x10).remove(QLatin1Char(' ')).toUpper();
        if (description == QStringLiteral("TROPFEN")) {
            divisor = 60000.0;
        } else if (description == QStringLiteral("WIPPEN")) {
            divisor = 3000.0;
        }
    }
    FlowReportValues values;
    const ReportInterval interval = reportInterval(line, start, end);
    if (!interval.overlaps) {
        return values;
    }
    values.found = 1;
    for (const TWertRecord& r : interval.samples) {
        if (isReportMarker(r.Wert)) {
            continue;
        }
        // factor plays no part for impulse lines. A reading of 600 becomes 0.01 with TROPFEN and
        // 0.2 with WIPPEN.
        const double v = impulse ? r.Wert / divisor : r.Wert * factor;
        ++values.count;
        if (values.count == 1) {
            values.minimum = values.maximum = values.mean = v;
            values.sum = weight * v;
            continue;
        }
        values.mean += (v - values.mean) / values.count;
        if (v < values.minimum) {
            values.minimum = v;
        }
        if (v > values.maximum) {
            values.maximum = v;
        }
        // The weight applies to the sum alone: v = 0.005 with weight 60 adds 0.3, while mean and
        // extremes stay on the scale of v.
        values.sum += weight * v;
    }
    return values;
}

bool isSummenberichtkanal(const TDLine& line, const QStringList& units) {
    const QString unit = line.getErstelletext(0x08).trimmed().toUpper();
    for (const QString& u : units) {
        // Both sides are trimmed and upper-cased, so " l/s" in the list matches a line with "L/s".
        if (u.trimmed().toUpper() == unit) {
            return true;
        }
    }
    return false;
}

bool isWindSpeedKanal(const TDLine& line) {
    const std::uint8_t kind = sensorKindOf(line);
    // The sensor kind is not enough by itself: a formula or other derived line is refused whatever
    // its channel says.
    return line.getIsNormalChannel() && (kind == 16 || kind == 18);
}

bool isWindDirKanal(const TDLine& line) {
    const std::uint8_t kind = sensorKindOf(line);
    // The direction kinds 17 and 19 do not overlap the speed kinds 16 and 18, so no line passes
    // both tests.
    return line.getIsNormalChannel() && (kind == 17 || kind == 19);
}

// Averages the wind as vectors weighted by speed. Speed 10 from 350 degrees and 10 from 10 degrees
// give north at about 9.85, where a plain mean of the angles would say 180. Equal winds from
// opposite sides cancel to about 0, though minimumSpeed and maximumSpeed still show 10.
WindReport BerechneNormalReportWind(const TDLine& speedLine, const TDLine* directionLine, std::int32_t start,
                                    std::int32_t end) {
    WindReport w;
    const ReportInterval interval = reportInterval(speedLine, start, end);
    if (!interval.overlaps) {
        return w;
    }
    w.found = 1;
    // found is already 1, so without a direction line the result says that the interval is covered
    // but holds no averages.
    if (directionLine == nullptr) {
        return w;
    }
    // A reading of 36 KM/H becomes 10 m/s; speeds in any other unit are used as they stand.
    const double factor =
        speedLine.getErstelletext(0x08).trimmed().toUpper() == QStringLiteral("KM/H") ? 1 / 3.6 : 1.0;
    std::vector<TWertRecord> directions(interval.samples.size());
    // Directions are paired with speeds by index and not by time, so both lines must number their
    // samples alike. The speed line's lock was released when reportInterval returned, which keeps
    // the two locks apart.
    directionLine->getDatenRange(interval.first, directions);
    std::int32_t count = 0;
    double sumCos = 0;
    double sumSin = 0;
    for (std::size_t k = 0; k < interval.samples.size(); ++k) {
        const TWertRecord& s = interval.samples[k];
        const TWertRecord& d = directions[k];
        // A pair counts only if both halves are values, so the averages and all four extremes rest
        // on the same samples.
        if (isReportMarker(s.Wert) || isReportMarker(d.Wert)) {
            continue;
        }
        const double speed = s.Wert * factor;
        ++count;
        const double r = d.Wert * kReportDegToRad;
        sumCos += std::cos(r) * speed;
        sumSin += std::sin(r) * speed;
        const double meanCos = sumCos / count;
        const double meanSin = sumSin / count;
        w.speed = std::sqrt(meanCos * meanCos + meanSin * meanSin);
        w.direction = std::atan2(meanSin, meanCos) * kReportRadToDeg;
        // std::atan2 answers between -180 and 180 degrees; -90 becomes 270.
        if (w.direction < 0) {
            w.direction += 360;
        }
        if (w.direction >= 360) {
            w.direction = 0;  // a tiny negative angle rounds up to 360, which is north
        }
        takeIfBelow(speed, s.Zeit, w.minimumSpeed, w.timeOfMinimumSpeed);
        takeIfAbove(speed, s.Zeit, w.maximumSpeed, w.timeOfMaximumSpeed);
        // Directions are compared as plain numbers: 350 and 10 give minimum 10 and maximum 350.
        takeIfBelow(d.Wert, d.Zeit, w.minimumDirection, w.timeOfMinimumDirection);
        takeIfAbove(d.Wert, d.Zeit, w.maximumDirection, w.timeOfMaximumDirection);
    }
    return w;
}

// Reduces one interval to a temperature in kelvin. found stays 0 on every early return. firstTime
// and lastTime are not reset, so they can span several intervals, provided these are passed in
// time order.
void berechneTInK(const TDLine& line, std::int32_t start, std::int32_t end, const MktInterval& how,
                  MktValues& values) {
    values.kelvin = ft::kNoValue;
    values.minimumOrMean = ft::kNoValue;
    values.maximum = ft::kNoValue;
    values.found = 0;
    // A year of minute samples is half a million intervals' worth of copies: the MKT walks its
    // interval in place under the lock and keeps only the running values.
    std::int32_t frontTime = ft::kInvalidTime;
    std::int32_t backTime = ft::kInvalidTime;
    // These two skip samples without a time, whereas frontTime and backTime take the first and
    // last sample of the interval as they are, markers included.
    std::int32_t firstStamped = ft::kInvalidTime;
    std::int32_t lastStamped = ft::kInvalidTime;
    std::int32_t n = 0;
    double mean = ft::kNoValue;
    double minimum = ft::kNoValue;
    double maximum = ft::kNoValue;
    {
        std::lock_guard guard(line.Lock());
        const std::int32_t count = line.getAnzahl();
        if (count == 0 || end < line.getDatenTime(1) || start > line.getDatenTime(count)) {
            return;
        }
        const std::int32_t first = line.FindIndex(start, 0);
        const std::int32_t last = line.FindIndex(end, 1);
        if (first >= last) {
            return;
        }
        // Read a chunk at a time: one range read works out the word range once for all its samples.
        std::array<TWertRecord, kMktChunk> chunk;
        for (std::int32_t from = first; from <= last;) {
            // 600 samples are read as 256, 256 and 88. The same size is added to from below, so
            // none is skipped or read twice.
            const auto size =
                static_cast<std::size_t>(std::min<std::int64_t>(kMktChunk, std::int64_t{last} - from + 1));
            line.getDatenRange(from, std::span(chunk.data(), size));
            for (std::size_t k = 0; k < size; ++k) {
                const TWertRecord& r = chunk[k];
                if (from == first && k == 0) {
                    frontTime = r.Zeit;
                }
                backTime = r.Zeit;
                if (r.Zeit != ft::kInvalidTime) {
                    if (firstStamped == ft::kInvalidTime) {
                        firstStamped = r.Zeit;
                    }
                    lastStamped = r.Zeit;
                }
                if (isReportMarker(r.Wert)) {
                    continue;
                }
                ++n;
                mean = n == 1 ? r.Wert : mean + (r.Wert - mean) / n;
                if (n == 1 || r.Wert < minimum) {
                    minimum = r.Wert;
                }
                if (n == 1 || r.Wert > maximum) {
                    maximum = r.Wert;
                }
            }
            from += static_cast<std::int32_t>(size);
        }
    }
    // Only the edges of the interval are checked, not holes between its samples. A refused
    // interval leaves firstTime and lastTime alone.
    if (how.checkGaps && (how.checkEnd || how.checkStart)) {
        std::int32_t allowed = 0;
        if (line.getisFormel()) {
            allowed = line.BerechnemittlereZyklusZeit();
        } else {
            const auto* record = line.kanalRecord();
            const auto channel = record != nullptr ? record->channelObject() : nullptr;
            // A storage rate of 60000 allows 60, and a missing channel allows 1.
            allowed =
                static_cast<std::int32_t>((channel != nullptr ? channel->getSpeicherRate() : 1000) / 1000);
        }
        // With 60 allowed and start 0, a first sample at 60 passes and one at 61 refuses the
        // interval.
        if (how.checkStart && std::int64_t{frontTime} - start > allowed) {
            return;
        }
        if (how.checkEnd && std::int64_t{end} - backTime > allowed) {
            return;
        }
    }
    if (firstStamped != ft::kInvalidTime) {
        // The first interval fixes firstTime and later ones move only lastTime, even if no value
        // is found below.
        if (values.firstTime == ft::kInvalidTime) {
            values.firstTime = firstStamped;
        }
        values.lastTime = lastStamped;
    }
    // Types 1 and 3 take the midpoint of the extremes: 18 and 24 hand 21 to ValueInK. Other types
    // convert the mean of all samples and leave maximum at kNoValue.
    if (how.meanType == 1 || how.meanType == 3) {
        if (isReportMarker(minimum) || isReportMarker(maximum)) {
            return;
        }
        values.kelvin = line.ValueInK((maximum + minimum) / 2);
        values.minimumOrMean = minimum;
        values.maximum = maximum;
    } else {
        if (isReportMarker(mean)) {
            return;
        }
        values.kelvin = line.ValueInK(mean);
        values.minimumOrMean = mean;
    }
    values.found = 1;
}

}  // namespace measuring::line
