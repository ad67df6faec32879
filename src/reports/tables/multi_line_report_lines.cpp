// The reports' lookups answered from the line list, which owns the lines.
#include "measuring/list/multi_line.h"
#include "measuring/list/report_lines.h"
#include "reports/tables/report_lines.h"

namespace reports::tables {
namespace {

// Turns the list's raw pointers into optional views, so report code can test for a missing line
// without handling null or knowing the list type.
class MultiLineReportLines final : public ReportLineSource {
public:
    explicit MultiLineReportLines(const measuring::list::tMultiLine& lines) : lines_(lines) {}

    std::optional<measuring::line::TDLineView> FindALineByHandle(std::int32_t handle) const override {
        const measuring::line::TDLine* line = lines_.FindALineByHandle(handle);
        return line != nullptr ? std::optional<measuring::line::TDLineView>(*line) : std::nullopt;
    }
    std::optional<measuring::line::TDLineView> ReturnPartnerKanal(
        measuring::line::TDLineView speedLine) const override {
        // The qualified name is needed: inside this class a plain ReturnPartnerKanal would find
        // the member function, not the free function that searches the list.
        const measuring::line::TDLine* partner =
            measuring::list::ReturnPartnerKanal(speedLine.line(), lines_);
        return partner != nullptr ? std::optional<measuring::line::TDLineView>(*partner) : std::nullopt;
    }

private:
    // Held by reference, so a lookup sees the list as it is at that moment, not as it was when
    // this object was made.
    const measuring::list::tMultiLine& lines_;
};

}  // namespace

std::unique_ptr<ReportLineSource> reportLinesOf(const measuring::list::tMultiLine& lines) {
    return std::make_unique<MultiLineReportLines>(lines);
}

}  // namespace reports::tables
