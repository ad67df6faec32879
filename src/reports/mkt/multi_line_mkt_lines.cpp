// The MKT part's lookups answered from the line list, which owns the lines.
#include "measuring/list/multi_line.h"
#include "reports/mkt/mkt_lines.h"

namespace reports::mkt {
namespace {

class MultiLineMktLines final : public MktLineSource {
public:
    explicit MultiLineMktLines(const measuring::list::tMultiLine& lines) : lines_(lines) {}

    std::optional<measuring::line::TDLineView> FindALineByDeviceAndChannel(std::int32_t device,
                                                                           std::int32_t channel) const override {
        const measuring::line::TDLine* line = lines_.FindALineByDeviceAndChannel(device, channel);
        return line != nullptr ? std::optional<measuring::line::TDLineView>(*line) : std::nullopt;
    }
    std::vector<measuring::line::TDLine*> OpcEnumerateLines() const override {
        std::vector<measuring::line::TDLine*> all;
        lines_.OpcEnumerateLines([&all](measuring::line::TDLine& line) { all.push_back(&line); });
        return all;
    }

private:
    const measuring::list::tMultiLine& lines_;
};

}  // namespace

std::unique_ptr<MktLineSource> mktLinesOf(const measuring::list::tMultiLine& lines) {
    return std::make_unique<MultiLineMktLines>(lines);
}

}  // namespace reports::mkt
