// The time range of a partial save: the partner rule between start and end, and bounds that limit
// only the start's minimum and the end's maximum.
#include "diagrams/ui/dialogs/time_part_dialog.h"

#include "dia_ui_support.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/dialogs/time_spin_edits.h"

namespace {

using diagrams::ui::TfrmGetTimePart;
using diagrams_test::DiagramUiTest;

constexpr std::int32_t kSecondsPerDay = 86400;
// A whole number of days, so moving by kSecondsPerDay stays on day boundaries; 9000 * 86400 =
// 777600000 leaves room in 32 bits for the two-day steps below.
constexpr std::int32_t kT0 = 9000 * kSecondsPerDay;

class TimePartDialogTest : public DiagramUiTest {};

TEST_F(TimePartDialogTest, StartStaysBelowEndAndTheBoundsLimitTheOuterEdges) {
    TfrmGetTimePart dialog;
    EXPECT_EQ(dialog.getTimeLow(), 0);
    EXPECT_EQ(dialog.getTimeHigh(), 0);
    // The end goes first: both edits still stand at 0, and a start that is not below the end is
    // cut back to one second before it.
    dialog.setTimeHigh(kT0 + 100);
    dialog.setTimeLow(kT0);
    EXPECT_EQ(dialog.getTimeLow(), kT0);

    struct Case {
        const char* what;
        bool start;  // which edit is set
        std::int32_t value;
        std::int32_t low, high;  // both afterwards
    };
    // The rows share one dialog, so each starts from the state the row before left, and their
    // order matters. In each row the edit being set gives way and its partner stays: with the
    // start at kT0 + 99, an end of kT0 + 50 becomes kT0 + 100, one second above the start.
    const Case cases[] = {
        {"start equal to the end", true, kT0 + 100, kT0 + 99, kT0 + 100},
        {"end below the start", false, kT0 + 50, kT0 + 99, kT0 + 100},
        {"start back", true, kT0, kT0, kT0 + 100},
        {"end equal to the start", false, kT0, kT0, kT0 + 1},
    };
    for (const Case& c : cases) {
        if (c.start)
            dialog.setTimeLow(c.value);
        else
            dialog.setTimeHigh(c.value);
        EXPECT_EQ(dialog.getTimeLow(), c.low) << c.what;
        EXPECT_EQ(dialog.getTimeHigh(), c.high) << c.what;
    }

    dialog.BoundTimeLow(kT0 - kSecondsPerDay);
    dialog.BoundTimeHigh(kT0 + kSecondsPerDay);
    EXPECT_EQ(dialog.startEdit()->MinValue(), kT0 - kSecondsPerDay);
    EXPECT_EQ(dialog.startEdit()->MaxValue(), TfrmGetTimePart::kHighestTime);
    EXPECT_EQ(dialog.endEdit()->MinValue(), TfrmGetTimePart::kLowestTime);
    EXPECT_EQ(dialog.endEdit()->MaxValue(), kT0 + kSecondsPerDay);
    // Both values lie one day beyond their bound and are cut to it, two days becoming one.
    dialog.setTimeLow(kT0 - 2 * kSecondsPerDay);
    dialog.setTimeHigh(kT0 + 2 * kSecondsPerDay);
    EXPECT_EQ(dialog.getTimeLow(), kT0 - kSecondsPerDay);
    EXPECT_EQ(dialog.getTimeHigh(), kT0 + kSecondsPerDay);
    dialog.show();
    dialogs_test::saveScreenshot(&dialog, "time_part_dialog");
}

}  // namespace
