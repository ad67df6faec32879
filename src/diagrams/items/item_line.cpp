/*
 * Gives display items a small set of calls on a measuring line, so that they need not use its view
 * or record types themselves. Reads go through a temporary view, and those that combine several
 * line values hold the line's lock so the values belong together. Handlers are registered and
 * removed by key, so the caller must pass the same key both times. Axis settings cross over as raw
 * bytes and are converted here.
 */
#include "diagrams/items/item_line.h"

#include "measuring/line/dline.h"
#include "measuring/line/value_record.h"
#include "measuring/services.h"

#include <algorithm>
#include <mutex>
#include <span>

namespace diagrams::items {

// Samples count from 1, so the count is also the newest sample's index. Count, sample and limit
// state are read under one lock; otherwise the state could belong to another sample. An empty line
// returns with present false and zeros that are no readings.
NewestSample newestSample(const TDLine& line) {
    const TDLineView view(line);
    std::lock_guard guard(view.Lock());
    NewestSample s;
    const std::int32_t n = view.getAnzahl();
    if (n <= 0)
        return s;
    measuring::line::TWertRecord r;
    view.getDaten(n, r);
    s.present = true;
    s.value = r.Wert;
    s.min = r.Min;
    s.max = r.Max;
    s.limitState = view.limitState(r.Wert);
    return s;
}

LineFlags lineFlags(const TDLine& line) {
    const TDLineView view(line);
    std::lock_guard guard(view.Lock());
    // The values fill LineFlags by position, so their order must follow its members. The two past
    // violations merge into one flag, which no longer tells upper from lower.
    return {view.getNowBroken(), view.getpastBroken(), view.getNowMaxInjured(), view.getNowMinInjured(),
            view.getPastMaxInjured() || view.getPastMinInjured()};
}

void addLimitStateHandler(TDLine& line, std::int32_t key, StateHandler handler) {
    // The line reports an int code; this wrapper narrows it to the 8-bit state that handlers take.
    line.AddGwInjured(key, [handler = std::move(handler)](TDLine& l, int code) {
        handler(l, static_cast<std::uint8_t>(code));
    });
}

void removeLimitStateHandler(TDLine& line, std::int32_t key) { line.delGwInjured(key); }

void addRunAndAlertHandlers(TDLine& line, std::int32_t key, StateHandler runState, StateHandler alertMessage) {
    line.addRunStatusNotify(key, std::move(runState));
    line.addAlertMessageNotify(key, std::move(alertMessage));
}

// Undoes both registrations made under the key, so neither handler is left behind.
void removeRunAndAlertHandlers(TDLine& line, std::int32_t key) {
    line.delRunStatusNotify(key);
    line.delAlertMessageNotify(key);
}

void setRunState(TDLine& line, std::uint8_t state) { line.SetRunState(state); }

void restartStoppedLine(TDLine& line) {
    line.AddWrong();
    line.setLocalCycle(1);
}

Statistics rangeStatistics(const TDLine& line) {
    const TDLineView view(line);
    std::lock_guard guard(view.Lock());
    Statistics s{};
    view.GetStatistics(0, s);
    // Completes the array filled by the call before it, so the order matters and both run under
    // the same lock.
    view.BerechneVarianz(s);
    return s;
}

Statistics runningStatistics(const TDLine& line) {
    Statistics s{};
    TDLineView(line).getOnlinestat(s);
    return s;
}

std::pair<double, double> wholeLineExtremes(const TDLine& line) {
    const TDLineView view(line);
    std::lock_guard guard(view.Lock());
    return {view.GetWholeStatisticMin(), view.GetWholeStatisticMax()};
}

// Callers can compare this pair with an earlier one to skip the full walk for the extremes. An
// empty line gives 0 and 0.
std::pair<std::int32_t, std::int32_t> sampleMark(const TDLine& line) {
    const TDLineView view(line);
    std::lock_guard guard(view.Lock());
    const std::int32_t n = view.getAnzahl();
    return {n, n > 0 ? view.getDatenTime(n) : 0};
}

std::pair<double, double> alarmLimits(const TDLine& line) {
    double lower = 0, upper = 0;
    TDLineView(line).getLVRecord(lower, upper);
    return {lower, upper};
}

YAxisSet statisticsAxis(const TDLine& line, int type) {
    measuring::line::TStatAchse bytes{};
    TDLineView(line).getStatAchse(type, bytes);
    return decodeYAxisSet(std::span<const std::uint8_t, kYAxisSetSize>(bytes));
}

void storeStatisticsAxis(TDLine& line, int type, const YAxisSet& settings) {
    const auto bytes = encodeYAxisSet(settings);
    measuring::line::TStatAchse record{};
    std::copy(bytes.begin(), bytes.end(), record.begin());
    line.setStatAchse(type, record);
}

// The index and the lookup are both tested before the call, so a negative index or an unset lookup
// gives an empty name.
QString unitName(std::int32_t unitIndex) {
    const auto& lookup = measuring::services().unitName;
    return unitIndex >= 0 && lookup ? lookup(unitIndex) : QString();
}

// The comparison is exact, including case: "km/h" or "M/S" gives false.
bool inMetresPerSecond(const TDLine& line) {
    return TDLineView(line).getErstelletext(0x08) == QStringLiteral("m/s");
}

}  // namespace diagrams::items
