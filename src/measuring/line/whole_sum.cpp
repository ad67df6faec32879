/*
 * Adds up a line's samples under its lock and, for three flow units, turns the mean rate into a
 * volume over the time covered. The time span runs across gaps and markers too, although they add
 * nothing to the sum.
 */
#include "measuring/line/whole_sum.h"

#include "measuring/line/dline.h"

#include <cmath>

namespace measuring::line {

using foundation::time::compWrongData;
using foundation::time::kNoValue;

double getSummeUeberAlles(const TDLine& line) {
    std::lock_guard guard(line.Lock());  // one consistent view of the samples and the pending one
    TWertRecord pending;
    const bool hasPending = line.pendingSample(pending);
    const std::int32_t count = line.getAnzahl();
    if (count == 0) {
        return hasPending ? pending.Wert : kNoValue;
    }
    double sum = 0.0;
    std::int32_t valid = 0;
    TWertRecord r;
    line.getDaten(1, r);
    const std::int32_t first = line.getDatenTime(1);
    std::int32_t last = first;
    for (std::int32_t i = 1; i <= count; ++i) {
        line.getDaten(i, r);
        if (r.Flag2 != 0 && !compWrongData(r.Wert)) {
            sum += r.Wert;
            ++valid;
        }
        last = line.getDatenTime(i);
    }
    // A pending sample with the last stored time counts as already stored, so it is not added
    // twice.
    if (hasPending && pending.Zeit != last) {
        if (!compWrongData(pending.Wert)) {
            sum += pending.Wert;
            ++valid;
        }
        last = pending.Zeit;
    }
    const QString unit = line.getErstelletext(0x08).trimmed().toUpper();
    const bool hourly = unit == QStringLiteral("M³/H");
    if (hourly || unit == QStringLiteral("L/MIN") || unit == QStringLiteral("M/MIN")) {
        if (valid == 0) {
            return 0.0;
        }
        // Values 10, 20 and 30 in L/MIN at times 0, 60 and 120 give 60 / 3 * 120 / 60 = 40.
        return std::fabs(sum) / valid * (static_cast<double>(last) - first) / (hourly ? 3600.0 : 60.0);
    }
    return valid == 0 ? kNoValue : sum;
}

}  // namespace measuring::line
