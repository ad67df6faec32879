#pragma once
// `TfrmPdWertVars`: the parameters of a comfort-value (PPD) line - clothing, metabolic rate and
// external work, and the lines of air temperature, radiant temperature, air velocity and humidity.
// Modal; main thread.

#include "measuring/line/dline_parts.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace measuring::list {
class tMultiLine;
}

namespace measuring::editors {

class TfrmPdWertVars : public QDialog {
    Q_OBJECT
public:
    // The line choices offer the active lines of the program's list unless another is given.
    explicit TfrmPdWertVars(QWidget* parent = nullptr);
    TfrmPdWertVars(QWidget* parent, const list::tMultiLine& lines);

    // The three numbers (a text that is no number gives the no-value marker) and the handles of the
    // four chosen lines (-1 where none is chosen).
    void getVars(line::TPdParams& params) const;

    QLineEdit* numberEdit(int i) const { return numbers_[i]; }
    QComboBox* lineChoice(int i) const { return choices_[i]; }

private:
    QLineEdit* numbers_[3];
    QComboBox* choices_[4];
};

}  // namespace measuring::editors
