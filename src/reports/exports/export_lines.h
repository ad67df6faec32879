#pragma once
// What the extended text export reads from the program: the data lines in list order and by
// handle, the logger networks of the system tables, the export marks of the line list and the
// statistics of a line over a time range. The program answers it from its line list and system
// tables (exportLinesOf); tests and benchmarks answer it from lines of their own.
//
// Main thread.

#include "measuring/line/line_view.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace measuring::list {
class tMultiLine;
}
namespace logger::tables {
class TSystemtabelle;
}

namespace reports::exports {

// A logger network of the system tables: its name and whether a device belongs to it.
struct ExportNetwork {
    QString name;
    std::function<bool(std::int16_t device)> holds;
};

class ExportLineSource {
public:
    virtual ~ExportLineSource() = default;
    // Every line, in line-list order.
    virtual std::vector<measuring::line::TDLineView> lines() const = 0;
    virtual std::optional<measuring::line::TDLineView> FindALineByHandle(std::int32_t handle) const = 0;
    // The networks that have a network object, in table order.
    virtual std::vector<ExportNetwork> networks() const = 0;
    // `tMultiLine.GetLastExportedTime`, `GetLastTimeToExport`, `SetLastExportTime`.
    virtual std::int32_t GetLastExportedTime() const = 0;
    virtual std::int32_t GetLastTimeToExport() const = 0;
    virtual void SetLastExportTime(std::int32_t time) = 0;
    // Mean, minimum and maximum of the line from first to last: the line's statistics range is set
    // there (`setLow`, `setHigh`) and `GetStatistics` answers.
    virtual measuring::line::TStatistics statistics(measuring::line::TDLineView line, std::int32_t first,
                                                    std::int32_t last) = 0;
};

// The program's lines and networks; both must outlive the answer.
std::unique_ptr<ExportLineSource> exportLinesOf(measuring::list::tMultiLine& lines,
                                                const logger::tables::TSystemtabelle& tables);

}  // namespace reports::exports
