#pragma once
// The rules and user variables as the line list stores, reads, empties and asks about them with the
// line-list block of a document.

#include "measuring/formula/rules_object.h"
#include "measuring/formula/vars_object.h"
#include "measuring/services.h"

namespace measuring::formula {

// Sets saveRules, trailingBlocksRefusal (too many rules), loadRules, saveVariables, loadVariables,
// clearRulesAndVariables and rulesOrVariablesChanged. A document's blocks are read with no variable table
// (every rule and variable valid until the next check).
void installDocumentHooks(FormulaHooks& hooks, tRulesObject& rules, tVarsObject& vars);

}  // namespace measuring::formula
