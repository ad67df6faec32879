#pragma once
// `TFrmFormelLoad` ("Formeln laden / speichern"): browses the formula store, shows one stored formula
// (name, description, unit, formula), deletes it on request, and hands the current one to the formula
// entry window when it closes with "&Übernehmen" (`getAktFormel`). Modal; main thread.

#include "measuring/formula/formula_store.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace measuring::formula::ui {

class TFrmFormelLoad : public QDialog {
    Q_OBJECT
public:
    // unitName: the unit table's name of a unit index (empty when unknown).
    explicit TFrmFormelLoad(TFormelDat& store = FormelDat(),
                            std::function<QString(std::int32_t)> unitName = {}, QWidget* parent = nullptr);

    // The current record (zero with unit -1 when there is none).
    TFormelRecord getAktFormel() const;
    int currentNumber() const { return current_; }

    void FirstClick();
    void PriorClick();
    void NextClick();
    void LastClick();
    void ListChosen(int index);
    // Asks text 1226; on Yes deletes the current record.
    void DeleteClick();

    QComboBox* list() const { return list_; }
    QPushButton* takeButton() const { return take_; }
    QLineEdit* nameField() const { return name_; }
    QLineEdit* formulaField() const { return formula_; }

private:
    void fillList();
    // Limits the number to the store's records and shows it.
    void moveTo(int number);
    void showCurrent();
    void showEmpty();

    TFormelDat& store_;
    std::function<QString(std::int32_t)> unitName_;
    int current_ = -1;
    QComboBox* list_;
    QLineEdit* name_;
    QLineEdit* description_;
    QLineEdit* unit_;
    QLineEdit* formula_;
    QPushButton* take_;
};

}  // namespace measuring::formula::ui
