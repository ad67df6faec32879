#pragma once
// The formula variable table an editor checks against: the program builds it over every active line
// and the user variables (services().formulas.buildEditorTable); without a line list (a program
// part that has none plugged in) it holds the user variables alone.

#include "measuring/formula/context.h"
#include "measuring/formula/var_tab.h"
#include "measuring/formula/vars_object.h"

namespace measuring::editors {

void buildEditorTable(formula::FormulaContext& context, formula::VarTabPtr& table,
                      formula::tVarsObject& vars);

}  // namespace measuring::editors
