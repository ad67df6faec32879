// Hostile formula texts end in a clear compile error with a column inside the text, or in a value;
// then a seeded mutation run over them and over valid formulas (run it under the sanitizers: no
// crash, no hang, no leak).
#include "formula_fixture.h"

#include "measuring/formula/symbols.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace measuring::formula::testing {
namespace {

// Feeds texts to the formula compiler through compileAndRun, which compiles against the fixture's
// variable table and, when code results, evaluates it. The fixture fills that table and wires the
// recording sink and the fake line source into one context. Three tests share it: a list with
// expected codes, the token table in several surroundings, and a seeded mutation run. The verdict
// stays in the context after a run, so it has to be checked before the next text is compiled.
class FormulaHostile : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& [name, v] : std::vector<std::pair<const char*, double>>{
                 {"A", 2}, {"B", 3}, {"ABCDEFGHIJ", 5}, {"IL", 7}, {"M", kMarker}, {"BARO", 950}}) {
            table->setValue(AddToVarTab(table, name, true), v);
        }
        // 7 is also the value of IL, so a line function given IL finds these three samples;
        // MEAN(IL) is 6 / 3 = 2.
        lines.samples[7] = {1, 2, 3};
        context.sink = &sink;
        context.lines = &lines;
    }

    // Either a compile error with a code of the language and a column at most just behind the text,
    // or a finite value / the marker, or a run-time error of a known kind.
    void expectClearOutcome(const QString& text) {
        const Outcome out = compileAndRun(context, text, table);
        if (!out.compiled) {
            EXPECT_GE(context.compileCode, 318);
            EXPECT_LE(context.compileCode, 325);
            EXPECT_GE(context.compileColumn, 1);
            // A text shorter than kMaxFormulaLength is still measured against that length, so the
            // bound is looser for short texts; for 10000 letters it is 10002.
            EXPECT_LE(context.compileColumn, std::max<int>(text.size(), kMaxFormulaLength) + 2);
            return;
        }
        // CalcOk carries two results in turn: compileAndRun copies it into out.compiled after
        // compiling, and here it tells whether the evaluation succeeded. The marker 1.7e308 lies
        // below the largest double, so it passes as finite.
        if (context.CalcOk) {
            EXPECT_TRUE(std::isfinite(out.value));
        } else {
            EXPECT_GE(context.runKind, 0);
            EXPECT_LE(context.runKind, 3);
        }
    }

    VarTabPtr table = NewVarTab();
    FakeLines lines;
    RecordingSink sink;
    // Declared last and so destroyed first, while the sink and the line source it points to still
    // exist.
    FormulaContext context;
};

TEST_F(FormulaHostile, EachEndsInAClearErrorOrAValue) {
    struct Case {
        QString text;
        int code;  // expected compile code, 0: compiles
    };
    // The length cases sit on both sides of an edge: 254 nines and a semicolon, 255 characters in
    // all, compile, while 255 nines without one do not. NUL is added as a QChar because a plain
    // literal would end at it. IL INDEX (0-5) asks for sample -5, which the fake source answers
    // with the marker.
    const std::vector<Case> cases = {
        {QString(255, '('), 318},
        {QString(254, '9') + ";", 0},
        {QString(255, '9'), 325},
        {"5E", 325},
        {"5E+", 325},
        {"5E;", 325},
        {",", 320},
        {",;", 320},
        {".;", 320},
        {QString(QChar(0)) + ";", 320},
        {"1+" + QString(QChar(0)) + ";", 320},
        {QString(QChar(1)) + "A;", 320},
        {"A\t+1;", 320},
        {QString::fromLatin1("\xe4;"), 320},
        {QString::fromLatin1("A\xa0+1;"), 320},
        {QString::fromUtf8("€;"), 320},
        {QString(10000, 'A'), 325},
        {QString(9998, '1') + "+1;", 325},
        {"ABCDEFGHIJK;", 0},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ;", 0},
        {"IL INDEX (0-5);", 0},
        {"1E-400;", 319},
        {"1E-3000;", 0},
        {"1E1000;", 319},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.left(40).toStdString());
        expectClearOutcome(c.text);
        if (c.code == 0) {
            // Zero only promises that the text compiled; the evaluation may still have failed with
            // a run-time kind, which expectClearOutcome accepts.
            EXPECT_EQ(context.compileCode, 0);
        } else {
            EXPECT_EQ(context.compileCode, c.code);
        }
    }
    EXPECT_EQ(compileAndRun(context, "ABCDEFGHIJK;", table).value, 5);  // the first ten characters match
}

TEST_F(FormulaHostile, EveryTokenSpellingAloneAndInAFormula) {
    for (int code = 1; code < kTokenCount; ++code) {
        const QString spelling = QString::fromLatin1(SymTab[static_cast<std::size_t>(code)]);
        SCOPED_TRACE(spelling.toStdString());
        expectClearOutcome(spelling);
        expectClearOutcome(spelling + ";");
        expectClearOutcome("A " + spelling + " B;");
        expectClearOutcome(spelling + "(A);");
        // No spelling of the table is read as a name, except the internal VAR.
        const bool compiles = compileAndRun(context, spelling + ";", table).compiled;
        // PI and E are complete expressions by themselves; any other spelling followed by just a
        // semicolon has to be refused.
        EXPECT_EQ(compiles, code == tkPi || code == tkE) << context.compileCode;
    }
}

// Mutations: replace, insert, delete or duplicate characters, splice two texts.
QString mutate(std::mt19937& rng, const QString& a, const QString& b) {
    static const QString alphabet = QStringLiteral("0123456789.,;+-*/^()<=>EeABIL MXxZ\t\x01\xe4");
    QString s = a;
    const int steps = 1 + static_cast<int>(rng() % 4);
    for (int i = 0; i < steps; ++i) {
        // The position may equal the length, so an insertion can append: four characters give 0 to
        // 4. Case 0 therefore checks before it writes, since index 4 would lie outside.
        const int at = s.isEmpty() ? 0 : static_cast<int>(rng() % static_cast<unsigned>(s.size() + 1));
        // About one pick in eight is an arbitrary code from 0 to 255, NUL and control characters
        // included; the others come from the alphabet, which stays closer to formula syntax.
        const QChar c = (rng() % 8 == 0) ? QChar(static_cast<char16_t>(rng() % 256))
                                         : alphabet[static_cast<int>(rng() % alphabet.size())];
        switch (rng() % 5) {
            case 0:
                if (at < s.size()) {
                    s[at] = c;
                }
                break;
            case 1:
                s.insert(at, c);
                break;
            case 2:
                // QString cuts the count at the end of the text, and removing at the end itself
                // does nothing.
                s.remove(at, 1 + static_cast<int>(rng() % 3));
                break;
            case 3:
                // Repeats up to 19 characters from the position on: "A+B;" at 0 with length 2
                // becomes "A+A+B;".
                s.insert(at, s.mid(at, static_cast<int>(rng() % 20)));
                break;
            default:
                // Joins the head of one text to a tail of the other: "A B;" cut at 2 and "5E40;"
                // from 1 give "A E40;". Either part may be empty.
                s = s.left(at) + b.mid(static_cast<int>(rng() % static_cast<unsigned>(b.size() + 1)));
                break;
        }
    }
    return s;
}

TEST_F(FormulaHostile, SeededMutationRun) {
    // Both displays are off, so the many failures of this run must leave the sink untouched, which
    // the last check confirms.
    context.ShowCompileErrors = false;
    context.ShowCalcErrors = false;
    const QStringList seeds = {
        "2*3^2;",
        "(A+B)*(A-B)/2;",
        "SQRT(A^2+B^2);",
        "IL INDEX 2 + MEAN(IL);",
        "A TP 20 + A AH B + A AHKG B;",
        "-2^2;",
        "100/10/2;",
        "1<2+3=4;",
        "FAK(A)+RND(2.5)+INT(0-2.7);",
        "SIN(PI)+COS(E)+ARCTAN(1)+COTH(A);",
        "7 DIV 2 + 7 MOD 2 + 4 KGV 6 + 0 GGT 5;",
        "ABCDEFGHIJ*M;",
        "1,5E3+5E-3;",
        "(0-8)^(1/3);",
        QString(60, '(') + "1" + QString(60, ')') + ";",
        "5E40;",
        "A B;",
        "SIN X;",
        ",",
        "RAND(10)*LAST(IL);",
    };
    // Fixed seed, and only remainders of the raw generator output instead of library
    // distributions: the standard fixes the mt19937 sequence, so a failing text comes up again on
    // other platforms.
    std::mt19937 rng(20261214);
    for (int i = 0; i < 100000; ++i) {
        const QString& a = seeds[static_cast<int>(rng() % seeds.size())];
        const QString& b = seeds[static_cast<int>(rng() % seeds.size())];
        const QString text = mutate(rng, a, b);
        const Outcome out = compileAndRun(context, text, table);
        if (!out.compiled) {
            // ASSERT stops at the first bad text and prints it; the column and the run-time kind
            // are not looked at here.
            ASSERT_TRUE(context.compileCode >= 318 && context.compileCode <= 325) << text.toStdString();
        } else if (context.CalcOk) {
            ASSERT_TRUE(std::isfinite(out.value)) << text.toStdString();
        }
    }
    EXPECT_TRUE(sink.windows.empty());
}

}  // namespace
}  // namespace measuring::formula::testing
