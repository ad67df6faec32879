#pragma once
// The evaluation context: the success flag and the two error-display switches of the formula
// language, handed to every compilation and evaluation. Each thread that compiles or evaluates has
// its own context (the cycle's calculations one, every dialog and the offline recalculation theirs),
// so no flag is shared between threads.
//
// Errors are shown through a sink. The program's sink queues the lines of the error window to the main
// thread (formula/error_sink.h), so the cycle thread never opens a window or waits for one.

#include <QString>
#include <QStringList>

#include <cstdint>

namespace measuring::formula {

class FormulaErrorSink {
public:
    virtual ~FormulaErrorSink() = default;
    // The lines of one error window. Must not block: it may be called on the cycle thread.
    virtual void show(const QStringList& lines) = 0;
};

// What the line functions of the language ask of the data lines (found by line handle).
enum class LineFunction : std::uint8_t { Index, Mean, Min, Max, Last, First, Sum, VMin, VMax };

class FormulaLineSource {
public:
    virtual ~FormulaLineSource() = default;
    // The value of a line function of the line with this handle; the no-value marker when there is
    // no such line. index is the sample number of Index and unused otherwise.
    virtual double lineValue(LineFunction function, std::int32_t handle, std::int32_t index) = 0;
};

struct FormulaContext {
    // After a compilation: it succeeded. During and after an evaluation: no run-time error so far.
    bool CalcOk = true;
    bool ShowCompileErrors = true;
    bool ShowCalcErrors = true;
    FormulaErrorSink* sink = nullptr;    // none: errors are recorded only
    FormulaLineSource* lines = nullptr;  // none: every line function gives the marker

    // The first compile error of the last compilation (code 316-336, column from 1), and the last
    // run-time error (kind 0-3 and its message); 0 / -1 when none.
    int compileCode = 0;
    int compileColumn = 0;
    int runKind = -1;
    int runCode = 0;  // kind 0: the error code 326-336
    QString runMessage;
};

// The catalogue text of an error code 316-336 (text id code + 734) or of a text id 1050 and above.
QString formulaText(int codeOrId);

// `CalcError`: reports a run-time error (shown when ShowCalcErrors is on) and clears CalcOk.
// Kind 0 carries the code's text as its message.
void CalcError(FormulaContext& context, int kind, const QString& message, int code = 0);

}  // namespace measuring::formula
