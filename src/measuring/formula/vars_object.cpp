/*
 * Holds an ordered list of named formulas, compiles them against the variable table and stores
 * their results there. One compile step serves checks, measurement start and each run: it takes
 * the name out of the table, unless the record is new, and adds it at the end once the formula has
 * compiled. Deleting leaves an empty slot until the gaps are closed, so loops over the list must
 * expect null records. The lock is recursive because locked methods call one another; change and
 * save callbacks run after it is released.
 */
#include "measuring/formula/vars_object.h"

#include "foundation/time/markers.h"
#include "foundation/util/ansi.h"
#include "foundation/util/le_bytes.h"
#include "foundation/util/whole_file.h"
#include "measuring/formula/evaluator.h"
#include "measuring/formula/vars_block.h"
#include "measuring/services.h"

#include <QFile>

#include <limits>

namespace measuring::formula {

using foundation::time::kNoValue;
using Guard = std::lock_guard<std::recursive_mutex>;

tVarsObject& VarsObject() {
    static tVarsObject vars;
    return vars;
}

std::int16_t tVarsObject::GetCount() const {
    Guard g(lock_);
    return static_cast<std::int16_t>(vars_.size());
}

// Null also for an empty slot inside the range. The lock covers only the lookup, so the pointer is
// good only as long as the record stays in the list.
TVarRecord* tVarsObject::GetVar(int index) const {
    Guard g(lock_);
    if (index < 0 || index >= static_cast<int>(vars_.size())) {
        return nullptr;
    }
    return vars_[static_cast<std::size_t>(index)].get();
}

int tVarsObject::IndexOf(const TVarRecord* record) const {
    Guard g(lock_);
    for (std::size_t i = 0; i < vars_.size(); ++i) {
        if (vars_[i].get() == record) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::unique_ptr<TVarRecord> tVarsObject::returnVarRecord() {
    return std::make_unique<TVarRecord>();
}

int tVarsObject::AddVar(std::unique_ptr<TVarRecord> record) {
    int index = 0;
    {
        Guard g(lock_);
        vars_.push_back(std::move(record));
        index = static_cast<int>(vars_.size()) - 1;
    }
    // Called outside the locked block, so the handler does not keep the cycle thread waiting for
    // the list.
    change(index);
    SetNTS(true);
    return index;
}

std::unique_ptr<TVarRecord> tVarsObject::SetVar(int index, std::unique_ptr<TVarRecord> record) {
    std::unique_ptr<TVarRecord> old;
    {
        Guard g(lock_);
        if (index < 0 || index >= static_cast<int>(vars_.size())) {
            // Ownership goes back to the caller, so a record that found no place is not lost.
            return record;
        }
        old = std::move(vars_[static_cast<std::size_t>(index)]);
        vars_[static_cast<std::size_t>(index)] = std::move(record);
    }
    change(index);
    SetNTS(true);
    return old;
}

void tVarsObject::DeleteVar(int index, TVarTab* table) {
    {
        Guard g(lock_);
        TVarRecord* record = GetVar(index);
        if (record == nullptr) {
            return;
        }
        // The table entry goes first, while the record still holds the name needed to find it.
        if (table != nullptr) {
            DelFromVarTab(table, record->name);
        }
        vars_[static_cast<std::size_t>(index)].reset();  // an empty place until the gaps are closed
    }
    change(index);
}

void tVarsObject::closeGaps() {
    Guard g(lock_);
    std::erase_if(vars_, [](const std::unique_ptr<TVarRecord>& r) { return !r; });
}

void tVarsObject::DeleteAVar(FormulaContext& context, int index, VarTabPtr& table) {
    DeleteVar(index, table.get());
    closeGaps();
    // Removing a table entry shifts the later ones, and formulas that used the deleted name no
    // longer compile, so every remaining variable is checked again.
    TestAllOthers(context, table);
    // Second event for one deletion: the first came from DeleteVar while the slot was still empty
    // and counted, this one after the list has closed up and the valid flags are new.
    change(index);
    SetNTS(true);
}

void tVarsObject::DeleteAllErrorVars(FormulaContext& context, VarTabPtr& table) {
    TestAllOthers(context, table);
    for (int i = GetCount() - 1; i >= 0; --i) {
        const TVarRecord* r = GetVar(i);
        if (r != nullptr && !r->valid) {
            // Only empties the slot, so the indexes still to be visited stay right; the gaps are
            // closed once after the loop.
            DeleteVar(i, table.get());
        }
    }
    closeGaps();
}

void tVarsObject::FreeVars(TVarTab* table) {
    for (int i = GetCount() - 1; i >= 0; --i) {
        DeleteVar(i, table);
    }
    Guard g(lock_);
    vars_.clear();
}

void tVarsObject::NeuerZustand(TVarTab* table) {
    FreeVars(table);
    change(0);
    // Must come last, so that the emptied list counts as unmodified.
    SetNTS(false);
}

// Compiles one record into its own code slot and enters its name in the table. Index -1 means a
// new record, whose name must still be free; any other value lets the name replace its own entry.
// The name is added only after success, so a faulty variable stays unknown to the formulas
// compiled after it.
int tVarsObject::compile(FormulaContext& context, TVarRecord* record, VarTabPtr& table, int index) {
    if (record == nullptr) {
        return kNoVariable;
    }
    if (record->name.isEmpty()) {
        return kNameTaken;
    }
    if (index == -1) {
        if (SearchVarTab(table.get(), record->name) != 0) {
            return kNameTaken;
        }
    } else {
        DelFromVarTab(table.get(), record->name);  // its formula cannot name itself
    }
    if (record->formula.isEmpty()) {
        return kFormulaError;
    }
    // The old code is freed first, so an empty slot after the compiler call means that this
    // compilation failed.
    KillExpression(record->compiled);
    QString text = record->formula;
    // The compiler gets the text with a closing semicolon while the record keeps it as typed:
    // "A+1" is compiled as "A+1;".
    if (!text.endsWith(QLatin1Char(';'))) {
        text += QLatin1Char(';');
    }
    if (!table) {
        table = NewVarTab();
    }
    CompileExpression(context, text, table, record->compiled);
    if (!record->compiled) {
        return kFormulaError;
    }
    AddToVarTab(table, record->name, true);
    return kCompiled;
}

int tVarsObject::TestAVar(FormulaContext& context, TVarRecord& record, VarTabPtr& table, int index) {
    // A listed record's code slot is the one a running measurement compiles into and runs.
    Guard g(lock_);
    const int code = compile(context, &record, table, index);
    // The check needs only the result code; the table entry stays, so variables checked later can
    // use this name.
    KillExpression(record.compiled);
    TestAllOthers(context, table);
    return code;
}

void tVarsObject::setTexts(TVarRecord& record, const QString& name, const QString& formula) {
    Guard g(lock_);
    record.name = name;
    record.formula = formula;
}

// Runs in list order, so the entries of valid variables end up in that order at the end of the
// table. Error display is switched off for the pass and then restored, so a faulty variable shows
// only in its valid flag.
void tVarsObject::TestAllOthers(FormulaContext& context, VarTabPtr& table) {
    Guard g(lock_);
    const bool show = context.ShowCompileErrors;
    context.ShowCompileErrors = false;
    for (std::size_t i = 0; i < vars_.size(); ++i) {
        TVarRecord* r = vars_[i].get();
        if (r == nullptr) {
            continue;
        }
        DelFromVarTab(table.get(), r->name);
        const int code = compile(context, r, table, static_cast<int>(i));
        KillExpression(r->compiled);
        r->valid = code == kCompiled;
    }
    context.ShowCompileErrors = show;
}

void tVarsObject::StartMessung(FormulaContext& context, VarTabPtr& table) {
    KillAllCompiledVars();
    CompileAllVars(context, table);
}

void tVarsObject::CompileAllVars(FormulaContext& context, VarTabPtr& table) {
    Guard g(lock_);
    for (std::size_t i = 0; i < vars_.size(); ++i) {
        compile(context, vars_[i].get(), table, static_cast<int>(i));
    }
}

void tVarsObject::KillAllCompiledVars() {
    Guard g(lock_);
    for (const auto& r : vars_) {
        if (r) {
            KillExpression(r->compiled);
        }
    }
}

// Compiles again on every run, because moving a variable's entry shifts the indexes that older
// code refers to. With the table A, X, Y, running X gives A, Y, X, and running Y then gives A, X,
// Y, so a full pass restores the order.
int tVarsObject::RunAndGetError(FormulaContext& context, int index, VarTabPtr& table) {
    Guard g(lock_);
    TVarRecord* r = GetVar(index);
    if (r == nullptr) {
        return 2;
    }
    compile(context, r, table, index);  // moves it to the end of the table with 0.0
    // Stored before calculating, so a run that fails leaves the no-value marker and not the 0.0 of
    // the new entry.
    AssignVar(context, table.get(), r->name, kNoValue);
    if (!r->compiled) {
        return 0;
    }
    const double value = CalcExpression(context, r->compiled.get(), table.get());
    if (!context.CalcOk) {
        return 1;
    }
    if (value == kNoValue) {
        return 2;
    }
    AssignVar(context, table.get(), r->name, value);
    return 0;
}

int tVarsObject::RunAllAndGetError(FormulaContext& context, VarTabPtr& table) {
    // Held for the whole pass, so the editor cannot change the list between two variables.
    Guard g(lock_);
    int code = 0;
    for (int i = 0; i < static_cast<int>(vars_.size()); ++i) {
        code = RunAndGetError(context, i, table);
    }
    return code;
}

bool tVarsObject::GetSomeWrong() const {
    Guard g(lock_);
    for (const auto& r : vars_) {
        if (r && !r->valid) {
            return true;
        }
    }
    return false;
}

bool tVarsObject::getisVar(const QString& name) const {
    Guard g(lock_);
    const QString sought = varTabName(name);
    for (const auto& r : vars_) {
        if (r && foundation::util::upperAnsi(r->name) == sought) {
            return true;
        }
    }
    return false;
}

// A plain search for the name inside the text, ignoring case, not a comparison of whole words: a
// variable A is found in "MAX". The first match in list order wins, and formula is left empty when
// there is none.
bool tVarsObject::TestIfAVarIsRelated(const QString& text, QString& formula, int maxLength) const {
    Guard g(lock_);
    formula.clear();
    const QString upper = foundation::util::upperAnsi(text);
    for (const auto& r : vars_) {
        if (r && !r->name.isEmpty() && upper.contains(foundation::util::upperAnsi(r->name))) {
            formula = r->formula.left(maxLength);
            return true;
        }
    }
    return false;
}

bool tVarsObject::SaveVars(QIODevice& stream) {
    // The block is built in memory under the lock and written after its release, so a slow device
    // does not hold up the cycle thread. Three variables make 6 + 3 * 267 = 807 bytes.
    QByteArray block(6, '\0');
    {
        Guard g(lock_);
        if (vars_.size() > static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max())) {
            return false;  // the count field cannot hold it
        }
        auto* head = reinterpret_cast<std::uint8_t*>(block.data());
        foundation::util::putLE<std::uint32_t>({head, 6}, 0, kVarsMagic);
        foundation::util::putLE<std::int16_t>({head, 6}, 4, static_cast<std::int16_t>(vars_.size()));
        for (const auto& r : vars_) {
            // An empty slot is written as an empty record, because the count in the header
            // includes it.
            block += encodeVarRecord(r ? r->name : QString(), r ? r->formula : QString());
        }
    }
    if (stream.write(block) != block.size()) {
        return false;
    }
    SetNTS(false);
    return true;
}

// Appends the stored variables to the list. Each one is checked before it is added, so its formula
// can use those loaded before it. Without a table nothing is compiled and the valid flags keep
// their default of true.
void tVarsObject::LoadVars(FormulaContext& context, QIODevice& stream, VarTabPtr* table) {
    const qint64 start = stream.pos();
    const QByteArray magic = stream.read(4);
    if (magic.size() < 4 ||
        foundation::util::getLE<std::uint32_t>({reinterpret_cast<const std::uint8_t*>(magic.constData()), 4},
                                               0) != kVarsMagic) {
        // Puts the four bytes back, so the next reader finds the stream where this one started.
        stream.seek(start);  // no variables block: older documents
        return;
    }
    const QByteArray countBytes = stream.read(2);
    if (countBytes.size() < 2) {
        return;
    }
    const auto count = foundation::util::getLE<std::int16_t>(
        {reinterpret_cast<const std::uint8_t*>(countBytes.constData()), 2}, 0);
    for (int i = 0; i < count; ++i) {
        const QByteArray bytes = stream.read(kVarRecordSize);
        if (bytes.size() < kVarRecordSize) {
            continue;  // an incomplete record is skipped
        }
        auto record = returnVarRecord();
        decodeVarRecord(bytes, record->name, record->formula);
        if (table != nullptr) {
            record->valid = TestAVar(context, *record, *table, i) == kCompiled;
        }
        AddVar(std::move(record));
    }
    // AddVar marked the list as modified for every record; freshly loaded variables count as
    // saved.
    SetNTS(false);
}

bool tVarsObject::SaveToExtFile(const QString& fileName) {
    foundation::util::WholeFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    file.write(kVarFileBanner, kVarFileBannerSize);
    if (!SaveVars(file)) {
        // Drops the partly written output, so a failed save is not committed.
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool tVarsObject::LoadFromExtFile(FormulaContext& context, const QString& fileName, VarTabPtr* table) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || file.read(kVarFileBannerSize) != QByteArray(kVarFileBanner)) {
        return false;  // another file: ignored without a message
    }
    LoadVars(context, file, table);
    // Reverses the flag LoadVars has just cleared: variables taken from a separate file are a
    // change to the open measurement.
    SetNTS(true);
    return true;
}

void tVarsObject::SetNTS(bool flag) {
    {
        Guard g(lock_);
        modified_ = flag;
    }
    const LineServices& s = services();
    // The program is told only when the flag is set, not when it is cleared, and not while it is
    // closing.
    if (flag && s.needToSave && !(s.closing && s.closing())) {
        s.needToSave();
    }
}

bool tVarsObject::GetNTS() const {
    Guard g(lock_);
    return modified_;
}

void tVarsObject::setChangeEvent(ChangeEvent handler) {
    Guard g(lock_);
    onChange_ = std::move(handler);
}

void tVarsObject::change(int index) {
    ChangeEvent handler;
    {
        Guard g(lock_);
        // Works on a copy, so the handler can be replaced, even from within its own call, without
        // affecting the one running.
        handler = onChange_;
    }
    if (handler) {
        handler(*this, index);
    }
}

}  // namespace measuring::formula
