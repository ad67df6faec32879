/*
 * Maps a kind number through a fixed table to a report type and a name, and passes the result to
 * the caller's callback. The lookup takes its text source as a parameter, so it works without the
 * catalogue.
 */
#include "mainwindow/program/time_report_launcher.h"

#include "foundation/text/lang.h"

namespace mainwindow {

namespace {

struct TimeReportKind {
    std::int32_t kind;
    std::int32_t reportType;
    int catalogueId;
    const char* catalogueName;
};

constexpr TimeReportKind kTimeReportKinds[] = {
    {3, 0, 1830, "StResViewsTree4"},
    {4, 1, 1831, "StResViewsTree5"},
    {5, 2, 1832, "StResViewsTree6"},
};

}  // namespace

std::optional<TimeReportRequest> timeReportOfKind(
    std::int32_t kind, const std::function<QString(int id, const QString& name)>& text) {
    for (const TimeReportKind& k : kTimeReportKinds) {
        if (k.kind != kind)
            continue;
        const QString catalogueName = QString::fromLatin1(k.catalogueName);
        // Kind 4 gives report type 1 and text 1831; with an empty text function the catalogue name
        // itself becomes the report's name.
        return TimeReportRequest{k.reportType, text ? text(k.catalogueId, catalogueName) : catalogueName};
    }
    return std::nullopt;
}

bool PrepareAndRun(std::int32_t kind, bool someLineHoldsData, const RunTimeReport& run) {
    if (!someLineHoldsData || !run)
        return false;
    const std::optional<TimeReportRequest> report = timeReportOfKind(
        kind, [](int id, const QString& name) { return foundation::text::GetText(id, name); });
    if (!report)
        return false;
    // The callback runs before this returns, and true does not tell how it ended.
    run(*report);
    return true;
}

}  // namespace mainwindow
