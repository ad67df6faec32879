/*
 * Gives a formula a channel and a line for as long as the object lives. The formula is first
 * compiled as a test; if that succeeds, a channel is added to the set-up, its line is created and
 * calculated, and the handle is kept. The destructor deletes the channel and puts the set-up's
 * changed mark back.
 */
#include "reports/flow/temporary_formula_line.h"

#include "foundation/time/markers.h"
#include "logger/setup/darudezo.h"
#include "logger/setup/unit_table.h"
#include "measuring/formula/compiler.h"
#include "measuring/formula/error_sink.h"
#include "measuring/formula/formula_lines.h"
#include "measuring/list/multi_line.h"
#include "measuring/services.h"

namespace reports::flow {
namespace {

namespace mf = measuring::formula;

// Formula channels: device -1 and sensor -2, scaled 0 .. 1.
constexpr std::int16_t kFormulaDevice = -1;
constexpr std::int32_t kFormulaSensor = -2;
constexpr double kScaleLow = 0.0;
constexpr double kScaleFactor = 1.0;
constexpr std::int32_t kUnitMask = 8;

}  // namespace

// False means the formula did not compile, and nothing was added. True does not promise a line:
// the handle is set just when one was found.
bool TemporaryFormulaLine::create(const QString& formula, std::int32_t firstLine) {
    QString unitText;
    // The new channel takes its unit from the first line; if that is not found, the unit text
    // stays empty.
    if (const measuring::line::TDLine* line = parts_.lines->FindALineByHandle(firstLine)) {
        unitText = measuring::line::TDLineView(*line).getErstelletext(kUnitMask).trimmed();
    }
    {
        // The table lives only for the compilation.
        mf::FormulaSet set;
        set.context.sink = parts_.sink;
        mf::BuildVarTab(*parts_.lines, *parts_.vars, set);
        set.context.CalcOk = true;
        mf::CompiledPtr compiled;
        mf::CompileExpression(set.context, formula, set.table, compiled);
        // Needs both a compiled result and a flag that is still set. The result is then discarded,
        // as the channel receives the formula as text.
        const bool ok = compiled != nullptr && set.context.CalcOk;
        mf::KillExpression(compiled);
        if (!ok) {
            return false;
        }
    }
    // Read before the channel is added, so that the destructor restores the state from before.
    setupWasChanged_ = parts_.setup->changed();
    const std::int16_t channel = parts_.setup->FindeErsteFormelNummer();
    const std::int32_t unit = parts_.units->RtWelches(unitText);
    if (!parts_.setup->AddToKanalListe(kFormulaDevice, channel, kFormulaSensor, unit, kScaleLow, kScaleFactor,
                                       foundation::time::kNoValue, foundation::time::kNoValue, 0, QString(),
                                       QString(), QString(), formula, 0, &record_)) {
        return true;  // no channel, so no line: the report has nothing to sum
    }
    {
        // Lives to the end of this block, covering both line creation and the first calculation.
        const mf::FormulaErrorWindowsOff quiet;
        parts_.setup->createLines();
        if (const auto& calculate = measuring::services().formulas.calcAllNewFormulas) {
            calculate();
        }
    }
    if (const measuring::line::TDLine* line = parts_.lines->findeKanal(record_)) {
        handle_ = measuring::line::TDLineView(*line).LineHandle();
    }
    return true;
}

// Without a record there is no channel to delete, and the changed mark is left alone.
TemporaryFormulaLine::~TemporaryFormulaLine() {
    if (record_ == nullptr) {
        return;
    }
    parts_.setup->LoescheKanalMitKanalRecord(record_);
    // The report changed nothing the document keeps.
    parts_.setup->SetNTS(setupWasChanged_);
}

}  // namespace reports::flow
