#pragma once
// The line functions of the formula language over the program's line list: a line is found by its
// handle in a snapshot of the list, so the cycle thread may ask while the main thread changes it.
//
// The whole-line mean, minimum and maximum come from the line statistics, which are plugged in
// (wholeStatistic); until then those three give the no-value marker.

#include "measuring/formula/context.h"

#include <functional>

namespace measuring::line {
class TDLine;
}

namespace measuring::list {
class tMultiLine;
}

namespace measuring::formula {

class ListLineSource final : public FormulaLineSource {
public:
    // Mean, Min or Max over the whole line (`GetWholeStatisticMittel`, `...Min`, `...Max`).
    using WholeStatistic = std::function<double(const line::TDLine&, LineFunction)>;

    explicit ListLineSource(const list::tMultiLine& lines, WholeStatistic wholeStatistic = {})
        : lines_(lines), wholeStatistic_(std::move(wholeStatistic)) {}
    double lineValue(LineFunction function, std::int32_t handle, std::int32_t index) override;

private:
    const list::tMultiLine& lines_;
    WholeStatistic wholeStatistic_;
};

// The program's whole-line statistics for every ListLineSource made without one; the program entry
// plugs them in, and its start-up check names them when they are left empty.
ListLineSource::WholeStatistic& programWholeStatistic();

}  // namespace measuring::formula
