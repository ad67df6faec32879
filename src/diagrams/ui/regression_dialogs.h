#pragma once
// The two small choices of the regression diagram: the line a new regression diagram shows
// (`TfrmLinRegSelect`) and the fat-content class its slope is rated by (`TfrmWUDFatSelect`). In both
// a click chooses an entry and a double click chooses it and closes with OK. Main thread only.

#include "diagrams/services.h"

#include <QDialog>

#include <optional>
#include <vector>

class QListWidget;

namespace diagrams::ui {

class TDiaBasis;
class TDiag;

class TfrmLinRegSelect : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLinRegSelect(QWidget* parent = nullptr);
    // The diagram's lines, or every line of the measurement without a diagram.
    void SetApplyDia(TDiaBasis* diagram);
    // The line last clicked; none when nothing was.
    TDLine* selectedLine() const { return selected_; }
    QListWidget* list() const { return list_; }

private:
    void choose(int row);

    QListWidget* list_ = nullptr;
    std::vector<TDLine*> lines_;
    TDLine* selected_ = nullptr;
};

class TfrmWUDFatSelect : public QDialog {
    Q_OBJECT
public:
    explicit TfrmWUDFatSelect(QWidget* parent = nullptr);
    // Stores the class and selects its entry.
    void SetFatContents(int fatClass);
    int fatContents() const { return fatClass_; }
    QListWidget* list() const { return list_; }

private:
    void choose(int row);

    QListWidget* list_ = nullptr;
    int fatClass_ = 0;
};

// The line choice for a regression diagram made from source (none: all lines), shown modally; the
// chosen line after OK, none on Cancel or without a choice. The manager's regression command opens it.
std::optional<TDLine*> chooseRegressionLine(TDiag* source);
// The fat-content class choice, shown modally with the current class; the class after OK.
std::optional<int> openFatClassChoice(QWidget* parent, int current);

}  // namespace diagrams::ui
