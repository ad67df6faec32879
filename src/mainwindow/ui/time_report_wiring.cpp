/*
 * Installs the main window's time report command and takes it away again. Each run collects the
 * active lines anew, while the line source behind the reports is shared and lives from wiring to
 * unwiring.
 */
#include "mainwindow/ui/time_report_wiring.h"

#include "mainwindow/program/main_services.h"
#include "measuring/list/multi_line.h"
#include "reports/tables/report_lines.h"
#include "reports/tables/ui/report_window.h"
#include "reports/tables/ui/time_report_run.h"

#include <QApplication>

#include <memory>

namespace mainwindow::ui {

namespace {
std::unique_ptr<reports::tables::ReportLineSource> g_reportLines;
}

void wireTimeReports(MainServices& s) {
    g_reportLines = reports::tables::reportLinesOf(measuring::list::MultiLine());
    s.runTimeReport = [](const TimeReportRequest& report) {
        reports::tables::ui::ReportLineList active;
        measuring::list::MultiLine().FillLineListWithActive(active);
        reports::tables::ui::runTimeReport(static_cast<std::uint8_t>(report.reportType), report.name,
                                           std::move(active), *g_reportLines, nullptr);
    };
}

void unwireTimeReports() {
    // The command goes first because it dereferences g_reportLines; the source is reset last, when
    // neither the command nor a window can reach it.
    mainServices().runTimeReport = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (reports::tables::ui::isReportWindow(window))
            delete window;
    g_reportLines.reset();
}

}  // namespace mainwindow::ui
