#pragma once
// `TfrmMKT` ("MKT Stabilitätsreport"): the five-page wizard that creates, loads, edits, saves and
// deletes MKT definitions and confirms one for a report run. Pages: the choice of a new or a stored
// definition, the lines, the periods, the constants and the kind of mean, saving and the summary.
// It works on the program's one definition (`MktSaveClass`); [MKT] keeps the last choice.
//
// Main thread only.

#include "reports/mkt/mkt_definition.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableWidget;

namespace measuring::line {
class TDLine;
}
namespace measuring::lineselect {
class TVNLineSelectList;
}

namespace reports::mkt {
class MktLineSource;
}

namespace reports::mkt::ui {

class TfrmMKT : public QDialog {
    Q_OBJECT

public:
    // lines: where the offered lines come from (all lines of the line list); none offers none.
    explicit TfrmMKT(const MktLineSource* lines = nullptr, QWidget* parent = nullptr);
    ~TfrmMKT() override;

    // The confirmed definition's name without folder and extension.
    QString GetSelectedReportName() const;

    int page() const;
    // "Weiter >" / "<  Zurück": the page left is taken into the definition, the new one filled.
    void changePage(int delta);

    // Page 0.
    void newReportClick();
    void ListBox1Click();
    void Button6Click();
    // Page 2: add, change, delete the active row, clear.
    void SpeedButton1Click();
    void SpeedButton3Click();
    void SpeedButton2Click();
    void SpeedButton4Click();
    // Page 4: "Speichern", "Ausführen".
    void Button5Click();
    void Button4Click();

    // The parts the tests drive.
    QRadioButton* newChoice() const { return newReport_; }
    QRadioButton* loadChoice() const { return loadReport_; }
    QListWidget* nameList() const { return names_; }
    measuring::lineselect::TVNLineSelectList* lineList() const { return lineList_; }
    QDateEdit* startPicker() const { return start_; }
    QDateEdit* endPicker() const { return end_; }
    QTableWidget* periodTable() const { return periodTable_; }
    QLineEdit* deltaHField() const { return deltaH_; }
    QLineEdit* rField() const { return r_; }
    QLineEdit* nameField() const { return name_; }
    QPlainTextEdit* summary() const { return summary_; }
    QPushButton* nextButton() const { return next_; }
    QPushButton* backButton() const { return back_; }
    QPushButton* configureButton() const { return configure_; }
    QPushButton* executeButton() const { return execute_; }
    QPushButton* deleteButton() const { return delete_; }

    static QString pageCaption(int page);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildChoicePage();
    void buildLinePage();
    void buildPeriodPage();
    void buildParameterPage();
    void buildSavePage();
    QWidget* buildButtons();

    void FillNameListBox();
    void MktclassLetLoad(const QString& name);
    void BeforeNoteBookChange(int page);
    void AfterNoteBookchange(int page);
    void SchalteButtons();
    void FillMemoWithSummary();
    void fillPeriodTable();
    void periodRowChosen(int row);
    TTimeRecord pickedPeriod() const;
    void onlyTemperaturesClicked();
    bool SaveMKT(const QString& name);
    void selectCurrentDefinition();
    void writeSettings() const;

    // The line selection list's source and destination (lines of the line list, never changed here).
    std::vector<measuring::line::TDLine*> offered_;
    std::vector<measuring::line::TDLine*> checked_;
    TTimeList periods_;

    QStackedWidget* pages_ = nullptr;
    QLabel* caption_ = nullptr;
    QRadioButton* newReport_ = nullptr;
    QRadioButton* loadReport_ = nullptr;
    QListWidget* names_ = nullptr;
    QPushButton* delete_ = nullptr;
    QCheckBox* onlyTemperatures_ = nullptr;
    measuring::lineselect::TVNLineSelectList* lineList_ = nullptr;
    QDateEdit* start_ = nullptr;
    QDateEdit* end_ = nullptr;
    QTableWidget* periodTable_ = nullptr;
    QLineEdit* deltaH_ = nullptr;
    QLineEdit* r_ = nullptr;
    QRadioButton* lineUnit_ = nullptr;
    QRadioButton* kelvin_ = nullptr;
    QRadioButton* meanTypes_[4] = {};
    QCheckBox* incomplete_ = nullptr;
    QLineEdit* name_ = nullptr;
    QPushButton* save_ = nullptr;
    QPlainTextEdit* summary_ = nullptr;
    QPushButton* configure_ = nullptr;
    QPushButton* back_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* execute_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace reports::mkt::ui
