#include "mainwindow/program/time_report_launcher.h"

#include "foundation/app/global_notify.h"
#include "foundation/services.h"
#include "mainwindow/main_core_support.h"
#include "mainwindow/program/main_services.h"
#include "platform/message_target.h"

#include <gtest/gtest.h>

#include <optional>

namespace mainwindow {
namespace {

// Only a kind of 3, 4 or 5 with some line holding data launches a report: report type 0, 1 or 2,
// named by its catalogue text; anything else hands nothing on.
TEST(TimeReportLauncher, OnlyTheThreeReportKindsWithDataLaunchTheirReport) {
    struct Case {
        std::int32_t kind;
        bool someLineHoldsData;
        std::optional<std::int32_t> reportType;
        const char* name;  // the catalogue's text in the built-in language
    };
    const Case cases[] = {
        {3, true, 0, "Tagesbericht"}, {4, true, 1, "Monatsbericht"}, {5, true, 2, "Jahresbericht"},
        {3, false, std::nullopt, ""}, {5, false, std::nullopt, ""},  {2, true, std::nullopt, ""},
        {6, true, std::nullopt, ""},  {0, true, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        std::optional<TimeReportRequest> ran;
        const bool launched =
            PrepareAndRun(c.kind, c.someLineHoldsData, [&ran](const TimeReportRequest& r) { ran = r; });
        EXPECT_EQ(launched, c.reportType.has_value()) << c.kind << " " << c.someLineHoldsData;
        EXPECT_EQ(ran.has_value(), c.reportType.has_value()) << c.kind;
        if (!ran || !c.reportType)
            continue;
        EXPECT_EQ(ran->reportType, *c.reportType);
        EXPECT_EQ(ran->name, QString::fromUtf8(c.name));
    }
    // Without the report part nothing can be launched.
    EXPECT_FALSE(PrepareAndRun(3, true, {}));
}

using ReportLauncherMessage = mainwindow_test::ProgramTest;

// WM_USER+257 launches the report of its kind when not measuring, with the line list's answer
// whether some line holds data.
TEST_F(ReportLauncherMessage, LaunchesTheReportOfItsKindOnlyWhileNotMeasuring) {
    start();
    // After the program objects, which answer from the real line list.
    bool holdsData = true;
    std::vector<std::int32_t> launched;
    mainServices().state.someLineHoldsData = [&holdsData] { return holdsData; };
    mainServices().runTimeReport = [&launched](const TimeReportRequest& r) {
        launched.push_back(r.reportType);
    };
    const auto post = [this](platform::WParam kind) {
        platform::postMessage(platform::mainMessageTarget(), foundation::main_messages::kReportLauncher,
                              kind);
        pump();
    };
    post(4);
    EXPECT_EQ(launched, std::vector<std::int32_t>{1});
    foundation::app::GlobalNotify()->setMessungLaeuft(true);
    post(4);
    foundation::app::GlobalNotify()->setMessungLaeuft(false);
    holdsData = false;
    post(5);
    EXPECT_EQ(launched, std::vector<std::int32_t>{1});
    mainServices().state.someLineHoldsData = {};
}

}  // namespace
}  // namespace mainwindow
