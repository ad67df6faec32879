/*
 * A table builder plugged in by the program does the whole job; otherwise a new table replaces the
 * caller's and is filled from vars.
 */
#include "measuring/ui/editors/editor_table.h"

#include "measuring/services.h"

namespace measuring::editors {

void buildEditorTable(formula::FormulaContext& context, formula::VarTabPtr& table,
                      formula::tVarsObject& vars) {
    if (const auto& build = services().formulas.buildEditorTable) {
        build(context, table);
        return;
    }
    table = formula::NewVarTab();
    vars.BuildVarTab(context, table);
}

}  // namespace measuring::editors
