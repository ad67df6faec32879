#pragma once
// The formula evaluator: a stack machine over compiled code. Numbers and variables push values;
// operators and functions replace the top values by their result. Nothing is allocated per
// evaluation: the stack is a fixed array of 50 values and variables are reached by index.
//
// The no-value marker (exactly 1.7e308) spreads: a variable or function that gives it, or a binary
// operator with it as either operand, ends the evaluation with the marker and CalcOk true. A result
// that is not a finite number (an overflow such as SINH(1000), a division such as COTH(0)) is
// run-time error kind 1; no infinity or NaN is ever returned.

#include "measuring/formula/compiler.h"
#include "measuring/formula/context.h"
#include "measuring/formula/var_tab.h"

namespace measuring::formula {

inline constexpr int kStackSize = 50;

// `CalcExpression`: the value of compiled against table. Sets CalcOk true first; after a run-time
// error CalcOk is false and the result means nothing (callers store the marker). A missing formula or
// table is error 328 and gives the marker.
double CalcExpression(FormulaContext& context, const CompiledFormula* compiled, const TVarTab* table);

}  // namespace measuring::formula
