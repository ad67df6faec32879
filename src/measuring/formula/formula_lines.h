#pragma once
// Formula lines and the formula variable table over all lines: every active line stands in a table
// under its formula name (its latest value) and "i" + that name (its handle), followed by the user
// variables; formula lines compile against that table and compute their values online in every cycle
// and offline over stored samples.
//
// Threads. Two kinds of table never meet:
// - The live set (table, compiled formulas, evaluation context) belongs to the cycle thread. It is
//   built on the main thread (measurement start, reStartMessung) and handed over: the cycle takes it
//   at the start of its locked after-cycle calculations. Only the cycle thread reads or writes it.
// - The offline recalculation (CalcAllNewFormulas, main thread) builds a set of its own for each line
//   it computes, so historical values never reach the live table and nothing frees a table in use.
// The value hook of the lines writes into the live table only on the cycle thread; values stored on
// other threads (offline results, read-outs) leave it alone, and the cycle refreshes every line's
// value from the line itself before it computes.

#include "measuring/formula/compiler.h"
#include "measuring/formula/context.h"
#include "measuring/formula/rules_object.h"
#include "measuring/formula/var_tab.h"
#include "measuring/formula/vars_object.h"
#include "measuring/services.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace measuring::line {
class TDLine;
}
namespace measuring::list {
class tMultiLine;
}

namespace measuring::formula {

using line::TDLine;

// A table with the compiled formulas of the formula lines (by line handle), where each line's name
// stands, and the context they run in.
struct FormulaSet {
    VarTabPtr table;
    std::map<std::int32_t, CompiledPtr> formulas;
    std::map<std::int32_t, std::int16_t> lineIndex;
    RuleProgram rules;  // with isHalvorSpec: the rules compiled against table
    FormulaContext context;
};

// `tMultiLine.BuildVarTab` over any line list: every active line's two entries, then the user
// variables' pass. The dialogs build their own tables with it.
void BuildVarTab(const list::tMultiLine& lines, tVarsObject& vars, FormulaSet& set);

class FormulaLines {
public:
    FormulaLines(list::tMultiLine& lines, tVarsObject& vars, FormulaErrorSink* sink,
                 FormulaLineSource* lineSource);
    ~FormulaLines();
    FormulaLines(const FormulaLines&) = delete;
    FormulaLines& operator=(const FormulaLines&) = delete;

    // Plugs the measuring cycle's formula steps (services().formulas) into this object.
    void installHooks(FormulaHooks& hooks);

    // What the program plugs in: the running statistics of a recompiled line restarted from its stored
    // samples (the whole-line statistics), and whether a memory read-out runs. The running program
    // fills both (its start-up check names one left empty).
    std::function<void(TDLine&)> restartStatistics;
    std::function<bool()> readOutRunning;
    // The rules a measurement compiles and runs with isHalvorSpec (the program's list by default).
    void setRules(tRulesObject* rules) { rules_ = rules; }

    // --- the table over all lines ---
    // `tMultiLine.BuildVarTab`: every active line's two entries, then the user variables' pass.
    void BuildVarTab(FormulaSet& set);
    // `TDLine.AddToVarTab`.
    static void AddToVarTab(TDLine& line, FormulaSet& set);
    // `TDLine.UpdateVarTab`: the value of sample index to the line's name.
    static void UpdateVarTab(const TDLine& line, std::int32_t index, FormulaSet& set);
    // `tMultiLine.UpDateVarTabWithDate`: every line's value at exactly that time, else the marker.
    void UpDateVarTabWithDate(std::int32_t time, FormulaSet& set);
    // `tMultiLine.UpdateInVarTab`, the value hook of every line.
    void UpdateInVarTab(TDLine& line, const QString& name, double value);

    // --- a formula line (main thread) ---
    static bool get_IsToCompile(const TDLine& line);
    static bool GetNewCalcIsToCompile(const TDLine& line);
    bool Compile(TDLine& line, FormulaSet& set);
    bool OnLineCompile(TDLine& line, FormulaSet& set);
    static bool DestroyFormula(TDLine& line, FormulaSet& set);
    // Offline: evaluates into sample index at time.
    static void CalcFormel(TDLine& line, std::int32_t index, std::int32_t time, FormulaSet& set);

    // --- measurement (main thread) ---
    void StartMessung();
    void BeendeMessung();
    void reStartMessung();
    void BuildVarTabIfNec();
    void CalcAllNewFormulas();
    bool PruefeBezug(const QString& name, std::int32_t handle, bool mark);
    bool PruefeBezugMitKanalDaten(const TKanalRecord* record);

    // --- the cycle's locked calculations (cycle thread) ---
    // Takes a newly built live set, refreshes every line's value, runs the user variables.
    void runVariables();
    // The rules, after the variables and before the formula lines (with isHalvorSpec).
    void runRules();
    // `TDLine.OnlineCalc`: false when the evaluation failed.
    bool OnlineCalc(TDLine& line);
    void hideCalcErrors();
    // The live table's value of a name (cycle thread; tests).
    double liveValue(const QString& name) const;

private:
    std::unique_ptr<FormulaSet> newSet();
    std::unique_ptr<FormulaSet> buildLiveSet(bool rulesFirst);
    void handOver(std::unique_ptr<FormulaSet> set);
    void installValueHooks();
    void SubCalcNeu();
    void KalkuliereAbhaengigeFormeln();

    list::tMultiLine& lines_;
    tVarsObject& vars_;
    tRulesObject* rules_ = &RulesObject();
    FormulaErrorSink* sink_;
    FormulaLineSource* lineSource_;

    std::unique_ptr<FormulaSet> live_;  // cycle thread
    std::mutex handOverLock_;           // guards next_ and clearLive_
    std::unique_ptr<FormulaSet> next_;
    bool clearLive_ = false;
};

}  // namespace measuring::formula
