#pragma once
// `TfrmFormulaEntry`: the modal window in which the user creates and edits formula lines. Formula n
// (1-500) is the channel record (-1, -n) of the measurement set-up; the window compiles the typed
// formula against a variable table of its own over the current lines and user variables before it
// stores it, and closes only when the formula is accepted. It lists the functions and variables,
// has a keypad, keeps formulas in the formula store, opens the variables editor and creates humidity
// formula lines through the humidity dialog.
//
// The class spans three files: formula_entry.cpp (the window and its fields),
// formula_entry_validate.cpp (choosing a number, validating and storing) and
// formula_entry_store.cpp (the formula store, the variables editor, humidity formulas). Main thread;
// the set-up and the line list change through their own locks, and a running measurement gets its
// rebuilt table through the formula machinery's hand-over.

#include "measuring/formula/formula_lines.h"
#include "measuring/formula/formula_store.h"
#include "measuring/formula/var_tab.h"

#include <QDialog>

#include <cstdint>
#include <functional>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace logger::setup {
class DArudezo;
class TEinheitDat;
}  // namespace logger::setup

namespace measuring::list {
class tMultiLine;
}

namespace measuring::formula::ui {

// What the window works on; the program's objects by default (programFormulaEntryParts).
struct FormulaEntryParts {
    logger::setup::DArudezo* setup = nullptr;
    list::tMultiLine* lines = nullptr;
    tVarsObject* vars = nullptr;
    const logger::setup::TEinheitDat* units = nullptr;
    TFormelDat* store = nullptr;
    // The variables editor with the window's table; empty until that editor is in the program (the
    // button stays disabled).
    std::function<void(QWidget* parent, VarTabPtr& table)> editVariables;
};
FormulaEntryParts& programFormulaEntryParts();

class TfrmFormulaEntry : public QDialog {
    Q_OBJECT
public:
    static constexpr int kFirstNumber = 1;
    static constexpr int kLastNumber = 500;
    // Formula lines: device -1, sensor index -2.
    static constexpr std::int16_t kFormulaDevice = -1;
    static constexpr std::int32_t kFormulaSensor = -2;

    explicit TfrmFormulaEntry(QWidget* parent = nullptr);
    TfrmFormulaEntry(FormulaEntryParts parts, QWidget* parent);
    ~TfrmFormulaEntry() override;

    // Validation: "&Schliessen", the add button and closing run it; true when the formula is accepted.
    bool Validate();
    // Shows formula n (when it differs from the shown one).
    void ChooseNumber(int n);
    // The callback of the humidity dialog: kind 0 absolute humidity, 1 mixing ratio, 2 dew point.
    void CreateHumFormulars(const QString& humidity, const QString& temperature, const QString& description,
                            const QString& name, int kind);
    void LoadClick();
    void SaveClick();
    void VariablesClick();
    void HumidityClick();
    // A limit field left: false when the text is refused (the field is marked invalid).
    bool LowerLimitValidate();
    bool UpperLimitValidate();
    // Name, description or unit left: written into the existing record of the number.
    void FieldValidate();
    void InsertAtCaret(const QString& text);
    void FunctionDoubleClicked(int row);
    void VariableDoubleClicked(int row);

    bool accepted() const { return accepted_; }
    int number() const;
    double lowerLimit() const { return lower_; }
    double upperLimit() const { return upper_; }
    const TVarTab* table() const { return set_.table.get(); }

    QSpinBox* numberField() const { return number_; }
    QLineEdit* formulaField() const { return formula_; }
    QLineEdit* nameField() const { return name_; }
    QLineEdit* descriptionField() const { return description_; }
    QComboBox* unitField() const { return unit_; }
    QLineEdit* lowerField() const { return lowerEdit_; }
    QLineEdit* upperField() const { return upperEdit_; }
    QSpinBox* suppressionField() const { return suppression_; }
    QListWidget* functionList() const { return functions_; }
    QListWidget* variableList() const { return variables_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* variablesButton() const { return variablesButton_; }

    void done(int result) override;

protected:
    // Entering the formula field puts the caret behind its text.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    QWidget* buildKeypad();
    void connectFields();
    void open();
    void fillFunctions();
    void fillVariables();
    void fillUnits();
    void buildTable();
    void restartMeasuring();
    // After a stored change: lines again, suppression, table, restart, variable list.
    void refreshAfterChange();
    bool compileAndStore(logger::setup::TKanalRecord* record);
    bool compiles(const QString& formula);
    void rewriteRecord(logger::setup::TKanalRecord& record, const QString& formula);
    logger::setup::TKanalRecord* currentRecord() const;
    line::TDLine* currentLine() const;
    std::int32_t chosenUnit() const;
    void showUnit(std::int32_t unit);
    void showLimits();
    bool limitValidate(QLineEdit* field, bool upper);
    void markFormulaChanged(bool changed);
    void enableSave(bool on);
    void refuseLongFormula();

    FormulaEntryParts parts_;
    FormulaSet set_;
    int shownNumber_ = 0;
    double lower_;
    double upper_;
    bool accepted_ = false;
    bool closeAccepted_ = false;
    bool showing_ = false;  // fields being filled by the window itself
    bool formulaChanged_ = false;  // since the last validation

    QSpinBox* number_ = nullptr;
    QLineEdit* formula_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* description_ = nullptr;
    QComboBox* unit_ = nullptr;
    QLineEdit* lowerEdit_ = nullptr;
    QLineEdit* upperEdit_ = nullptr;
    QSpinBox* suppression_ = nullptr;
    QListWidget* functions_ = nullptr;
    QListWidget* variables_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* variablesButton_ = nullptr;
};

// The formula entry as the program's callers open it (the diagram tool bar's formula command, the
// main window's form call, the channel table): modal, released when it closes.
void openFormulaEntry(QWidget* parent);
// Its enabling rule: operator access and at least one data line.
bool formulaEntryAvailable();

}  // namespace measuring::formula::ui
