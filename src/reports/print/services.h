#pragma once
// What the print layer needs of higher subsystems, as small interfaces that those subsystems
// implement; tests plug in fakes.

#include <cstdint>

namespace reports::print {

// A diagram as the evaluation printout dialog sees it (the diagrams subsystem implements it).
class EvaluationDiagram {
public:
    virtual ~EvaluationDiagram() = default;
    // The first and the last sample time of the diagram's lines; the missing-time marker when none.
    virtual void getFirstAndLastTime(std::int32_t& first, std::int32_t& last) const = 0;
};

}  // namespace reports::print
