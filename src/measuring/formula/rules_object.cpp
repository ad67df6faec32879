/*
 * Keeps the rules, tests them, runs them and stores them. Editing works on slots under a recursive
 * lock: deleting empties a slot, pack closes the gaps, and both the change handler and the
 * modified flag are told of edits. StartMessung compiles the slots into a separate RuleProgram;
 * RunAllAndGetError then works on that program alone, compares two expressions per rule and writes
 * the result of the chosen branch to its target line. Saving and loading pass each rule through
 * the fixed-size entries of the rules block.
 */
#include "measuring/formula/rules_object.h"

#include "foundation/time/markers.h"
#include "foundation/util/le_bytes.h"
#include "foundation/util/whole_file.h"
#include "measuring/formula/evaluator.h"
#include "measuring/line/dline.h"
#include "measuring/list/multi_line.h"
#include "measuring/services.h"

#include <QFile>

#include <limits>

namespace measuring::formula {

using foundation::time::kNoValue;
using RulesGuard = std::lock_guard<std::recursive_mutex>;

namespace {

// An emptied slot gives seven empty texts, so it still fills an entry and the stored count stays
// true.
RuleTexts textsOf(const TRuleRecord* r) {
    if (r == nullptr) {
        return {};
    }
    return {r->expression1,    r->comparison, r->expression2, r->thenExpression,
            r->elseExpression, r->thenTarget, r->elseTarget};
}

// Compiles one expression of a rule; the text gets its ";" within the 255-character limit.
bool compileRulePart(FormulaContext& context, const QString& text, VarTabPtr& table, CompiledPtr& code) {
    // The old code goes first, so that a failed compilation cannot leave the previous expression
    // behind in the slot.
    KillExpression(code);
    CompileExpression(context, (text + QLatin1Char(';')).left(kMaxFormulaLength), table, code);
    return context.CalcOk && code;
}

// Evaluates one expression into value; false after a run-time error.
bool runRulePart(FormulaContext& context, const CompiledPtr& code, TVarTab* table, double& value) {
    // The context is shared by all expressions, so an error of an earlier one must be cleared or
    // it would count against this one.
    context.CalcOk = true;
    const double result = CalcExpression(context, code.get(), table);
    if (!context.CalcOk) {
        return false;
    }
    // Assigned only on success; after an error the caller's value keeps what it had.
    value = result;
    return true;
}

}  // namespace

tRulesObject& RulesObject() {
    static tRulesObject rules;
    return rules;
}

list::tMultiLine& tRulesObject::lines() const {
    return lines_ != nullptr ? *lines_ : list::MultiLine();
}

int tRulesObject::GetCount() const {
    RulesGuard g(lock_);
    return static_cast<int>(rules_.size());
}

// The pointer is only lent: the list keeps ownership, and replacing or deleting the rule frees the
// record. Null stands for an index out of range as well as for an emptied slot.
TRuleRecord* tRulesObject::GetRule(int index) const {
    RulesGuard g(lock_);
    if (index < 0 || index >= static_cast<int>(rules_.size())) {
        return nullptr;
    }
    return rules_[static_cast<std::size_t>(index)].get();
}

int tRulesObject::IndexOf(const TRuleRecord* record) const {
    RulesGuard g(lock_);
    for (std::size_t i = 0; i < rules_.size(); ++i) {
        if (rules_[i].get() == record) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::unique_ptr<TRuleRecord> tRulesObject::returnRuleRecord() {
    return std::make_unique<TRuleRecord>();
}

int tRulesObject::AddRule(std::unique_ptr<TRuleRecord> record) {
    int index = 0;
    {
        // The lock covers only the list itself. It is released before the handler and the save
        // hook run, since both are outside code that may take long or call back.
        RulesGuard g(lock_);
        rules_.push_back(std::move(record));
        index = static_cast<int>(rules_.size()) - 1;
    }
    change(index);
    SetNTS(true);
    return index;
}

// Ownership moves both ways: the caller gets the replaced record, or its own record back when the
// index is out of range, in which case nothing changes and nobody is notified.
std::unique_ptr<TRuleRecord> tRulesObject::SetRule(int index, std::unique_ptr<TRuleRecord> record) {
    std::unique_ptr<TRuleRecord> old;
    {
        RulesGuard g(lock_);
        if (index < 0 || index >= static_cast<int>(rules_.size())) {
            return record;
        }
        old = std::move(rules_[static_cast<std::size_t>(index)]);
        rules_[static_cast<std::size_t>(index)] = std::move(record);
    }
    change(index);
    SetNTS(true);
    return old;
}

void tRulesObject::DeleteRule(int index) {
    if (index < 0 || index >= GetCount()) {
        return;
    }
    // The slot stays in the list as null, so the indices of the other rules hold until pack runs.
    // Loops that delete several rules rely on this.
    SetRule(index, nullptr);  // the old record is freed here
    change(index);
}

// Moves later rules down over the gaps, so indices taken before the call may name another rule
// afterwards.
void tRulesObject::pack() {
    RulesGuard g(lock_);
    std::erase_if(rules_, [](const std::unique_ptr<TRuleRecord>& r) { return !r; });
}

void tRulesObject::DeleteARule(int index) {
    DeleteRule(index);
    pack();
    // After packing, the index names the rule that moved up. With three rules, deleting index 1
    // reports 1, now the former rule 2; deleting index 2 reports 2, which equals the new count.
    change(index);
    SetNTS(true);
}

void tRulesObject::NeuerZustand() {
    for (int i = GetCount() - 1; i >= 0; --i) {
        DeleteRule(i);
    }
    {
        RulesGuard g(lock_);
        rules_.clear();
    }
    change(0);
    // Has to come after the deletions, because each of them sets the flag through SetRule.
    SetNTS(false);
}

// Stops at the first error and returns its code: 8 no record, 1 or 2 for the compared expressions,
// 5 no then expression, 4 a faulty one, 6 a faulty else expression. An empty else expression is
// accepted. The comparison is only copied; whether it is a known one is decided when the rule
// runs.
int tRulesObject::compile(FormulaContext& context, const TRuleRecord* record, VarTabPtr& table,
                          TRuleCode& code) const {
    code = TRuleCode{};
    if (record == nullptr) {
        return 8;
    }
    code.present = true;
    code.comparison = record->comparison;
    if (record->expression1.isEmpty() ||
        !compileRulePart(context, record->expression1, table, code.expression1)) {
        return 1;
    }
    if (record->expression2.isEmpty() ||
        !compileRulePart(context, record->expression2, table, code.expression2)) {
        return 2;
    }
    if (record->thenExpression.isEmpty()) {
        return 5;
    }
    if (!compileRulePart(context, record->thenExpression, table, code.thenCode)) {
        return 4;
    }
    if (!record->elseExpression.isEmpty() &&
        !compileRulePart(context, record->elseExpression, table, code.elseCode)) {
        return 6;
    }
    // A target that names no line (a user variable, say) stays empty: no error.
    const auto find = [this](const QString& name) -> std::shared_ptr<line::TDLine> {
        // The search by name yields a plain pointer. The snapshot is searched for the same line to
        // obtain its shared pointer, so that the compiled rule keeps its target alive.
        const line::TDLine* found = lines().FindALineByDeviceAndChannelText(name);
        if (found == nullptr) {
            return nullptr;
        }
        for (const list::LinePtr& l : lines().snapshot()) {
            if (l.get() == found) {
                return l;
            }
        }
        return nullptr;
    };
    code.thenLine = find(record->thenTarget);
    code.elseLine = find(record->elseTarget);
    return 0;
}

int tRulesObject::TestARule(FormulaContext& context, const TRuleRecord* record, VarTabPtr& table) const {
    TRuleCode code;  // of its own, freed when it goes
    return compile(context, record, table, code);
}

void tRulesObject::TestAllOthers(FormulaContext& context, VarTabPtr& table) {
    RulesGuard g(lock_);
    const bool show = context.ShowCompileErrors;
    // Many rules are tested in a row here, so compile messages are held back; the result goes into
    // each record's valid flag and the caller's setting is put back at the end.
    context.ShowCompileErrors = false;
    for (const auto& r : rules_) {
        if (r) {
            r->valid = TestARule(context, r.get(), table) == 0;
        }
    }
    context.ShowCompileErrors = show;
}

// Reads the flags left by the last test and compiles nothing, so call TestAllOthers first when
// texts or variables have changed.
bool tRulesObject::GetSomeWrong() const {
    RulesGuard g(lock_);
    for (const auto& r : rules_) {
        if (r && !r->valid) {
            return true;
        }
    }
    return false;
}

void tRulesObject::DeleteAllErrorRules(FormulaContext& context, VarTabPtr& table) {
    TestAllOthers(context, table);
    // Deleting leaves empty slots, so the indices stay put during the loop; a single pack at the
    // end removes them all.
    for (int i = GetCount() - 1; i >= 0; --i) {
        const TRuleRecord* r = GetRule(i);
        if (r != nullptr && !r->valid) {
            DeleteRule(i);
        }
    }
    pack();
}

// Entry i of the program belongs to slot i, emptied slots included, so an index means the same in
// both. Compile errors are not reported here: a rule with an empty first expression, for instance,
// has no code for it, its value stays at the marker, and running it returns 8. Later edits take
// effect only with the next program.
RuleProgram tRulesObject::StartMessung(FormulaContext& context, VarTabPtr& table) const {
    RulesGuard g(lock_);
    RuleProgram program(rules_.size());
    for (std::size_t i = 0; i < rules_.size(); ++i) {
        compile(context, rules_[i].get(), table, program[i]);
    }
    return program;
}

// Codes 1 and 2 are run-time errors in the compared expressions, 3 an unknown comparison, 4 and 6
// errors in the then or else expression, 5 and 7 a branch without code, 8 a rule that cannot be
// decided. 0 means the rule ran, even if it had nothing to write.
int tRulesObject::RunAndGetError(FormulaContext& context, const RuleProgram& program, int index,
                                 TVarTab* table) {
    if (index < 0 || index >= static_cast<int>(program.size()) ||
        !program[static_cast<std::size_t>(index)].present) {
        return 8;
    }
    const TRuleCode& rule = program[static_cast<std::size_t>(index)];
    double value1 = kNoValue;
    double value2 = kNoValue;
    double result = kNoValue;
    if (rule.expression1 && !runRulePart(context, rule.expression1, table, value1)) {
        return 1;
    }
    if (rule.expression2 && !runRulePart(context, rule.expression2, table, value2)) {
        return 2;
    }
    if (value1 == kNoValue || value2 == kNoValue) {
        return 8;
    }
    if (rule.comparison.isEmpty()) {
        return 8;
    }
    int symbol = 0;
    // Position 0 is left out because 0 stands for "not found". The cases below depend on the order
    // of kRuleComparisons, so the two must be changed together.
    for (int i = 1; i < static_cast<int>(std::size(kRuleComparisons)); ++i) {
        if (kRuleComparisons[i] == rule.comparison) {
            symbol = i;
        }
    }
    if (symbol == 0) {
        return 3;
    }
    bool holds = false;
    switch (symbol) {
        case 1:
            holds = value1 < value2;
            break;
        case 2:
            holds = value1 <= value2;
            break;
        case 3:
            holds = value1 == value2;
            break;
        case 4:
            holds = value1 >= value2;
            break;
        default:
            holds = value1 > value2;
            break;
    }
    line::TDLine* target = nullptr;
    if (holds) {
        if (!rule.thenCode) {
            return 5;
        }
        if (!runRulePart(context, rule.thenCode, table, result)) {
            return 4;
        }
        target = rule.thenLine.get();
    } else {
        if (!rule.elseCode) {
            return 7;
        }
        if (!runRulePart(context, rule.elseCode, table, result)) {
            return 6;
        }
        target = rule.elseLine.get();
    }
    // A branch without a value or without a target line is no error; its expression has been
    // evaluated, but nothing is written.
    if (result == kNoValue || target == nullptr) {
        return 0;
    }
    // `SetLastValue`: the value of this cycle's sample; the line's entry of the table follows.
    if (target->SetLastValue(result) && target->IstKanalAktiviert(1)) {
        const std::int16_t entry = SearchVarTab(table, target->getFormelNameForVarTab());
        // Rules run in order on one table, so storing the result here lets a later rule of the
        // same pass work with it.
        if (entry != 0) {
            table->setValue(entry, result);
        }
    }
    return 0;
}

int tRulesObject::RunAllAndGetError(FormulaContext& context, const RuleProgram& program, TVarTab* table) {
    int code = 0;
    for (int i = 0; i < static_cast<int>(program.size()); ++i) {
        // An error in one rule does not keep the following ones from running.
        code = RunAndGetError(context, program, i, table);
    }
    return code;
}

bool tRulesObject::SaveRules(QIODevice& stream) {
    // Four bytes of magic and two of count, followed by the entries: two rules make 6 + 2 * 1792 =
    // 3590 bytes. The block is built under the lock and written after its release, so slow output
    // does not hold up other threads.
    QByteArray block(6, '\0');
    {
        RulesGuard g(lock_);
        if (rules_.size() > static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max())) {
            return false;  // the count field cannot hold it
        }
        auto* head = reinterpret_cast<std::uint8_t*>(block.data());
        foundation::util::putLE<std::uint32_t>({head, 6}, 0, kRulesMagic);
        foundation::util::putLE<std::int16_t>({head, 6}, 4, static_cast<std::int16_t>(rules_.size()));
        for (const auto& r : rules_) {
            block += encodeRuleEntry(textsOf(r.get()));
        }
    }
    if (stream.write(block) != block.size()) {
        return false;
    }
    // Reached only when the whole block was written, so a failed write leaves the rules marked as
    // modified.
    SetNTS(false);
    return true;
}

// Adds the stored rules behind those already present; a caller that wants to replace them must
// clear the list first. Without a table the rules are taken in untested.
bool tRulesObject::LoadRules(FormulaContext& context, QIODevice& stream, VarTabPtr* table) {
    const qint64 start = stream.pos();
    const QByteArray magic = stream.read(4);
    if (magic.size() < 4 ||
        foundation::util::getLE<std::uint32_t>({reinterpret_cast<const std::uint8_t*>(magic.constData()), 4},
                                               0) != kRulesMagic) {
        stream.seek(start);  // no rules block: read on from here
        return true;
    }
    const QByteArray countBytes = stream.read(2);
    if (countBytes.size() < 2) {
        return false;
    }
    const auto count = foundation::util::getLE<std::int16_t>(
        {reinterpret_cast<const std::uint8_t*>(countBytes.constData()), 2}, 0);
    if (count <= 0) {
        return true;
    }
    bool whole = true;
    for (int i = 0; i < count; ++i) {
        const QByteArray bytes = stream.read(kRuleEntrySize);
        if (bytes.size() < kRuleEntrySize) {
            whole = false;  // an entry that does not come whole is skipped; nothing more can come
            break;
        }
        const RuleTexts t = decodeRuleEntry(bytes);
        auto record = returnRuleRecord();
        // The indices must match the order in which textsOf lists the fields.
        record->expression1 = t[0];
        record->comparison = t[1];
        record->expression2 = t[2];
        record->thenExpression = t[3];
        record->elseExpression = t[4];
        record->thenTarget = t[5];
        record->elseTarget = t[6];
        if (table != nullptr) {
            record->valid = TestARule(context, record.get(), *table) == 0;
        }
        AddRule(std::move(record));
    }
    // AddRule sets the flag for every rule, but rules that come from the stream are no change to
    // save.
    SetNTS(false);
    return whole;
}

bool tRulesObject::SaveToExtFile(const QString& fileName) {
    foundation::util::WholeFile file(fileName);  // the old file stays whole until the new one is complete
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    file.write(kRulesFileBanner, kRulesFileBannerSize);
    if (!SaveRules(file)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool tRulesObject::LoadFromExtFile(FormulaContext& context, const QString& fileName, VarTabPtr* table) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) ||
        file.read(kRulesFileBannerSize) != QByteArray(kRulesFileBanner, kRulesFileBannerSize)) {
        return false;  // another file: closed without reading and without a message
    }
    LoadRules(context, file, table);
    // Rules taken from a separate file do change the document, so the flag that LoadRules clears
    // is set again.
    SetNTS(true);
    return true;
}

void tRulesObject::SetNTS(bool flag) {
    {
        RulesGuard g(lock_);
        modified_ = flag;
    }
    const LineServices& s = services();
    // The hook is called only when the flag is set, never when it is cleared, and not while the
    // program reports that it is closing. Both hooks may be empty.
    if (flag && s.needToSave && !(s.closing && s.closing())) {
        s.needToSave();
    }
}

bool tRulesObject::GetNTS() const {
    RulesGuard g(lock_);
    return modified_;
}

void tRulesObject::setChangeEvent(ChangeEvent handler) {
    RulesGuard g(lock_);
    onChange_ = std::move(handler);
}

void tRulesObject::change(int index) {
    ChangeEvent handler;
    {
        RulesGuard g(lock_);
        // Calling a copy leaves the lock free during the call and lets the handler replace itself
        // without destroying the function that is running.
        handler = onChange_;
    }
    if (handler) {
        handler(*this, index);
    }
}

}  // namespace measuring::formula
