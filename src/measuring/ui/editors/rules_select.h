#pragma once
// `TfrmRulesSelect` ("Eingabe der Regeln..."): the modal editor of the rules. It works on the program's
// rule list directly and keeps one current rule, shown in the fields: a rule of the list, or a new
// record that is not in the list yet (and belongs to the window). Every check compiles against the
// editor's own variable table, built when the window opens; rules left invalid are deleted when the
// window closes. Main thread.

#include "measuring/formula/context.h"
#include "measuring/formula/rules_object.h"
#include "measuring/formula/var_tab.h"
#include "measuring/formula/vars_object.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QLineEdit;
class QTableWidget;

namespace measuring::editors {

class TfrmRulesSelect : public QDialog {
    Q_OBJECT
public:
    explicit TfrmRulesSelect(QWidget* parent = nullptr, formula::tRulesObject& rules = formula::RulesObject(),
                             formula::tVarsObject& vars = formula::VarsObject());
    ~TfrmRulesSelect() override;

    // The user selects a row (also the one already active).
    void rowSelected(int row);
    void NewClick();
    void CheckAndTakeClick();
    void DeleteClick();
    void ClearAllClick();
    void LoadClick();
    void LoadAndAddClick();
    void SaveClick();
    void ShowRule();
    bool FormCloseQuery();

    void done(int result) override;

    QTableWidget* table() const { return grid_; }
    QComboBox* expression1() const { return exp1_; }
    QComboBox* comparison() const { return compare_; }
    QComboBox* expression2() const { return exp2_; }
    QComboBox* thenTarget() const { return thenTarget_; }
    QLineEdit* thenExpression() const { return thenEdit_; }
    QComboBox* elseTarget() const { return elseTarget_; }
    QLineEdit* elseExpression() const { return elseEdit_; }
    formula::TRuleRecord* currentRule() const { return current_; }

private:
    void buildWindow();
    void fillNameLists();
    void refillTable();
    void releaseCurrentRule();
    void makeNewCurrent();
    void setActiveRow(int row);
    void checkAllSilently();
    void load(bool addToList);

    formula::tRulesObject& rules_;
    formula::tVarsObject& vars_;
    formula::VarTabPtr varTab_;
    formula::FormulaContext context_;
    formula::TRuleRecord* current_ = nullptr;
    std::unique_ptr<formula::TRuleRecord> newRule_;  // the current rule while it is not listed

    QTableWidget* grid_ = nullptr;
    QComboBox* exp1_ = nullptr;
    QComboBox* compare_ = nullptr;
    QComboBox* exp2_ = nullptr;
    QComboBox* thenTarget_ = nullptr;
    QLineEdit* thenEdit_ = nullptr;
    QComboBox* elseTarget_ = nullptr;
    QLineEdit* elseEdit_ = nullptr;
};

}  // namespace measuring::editors
