/*
 * Ties formula lines to sets, each a variable table plus the formulas compiled against it. For a
 * measurement, a finished set passes through next_ into live_, which runVariables adopts; runRules
 * and OnlineCalc then work on it, so they must come later in the cycle. For stored samples,
 * SubCalcNeu builds a short-lived set per line and replays the times of a reference line through
 * it. Flags on the line steer that work: FormulaToCompile requests a calculation, NewCalcToCompile
 * at 0 takes the line out of the current pass, and FormulaCompiled makes
 * KalkuliereAbhaengigeFormeln follow up on dependent lines.
 */
#include "measuring/formula/formula_lines.h"

#include "foundation/app/global_notify.h"
#include "foundation/time/markers.h"
#include "foundation/util/ansi.h"
#include "measuring/formula/evaluator.h"
#include "measuring/line/dline.h"
#include "measuring/list/multi_line.h"

namespace measuring::formula {

using foundation::time::kNoValue;

namespace {

// The thread that runs the cycle's calculations, and work on a table of its own (the offline
// recalculation): the value hook writes into the live table only on the first and never during the
// second.
thread_local bool tl_liveThread = false;
thread_local bool tl_offline = false;

// Restores the previous value instead of false, so a nested scope does not end the offline state
// of the outer one.
class OfflineScope {
public:
    OfflineScope() : was_(tl_offline) { tl_offline = true; }
    ~OfflineScope() { tl_offline = was_; }
    OfflineScope(const OfflineScope&) = delete;
    OfflineScope& operator=(const OfflineScope&) = delete;

private:
    bool was_;
};

QString upper(const QString& text) {
    return foundation::util::upperAnsi(text);
}

// A line without a channel record counts as having an empty formula.
QString formulaOf(const TDLine& line) {
    const TKanalRecord* r = line.kanalRecord();
    return r != nullptr ? r->formula() : QString();
}

// The line's value now: its pending sample, else its newest stored sample.
double currentValue(const TDLine& line) {
    line::TWertRecord pending;
    if (line.pendingSample(pending)) {
        return pending.Wert;
    }
    // Sample indexes start at 1, so the count is also the index of the newest sample.
    const std::int32_t count = line.getAnzahl();
    return count > 0 ? line.getDatenWert(count) : kNoValue;
}

}  // namespace

FormulaLines::FormulaLines(list::tMultiLine& lines, tVarsObject& vars, FormulaErrorSink* sink,
                           FormulaLineSource* lineSource)
    : lines_(lines), vars_(vars), sink_(sink), lineSource_(lineSource) {}

// The value hooks capture this object, so they are taken off the lines before it goes away.
FormulaLines::~FormulaLines() {
    for (const list::LinePtr& line : lines_.snapshot()) {
        line->setOnVarTab({});
    }
}

// The hooks capture this object and must not be called after its destruction.
void FormulaLines::installHooks(FormulaHooks& hooks) {
    hooks.startMeasuring = [this] { StartMessung(); };
    hooks.endMeasuring = [this] { BeendeMessung(); };
    hooks.runVariables = [this] { runVariables(); };
    hooks.runRules = [this] { runRules(); };
    hooks.onlineCalc = [this](TDLine& line) { return OnlineCalc(line); };
    hooks.hideCalcErrors = [this] { hideCalcErrors(); };
    hooks.calcAllNewFormulas = [this] { CalcAllNewFormulas(); };
    hooks.restartMeasuring = [this] { reStartMessung(); };
    // Only the table leaves the temporary set. The caller evaluates in its own context, which
    // therefore needs the sink and the line source as well.
    hooks.buildEditorTable = [this](FormulaContext& context, VarTabPtr& table) {
        auto set = newSet();
        BuildVarTab(*set);
        context.sink = sink_;
        context.lines = lineSource_;
        table = std::move(set->table);
    };
}

std::unique_ptr<FormulaSet> FormulaLines::newSet() {
    auto set = std::make_unique<FormulaSet>();
    set->context.sink = sink_;
    set->context.lines = lineSource_;
    return set;
}

// --- the table over all lines ---

void FormulaLines::BuildVarTab(FormulaSet& set) {
    formula::BuildVarTab(lines_, vars_, set);
}

// Starts from a new table, so indexes noted for an earlier table are dropped with it. Formulas
// already in the set are not recompiled here.
void BuildVarTab(const list::tMultiLine& lines, tVarsObject& vars, FormulaSet& set) {
    set.table = NewVarTab();
    set.lineIndex.clear();
    for (const list::LinePtr& line : lines.snapshot()) {
        FormulaLines::AddToVarTab(*line, set);
    }
    vars.BuildVarTab(set.context, set.table);
}

// A line named K1 with handle 7 gets the entries K1 and iK1, and iK1 is set to 7 at once because a
// handle needs no refresh. Index 0 from SearchVarTab means that the name is not in the table;
// lineIndex then gets no entry, and later updates by handle pass the line over.
void FormulaLines::AddToVarTab(TDLine& line, FormulaSet& set) {
    if (!line.IstKanalAktiviert(1)) {
        return;
    }
    const QString name = line.getFormelNameForVarTab();
    formula::AddToVarTab(set.table, name, true);
    formula::AddToVarTab(set.table, QStringLiteral("i") + name, false);
    const std::int32_t handle = line.identity().LineHandle;
    if (const std::int16_t i = SearchVarTab(set.table.get(), QStringLiteral("i") + name); i != 0) {
        set.table->setValue(i, handle);
    }
    if (const std::int16_t i = SearchVarTab(set.table.get(), name); i != 0) {
        set.lineIndex[handle] = i;
    }
}

void FormulaLines::UpdateVarTab(const TDLine& line, std::int32_t index, FormulaSet& set) {
    if (!line.IstKanalAktiviert(1)) {
        return;
    }
    // The comparison with count() keeps an index that does not fit the table from being written.
    const auto it = set.lineIndex.find(line.identity().LineHandle);
    if (it != set.lineIndex.end() && set.table && it->second <= set.table->count()) {
        set.table->setValue(it->second, line.getDatenWert(index));
    }
}

void FormulaLines::UpDateVarTabWithDate(std::int32_t time, FormulaSet& set) {
    for (const list::LinePtr& line : lines_.snapshot()) {
        const auto it = set.lineIndex.find(line->identity().LineHandle);
        if (it == set.lineIndex.end() || !line->IstKanalAktiviert(1)) {
            continue;
        }
        // Only an exact hit counts, nothing is interpolated. With samples at 10, 20 and 30, time
        // 20 gives the second value; time 25 finds the sample at 30, whose time differs, and gives
        // the marker. The bound is tested first because a time after the last sample has no sample
        // to read.
        const std::int32_t i = line->findIndexAtOrAfter(time);
        const bool exact = i <= line->getAnzahl() && line->getDatenTime(i) == time;
        set.table->setValue(it->second, exact ? line->getDatenWert(i) : kNoValue);
    }
}

void FormulaLines::UpdateInVarTab(TDLine& line, const QString& name, double value) {
    // The thread test has to stand first: live_ is not locked, and other threads must return
    // before they look at it.
    if (!tl_liveThread || tl_offline || !live_ || !live_->table) {
        return;
    }
    const auto it = live_->lineIndex.find(line.identity().LineHandle);
    // The handle finds the entry without a name search; the name serves lines that lineIndex does
    // not hold.
    const std::int16_t index =
        it != live_->lineIndex.end() ? it->second : SearchVarTab(live_->table.get(), name);
    if (index != 0 && index <= live_->table->count()) {
        live_->table->setValue(index, value);
    }
}

// --- a formula line ---

bool FormulaLines::get_IsToCompile(const TDLine& line) {
    // A formula line without samples needs calculating without any request. Once it holds samples,
    // it is taken again only when FormulaToCompile is set.
    return (line.getisFormel() && line.getAnzahl() == 0) || line.formula().FormulaToCompile != 0;
}

bool FormulaLines::GetNewCalcIsToCompile(const TDLine& line) {
    return line.formula().NewCalcToCompile != 0 && get_IsToCompile(line);
}

bool FormulaLines::Compile(TDLine& line, FormulaSet& set) {
    // True also means that there was nothing to compile, so it does not prove that the set now
    // holds a formula for this line.
    if (!line.getisFormel() || !get_IsToCompile(line)) {
        return true;
    }
    return OnLineCompile(line, set);
}

bool FormulaLines::OnLineCompile(TDLine& line, FormulaSet& set) {
    if (!line.getisFormel()) {
        return true;
    }
    DestroyFormula(line, set);
    const std::int32_t handle = line.identity().LineHandle;
    // This creates an empty map entry for the compiler to fill. On failure it is erased again,
    // because CalcFormel and OnlineCalc take an existing entry as a usable formula.
    CompiledPtr& compiled = set.formulas[handle];
    CompileExpression(set.context, formulaOf(line), set.table, compiled);
    // Comes after DestroyFormula, which may just have set this flag.
    line.formula().FormulaCompiled = 0;
    if (!compiled) {
        set.formulas.erase(handle);
        return false;
    }
    AddToVarTab(line, set);
    {
        // The old figures belong to the old formula. The block ends the use of s before
        // restartStatistics runs and statistics() is called again.
        auto s = line.statistics();
        s->Count = 0;
        for (int i : {0, 1, 2, 5}) {  // minimum, maximum, mean, corrected mean
            s->OnlineStat[static_cast<std::size_t>(i)] = kNoValue;
        }
        s->StatValid = 0;
    }
    if (line.HasDatas() && restartStatistics) {
        restartStatistics(line);
    }
    line.statistics()->VarianzValid = 0;
    return true;
}

bool FormulaLines::DestroyFormula(TDLine& line, FormulaSet& set) {
    const auto it = set.formulas.find(line.identity().LineHandle);
    if (!line.getisFormel() || it == set.formulas.end()) {
        return false;
    }
    set.formulas.erase(it);
    // Turns a fulfilled request into a notice for KalkuliereAbhaengigeFormeln that lines naming
    // this one need a new calculation. Without a compiled entry in the set the method has already
    // returned, so a request survives a failed compilation.
    if (line.formula().FormulaToCompile != 0) {
        line.formula().FormulaToCompile = 0;
        line.formula().FormulaCompiled = 1;
    }
    line.display().UpdatePending = 1;
    line.DoTheUpdate();
    return true;
}

void FormulaLines::CalcFormel(TDLine& line, std::int32_t index, std::int32_t time, FormulaSet& set) {
    const auto it = set.formulas.find(line.identity().LineHandle);
    if (!line.getisFormel() || it == set.formulas.end()) {
        return;
    }
    // A failed evaluation still stores a sample, the marker, so sample i of the formula line keeps
    // matching sample i of the time base.
    double value = CalcExpression(set.context, it->second.get(), set.table.get());
    if (!set.context.CalcOk) {
        value = kNoValue;
    }
    line::TWertRecord record;
    line::BelegeWertRecord(record, time, 0, value);
    line.AddDaten(index, record);
    UpdateVarTab(line, line.getAnzahl(), set);
}

// --- the cycle's locked calculations ---

void FormulaLines::runVariables() {
    // Marks the calling thread for good; from here on UpdateInVarTab accepts values from it.
    tl_liveThread = true;
    {
        std::lock_guard guard(handOverLock_);
        // Either a new set waits or the live one is to go. In the second case next_ is null and
        // the move empties live_. Afterwards both conditions are false, so later cycles keep their
        // set. The lock covers just this exchange, not the calculations.
        if (next_ || clearLive_) {
            live_ = std::move(next_);
            clearLive_ = false;
        }
    }
    if (!live_) {
        return;
    }
    for (const list::LinePtr& line : lines_.snapshot()) {
        const auto it = live_->lineIndex.find(line->identity().LineHandle);
        if (it != live_->lineIndex.end() && line->IstKanalAktiviert(1)) {
            live_->table->setValue(it->second, currentValue(*line));
        }
    }
    // Stays -1 unless a run reports an error, which is how the check below recognises a failure.
    live_->context.runKind = -1;
    vars_.RunAllAndGetError(live_->context, live_->table);
    if (live_->context.runKind != -1) {
        live_->context.ShowCalcErrors = false;  // a failing variable is shown once, not every cycle
    }
}

void FormulaLines::runRules() {
    // Uses the set that runVariables adopted in this cycle.
    if (!live_ || !services().options.isHalvorSpec) {
        return;
    }
    live_->context.runKind = -1;
    tRulesObject::RunAllAndGetError(live_->context, live_->rules, live_->table.get());
    if (live_->context.runKind != -1) {
        live_->context.ShowCalcErrors = false;  // a failing rule is shown once, not every cycle
    }
}

bool FormulaLines::OnlineCalc(TDLine& line) {
    if (!live_) {
        return true;
    }
    const auto it = live_->formulas.find(line.identity().LineHandle);
    // Having nothing to compute is no failure: a line without a compiled formula or with local
    // cycle -1 returns true and stores nothing.
    if (!line.getisFormel() || it == live_->formulas.end() || line.getLocalCycle() == -1) {
        return true;
    }
    double value = CalcExpression(live_->context, it->second.get(), live_->table.get());
    const bool ok = live_->context.CalcOk;
    if (!ok) {
        value = kNoValue;
    }
    line.OnlineAddDatenWert(value);
    line.samples()->NewValues = 1;
    return ok;
}

void FormulaLines::hideCalcErrors() {
    if (live_) {
        live_->context.ShowCalcErrors = false;
    }
}

double FormulaLines::liveValue(const QString& name) const {
    // A missing set and an unknown name both end as index 0 and give the marker.
    const std::int16_t i = live_ ? SearchVarTab(live_->table.get(), name) : 0;
    return i != 0 ? live_->table->value(i) : kNoValue;
}

// --- measurement ---

std::unique_ptr<FormulaSet> FormulaLines::buildLiveSet(bool rulesFirst) {
    // The order matters: lines and variables must stand in the table before the formula lines that
    // may name them are compiled. A formula that does not compile leaves no entry, so OnlineCalc
    // passes over that line while the others go on.
    auto set = newSet();
    BuildVarTab(*set);
    const bool withRules = services().options.isHalvorSpec && rules_ != nullptr;
    if (withRules && rulesFirst) {
        set->rules = rules_->StartMessung(set->context, set->table);
    }
    vars_.StartMessung(set->context, set->table);
    if (withRules && !rulesFirst) {
        set->rules = rules_->StartMessung(set->context, set->table);
    }
    for (const list::LinePtr& line : lines_.snapshot()) {
        OnLineCompile(*line, *set);
    }
    return set;
}

void FormulaLines::handOver(std::unique_ptr<FormulaSet> set) {
    // A set that the cycle has not yet taken is replaced here and never runs. A null set asks the
    // cycle to drop its live one.
    std::lock_guard guard(handOverLock_);
    next_ = std::move(set);
    clearLive_ = !next_;
}

void FormulaLines::installValueHooks() {
    for (const list::LinePtr& line : lines_.snapshot()) {
        line->setOnVarTab(
            [this](TDLine& l, const QString& name, double value) { UpdateInVarTab(l, name, value); });
    }
}

void FormulaLines::StartMessung() {
    installValueHooks();
    handOver(buildLiveSet(false));
}

void FormulaLines::BeendeMessung() {
    // The cycle keeps its live set until its next runVariables.
    vars_.BeendeMessung();
    handOver(nullptr);
}

void FormulaLines::reStartMessung() {
    if (!lines_.Messung()) {
        return;
    }
    auto set = buildLiveSet(true);  // a restart compiles the rules before the variables
    // Formula lines not yet measuring are started before the set that computes them is handed
    // over.
    for (const list::LinePtr& line : lines_.snapshot()) {
        if (line->getisFormel() && !line->isMeasuring()) {
            line->StartMessung();
            line->setOnVarTab(
                [this](TDLine& l, const QString& name, double value) { UpdateInVarTab(l, name, value); });
        }
    }
    handOver(std::move(set));
}

void FormulaLines::BuildVarTabIfNec() {
    // Without a running measurement this step does nothing and just the hooks are installed.
    reStartMessung();
    installValueHooks();
}

void FormulaLines::CalcAllNewFormulas() {
    if (readOutRunning && readOutRunning()) {
        return;
    }
    // Results stored below can call the value hook; the scope keeps them out of the live table
    // even if this thread also runs the cycle.
    OfflineScope offline;
    // New and requested formulas come first, since their FormulaCompiled flags tell the second
    // step where to look for dependents.
    SubCalcNeu();
    KalkuliereAbhaengigeFormeln();
}

void FormulaLines::SubCalcNeu() {
    const LineServices& s = services();
    bool showCalcErrors = true;  // after a failed evaluation, for the rest of the pass
    // Takes one line per round and searches again from the front. Each round must make its line
    // ineligible, through new samples and a cleared request or through NewCalcToCompile at 0, or
    // the loop would not end.
    for (;;) {
        const std::vector<list::LinePtr> all = lines_.snapshot();
        list::LinePtr picked;
        for (const list::LinePtr& line : all) {
            if (GetNewCalcIsToCompile(*line)) {
                picked = line;
                break;
            }
        }
        if (!picked) {
            break;
        }
        // The time base: the first other line that the formula names, directly or through a variable.
        const auto namedIn = [&](const QString& text) -> list::LinePtr {
            // List order decides, not the order in the formula: with lines A and B, the formula
            // B+A takes A as its time base.
            const QString t = upper(text);
            for (const list::LinePtr& line : all) {
                if (line != picked && t.contains(upper(line->getFormelNameForVarTab()))) {
                    return line;
                }
            }
            return nullptr;
        };
        list::LinePtr reference = namedIn(formulaOf(*picked));
        QString variableFormula;
        if (!reference && vars_.TestIfAVarIsRelated(formulaOf(*picked), variableFormula, kMaxFormulaLength)) {
            reference = namedIn(variableFormula);
        }
        // A formula such as 2*3 names no line and uses the times of the first one. The list cannot
        // be empty here, since picked came from it.
        if (!reference) {
            reference = all.front();
        }
        // Without samples there are no times to compute for, so the line leaves this pass.
        if (reference->getAnzahl() == 0) {
            picked->formula().NewCalcToCompile = 0;
            continue;
        }
        FormulaSet set;
        set.context.sink = sink_;
        set.context.lines = lineSource_;
        set.context.ShowCalcErrors = showCalcErrors;
        BuildVarTab(set);
        // The variables are compiled before the formula, which may name them, and are released by
        // KillAllCompiledVars at the end of the round, while the table still exists.
        vars_.CompileAllVars(set.context, set.table);
        if (Compile(*picked, set)) {
            // Read once, so samples that arrive while messages are processed do not lengthen the
            // run.
            const std::int32_t count = reference->getAnzahl();
            auto* hub = foundation::app::GlobalNotify();
            if (hub != nullptr) {
                hub->InstallProgressBar(formulaText(1149), count);
            }
            for (std::int32_t i = 1; i <= count; ++i) {
                if (s.processMessages) {
                    s.processMessages();
                }
                const std::int32_t t = reference->getDatenTime(i);
                // For each time the lines' values go in first, then the variables computed from
                // them, then the formula that may use both. Reference samples at 10, 20 and 30
                // give formula samples 1 to 3 at the same times.
                UpDateVarTabWithDate(t, set);
                vars_.RunAllAndGetError(set.context, set.table);
                CalcFormel(*picked, i, t, set);
                if (!set.context.CalcOk) {
                    set.context.ShowCalcErrors = showCalcErrors = false;
                }
                if (hub != nullptr) {
                    hub->Progress(i);
                }
            }
            if (hub != nullptr) {
                hub->DeInstallProgressBar();
            }
        } else {
            picked->formula().NewCalcToCompile = 0;  // a formula that does not compile is not picked again
        }
        if (lines_.Messung()) {
            picked->formula().FormulaToCompile = 0;
        } else {
            DestroyFormula(*picked, set);
        }
        vars_.KillAllCompiledVars();
    }
    // Lines set aside in this pass become candidates again for the next one.
    for (const list::LinePtr& line : lines_.snapshot()) {
        line->formula().NewCalcToCompile = 1;
    }
}

void FormulaLines::KalkuliereAbhaengigeFormeln() {
    for (const list::LinePtr& line : lines_.snapshot()) {
        if (line->getisFormel() && line->formula().FormulaCompiled != 0) {
            // If B names A and C names B, a finished A marks B, and SubCalcNeu computes B and sets
            // its FormulaCompiled outside a measurement. Standing later in the list, B is then
            // reached by this same loop and marks C.
            PruefeBezug(line->getFormelNameForVarTab(), line->identity().LineHandle, true);
            SubCalcNeu();
            line->formula().FormulaCompiled = 0;
        }
    }
}

bool FormulaLines::PruefeBezug(const QString& name, std::int32_t handle, bool mark) {
    // The name is cut to the length a table name can have, and case is ignored on both sides.
    const QString sought = upper(name.left(TVarTab::kNameLength));
    for (const list::LinePtr& line : lines_.snapshot()) {
        if (!line->getisFormel() || line->identity().LineHandle == handle) {
            continue;
        }
        if (upper(formulaOf(*line).left(50)).contains(sought)) {
            // Without mark the first dependent line answers the question. With mark all dependent
            // lines are flagged and the result is false, so it says nothing then.
            if (!mark) {
                return true;
            }
            line->formula().FormulaToCompile = 1;
        }
    }
    return false;
}

bool FormulaLines::PruefeBezugMitKanalDaten(const TKanalRecord* record) {
    // A record that belongs to no line has no dependents.
    const TDLine* line = lines_.findeKanal(record);
    if (line == nullptr) {
        return false;
    }
    return PruefeBezug(line->getFormelNameForVarTab(), line->identity().LineHandle, false);
}

}  // namespace measuring::formula
