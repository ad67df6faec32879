/*
 * Keeps one PrintOutput for the whole process, empty until set; finishPrintout calls it instead of
 * previewing or printing.
 */
#include "events/eventlog/ui/print_output.h"

namespace events::eventlog {
namespace {
PrintOutput& slot() {
    static PrintOutput output;
    return output;
}
}  // namespace

void setPrintOutput(PrintOutput output) {
    slot() = std::move(output);
}

const PrintOutput& printOutput() {
    return slot();
}

}  // namespace events::eventlog
