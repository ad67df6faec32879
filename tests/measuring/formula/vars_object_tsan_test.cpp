// The variables editor of the formula entry changes a listed variable while the cycle thread runs the
// variables (run under TSan): the editor's new texts and its check meet the cycle's runs only under the
// list's lock, and the cycle computes the newest formula from then on.
#include "formula_fixture.h"

#include "measuring/formula/vars_object.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace measuring::formula::testing {
namespace {

TEST(VarsThreads, AListedVariableChangedAndCheckedWhileTheCyclesRunIt) {
    tVarsObject vars;
    auto first = tVarsObject::returnVarRecord();
    first->name = QStringLiteral("A");
    first->formula = QStringLiteral("0");
    vars.AddVar(std::move(first));
    RecordingSink sink;
    FormulaContext live;
    live.sink = &sink;
    VarTabPtr liveTable = NewVarTab();
    vars.StartMessung(live, liveTable);

    std::atomic<bool> done{false};
    std::atomic<int> runs{0};
    std::atomic<int> failed{0};
    std::thread cycle([&] {
        while (!done || runs < 5) {
            if (vars.RunAllAndGetError(live, liveTable) != 0)
                ++failed;
            ++runs;
        }
    });
    // The editor checks against a table of its own, as the formula entry's.
    FormulaContext editor;
    editor.sink = &sink;
    VarTabPtr editorTable = NewVarTab();
    vars.BuildVarTab(editor, editorTable);
    constexpr int kChanges = 300;
    for (int i = 1; i <= kChanges; ++i) {
        TVarRecord* listed = vars.GetVar(0);
        vars.setTexts(*listed, QStringLiteral("A"), QString::number(i) + QStringLiteral("+0"));
        EXPECT_EQ(vars.TestAVar(editor, *listed, editorTable, 0), tVarsObject::kCompiled) << i;
    }
    done = true;
    cycle.join();

    EXPECT_EQ(failed, 0);
    EXPECT_EQ(vars.RunAllAndGetError(live, liveTable), 0);
    EXPECT_EQ(liveTable->value(SearchVarTab(liveTable.get(), "A")), kChanges);
    EXPECT_TRUE(sink.windows.empty());
    vars.BeendeMessung();
}

}  // namespace
}  // namespace measuring::formula::testing
