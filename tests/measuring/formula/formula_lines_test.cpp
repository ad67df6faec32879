// Formula lines over stored samples (the recalculation and its time base, dependent formulas, the
// reference test) and online in the measuring cycle.
#include "formula_lines_fixture.h"

#include <gtest/gtest.h>

namespace ft = foundation::time;

namespace measuring::formula::testing {
namespace {

// Drives FormulaLines over a rig of device lines, formula lines and user variables, and compares
// stored samples with values worked out from the source line. The offline tests fill device lines,
// add formula lines and call CalcAllNewFormulas; the online ones start the measurement and run
// whole cycles, in which the formula lines gain samples beside the device line. The table tests
// look at the step between, where a line stands under its name and again under an I-prefixed name
// that holds its handle. Failures show up as the no-value marker in the samples and as windows in
// the recording sink.
constexpr std::int32_t kStart = 1000000;

TEST(FormulaLinesOffline, ANewFormulaLineGetsOneSampleForEverySampleOfItsSource) {
    FormulaLinesRig f;
    TDLine& other = f.device(1, 1);
    // With the same step of 60 but an offset of 5, this line shares no time with the source, so a
    // formula computed on the wrong line would fail on the times as well as on the count.
    FormulaLinesRig::fill(other, 7, kStart + 5, 60);  // the first line of the list, other times
    TDLine& source = f.device(5, 1);
    FormulaLinesRig::fill(source, 100, kStart, 60);
    TDLine& formula = f.formulaLine(1, "IX05M01*2;");
    f.engine.CalcAllNewFormulas();
    ASSERT_EQ(formula.getAnzahl(), 100);
    for (int i = 1; i <= 100; ++i) {
        ASSERT_EQ(formula.getDatenTime(i), source.getDatenTime(i));
        ASSERT_NEAR(formula.getDatenWert(i), 2 * source.getDatenWert(i), 1e-4);
    }
    // The same state as after a failed compile further down: the line can be picked again by a
    // later pass.
    EXPECT_EQ(formula.formula().NewCalcToCompile, 1);
    EXPECT_EQ(formula.formula().FormulaCompiled, 0);
    EXPECT_TRUE(f.sink.windows.empty());
}

TEST(FormulaLinesOffline, TheTimeBaseIsTheLineNamedDirectlyThroughAVariableOrTheFirstLine) {
    struct Case {
        const char* formula;
        int expectedCount;  // the first line has 7 samples, IX05M01 100
    };
    // V leads to IX05M01 through its own formula text, so 100 samples result; PI and W, which is
    // just 3, name no line and fall back on the first line with its 7.
    for (const Case& c : {Case{"V*2;", 100}, Case{"IX05M01+V;", 100}, Case{"PI;", 7}, Case{"W+1;", 7}}) {
        SCOPED_TRACE(c.formula);
        // A new rig for each case, so that no line or variable of the case before can supply the
        // time base.
        FormulaLinesRig f;
        FormulaLinesRig::fill(f.device(1, 1), 7, kStart + 5, 60);
        FormulaLinesRig::fill(f.device(5, 1), 100, kStart, 60);
        f.addVariable("V", "IX05M01-1");
        f.addVariable("W", "3");
        TDLine& formula = f.formulaLine(1, c.formula);
        f.engine.CalcAllNewFormulas();
        EXPECT_EQ(formula.getAnzahl(), c.expectedCount);
    }
}

TEST(FormulaLinesOffline, AVariableSeesTheValuesOfEachSampleTime) {
    FormulaLinesRig f;
    TDLine& source = f.device(5, 1);
    FormulaLinesRig::fill(source, 20, kStart, 60);
    f.addVariable("V", "IX05M01-1");
    TDLine& formula = f.formulaLine(1, "V*2;");
    f.engine.CalcAllNewFormulas();
    ASSERT_EQ(formula.getAnzahl(), 20);
    for (int i = 1; i <= 20; ++i) {
        // For i = 1 the source is 1.5, V is 0.5 and the result 1. A V evaluated once and then kept
        // would fail as soon as the source value changes.
        ASSERT_NEAR(formula.getDatenWert(i), 2 * (source.getDatenWert(i) - 1), 1e-4);
    }
}

TEST(FormulaLinesOffline, ChangingAFormulaRecomputesTheFormulasThatNameIt) {
    FormulaLinesRig f;
    TDLine& source = f.device(5, 1);
    FormulaLinesRig::fill(source, 30, kStart, 60);
    TDLine& f1 = f.formulaLine(1, "IX05M01*2;");
    TDLine& f2 = f.formulaLine(2, "F01+1;");
    f.engine.CalcAllNewFormulas();
    ASSERT_EQ(f2.getAnzahl(), 30);
    // Sample 4 of the source is 4.5, so F01 holds 9 and F02 holds 10; after the change to *3 below
    // they must be 13.5 and 14.5.
    EXPECT_NEAR(f2.getDatenWert(4), 2 * source.getDatenWert(4) + 1, 1e-4);

    f1.kanalRecord()->setFormula("IX05M01*3;");
    // Only the first line is marked by hand; the second must be found through its reference to
    // F01.
    f1.formula().FormulaToCompile = 1;
    f.engine.CalcAllNewFormulas();
    ASSERT_EQ(f1.getAnzahl(), 30);
    // Still 30: recomputing replaces the old samples instead of appending to them.
    ASSERT_EQ(f2.getAnzahl(), 30);
    for (int i = 1; i <= 30; ++i) {
        ASSERT_NEAR(f1.getDatenWert(i), 3 * source.getDatenWert(i), 1e-4);
        ASSERT_NEAR(f2.getDatenWert(i), 3 * source.getDatenWert(i) + 1, 1e-4);
    }
    EXPECT_EQ(f1.formula().FormulaCompiled, 0);
    EXPECT_EQ(f2.formula().FormulaToCompile, 0);
}

TEST(FormulaLinesOffline, AFormulaThatDoesNotCompileEndsThePassWithoutValues) {
    FormulaLinesRig f;
    FormulaLinesRig::fill(f.device(5, 1), 10, kStart, 60);
    TDLine& broken = f.formulaLine(1, "IX05M01*;");
    TDLine& good = f.formulaLine(2, "IX05M01+1;");
    f.engine.CalcAllNewFormulas();
    EXPECT_EQ(broken.getAnzahl(), 0);
    // The compile error of one line does not keep the next one from getting its values in the same
    // call.
    EXPECT_EQ(good.getAnzahl(), 10);
    ASSERT_EQ(f.sink.windows.size(), 1u);  // the compile error, once
    EXPECT_EQ(f.sink.windows[0].value(0), formulaText(316));
    EXPECT_EQ(broken.formula().NewCalcToCompile, 1);  // pickable again in the next pass
}

TEST(FormulaLinesOffline, FailedEvaluationsStoreTheMarkerAndShowOneError) {
    FormulaLinesRig f;
    FormulaLinesRig::fill(f.device(5, 1), 10, kStart, 60);
    TDLine& formula = f.formulaLine(1, "1/(IX05M01-IX05M01);");
    f.engine.CalcAllNewFormulas();
    // The divisor is 0 at all ten times, yet a sample is stored for each of them, so the line
    // keeps the time base without gaps.
    ASSERT_EQ(formula.getAnzahl(), 10);
    EXPECT_EQ(formula.getDatenWert(3), ft::kNoValue);
    EXPECT_EQ(f.sink.windows.size(), 1u);
}

TEST(FormulaLinesOffline, TheReferenceTestIsASubstringTestOverFormulaLines) {
    FormulaLinesRig f;
    TDLine& device = f.device(5, 1);
    TDLine& f1 = f.formulaLine(1, "IX05M01*2;");
    TDLine& f2 = f.formulaLine(2, "F010+5;");
    TDLine& f3 = f.formulaLine(3, "ix05m01+f01;");
    EXPECT_TRUE(f.engine.PruefeBezug("F01", f1.identity().LineHandle, false));
    EXPECT_FALSE(f.engine.PruefeBezug("F03", f3.identity().LineHandle, false));
    EXPECT_FALSE(f.engine.PruefeBezug("F01", f1.identity().LineHandle, true));
    // After the calls above, the two lines whose text contains F01 stand marked for compiling,
    // while F01 itself does not.
    EXPECT_EQ(f2.formula().FormulaToCompile, 1);
    EXPECT_EQ(f3.formula().FormulaToCompile, 1);
    EXPECT_EQ(f1.formula().FormulaToCompile, 0);
    EXPECT_TRUE(f.engine.PruefeBezugMitKanalDaten(device.kanalRecord()));
    TDLine& unused = f.device(6, 1);
    EXPECT_FALSE(f.engine.PruefeBezugMitKanalDaten(unused.kanalRecord()));
}

TEST(FormulaLinesTable, EveryActiveLineStandsWithItsValueAndHandle) {
    FormulaLinesRig f;
    TDLine& a = f.device(1, 1);
    TestChannel& off = f.rig.channel();
    off.logging = 0;
    // Added through the rig directly because device() would supply a channel of its own; with
    // logging at 0 the line must leave no entry in the table.
    f.rig.add(2, 1, off);
    TDLine& formula = f.formulaLine(3, "1;");
    f.addVariable("V", "IX01M01");
    FormulaSet set;
    f.engine.BuildVarTab(set);
    // Two entries for the device line, two for the formula line and one for V make 5.
    ASSERT_EQ(set.table->count(), 5);
    EXPECT_EQ(set.table->entry(1).Name, "IX01M01");
    EXPECT_EQ(set.table->entry(2).Name, "IIX01M01");
    EXPECT_EQ(set.table->entry(2).Listed, 0);
    EXPECT_EQ(set.table->value(2), a.identity().LineHandle);
    EXPECT_EQ(set.table->entry(3).Name, "F03");
    EXPECT_EQ(set.table->value(4), formula.identity().LineHandle);
    EXPECT_EQ(set.table->entry(5).Name, "V");

    FormulaLinesRig::fill(a, 3, kStart, 60);
    f.engine.UpDateVarTabWithDate(kStart + 60, set);
    EXPECT_EQ(set.table->value(1), a.getDatenWert(2));
    f.engine.UpDateVarTabWithDate(kStart + 61, set);  // between two samples
    // The time has to match a sample: the value is neither interpolated nor held over from sample
    // 2, which is 2.5.
    EXPECT_EQ(set.table->value(1), ft::kNoValue);
}

TEST(FormulaLinesTable, LineFunctionsReadTheLineByItsHandle) {
    FormulaLinesRig f;
    TDLine& a = f.device(1, 1);
    FormulaLinesRig::fill(a, 4, kStart, 60);  // 1.5, 2.5, 3.5, 4.5
    FormulaSet set;
    // Line functions fetch their samples through this pointer; the table only supplies the handle.
    set.context.lines = &f.source;
    f.engine.BuildVarTab(set);
    struct Row {
        const char* text;
        double value;
    };
    // The four samples add up to 12. No line has the handle 99999, so that text still compiles and
    // its evaluation yields the marker.
    for (const Row& r :
         {Row{"IIX01M01 INDEX 2;", 2.5}, Row{"FIRST(IIX01M01);", 1.5}, Row{"LAST(IIX01M01);", 4.5},
          Row{"SUM(IIX01M01);", 12.0}, Row{"SUM(99999);", ft::kNoValue}}) {
        SCOPED_TRACE(r.text);
        const Outcome out = compileAndRun(set.context, r.text, set.table);
        ASSERT_TRUE(out.compiled);
        // One step of a 16-bit word over that range is 200 / 65536, about 0.003, so an exact
        // comparison would be too strict.
        EXPECT_NEAR(out.value, r.value, 5e-3);  // stored as words over -50..150
    }
}

class FormulaLinesOnline : public ::testing::Test {
protected:
    void SetUp() override { network.addCanID(1, 1); }
    // Plays one measuring cycle. The words and the clock are set before MesseAlleIxon polls, and
    // the calculations come after the poll because they work on the values it brought.
    void cycle(std::uint16_t word, std::int32_t time) {
        f.rig.engine.words[1] = {word, word, word, word, word, word};
        ft::rlm().Set_GMD(time);
        f.rig.lines.MesseAlleIxon(network);
        f.rig.lines.BerechnungenNachZyklus();
    }
    FormulaLinesRig f;
    logger::tables::tIxonArray network;
};

TEST_F(FormulaLinesOnline, FormulaLinesSeeThisCyclesValuesAndVariablesBeforeTheCommit) {
    TDLine& device = f.device(1, 1);
    f.addVariable("V", "IX01M01+1");
    TDLine& formula = f.formulaLine(1, "IX01M01*2+V;");
    f.rig.lines.StartMessung();
    for (int k = 1; k <= 3; ++k) {
        cycle(static_cast<std::uint16_t>(10000 * k), kStart + 10 * k);
        ASSERT_EQ(formula.getAnzahl(), k);
        ASSERT_EQ(device.getAnzahl(), k);
        EXPECT_EQ(formula.getDatenTime(k), device.getDatenTime(k));
        // V is d + 1 for a device value d, so 2d + V is 3d + 1. The word changes in each cycle, so
        // a value left over from the cycle before would miss the tolerance.
        EXPECT_NEAR(formula.getDatenWert(k), 3 * device.getDatenWert(k) + 1, 1e-4);
    }
    EXPECT_NEAR(f.engine.liveValue("F01"), formula.getDatenWert(3), 1e-3);
    f.rig.lines.BeendeMessung();
    EXPECT_TRUE(f.sink.windows.empty());
}

TEST_F(FormulaLinesOnline, AFailingFormulaStoresTheMarkerAndShowsOneError) {
    f.device(1, 1);
    TDLine& formula = f.formulaLine(1, "1/(IX01M01-IX01M01);");
    TDLine& skipped = f.formulaLine(2, "1;");
    // With a local cycle of -1 the line takes no part in the online calculation and gets no
    // samples.
    skipped.setLocalCycle(-1);
    f.rig.lines.StartMessung();
    cycle(1000, kStart + 10);
    cycle(2000, kStart + 20);
    ASSERT_EQ(formula.getAnzahl(), 2);
    EXPECT_EQ(formula.getDatenWert(2), ft::kNoValue);
    EXPECT_EQ(f.sink.windows.size(), 1u);
    EXPECT_EQ(skipped.getAnzahl(), 0);
}

TEST_F(FormulaLinesOnline, AFailingVariableShowsOneErrorAndGivesTheMarker) {
    f.device(1, 1);
    f.addVariable("V", "1/(IX01M01-IX01M01)");
    TDLine& formula = f.formulaLine(1, "V+1;");
    f.rig.lines.StartMessung();
    for (int k = 1; k <= 3; ++k) {
        cycle(static_cast<std::uint16_t>(1000 * k), kStart + 10 * k);
    }
    ASSERT_EQ(formula.getAnzahl(), 3);
    EXPECT_EQ(formula.getDatenWert(3), ft::kNoValue);
    // The variable fails in three cycles and the formula using it fails along with it, but the
    // sink sees one window in total.
    EXPECT_EQ(f.sink.windows.size(), 1u);
}

TEST_F(FormulaLinesOnline, ARestartHandsTheCycleANewTable) {
    TDLine& device = f.device(1, 1);
    TDLine& f1 = f.formulaLine(1, "IX01M01*2;");
    f.rig.lines.StartMessung();
    cycle(1000, kStart + 10);
    TDLine& f2 = f.formulaLine(2, "F01+1;");
    f.engine.CalcAllNewFormulas();  // its samples from the stored ones, on a table of its own
    // One cycle has been stored by now, so the offline pass finds one sample of F01 to work on.
    ASSERT_EQ(f2.getAnzahl(), 1);
    EXPECT_NEAR(f2.getDatenWert(1), f1.getDatenWert(1) + 1, 1e-4);
    f.engine.BuildVarTabIfNec();
    cycle(3000, kStart + 20);
    ASSERT_EQ(f2.getAnzahl(), 2);
    // F02 uses the F01 of this same cycle: for a device value d, F01 is 2d and F02 is 2d + 1.
    EXPECT_NEAR(f2.getDatenWert(2), 2 * device.getDatenWert(2) + 1, 1e-4);
    f.rig.lines.BeendeMessung();
}

// The table an editor checks against names every active line and every user variable, and the
// editor's context reports through the program's sink.
TEST(FormulaLinesEditorTable, HoldsTheLinesAndTheVariables) {
    FormulaLinesRig f;
    f.device(5, 1);
    f.addVariable("Alpha", "IX05M01*2");
    FormulaContext context;
    VarTabPtr table;
    // The rig's constructor installed this hook; ASSERT ends the test before the call below if it
    // is missing.
    ASSERT_TRUE(services().formulas.buildEditorTable);
    services().formulas.buildEditorTable(context, table);
    ASSERT_NE(table, nullptr);
    // Entries count from 1, so 0 means that the name was not found.
    EXPECT_NE(SearchVarTab(table.get(), QStringLiteral("IX05M01")), 0);
    EXPECT_NE(SearchVarTab(table.get(), QStringLiteral("Alpha")), 0);
    // The context holds only a pointer to the rig's sink, so the rig must outlive it; being
    // declared first, it does.
    EXPECT_EQ(context.sink, &f.sink);
    EXPECT_TRUE(f.vars.GetVar(0)->valid);
    KillVarTab(table);
}

}  // namespace
}  // namespace measuring::formula::testing
