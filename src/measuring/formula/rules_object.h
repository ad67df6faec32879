#pragma once
// `tRulesObject`: the rules of the open measurement. A rule compares two formula expressions and
// stores the value of its then- or else-expression as the value of a target line in the current
// cycle. The list keeps the texts; compiled rules live in a `RuleProgram` of their own.
//
// Threads: the list and its editor live on the main thread. A measurement compiles the list into a
// program (main thread) that the cycle thread then owns and runs under the value-table lock; checks
// from an editor compile into code of their own and free it again, so they never touch a program the
// cycle runs. A lock of the list keeps its own work apart (never held while waiting for another thread).

#include "measuring/formula/compiler.h"
#include "measuring/formula/context.h"
#include "measuring/formula/rules_block.h"
#include "measuring/formula/var_tab.h"

#include <QIODevice>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace measuring::line {
class TDLine;
}
namespace measuring::list {
class tMultiLine;
}

namespace measuring::formula {

struct TRuleRecord {
    bool valid = true;  // compiled without error at its last check
    QString expression1;
    QString comparison;
    QString expression2;
    QString thenExpression;
    QString elseExpression;  // may be empty
    QString thenTarget;      // formula name of the target line of the then branch
    QString elseTarget;
};

// One compiled rule. A rule that failed to compile keeps the code compiled before the failing step.
struct TRuleCode {
    bool present = false;  // false: an empty slot of the list (runs as "no rule")
    CompiledPtr expression1;
    CompiledPtr expression2;
    CompiledPtr thenCode;
    CompiledPtr elseCode;
    QString comparison;
    std::shared_ptr<line::TDLine> thenLine;
    std::shared_ptr<line::TDLine> elseLine;
};

// The compiled rules of one measurement, in list order.
using RuleProgram = std::vector<TRuleCode>;

// Compile codes: 0 compiled; 1 expression 1 empty or faulty; 2 expression 2 empty or faulty; 4 then
// faulty; 5 then empty; 6 else faulty; 8 no rule. Run codes: 0 ran; 1, 2 expression 1 or 2 failed;
// 3 unknown comparison; 4 then failed; 5 then chosen without code; 6 else failed; 7 else chosen
// without an else-expression; 8 no rule, a compared value missing or no comparison.
enum RuleCode { kRuleOk = 0, kRuleNoRule = 8 };

// The comparison symbols; index 0 (the empty text) counts as unknown.
inline const QString kRuleComparisons[] = {QString(),           QStringLiteral("<"),  QStringLiteral("<="),
                                           QStringLiteral("="), QStringLiteral(">="), QStringLiteral(">")};

class tRulesObject {
public:
    using ChangeEvent = std::function<void(tRulesObject&, int index)>;

    // The line list whose lines the targets name (the program's list when none is set).
    void setLines(list::tMultiLine* lines) { lines_ = lines; }

    int GetCount() const;
    // Null outside the list or for an empty slot. The record belongs to the list.
    TRuleRecord* GetRule(int index) const;
    int IndexOf(const TRuleRecord* record) const;
    static std::unique_ptr<TRuleRecord> returnRuleRecord();
    int AddRule(std::unique_ptr<TRuleRecord> record);
    // Replaces the record at index and hands the old one back (outside the list: record comes back).
    std::unique_ptr<TRuleRecord> SetRule(int index, std::unique_ptr<TRuleRecord> record);
    // Leaves an empty slot until the list is packed.
    void DeleteRule(int index);
    void DeleteARule(int index);
    void NeuerZustand();

    // Checks: compile into code of their own and free it again.
    int TestARule(FormulaContext& context, const TRuleRecord* record, VarTabPtr& table) const;
    void Start(FormulaContext& context, VarTabPtr& table) { TestAllOthers(context, table); }
    void TestAllOthers(FormulaContext& context, VarTabPtr& table);
    bool GetSomeWrong() const;
    void DeleteAllErrorRules(FormulaContext& context, VarTabPtr& table);

    // A measurement's program: every rule compiled in list order (compile codes dropped, valid flags
    // unchanged). Ending the measurement frees it (`BeendeMessung`).
    RuleProgram StartMessung(FormulaContext& context, VarTabPtr& table) const;
    static void BeendeMessung(RuleProgram& program) { program.clear(); }

    static int RunAndGetError(FormulaContext& context, const RuleProgram& program, int index, TVarTab* table);
    // Every rule in order; the code of the last one, 0 for none.
    static int RunAllAndGetError(FormulaContext& context, const RuleProgram& program, TVarTab* table);

    // The rules block and the ".RUL" file. Saving refuses more than 32,767 rules (false, nothing
    // written). LoadRules appends what a block holds; false only for a block cut short.
    bool SaveRules(QIODevice& stream);
    bool LoadRules(FormulaContext& context, QIODevice& stream, VarTabPtr* table);
    bool SaveToExtFile(const QString& fileName);
    bool LoadFromExtFile(FormulaContext& context, const QString& fileName, VarTabPtr* table);

    void SetNTS(bool flag);
    bool GetNTS() const;
    void setChangeEvent(ChangeEvent handler);

private:
    int compile(FormulaContext& context, const TRuleRecord* record, VarTabPtr& table, TRuleCode& code) const;
    list::tMultiLine& lines() const;
    void change(int index);
    void pack();

    mutable std::recursive_mutex lock_;
    std::vector<std::unique_ptr<TRuleRecord>> rules_;
    ChangeEvent onChange_;
    bool modified_ = false;
    list::tMultiLine* lines_ = nullptr;
};

// The program's one rule list.
tRulesObject& RulesObject();

}  // namespace measuring::formula
