#pragma once
// The data lines a report reads, found by their handles: the reports' one way to the line list. The
// program answers it from its line list (reportLinesOf); tests answer it from lines of their own.
//
// The thread that builds the report.

#include "measuring/line/line_view.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace measuring::list {
class tMultiLine;
}

namespace reports::tables {

class ReportLineSource {
public:
    virtual ~ReportLineSource() = default;
    // `tMultiLine.FindALineByHandle`: the line of that handle, or none.
    virtual std::optional<measuring::line::TDLineView> FindALineByHandle(std::int32_t handle) const = 0;
    // `ReturnPartnerKanal`: the direction line beside a wind speed line, or none.
    virtual std::optional<measuring::line::TDLineView> ReturnPartnerKanal(
        measuring::line::TDLineView speedLine) const = 0;
};

// The lines of the program's line list, which must outlive the answer.
std::unique_ptr<ReportLineSource> reportLinesOf(const measuring::list::tMultiLine& lines);

}  // namespace reports::tables
