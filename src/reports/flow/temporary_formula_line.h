#pragma once
// The temporary formula line of a volume-flow report (`erstelleFormelLine`): the user's formula,
// compiled against the variable table of all lines, becomes a formula channel of the measurement
// set-up whose line computes its values over the stored samples; the report sums that line. The
// channel exists only while this object lives: the destructor deletes it from the set-up, and with
// it its line, also when the report failed or threw.
//
// Main thread.

#include "reports/flow/flow_parts.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace logger::setup {
class TKanalRecord;
}

namespace reports::flow {

class TemporaryFormulaLine {
public:
    explicit TemporaryFormulaLine(const FlowReportParts& parts) : parts_(parts) {}
    ~TemporaryFormulaLine();
    TemporaryFormulaLine(const TemporaryFormulaLine&) = delete;
    TemporaryFormulaLine& operator=(const TemporaryFormulaLine&) = delete;

    // Compiles formula (the compiler shows its error window through the parts' sink); when it
    // compiles, adds the channel in the unit of the line firstLine and creates the lines with the
    // formula error windows off. False when the formula did not compile: nothing is added.
    bool create(const QString& formula, std::int32_t firstLine);
    // The new line's handle; none before create or when no line came of the channel.
    std::optional<std::int32_t> lineHandle() const { return handle_; }

private:
    FlowReportParts parts_;
    logger::setup::TKanalRecord* record_ = nullptr;
    bool setupWasChanged_ = false;
    std::optional<std::int32_t> handle_;
};

}  // namespace reports::flow
