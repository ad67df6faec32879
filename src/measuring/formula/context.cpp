/*
 * Turns error codes into catalogue texts and records run-time errors in the caller's context.
 * CalcError builds the window lines through formulaText, hands them to the sink, then stores kind,
 * code and message and clears CalcOk. The evaluator stops on that flag, so an error takes effect
 * even when nothing is shown.
 */
#include "measuring/formula/context.h"

#include "measuring/services.h"

#include <map>

namespace measuring::formula {

namespace {

// Built once on the first call and only read afterwards, so several threads may look up names at
// the same time.
const std::map<int, const char*>& textNames() {
    static const std::map<int, const char*> names = {
        {1050, "StResErrorCompile"},      {1051, "StResCompileMemory"},
        {1052, "StResFormulaIncomplete"}, {1053, "StResRangeError"},
        {1054, "StResUnKnownSymbol"},     {1055, "StResToManyVars"},
        {1056, "StResOperatorExpected"},  {1057, "StResSthExpected"},
        {1058, "StResNotExpected"},       {1059, "StResSemiExpected"},
        {1060, "StResFunctionNotAvail"},  {1061, "StResStackOverflow"},
        {1062, "StResInvalidFormula"},    {1063, "StResErrorDerivate"},
        {1064, "StResRuntimeError"},      {1065, "StResFloatinPointOverflow"},
        {1066, "StResDivisionByZero"},    {1067, "StResArgumentError"},
        {1068, "StResPushButton"},        {1069, "StResVarTableMemory"},
        {1070, "StResUnknowAssignedVar"}, {1129, "StResMATHFUNCPAS107"},
        {1130, "StResMATHFUNCPAS132"},    {1132, "StResMATHFUNCPAS158"},
        {1133, "StResMATHFUNCPAS172"},    {1134, "StResMATHFUNCPAS186"},
        {1135, "StResMATHFUNCPAS192"},    {1138, "StResMATHFUNCPAS262"},
        {1139, "StResMATHFUNCPAS275"},    {1140, "StResMATHFUNCPAS286"},
        {1141, "StResMATHFUNCPAS299"},    {1142, "StResMATHFUNCPAS313"},
        {1143, "StResMATHFUNCPAS324"},    {1144, "StResMATHFUNCPAS338"},
        {1149, "StResMULTILINPAS453"},
    };
    return names;
}

}  // namespace

QString formulaText(int codeOrId) {
    // Codes below 1000 are shifted into the id range: 328 becomes 1062, StResInvalidFormula. An id
    // the map lacks, such as 1131, uses its own digits as the name.
    const int id = codeOrId < 1000 ? codeOrId + 734 : codeOrId;
    const auto it = textNames().find(id);
    const QString name = it != textNames().end() ? QString::fromLatin1(it->second) : QString::number(id);
    const auto& getText = services().getText;
    return getText ? getText(id, name) : name;
}

void CalcError(FormulaContext& context, int kind, const QString& message, int code) {
    if (context.ShowCalcErrors && context.sink != nullptr) {
        QStringList lines{formulaText(330)};
        // Kinds 1 to 3 add a second heading line: kind 2 gives code 332, id 1066,
        // StResDivisionByZero.
        if (kind >= 1 && kind <= 3) {
            lines.append(formulaText(330 + kind));
        }
        // Only the shown line is cut to 80 characters; runMessage keeps the whole message.
        lines.append(QStringLiteral("     ") + message.left(80) + QStringLiteral(" !"));
        context.sink->show(lines);
    }
    context.runKind = kind;
    context.runCode = code;
    context.runMessage = message;
    context.CalcOk = false;
}

}  // namespace measuring::formula
