// The sum dialog offscreen over formula lines of the program's set-up: sum lines numbered downwards
// from the set-up's first free number, the interval each kind passes and stores, and a sum line left
// without samples removed.

#include "measuring/ui/editors/sum_para.h"

#include "derived_lines_fixture.h"
#include "foundation/dialogs/time_spin_edits.h"
#include "measuring/line/sum_mean.h"
#include "measuring/ui/editors/interval_choice.h"
#include "measuring/ui/editors/source_line_list.h"

#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace measuring;
using namespace measuring::editors;
using namespace measuring::editors::testing;
namespace ini = foundation::settings;

namespace {

// The tests give the program's set-up some source lines with samples, run the sum dialog over them
// and look at the sum lines that appear and at the shared sum parameters. A run creates its lines
// from the selected sources and the start and end fields. The interval is also written to the
// settings, but not before the dialog closes, so those checks come after its scope.
class SumDialog : public DerivedLinesTest {};

TEST_F(SumDialog, ThreeLinesGetSumLinesNumberedDownwards) {
    addSourceLines(3, 4);
    // The free number is asked for before the run, since the run itself uses numbers up. The three
    // sum lines then get n, n - 1 and n - 2.
    const std::int16_t n = logger::setup::MeasurementSetup().FindeErsteSummenNumber();
    TfrmSummePara dialog;
    dialog.show();
    ASSERT_EQ(dialog.lineList()->topLevelItemCount(), 3);
    EXPECT_EQ(dialog.startEdit()->Value(), kFirstSample);
    // Four samples span three steps, so the last one lies at the first plus 3 * kSampleStep.
    EXPECT_EQ(dialog.endEdit()->Value(), kFirstSample + 3 * kSampleStep);
    dialog.lineList()->selectAll();
    dialog.AusfuehrenClick();

    const std::vector<line::TDLine*> sums = linesOfKind(-5);
    ASSERT_EQ(sums.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const TKanalRecord* record = sums[static_cast<std::size_t>(i)]->kanalRecord();
        EXPECT_EQ(record->channel(), n - i);
        EXPECT_EQ(record->shortName(), QStringLiteral("Summe"));
        EXPECT_EQ(static_cast<std::int8_t>(record->channelMode()), -7);
        EXPECT_GT(sums[static_cast<std::size_t>(i)]->getAnzahl(), 0);
    }
    dialogs_test::saveScreenshot(&dialog, QStringLiteral("measuring_sum_dialog"));
}

TEST_F(SumDialog, EachIntervalKindPassesItsLengthAndIsStoredOnClosing) {
    addSourceLines(1, 4);
    struct Case {
        IntervalChoice::Kind kind;
        std::int32_t individual;
        std::int32_t passed;
    };
    // Day and week pass one second less than their full length: 86400 - 1 = 86399 and 7 * 86400 -
    // 1 = 604799. An individual interval passes unchanged, 15 * 60 = 900, and a month passes 0.
    const Case cases[] = {
        {IntervalChoice::kIndividual, 15 * 60, 900},
        {IntervalChoice::kDay, 0, 86399},
        {IntervalChoice::kWeek, 0, 604799},
        {IntervalChoice::kMonth, 0, 0},
    };
    for (const Case& c : cases) {
        {
            TfrmSummePara dialog;
            dialog.intervalChoice()->button(c.kind)->setChecked(true);
            if (c.kind == IntervalChoice::kIndividual)
                dialog.intervalChoice()->setIndividualSeconds(c.individual);
            dialog.AusfuehrenClick();
            EXPECT_EQ(line::Summenparameter().interval, c.passed) << c.kind;
            EXPECT_EQ(line::Summenparameter().type, c.kind);
            EXPECT_EQ(line::Summenparameter().start, kFirstSample);
        }
        // The dialog has been destroyed by now, which is when the choice is stored.
        EXPECT_EQ(ini::ReadIniInteger("SUMMEN", "IType", -1), c.kind);
        if (c.kind == IntervalChoice::kIndividual) {
            EXPECT_EQ(ini::ReadIniLongInt("SUMMEN", "Interval", 0), 900);
        }
    }
}

TEST_F(SumDialog, ASumLineLeftWithoutSamplesIsRemovedWithoutLinesNoRun) {
    {
        // This dialog is opened before there are source lines, so its run button must be off.
        TfrmSummePara empty;
        EXPECT_FALSE(empty.runButton()->isEnabled());
    }
    addSourceLines(1, 4);
    TfrmSummePara dialog;
    EXPECT_TRUE(dialog.runButton()->isEnabled());
    // The range is moved to between ten and eleven days after the first sample, where the run
    // finds nothing to sum. The new line is taken away again and only the source line is left,
    // hence the count of 1.
    dialog.startEdit()->setValue(kFirstSample + 10 * 86400);
    dialog.endEdit()->setValue(kFirstSample + 11 * 86400);
    dialog.AusfuehrenClick();
    EXPECT_TRUE(linesOfKind(-5).empty());
    EXPECT_EQ(list::MultiLine().GetLineCount(), 1);
}

}  // namespace
