// The extended text export's reads answered from the line list, which owns the lines, and from the
// system tables.
#include "logger/tables/systemtabelle.h"
#include "measuring/list/multi_line.h"
#include "reports/exports/export_lines.h"

namespace reports::exports {
namespace {

using measuring::line::TDLine;
using measuring::line::TDLineView;

// Holds only references, so the line list and the tables must outlive it. Reads go out as views or
// copies; statistics and SetLastExportTime are the two calls that change the list.
class MultiLineExportLines final : public ExportLineSource {
public:
    MultiLineExportLines(measuring::list::tMultiLine& lines, const logger::tables::TSystemtabelle& tables)
        : lines_(lines), tables_(tables) {}

    std::vector<TDLineView> lines() const override {
        std::vector<TDLineView> out;
        lines_.ForAll([&out](const TDLine& line) {
            out.emplace_back(line);
            return -1;
        });
        return out;
    }
    std::optional<TDLineView> FindALineByHandle(std::int32_t handle) const override {
        const TDLine* line = lines_.FindALineByHandle(handle);
        // The null test comes before the dereference, so an unknown handle gives an empty
        // optional.
        return line != nullptr ? std::optional<TDLineView>(*line) : std::nullopt;
    }
    std::vector<ExportNetwork> networks() const override {
        std::vector<ExportNetwork> out;
        for (int i = 0; i < tables_.GetCount(); ++i) {
            std::shared_ptr<logger::tables::tIxonArray> network = tables_.getIIxonArray(i);
            // Skipped entries leave no gap: if entry 1 of 0 to 2 has no object, the answer holds
            // entries 0 and 2 at positions 0 and 1.
            if (!network)
                continue;
            // This local name lets the function capture the tables themselves instead of this, so
            // it may outlive this object but not the tables. The shared pointer is captured by
            // value and keeps the network object alive.
            const logger::tables::TSystemtabelle& tables = tables_;
            out.push_back({tables_.getHandleName(tables_.GetHandle(i)), [&tables, network](std::int16_t device) {
                               // FindCanID answers with a position, so 0 is a hit and only a
                               // negative result means the device is absent.
                               return tables.GetCanIDExists(device) && network->FindCanID(device) >= 0;
                           }});
        }
        return out;
    }
    std::int32_t GetLastExportedTime() const override { return lines_.GetLastExportedTime(); }
    std::int32_t GetLastTimeToExport() const override { return lines_.GetLastTimeToExport(); }
    void SetLastExportTime(std::int32_t time) override { lines_.SetLastExportTime(time); }
    measuring::line::TStatistics statistics(TDLineView line, std::int32_t first, std::int32_t last) override {
        measuring::line::TStatistics out{};
        // The view gives only the handle; setting the range needs the list's own modifiable line.
        TDLine* owned = lines_.FindALineByHandle(line.LineHandle());
        if (owned == nullptr) {
            // A handle no longer in the list yields kNoValue in every field, which keeps it apart
            // from a real result of 0.
            out.fill(foundation::time::kNoValue);
            return out;
        }
        // Both limits must be set before GetStatistics, and they stay set on the line after the
        // call.
        owned->setLow(0, first);
        owned->setHigh(0, last);
        owned->GetStatistics(0, out);
        return out;
    }

private:
    measuring::list::tMultiLine& lines_;
    const logger::tables::TSystemtabelle& tables_;
};

}  // namespace

std::unique_ptr<ExportLineSource> exportLinesOf(measuring::list::tMultiLine& lines,
                                                const logger::tables::TSystemtabelle& tables) {
    return std::make_unique<MultiLineExportLines>(lines, tables);
}

}  // namespace reports::exports
