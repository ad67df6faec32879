// Evaluation printout settings: the pages of a time range and the [AUTODOCUMENTATION] settings.
#include "reports/print/auto_auswertung.h"

#include "foundation/settings/ini.h"
#include "foundation/settings/program_dir_fixture.h"
#include "foundation/time/rlm.h"
#include "foundation/time/time_scale.h"
#include "reports/print/printer_settings.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace reports::print {
namespace {

using foundation::time::kInvalidTime;

// Midnight of 14 March 2024; the arguments run month, day, second, minute, hour, year.
std::int32_t dayStart() {
    return foundation::time::rlm().ConvertDateTimeToSecs(3, 14, 0, 0, 0, 2024);
}

// Collects the pages of a range. Returning true from the visitor keeps the walk going to the last
// page.
std::vector<EvaluationPage> pages(std::int32_t start, std::int32_t end, std::int32_t step) {
    std::vector<EvaluationPage> list;
    forEachEvaluationPage(start, end, step, [&](const EvaluationPage& p) {
        list.push_back(p);
        return true;
    });
    return list;
}

TEST(EvaluationPages, OneDayAtOneHourIsTwentyFourPagesOfAnHour) {
    const std::int32_t t0 = dayStart();
    const auto list = pages(t0, t0 + 86400, 3600);
    ASSERT_EQ(list.size(), 24u);
    EXPECT_EQ(evaluationPageCount(t0, t0 + 86400, 3600), 24);
    for (std::size_t k = 0; k < list.size(); ++k) {
        // Pages adjoin without gap or overlap: each starts where the one before ended, k steps
        // after the start of the range.
        EXPECT_EQ(list[k].from, t0 + static_cast<std::int32_t>(k) * 3600);
        EXPECT_EQ(list[k].to, list[k].from + 3600);
    }
}

TEST(EvaluationPages, CountIsWhatTheListGives) {
    const std::int32_t t0 = dayStart();
    struct Case {
        std::int32_t span;
        std::int32_t step;
        std::int32_t pages;
    };
    // The count is the span divided by the step, rounded up: 7201 s at 3600 s needs a third page
    // for the one second left over, and a step longer than the span still gives one page. An empty
    // or backward range and a step of zero or less give none.
    const Case cases[] = {
        {86400, 43200, 2}, {7200, 3600, 2}, {7201, 3600, 3}, {1, 86399, 1}, {0, 3600, 0},
        {-60, 3600, 0},    {86400, 0, 0},   {86400, -5, 0},  {10, 1, 10},
    };
    for (const Case& c : cases) {
        const auto list = pages(t0, t0 + c.span, c.step);
        EXPECT_EQ(static_cast<std::int32_t>(list.size()), c.pages) << c.span << " / " << c.step;
        // The count is worked out by a function of its own, so it is held against the walked pages
        // for the same input.
        EXPECT_EQ(evaluationPageCount(t0, t0 + c.span, c.step), c.pages) << c.span << " / " << c.step;
    }
}

TEST(EvaluationPages, MissingTimesGiveNoPagesAndTheScaleEndIsNotPassed) {
    // One missing end is enough to give no pages, whichever of the two it is.
    EXPECT_EQ(evaluationPageCount(kInvalidTime, dayStart(), 3600), 0);
    EXPECT_EQ(evaluationPageCount(dayStart(), kInvalidTime, 3600), 0);
    constexpr std::int32_t kEnd = std::numeric_limits<std::int32_t>::max();
    // The first page ends at kEnd - 40. A full second page would end at kEnd + 20, beyond 32 bits,
    // so it is cut to end at kEnd.
    const auto list = pages(kEnd - 100, kEnd, 60);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].to, kEnd);
    // The whole scale at one second is billions of pages: the count stops at the 32-bit maximum.
    EXPECT_EQ(evaluationPageCount(kInvalidTime + 1, kEnd, 1), kEnd);
}

TEST(EvaluationPages, TheVisitorStopsThePrintout) {
    const std::int32_t t0 = dayStart();
    int seen = 0;
    // The visitor returns true for pages 1 and 2 and false for page 3. The page that stops the
    // walk is counted, hence 3 and not 2.
    const auto visited =
        forEachEvaluationPage(t0, t0 + 86400, 3600, [&](const EvaluationPage&) { return ++seen < 3; });
    EXPECT_EQ(visited, 3);
    EXPECT_EQ(seen, 3);
}

// A fresh program folder for each test, so that the first read finds no stored settings and gives
// the defaults.
class AutoDocumentationTest : public ProgramDirTest {};

TEST_F(AutoDocumentationTest, DefaultsAndWhatIsStoredIsOfferedAgain) {
    AutoDocumentationSettings s = readAutoDocumentation();
    EXPECT_EQ(s.delta, 3600);
    EXPECT_TRUE(s.asPreview && s.all && s.withOverview && s.withLegend && s.autoYScale);

    s.delta = 43200;
    s.all = false;
    s.withLegend = false;
    writeAutoDocumentation(s);
    // Read as raw strings to pin the stored form, which existing settings files depend on: the
    // step as a plain number of seconds, a flag as "0", and the key spelled WithLegende.
    EXPECT_EQ(foundation::settings::ReadIniString("AUTODOCUMENTATION", "Delta", {}), "43200");
    EXPECT_EQ(foundation::settings::ReadIniString("AUTODOCUMENTATION", "WithLegende", {}), "0");
    const AutoDocumentationSettings again = readAutoDocumentation();
    EXPECT_EQ(again.delta, 43200);
    EXPECT_FALSE(again.all);
    EXPECT_FALSE(again.withLegend);
    // A flag left alone has to survive the round trip as true, next to the two that were switched
    // off.
    EXPECT_TRUE(again.withOverview);
}

TEST(AutoAuswertungObject, StartsWithMissingTimesAndIsHeldUntilFreed) {
    const tAutoAuswertung fresh;
    EXPECT_EQ(fresh.startTime, kInvalidTime);
    EXPECT_EQ(fresh.endTime, kInvalidTime);
    EXPECT_EQ(fresh.evaluationTime, kInvalidTime);
    EXPECT_TRUE(fresh.preview && fresh.autoYScale);
    // These start values differ from the stored settings' defaults: there overview, legend and all
    // diagrams are on, here they are off until set.
    EXPECT_FALSE(fresh.withOverview || fresh.withLegend || fresh.allDiagrams);
    EXPECT_EQ(fresh.pageCount, 0);

    EXPECT_EQ(AutoAuswertung(), nullptr);
    // Ownership passes to the holder, and AutoAuswertung() hands out a plain pointer that must not
    // be used after freeAutoAuswertung(). Freeing here also keeps the object from reaching later
    // tests in the same process.
    setAutoAuswertung(std::make_unique<tAutoAuswertung>());
    EXPECT_NE(AutoAuswertung(), nullptr);
    freeAutoAuswertung();
    EXPECT_EQ(AutoAuswertung(), nullptr);
}

}  // namespace
}  // namespace reports::print
