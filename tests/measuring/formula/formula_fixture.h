#pragma once
// A formula context with a sink that records the error windows, a fake line source, and a small
// compile-and-run helper.

#include "measuring/formula/compiler.h"
#include "measuring/formula/context.h"
#include "measuring/formula/evaluator.h"
#include "measuring/formula/var_tab.h"

#include <QStringList>

#include <map>
#include <vector>

namespace measuring::formula::testing {

// The no-value marker a formula gives when it cannot compute.
inline constexpr double kMarker = 1.7e308;

class RecordingSink final : public FormulaErrorSink {
public:
    std::vector<QStringList> windows;
    void show(const QStringList& lines) override { windows.push_back(lines); }
};

// Lines by handle, each a list of sample values; the whole-line functions computed plainly.
class FakeLines final : public FormulaLineSource {
public:
    std::map<std::int32_t, std::vector<double>> samples;
    double lineValue(LineFunction f, std::int32_t handle, std::int32_t index) override {
        const auto it = samples.find(handle);
        if (it == samples.end()) {
            return 1.7e308;
        }
        const std::vector<double>& v = it->second;
        const auto at = [&](std::int32_t i) { return i >= 1 && i <= std::ssize(v) ? v[i - 1] : 1.7e308; };
        double sum = 0;
        for (double x : v) {
            sum += x;
        }
        switch (f) {
            case LineFunction::Index:
                return at(index);
            case LineFunction::Last:
                return at(static_cast<std::int32_t>(v.size()));
            case LineFunction::First:
                return at(1);
            case LineFunction::Sum:
                return sum;
            case LineFunction::Mean:
                return sum / static_cast<double>(v.size());
            default:
                return 1.7e308;
        }
    }
};

struct Outcome {
    bool compiled = false;
    double value = 0;
    QString dump;
};

inline Outcome compileAndRun(FormulaContext& context, const QString& text, VarTabPtr& table) {
    CompiledPtr code;
    CompileExpression(context, text, table, code);
    Outcome out;
    out.compiled = context.CalcOk;
    if (code) {
        out.dump = DumpExpression(*code, table.get());
        out.value = CalcExpression(context, code.get(), table.get());
    }
    return out;
}

}  // namespace measuring::formula::testing
