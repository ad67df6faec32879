/*
 * Answers the line functions of a formula: it looks the line up by handle, then reads single
 * values from it or hands it to a statistic. A handle without a line gives the no-value marker
 * rather than an error.
 */
#include "measuring/formula/line_source.h"

#include "measuring/line/whole_sum.h"
#include "measuring/list/multi_line.h"

namespace measuring::formula {

using foundation::time::kNoValue;

ListLineSource::WholeStatistic& programWholeStatistic() {
    static ListLineSource::WholeStatistic statistic;
    return statistic;
}

double ListLineSource::lineValue(LineFunction function, std::int32_t handle, std::int32_t index) {
    // Holds its own share of the line, so the line stays alive during the reading even if the list
    // drops it meanwhile.
    list::LinePtr found;
    for (const list::LinePtr& l : lines_.snapshot()) {
        if (l->identity().LineHandle == handle) {
            found = l;
            break;
        }
    }
    if (!found) {
        return kNoValue;
    }
    const line::TDLine& line = *found;
    line::TWertRecord record;
    switch (function) {
        case LineFunction::Index:
            return line.getDatenWert(index);
        case LineFunction::Last:
            return line.getDatenWert(line.getAnzahl());
        case LineFunction::First:
            // Values count from 1, so an empty line has no first value to ask for.
            return line.getAnzahl() > 0 ? line.getDatenWert(1) : kNoValue;
        case LineFunction::Sum:
            return line::getSummeUeberAlles(line);
        case LineFunction::VMin:
        case LineFunction::VMax:
            line.getDaten(line.getAnzahl(), record);
            return function == LineFunction::VMin ? record.Min : record.Max;
        case LineFunction::Mean:
        case LineFunction::Min:
        case LineFunction::Max: {
            // The object's own statistic goes first. The program's one is looked up at each call,
            // so it also reaches objects made before it was plugged in.
            const WholeStatistic& statistic = wholeStatistic_ ? wholeStatistic_ : programWholeStatistic();
            return statistic ? statistic(line, function) : kNoValue;
        }
    }
    return kNoValue;
}

}  // namespace measuring::formula
