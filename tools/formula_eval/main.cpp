// formula_eval: compiles one formula text against the variables given on the command line, prints
// its postfix code and evaluates it.
//
//   formula_eval '<formula>' NAME=value ...
//
// Output: the postfix code on the first line, the result on the second ("1.7e308" is the no-value
// marker). A compile or run-time error prints the lines of the error window on standard error.
// Exit code 0: a value; 1: a compile error; 2: a run-time error; 3: wrong arguments.

#include "measuring/formula/compiler.h"
#include "measuring/formula/evaluator.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

class PrintingSink final : public measuring::formula::FormulaErrorSink {
public:
    void show(const QStringList& lines) override {
        for (const QString& line : lines) {
            std::fprintf(stderr, "%s\n", qPrintable(line));
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: formula_eval '<formula>' NAME=value ...\n");
        return 3;
    }
    using namespace measuring::formula;
    VarTabPtr table = NewVarTab();
    for (const QString& assignment : args.mid(1)) {
        const qsizetype at = assignment.indexOf(QLatin1Char('='));
        bool ok = false;
        const double value = at > 0 ? assignment.mid(at + 1).toDouble(&ok) : 0.0;
        if (!ok) {
            std::fprintf(stderr, "formula_eval: not NAME=value: %s\n", qPrintable(assignment));
            return 3;
        }
        const std::int16_t index = AddToVarTab(table, assignment.left(at), true);
        if (index < 0) {
            std::fprintf(stderr, "formula_eval: name twice or table full: %s\n", qPrintable(assignment));
            return 3;
        }
        table->setValue(index, value);
    }
    PrintingSink sink;
    FormulaContext context;
    context.sink = &sink;
    CompiledPtr code;
    CompileExpression(context, args.front(), table, code);
    if (!code) {
        return 1;
    }
    std::printf("%s\n", qPrintable(DumpExpression(*code, table.get())));
    const double result = CalcExpression(context, code.get(), table.get());
    if (!context.CalcOk) {
        return 2;
    }
    std::printf("%s\n", qPrintable(QString::number(result, 'g', 17)));
    return 0;
}
