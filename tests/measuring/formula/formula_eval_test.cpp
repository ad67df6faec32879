// The developer command formula_eval prints the postfix code and the value, or the error window's
// lines with an exit code.
#include <QProcess>
#include "support/test_paths_qt.h"

#include <gtest/gtest.h>

namespace {

struct EvalRun {
    int exitCode;
    QString out;
    QString err;
};

EvalRun formulaEval(const QStringList& args) {
    QProcess p;
    p.start(testpaths::qTools("/formula_eval/formula_eval"), args);
    p.waitForFinished(30000);
    return {p.exitCode(), QString::fromLocal8Bit(p.readAllStandardOutput()),
            QString::fromLocal8Bit(p.readAllStandardError())};
}

TEST(FormulaEvalCommand, PrintsCodeAndValueOrTheError) {
    const EvalRun ok = formulaEval({"2*3^2;"});
    EXPECT_EQ(ok.exitCode, 0);
    EXPECT_EQ(ok.out, "2 3 2 ^ *\n18.000000000000004\n");  // the power goes through exp and ln

    // Seventeen significant digits: what is printed is the double the evaluator holds.
    EXPECT_EQ(formulaEval({"0.1;"}).out, "0.1\n0.10000000000000001\n");
    EXPECT_EQ(formulaEval({"9223372036854774784 DIV 1;"}).out.section('\n', 1, 1), "9.2233720368547748e+18");

    const EvalRun named = formulaEval({"rh tp t;", "RH=50", "T=20"});
    EXPECT_EQ(named.exitCode, 0);
    EXPECT_TRUE(named.out.startsWith("RH T TP\n9.2551")) << named.out.toStdString();

    const EvalRun compile = formulaEval({"5E40;"});
    EXPECT_EQ(compile.exitCode, 1);
    EXPECT_TRUE(compile.err.contains("5E40;\n  ^\n")) << compile.err.toStdString();

    EXPECT_EQ(formulaEval({"1/X;", "X=0"}).exitCode, 2);
    EXPECT_EQ(formulaEval({"1;", "X"}).exitCode, 3);
}

}  // namespace
