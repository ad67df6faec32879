#pragma once
// The time-report launcher (`PrepareAndRun`), reached from the views tree and WM_USER+257: a report
// of kind 3, 4 or 5 is launched only when some line holds data; it becomes a new report definition
// of report type 0, 1 or 2 named by the catalogue texts 1830 to 1832. What follows (the channel
// choice, the time choice, the report window and freeing the definition) is the report part's, which
// plugs its run into the slot below; while the slot is empty nothing is launched.
//
// Main thread only.

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace mainwindow {

// A report the launcher hands on.
struct TimeReportRequest {
    std::int32_t reportType = 0;
    QString name;
};

// The report that kind would launch, or none for a kind outside 3 to 5 (pure; the name through
// text, the catalogue's lookup).
std::optional<TimeReportRequest> timeReportOfKind(
    std::int32_t kind, const std::function<QString(int id, const QString& name)>& text);

// What the report part does with a launched report: the channel choice over the lines whose channel
// is activated, the time choice and the report window with a copy of the report.
using RunTimeReport = std::function<void(const TimeReportRequest& report)>;

// `PrepareAndRun`: true when the report (named from the catalogue) was handed to run.
bool PrepareAndRun(std::int32_t kind, bool someLineHoldsData, const RunTimeReport& run);

}  // namespace mainwindow
