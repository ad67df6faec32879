// MainListTable: recalculating selected values with a formula of the formula language.
#include "mainwindow/valuelist/main_list_table.h"

#include "foundation/time/markers.h"
#include "measuring/formula/compiler.h"
#include "measuring/formula/evaluator.h"
#include "measuring/formula/var_tab.h"

namespace mainwindow::valuelist {

namespace mf = measuring::formula;

std::optional<int> MainListTable::recalculate(const std::vector<CellRange>& ranges, const QString& formula,
                                              mf::FormulaContext& context) {
    if (onlyLimits_)
        return std::nullopt;
    mf::VarTabPtr variables = mf::NewVarTab();
    const std::int16_t s = variables->add(QStringLiteral("S"), false);
    // The language ends every expression with ";"; the user need not type it.
    QString text = formula.trimmed();
    if (!text.endsWith(QLatin1Char(';')))
        text += QLatin1Char(';');
    mf::CompiledPtr code;
    mf::CompileExpression(context, text, variables, code);
    if (!code || !context.CalcOk)
        return std::nullopt;
    // One error window per failed value would bury the user: failures store the marker silently.
    const bool showCompile = context.ShowCompileErrors;
    const bool showCalc = context.ShowCalcErrors;
    context.ShowCompileErrors = false;
    context.ShowCalcErrors = false;
    int written = 0;
    forEachSelected(ranges, [&](TDLine& line, const TWertAnZeitRecord& at) {
        variables->setValue(s, at.value);
        double result = mf::CalcExpression(context, code.get(), variables.get());
        if (!context.CalcOk)
            result = foundation::time::kNoValue;
        writeBack(line, at.index, [result](measuring::line::TWertRecord& r) {
            r.Wert = result;
            return true;
        });
        ++written;
    });
    mf::KillExpression(code);
    context.ShowCompileErrors = showCompile;
    context.ShowCalcErrors = showCalc;
    if (listener_)
        listener_->cellsChanged(kHeaderRows, kFirstLineColumn, rowLimit_ - 1, columnCount() - 1);
    return written;
}

}  // namespace mainwindow::valuelist
