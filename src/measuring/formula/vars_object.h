#pragma once
// `tVarsObject`: the user variables of the open measurement, named formulas computed after every
// cycle before the rules and formula lines. Each valid variable stands in the formula variable table
// under its name, behind the lines, in list order; a variable may use the lines and the variables
// before it.
//
// Threads: the cycle thread compiles and runs the variables inside the line list's locked
// calculations while the variables editor changes the list on the main thread; a lock of the list
// keeps the two apart (it is held only for the list's own work, never while waiting for another
// thread). The change event runs on the thread that changed the list (the main thread).

#include "measuring/formula/compiler.h"
#include "measuring/formula/context.h"
#include "measuring/formula/var_tab.h"

#include <QIODevice>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace measuring::formula {

struct TVarRecord {
    bool valid = true;     // compiled without error at its last check
    QString name;          // as typed, at most 10 characters
    QString formula;       // as typed, at most 255 characters, without the final ";"
    CompiledPtr compiled;  // of the last compilation
};

class tVarsObject {
public:
    using ChangeEvent = std::function<void(tVarsObject&, int index)>;

    // Compile codes: 0 compiled; 1 empty formula or a compile error; 2 no variable; 3 empty name, or a
    // new variable whose name is in the table already. Run codes: 0 stored; 1 run-time error; 2 no
    // variable, or the value is the no-value marker.
    enum { kCompiled = 0, kFormulaError = 1, kNoVariable = 2, kNameTaken = 3 };

    std::int16_t GetCount() const;
    // Null outside 0..count-1. The record belongs to the list.
    TVarRecord* GetVar(int index) const;
    int IndexOf(const TVarRecord* record) const;
    static std::unique_ptr<TVarRecord> returnVarRecord();
    int AddVar(std::unique_ptr<TVarRecord> record);
    // Replaces the record at index and hands the old one back.
    std::unique_ptr<TVarRecord> SetVar(int index, std::unique_ptr<TVarRecord> record);
    void DeleteVar(int index, TVarTab* table);
    void DeleteAVar(FormulaContext& context, int index, VarTabPtr& table);
    void DeleteAllErrorVars(FormulaContext& context, VarTabPtr& table);
    void FreeVars(TVarTab* table);
    void NeuerZustand(TVarTab* table);

    // Gives a record, listed or not, its name and formula; a running measurement reads a listed one's.
    void setTexts(TVarRecord& record, const QString& name, const QString& formula);
    // Compiles record (index -1: not in the list yet), frees the code again, re-checks every
    // variable; the record's compile code.
    int TestAVar(FormulaContext& context, TVarRecord& record, VarTabPtr& table, int index);
    // The validation pass: every variable in list order compiled into table and marked valid or not.
    void TestAllOthers(FormulaContext& context, VarTabPtr& table);
    void BuildVarTab(FormulaContext& context, VarTabPtr& table) { TestAllOthers(context, table); }
    void StartMessung(FormulaContext& context, VarTabPtr& table);
    void BeendeMessung() { KillAllCompiledVars(); }
    void CompileAllVars(FormulaContext& context, VarTabPtr& table);
    void KillAllCompiledVars();
    int RunAndGetError(FormulaContext& context, int index, VarTabPtr& table);
    // All in list order; the code of the last one (0 for none).
    int RunAllAndGetError(FormulaContext& context, VarTabPtr& table);

    bool GetSomeWrong() const;
    bool getisVar(const QString& name) const;
    // The formula of the first variable whose name occurs in text (cut to maxLength).
    bool TestIfAVarIsRelated(const QString& text, QString& formula, int maxLength) const;

    // The variables block and the ".VAR" file. Saving refuses more than 32,767 variables (false).
    bool SaveVars(QIODevice& stream);
    void LoadVars(FormulaContext& context, QIODevice& stream, VarTabPtr* table);
    bool SaveToExtFile(const QString& fileName);
    bool LoadFromExtFile(FormulaContext& context, const QString& fileName, VarTabPtr* table);

    void SetNTS(bool flag);
    bool GetNTS() const;
    void setChangeEvent(ChangeEvent handler);

private:
    int compile(FormulaContext& context, TVarRecord* record, VarTabPtr& table, int index);
    void change(int index);
    void closeGaps();

    mutable std::recursive_mutex lock_;
    std::vector<std::unique_ptr<TVarRecord>> vars_;
    ChangeEvent onChange_;
    bool modified_ = false;
};

// The program's one list of user variables.
tVarsObject& VarsObject();

}  // namespace measuring::formula
