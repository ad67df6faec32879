#pragma once
// The formula compiler: scans a formula text (upper-cased, "," accepted as the decimal point) and
// parses it by recursive descent into postfix code whose variable references are indexes into a
// formula variable table.
//
// Precedence, lowest first: the additive level "+ < = > -" (comparisons rank with plus and minus,
// left-associative), the multiplicative level "* / DIV MOD I INDEX GGT KGV TP AH AHKG"
// (right-associative: 100/10/2 is 20), then "^" (right-associative, binds tightest). A leading "-"
// negates the first term. Functions take one parenthesised argument. The expression ends with ";".

#include "measuring/formula/context.h"
#include "measuring/formula/var_tab.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace measuring::formula {

struct CodeItem {
    std::uint8_t Token = 0;  // 1 number, 2 variable reference, 8-64 operator or function
    std::int16_t Index = 0;  // Token 2: table index
    double Number = 0.0;     // Token 1: the number
};

// A compiled formula: its code in postfix order. Valid only with the table it was compiled against,
// while that table keeps its order.
struct CompiledFormula {
    std::vector<CodeItem> code;
};
using CompiledPtr = std::unique_ptr<CompiledFormula>;

// The longest formula text (a stored String[255]).
inline constexpr int kMaxFormulaLength = 255;

// `CompileExpression`: compiles text against table. On success compiled holds the code and
// context.CalcOk is true; on an error compiled is empty, CalcOk false, and the first error is in
// context.compileCode / compileColumn (and shown when ShowCompileErrors is on). A missing table is
// created; after an error a table created here is freed again.
void CompileExpression(FormulaContext& context, const QString& text, VarTabPtr& table, CompiledPtr& compiled);

// `KillExpression`.
inline void KillExpression(CompiledPtr& compiled) {
    compiled.reset();
}

// The code as text, items separated by blanks: numbers, variable names, operator spellings
// ("2 3 2 ^ *").
QString DumpExpression(const CompiledFormula& compiled, const TVarTab* table);

}  // namespace measuring::formula
