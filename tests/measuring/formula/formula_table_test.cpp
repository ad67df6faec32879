// The formula language as a user meets it: one table of formulas with their values, postfix code,
// compile errors (code, column, message) and run-time errors (kind, message).
#include "formula_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace measuring::formula::testing {
namespace {

// Checks the formula language by running each formula text through compilation and evaluation on
// one variable table and comparing the result. The helpers build rows of four kinds, and a single
// loop picks its checks by the row's kind: a value, the marker, a compile error or a run-time
// error. Context, sink and table are shared by all rows of that loop, so whatever a check counts
// or reads has to be reset before each formula. The remaining tests look at the error windows, the
// text catalogue, null arguments, a table created by the compiler, and random numbers.
enum class Expect { Value, Marker, Compile, Run };

// The two doubles change meaning with the kind, so build rows through the helpers below and not by
// hand. Codes, columns and kinds are small integers, which a double holds exactly; the loop casts
// them back.
struct Row {
    const char* text;
    Expect expect;
    double number;     // Value: the value; Compile: the code; Run: the kind
    double extra = 0;  // Value: tolerance; Compile: the column
    QString message;   // Compile / Run: the expected message (empty: not checked)
    // Expected postfix code, compared only in Value rows; a null pointer skips the comparison.
    const char* dump = nullptr;
};

// The tolerance is absolute, so for a large result such as 5e36 the default 1e-9 is far below the
// spacing of doubles and demands equality. To give a tolerance without postfix code, pass nullptr
// for the dump first.
Row value(const char* text, double v, const char* dump = nullptr, double tolerance = 1e-9) {
    return {text, Expect::Value, v, tolerance, {}, dump};
}
Row marker(const char* text) {
    return {text, Expect::Marker, 0, 0, {}, nullptr};
}
// An empty message is replaced by the catalogue text of the code, so the message of every compile
// row is checked. Rows for code 323 pass their own message because the expected symbol stands
// before the text.
Row compileError(const char* text, int code, int column, QString message = {}) {
    return {text,
            Expect::Compile,
            static_cast<double>(code),
            static_cast<double>(column),
            message.isEmpty() ? formulaText(code) : message,
            nullptr};
}
// The default message is a null QString, which makes the loop skip the text and check only the
// kind.
Row runError(const char* text, int kind, QString message = {}) {
    return {text, Expect::Run, static_cast<double>(kind), 0, message, nullptr};
}
// Shorthand for kind 3 with a text from the catalogue, looked up by its id.
Row runText(const char* text, int id) {
    return runError(text, 3, formulaText(id));
}

// 49 pending operands evaluate, the 50th overflows the stack.
std::string nested(int operands) {
    std::string s;
    // Each opening bracket leaves a 1 waiting on the stack until the innermost 1 is reached, so
    // all operands are pending at once. nested(3) gives "1+(1+(1));", and the value equals the
    // number of operands.
    for (int i = 1; i < operands; ++i) {
        s += "1+(";
    }
    s += "1" + std::string(static_cast<std::size_t>(operands - 1), ')') + ";";
    return s;
}

// These strings live at namespace scope because a Row keeps only the pointer from c_str(); a
// temporary string would be gone before the loop reads it.
const std::string kNested49 = nested(49);
const std::string kNested50 = nested(50);
// 250 blanks and six characters put the ";" at position 256. The row expects error 325 at column
// 256, the same result as a text that ends after 255 characters, just as "1+2" reports column 4.
const std::string kLongText = std::string(250, ' ') + "1+2+3;";

// Some groupings differ from ordinary arithmetic, and the rows pin them. Division and
// multiplication group from the right: 100/10/2 is 100/(10/2) = 20 and 8/2*2 is 8/(2*2) = 2, while
// 10-2-3 groups from the left. Comparison ranks with addition, so 1<2+3 is (1<2)+3 = 4. DIV cuts
// its operands before dividing: 7.9 DIV 2.9 becomes 7 DIV 2 = 3, where the real quotient of about
// 2.7 would give 2.
std::vector<Row> rows() {
    return {
        // compile errors with their columns
        compileError("1+2", 325, 4),
        compileError(";", 324, 1),
        compileError("", 318, 1),
        compileError("   ", 318, 4),  // the operand is missing behind the text
        compileError("1+", 318, 3),
        compileError("5E40;", 319, 3),
        compileError("5E-37;", 319, 4),
        compileError("5E370;", 319, 3),
        compileError("SIN X;", 323, 4, "(" + formulaText(323)),
        compileError("(1+2;", 323, 6, ")" + formulaText(323)),
        compileError("A B;", 322, 2),
        compileError("A B", 325, 2),  // at the very end of the text the ";" is missing
        compileError("A B  ", 325, 2),
        compileError("A   B", 325, 2),
        compileError("5E309;", 319, 3),
        compileError("1+2E1000;", 319, 5),
        compileError("A+NOSUCH;", 320, 3),
        compileError("1 # 2;", 320, 2),
        compileError("2*^3;", 324, 3),
        compileError("^2;", 324, 1),
        compileError("2 3;", 325, 2),
        compileError("SIN;", 323, 4, "(" + formulaText(323)),
        compileError("END;", 324, 1),
        compileError("CONST;", 324, 1),
        compileError("1+CONST;", 324, 3),
        compileError(kLongText.c_str(), 325, 256),
        // precedence and the postfix code
        value("2*3^2;", 18, "2 3 2 ^ *"),
        value("2^3^2;", 512, "2 3 2 ^ ^"),
        value("-2^2;", -4, "2 2 ^ NEG"),
        value("100/10/2;", 20, "100 10 2 / /"),
        value("8/2*2;", 2),
        value("10-2-3;", 5, "10 2 - 3 -"),
        value("1<2+3;", 4, "1 2 < 3 +"),
        value("1,5*2;", 3, "1.5 2 *"),
        value("1+2; anything ( behind", 3, "1 2 +"),
        value("a + b;", 3, "A B +"),
        value("SIN(PI/2)^2;", 1, "3.141592654 2 / SIN 2 ^", 1e-12),
        value("E;", 2.718281829),
        value("5E36;", 5e36),
        value("5E300*0;", 0),
        value("+A;", 1),
        value("VAR;", 4),
        // integer operators
        value("7 DIV 2;", 3),
        value("(0-7) DIV 2;", -3),
        value("(0-7) MOD 2;", -1),
        value("7.9 DIV 2.9;", 3),
        value("7 MOD (0-2);", 1),
        value("(0-7) MOD (0-2);", -1),
        value("(0-7) DIV (0-2);", 3),
        // the whole 64-bit range: 2^63 - 1024 is the largest double below 2^63
        value("9223372036854774784 DIV 1;", 9223372036854774784.0, nullptr, 0),
        value("(0-9223372036854775808) DIV 1;", -9223372036854775808.0, nullptr, 0),
        value("(0-9223372036854775808) MOD 7;", -1, nullptr, 0),
        value("(0-9223372036854775808) MOD (0-1);", 0, nullptr, 0),
        runError("(0-9223372036854775808) DIV (0-1);", 1, QString()),
        runError("9223372036854775808 DIV 1;", 3),
        runError("5 DIV 0.5;", 2, QString()),
        runError("5 MOD 0;", 2, QString()),
        value("4 KGV 6;", 12),
        value("(0-4) KGV 6;", -12),
        value("0 GGT 5;", 5),
        value("0 KGV 0;", 0),
        // powers
        runText("(0-8)^(1/3);", 1135),
        value("(0-2)^3;", -8, nullptr, 1e-9),
        value("(0-2)^2;", 4, nullptr, 1e-9),
        value("0^(0-1);", 0),
        value("0^0;", 1),
        runText("10^40;", 1134),
        value("2^10;", 1024, nullptr, 1e-9),
        runError("1/0;", 2, QString()),
        // rounding, domains
        value("RND(2.5);", 3),
        value("RND(0-2.7);", -2),
        value("INT(0-2.7);", -2),
        value("FAK(2.5);", 2),
        value("FAK(0);", 1),
        value("FAK(17);", 355687428096000.0, nullptr, 1),
        value("FAK(40);", 8.159152832478977e47, nullptr, 1e33),
        runText("FAK(0-1);", 1129),
        runText("COT(0);", 1142),
        runText("REZ(0);", 1130),
        runText("LG(0);", 1132),
        runText("LD(0-1);", 1133),
        value("LG(1000);", 3, nullptr, 1e-8),
        value("ARCSIN(1);", 1.570796327),
        runText("ARCSIN(1.5);", 1143),
        runText("ARCCOS(1.0000001);", 1144),
        runText("ARCCOSH(0.5);", 1138),
        runText("ARCTANH(1);", 1139),
        runText("ARCCOTH(1);", 1140),
        value("SQRT(0);", 0),
        runError("SQRT(0-1);", 3, "Sqrt(x): x <= 0"),
        runError("LN(0);", 3, "ln(x): x <= 0"),
        value("2=2.0;", 1),
        value("1<2;", 1),
        value("2>2;", 0),
        value("SGN(0-3)+SGN(0)*10;", -1),
        value("DEG(PI);", 180, nullptr, 1e-6),
        // markers: a variable, a missing line, a line function
        marker("M;"),
        marker("1+M;"),
        marker("SIN(M);"),
        value("K+1;", 1.7e306 + 1, nullptr, 1e293),
        marker("1+MEAN(IX);"),
        marker("MEAN(IX)*2;"),
        marker("MEAN(IX)+1;"),
        marker("MEAN(IX)/2;"),
        value("IL INDEX 1;", 11),
        value("IL I 3+LAST(IL);", 26),
        value("FIRST(IL)+SUM(IL)+MEAN(IL);", 11 + 36 + 12),
        marker("IL INDEX 9;"),
        // the stack holds 49 pending operands
        value(kNested49.c_str(), 49),
        runError(kNested50.c_str(), 0, formulaText(327)),
        // humidity operators
        value("H TP T;", 9.2552, nullptr, 5e-5),
        value("H AH T;", 8.6204, nullptr, 5e-5),
        value("H AHKG T;", 7.2426, nullptr, 5e-5),
        value("100 TP 20;", 20.0, nullptr, 5e-5),
        value("80 AH 60;", 103.7881, nullptr, 5e-5),
        marker("0.09 TP 20;"),
        marker("(0.09 TP 20)+1;"),
        // faults beyond the double range and integer conversions out of range
        runError("SINH(1000);", 1, QString()),
        runError("COTH(0);", 1, QString()),
        runError("FAK(171);", 1, QString()),
        runError("5E300*5E300;", 1, QString()),
        runError("1E19 DIV 1;", 3),
        runError("1E10 GGT 2;", 3),
        runError("RAND(1E30);", 3),
        runError("FAK(1E30);", 3),
        runError("1E10 INDEX 1;", 3),
    };
}

// GoogleTest builds a new fixture for each test, so changes to the table or the display switches
// don't reach the next test. Within one test they stay.
class FormulaTable : public ::testing::Test {
protected:
    void SetUp() override {
        // The rows depend on these values. IL and IX serve as line numbers in the line functions,
        // M carries the marker into arithmetic, and K is a very large value that must still be
        // treated as an ordinary number.
        for (const auto& [name, v] : std::vector<std::pair<const char*, double>>{{"A", 1},
                                                                                 {"B", 2},
                                                                                 {"X", 0},
                                                                                 {"VAR", 4},
                                                                                 {"M", kMarker},
                                                                                 {"K", 1.7e306},
                                                                                 {"IL", 7},
                                                                                 {"IX", 99},
                                                                                 {"H", 50},
                                                                                 {"T", 20}}) {
            table->setValue(AddToVarTab(table, name, true), v);
        }
        lines.samples[7] = {11, 12, 13};
        context.sink = &sink;
        context.lines = &lines;
    }
    VarTabPtr table = NewVarTab();
    FakeLines lines;
    RecordingSink sink;
    // Declared last and therefore destroyed first: it holds the addresses of the sink and the
    // lines above.
    FormulaContext context;
};

// All rows run in one test. A failed EXPECT goes on to the next row, but a failed ASSERT leaves
// the function and the rows behind it are not run.
TEST_F(FormulaTable, EveryRowCompilesAndEvaluatesAsExpected) {
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.text);
        // The error branches count exactly one window, so windows of earlier rows have to go.
        sink.windows.clear();
        // No row expects kind -1, so a kind left over from an earlier row can't pass for this
        // one's.
        context.runKind = -1;
        const Outcome out = compileAndRun(context, QString::fromLatin1(row.text), table);
        switch (row.expect) {
            case Expect::Value:
                ASSERT_TRUE(out.compiled) << context.compileCode << "@" << context.compileColumn;
                EXPECT_TRUE(context.CalcOk) << context.runKind << " " << context.runMessage.toStdString();
                // A tolerance of 0 demands the exact double, as the 64-bit range rows do.
                EXPECT_NEAR(out.value, row.number, row.extra);
                if (row.dump != nullptr) {
                    EXPECT_EQ(out.dump.toStdString(), row.dump);
                }
                break;
            case Expect::Marker:
                ASSERT_TRUE(out.compiled);
                EXPECT_TRUE(context.CalcOk);
                // Exact comparison is right here: arithmetic on the marker has to give the marker
                // itself, so 1+M and MEAN(IX)/2 both yield it unchanged, and CalcOk stays true
                // because it is no error.
                EXPECT_EQ(out.value, kMarker);
                break;
            case Expect::Compile:
                EXPECT_FALSE(out.compiled);
                EXPECT_EQ(context.compileCode, static_cast<int>(row.number));
                EXPECT_EQ(context.compileColumn, static_cast<int>(row.extra));
                ASSERT_EQ(sink.windows.size(), 1u);  // only the first error is shown
                // The message is the window's fourth line, with " !" appended. QStringList::value
                // returns an empty string for a missing index, so a shorter window fails the
                // comparison and doesn't crash.
                EXPECT_EQ(sink.windows[0].value(3), row.message + " !");
                break;
            case Expect::Run:
                ASSERT_TRUE(out.compiled);
                EXPECT_FALSE(context.CalcOk);
                EXPECT_EQ(context.runKind, static_cast<int>(row.number));
                // Tests for null and not for empty, matching the default argument of runError.
                if (!row.message.isNull()) {
                    EXPECT_EQ(context.runMessage, row.message);
                }
                ASSERT_EQ(sink.windows.size(), 1u);
                break;
        }
        // Values, markers and the results of failed compilations all have to be finite; after a
        // run-time error the value is left unchecked.
        if (row.expect != Expect::Run) {
            EXPECT_TRUE(std::isfinite(out.value));
        }
    }
}

TEST_F(FormulaTable, CompileErrorWindowPointsAtTheColumn) {
    compileAndRun(context, "5E40;", table);
    ASSERT_EQ(sink.windows.size(), 1u);
    const QStringList& w = sink.windows[0];
    ASSERT_EQ(w.size(), 4);
    EXPECT_EQ(w[0], formulaText(316));
    EXPECT_EQ(w[1], "5E40;");
    // Columns count from 1, so the error at column 3 puts two blanks before the caret.
    EXPECT_EQ(w[2], "  ^");
    EXPECT_EQ(w[3], formulaText(319) + " !");
}

TEST_F(FormulaTable, RunTimeErrorWindowAndTheDisplaySwitch) {
    compileAndRun(context, "SQRT(0-1);", table);
    ASSERT_EQ(sink.windows.size(), 1u);
    EXPECT_EQ(sink.windows[0], (QStringList{formulaText(330), formulaText(333), "     Sqrt(x): x <= 0 !"}));

    // Cleared before the switches go off, so the final check for no windows covers both the
    // run-time and the compile error below.
    sink.windows.clear();
    context.ShowCalcErrors = false;
    context.ShowCompileErrors = false;
    compileAndRun(context, "1/0;", table);
    EXPECT_FALSE(context.CalcOk);
    // The switch silences only the window; the failure is still recorded in the context.
    EXPECT_EQ(context.runKind, 2);
    compileAndRun(context, "1+;", table);
    EXPECT_FALSE(context.CalcOk);
    EXPECT_TRUE(sink.windows.empty());
}

TEST_F(FormulaTable, TheCatalogueHoldsTheErrorTexts) {
    // Only the prefix is checked, not the wording, so the texts may be reworded without touching
    // this test.
    for (int id : {1050, 1059, 1062, 1070, 1129, 1144, 1149}) {
        SCOPED_TRACE(id);
        const QString text = formulaText(id);
        EXPECT_FALSE(text.startsWith("StRes")) << text.toStdString();
    }
}

TEST_F(FormulaTable, MissingFormulaOrTableIsError328AndTheMarker) {
    CompiledFormula empty;
    EXPECT_EQ(CalcExpression(context, nullptr, table.get()), kMarker);
    EXPECT_FALSE(context.CalcOk);
    EXPECT_EQ(context.runCode, 328);
    // A formula object that was never compiled is used, so that the missing table is the only null
    // argument here.
    EXPECT_EQ(CalcExpression(context, &empty, nullptr), kMarker);
    EXPECT_FALSE(context.CalcOk);
    // Code compiled against a longer table does not read past the shorter one.
    CompiledPtr code;
    CompileExpression(context, "T;", table, code);
    VarTabPtr shorter = NewVarTab();
    EXPECT_EQ(CalcExpression(context, code.get(), shorter.get()), kMarker);
    EXPECT_FALSE(context.CalcOk);
}

TEST_F(FormulaTable, ACompilationOnNoTableCreatesOneAndFreesItAfterAnError) {
    VarTabPtr none;
    CompiledPtr code;
    // Both pointers go in empty and are filled by the call, the table as well as the code.
    CompileExpression(context, "1+2;", none, code);
    EXPECT_TRUE(none && code);
    VarTabPtr none2;
    // The code pointer still holds the result of the first compilation, so the last check also
    // shows that a failed one drops the old code.
    CompileExpression(context, "1+;", none2, code);
    EXPECT_FALSE(none2);
    EXPECT_FALSE(code);
}

// The bound 2.6 rounds to 3, so the draws may be 0, 1 or 2.
TEST(FormulaRandom, RandStaysBelowItsRoundedBound) {
    FormulaContext context;
    VarTabPtr table = NewVarTab();
    bool sawNonZero = false;
    for (int i = 0; i < 200; ++i) {
        const Outcome out = compileAndRun(context, "RAND(2.6);", table);
        ASSERT_TRUE(context.CalcOk);
        EXPECT_TRUE(out.value == 0 || out.value == 1 || out.value == 2) << out.value;
        // Without this, a RAND that returned 0 every time would pass all 200 rounds.
        sawNonZero = sawNonZero || out.value != 0;
        // A negative bound leaves no range to draw from and has to give 0.
        EXPECT_EQ(compileAndRun(context, "RAND(0-5);", table).value, 0);
    }
    EXPECT_TRUE(sawNonZero);
}

}  // namespace
}  // namespace measuring::formula::testing
