#pragma once
// TfrmSquareApply ("Diagrammoptionen"): the lines of a row of status squares (page 0: all lines of
// the measurement and the row's lines, moved with ">" and "<" or double clicks) and each row line's
// sign, the up to three characters in its square (page 1, written to the line at every key).
// The row's lines are backed up when the dialog opens: Cancel puts them back. OK waits while a
// measurement cycle runs, polling every 250 ms, before it closes the row's line-adding bracket.
// A dialog without a row ignores every button but closing. Main thread only.

#include "diagrams/ui/dia_basis.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class QLineEdit;
class QListWidget;
class QStackedWidget;
class QTabBar;
class QTimer;

namespace measuring::line {
class TDLine;
}

namespace diagrams::ui {

class TfrmSquareApply : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSquareApply(QWidget* parent = nullptr);
    ~TfrmSquareApply() override;

    void SetApplyDia(TDiaBasis* row);
    void SetTab(int page);

    void BitBtn1Click();
    void BitBtn2Click();
    void AllLinesDblClick();
    void ZLineDblClick();
    void ZLine2Change();
    void OKBtnClick();
    // The 250 ms poll: posts the closing request (WM_USER+247) to the dialog.
    void Timer1Timer();

    QListWidget* allLines() const { return All_Lines; }
    QListWidget* rowLines() const { return ZLine; }
    QListWidget* signLines() const { return ZLine2; }
    QLineEdit* signEdit() const { return Edit1; }
    QTabBar* tabs() const { return DiaTabs; }
    QStackedWidget* pages() const { return DiaPages; }
    QTimer* timer() const { return Timer1; }

    static constexpr int kHelpContext = 800;
    static constexpr int kPollMs = 250;

public slots:
    void reject() override;

protected:
    void done(int result) override;

private:
    Q_INVOKABLE void wmMustCloseApply();
    void CloseForm();
    void MyLineAdded();
    void connectRow();
    void disconnectRow();
    void changeRowBySelection(QListWidget* list, const std::function<void(measuring::line::TDLine*)>& change);
    void refillZLine();
    void SameInZLine2();
    void Edit1Change();
    measuring::line::TDLine* lineOf(const QListWidget* list, int row) const;

    QStackedWidget* DiaPages;
    QTabBar* DiaTabs;
    QListWidget* All_Lines;
    QListWidget* ZLine;
    QListWidget* ZLine2;
    QLineEdit* Edit1;
    QTimer* Timer1;
    QPointer<TDiaBasis> row_;
    TDiaBasis::LineEvent savedAdded_;
    TDiaBasis::LineEvent savedDeleted_;
    bool connected_ = false;
    bool busy_ = false;
};

}  // namespace diagrams::ui
