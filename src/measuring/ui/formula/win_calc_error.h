#pragma once
// `TfrmWinCalcError` ("Fehler"): the small window in which a formula error is shown: up to five text
// lines 20 pixels apart (the first bold), a "^" placed under the error column of the formula in the
// line above it, one OK button. Before it is shown (`ErrModal`) it takes the width of its widest
// text plus 80 pixels and drops the height of its hidden lines.
//
// The program installs it as the display of the formula error sink (installFormulaErrorWindow):
// errors raised on any thread arrive queued on the main thread and are shown one window at a time.
// The window is modal for the user without an event loop of its own (see error_display.h).

#include <QDialog>
#include <QStringList>

#include <array>

class QLabel;
class QPushButton;

namespace measuring::formula::ui {

class TfrmWinCalcError : public QDialog {
    Q_OBJECT
public:
    static constexpr int kLines = 5;

    explicit TfrmWinCalcError(QWidget* parent = nullptr);

    // Shows line n (1-5) with the text.
    void SetString(int n, const QString& text);
    // Shows line n with the text, moved right by the width of the first column - 1 characters of
    // line n - 1.
    void setMarkerString(int n, int column, const QString& text);
    // The size rules, then shown modally and centred; returns at once and frees the window once it
    // is closed, so it must have been made with new.
    void ErrModal();
    // The size rules alone (ErrModal's first step).
    void fitToLines();

    QLabel* line(int n) const { return lines_[static_cast<std::size_t>(n - 1)]; }
    QPushButton* okButton() const { return ok_; }

private:
    std::array<QLabel*, kLines> lines_{};
    QPushButton* ok_;
    int widest_ = 0;
};

// Fills a window from the lines of the formula error sink: a line of blanks ending in "^" right below
// the formula becomes the marker under the error column.
void fillFromSinkLines(TfrmWinCalcError& window, const QStringList& lines);

// Main thread: the formula error sink shows its errors in this window from now on; remove puts the
// log window back.
void installFormulaErrorWindow();
void removeFormulaErrorWindow();

// Main thread: opens the error windows queued so far and returns once none stands any more, so that a
// message the caller shows next comes after them.
void waitForFormulaErrorWindows();

}  // namespace measuring::formula::ui
