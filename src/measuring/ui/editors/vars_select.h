#pragma once
// `TfrmVarsSelect` ("Eingabe der Variablen..."): the modal editor of the user variables. It works on the
// program's variable list directly: an accepted variable is at once part of the measurement document.
// It keeps one current record, shown in the fields: a variable of the list, or a new record that is
// not in the list yet (and belongs to the window). Variables left invalid are deleted when the window
// closes. Main thread.

#include "measuring/formula/context.h"
#include "measuring/formula/var_tab.h"
#include "measuring/formula/vars_object.h"

#include <QDialog>

#include <memory>

class QLineEdit;
class QTableWidget;

namespace measuring::editors {

class TfrmVarsSelect : public QDialog {
    Q_OBJECT
public:
    // With a table (the formula entry's), the editor checks against it and leaves it to its owner;
    // without, it builds the table over all lines and variables and frees it when it closes.
    explicit TfrmVarsSelect(QWidget* parent = nullptr, formula::VarTabPtr* sharedTable = nullptr,
                            formula::tVarsObject& vars = formula::VarsObject());
    ~TfrmVarsSelect() override;

    // The user selects a row (also the one already active).
    void rowSelected(int row);
    void NewClick();
    void CheckAndAcceptClick();
    void DeleteClick();
    void ClearAllClick();
    void LoadClick();
    void LoadAndAddClick();
    void SaveClick();
    // `FormCloseQuery`: false keeps the window open.
    bool FormCloseQuery();

    void done(int result) override;

    QTableWidget* grid() const { return grid_; }
    QLineEdit* nameEdit() const { return name_; }
    QLineEdit* formulaEdit() const { return formula_; }
    formula::TVarRecord* currentRecord() const { return current_; }

private:
    void buildWindow();
    void refillGrid();
    void releaseCurrent();
    void makeNewCurrent();
    void showCurrent();
    void setActiveRow(int row);
    void load(bool addToList);
    formula::VarTabPtr& table() { return shared_ ? *shared_ : ownTable_; }

    formula::tVarsObject& vars_;
    formula::VarTabPtr* shared_;
    formula::VarTabPtr ownTable_;
    formula::FormulaContext context_;
    formula::TVarRecord* current_ = nullptr;
    std::unique_ptr<formula::TVarRecord> newRecord_;  // the current record while it is not listed
    QString oldName_;

    QTableWidget* grid_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* formula_ = nullptr;
};

}  // namespace measuring::editors
