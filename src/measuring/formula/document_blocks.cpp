/*
 * Connects the document hooks to the rules and the user variables by filling each hook with a
 * small lambda. The lambdas hold references, so both objects must outlive the hooks.
 */
#include "measuring/formula/document_blocks.h"

#include "foundation/text/lang.h"

#include <limits>

namespace measuring::formula {

void installDocumentHooks(FormulaHooks& hooks, tRulesObject& rules, tVarsObject& vars) {
    hooks.saveRules = [&rules](QIODevice& stream) { return rules.SaveRules(stream); };
    hooks.trailingBlocksRefusal = [&rules]() -> QString {
        // 32767 rules still pass, one more is refused; an empty string means no refusal.
        if (rules.GetCount() > std::numeric_limits<std::int16_t>::max()) {
            return foundation::text::GetText(0, QStringLiteral("StResSaveTooManyRules"))
                .arg(rules.GetCount());
        }
        return {};
    };
    hooks.loadRules = [&rules](QIODevice& stream) {
        // This context has no sink, so an error reported through it is shown nowhere.
        FormulaContext context;
        return rules.LoadRules(context, stream, nullptr);
    };
    hooks.saveVariables = [&vars](QIODevice& stream) { return vars.SaveVars(stream); };
    hooks.loadVariables = [&vars](QIODevice& stream) {
        FormulaContext context;
        vars.LoadVars(context, stream, nullptr);
        return true;
    };
    hooks.clearRulesAndVariables = [&rules, &vars] {
        rules.NeuerZustand();
        vars.NeuerZustand(nullptr);
    };
    hooks.rulesOrVariablesChanged = [&rules, &vars] { return rules.GetNTS() || vars.GetNTS(); };
}

}  // namespace measuring::formula
