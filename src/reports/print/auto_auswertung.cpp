/*
 * Keeps one owned settings object for the program and divides a time range into pages of equal
 * length. The page functions take their times as arguments and don't read the settings. Walking
 * and counting share one range check, so both answer 0 for the same inputs.
 */
#include "reports/print/auto_auswertung.h"

#include "foundation/time/time_scale.h"

#include <algorithm>
#include <limits>

namespace reports::print {
namespace {

std::unique_ptr<tAutoAuswertung>& current() {
    static std::unique_ptr<tAutoAuswertung> settings;
    return settings;
}

bool pagesPossible(std::int32_t start, std::int32_t end, std::int32_t step) {
    using foundation::time::kInvalidTime;
    return step >= kMinEvaluationTime && start != kInvalidTime && end != kInvalidTime && start < end;
}

}  // namespace

tAutoAuswertung::tAutoAuswertung()
    : startTime(foundation::time::kInvalidTime),
      endTime(foundation::time::kInvalidTime),
      evaluationTime(foundation::time::kInvalidTime) {}

// Null before the first set and after a free; the caller doesn't own the object.
tAutoAuswertung* AutoAuswertung() {
    return current().get();
}

// Destroys the previous object, so pointers obtained earlier dangle.
void setAutoAuswertung(std::unique_ptr<tAutoAuswertung> settings) {
    current() = std::move(settings);
}

void freeAutoAuswertung() {
    current().reset();
}

std::int64_t forEachEvaluationPage(std::int32_t start, std::int32_t end, std::int32_t step,
                                   const std::function<bool(const EvaluationPage&)>& visit) {
    if (!pagesPossible(start, end, step)) {
        return 0;
    }
    constexpr std::int64_t kScaleEnd = std::numeric_limits<std::int32_t>::max();
    std::int64_t visited = 0;
    // 64-bit, because from + step can pass the 32-bit maximum.
    for (std::int64_t from = start; from < end; from += step) {
        // The last page keeps its full length: 0 to 25 by 10 ends with 20 to 30.
        const EvaluationPage page{static_cast<std::int32_t>(from),
                                  static_cast<std::int32_t>(std::min(from + step, kScaleEnd))};
        // Counted before the call, so a page that stops the walk is included.
        ++visited;
        if (!visit(page)) {
            break;
        }
    }
    return visited;
}

std::int32_t evaluationPageCount(std::int32_t start, std::int32_t end, std::int32_t step) {
    if (!pagesPossible(start, end, step)) {
        return 0;
    }
    const std::int64_t span = static_cast<std::int64_t>(end) - start;
    // Rounds up: span 25, step 10 gives 34 / 10 = 3.
    const std::int64_t pages = (span + step - 1) / step;
    return static_cast<std::int32_t>(std::min<std::int64_t>(pages, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace reports::print
