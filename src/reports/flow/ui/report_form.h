#pragma once
// `TfrmReportForm` ("Berichts-Assistent"): the modal wizard of the flow reports. It picks a stored
// report definition or starts a new one, chooses its lines (up to 8, or one for a sum report), its
// kind, header texts, period, formula and head picture, its units (volume-flow reports only), and
// its name; finishing stores the definition with the list and runs the report into its preview.
//
// Pages 0-6 of `Notebook1`: report choice, lines and kind, header, period, formula and picture, units,
// name. Page 5 is only for volume-flow reports. Changes go straight into the definition being edited
// (`Mrc`): a listed definition keeps them in memory also on cancel, and they reach its file at the
// next save of the list; a new definition that was not finished is freed.
//
// The class spans three files: report_form.cpp (the pages), report_form_pages.cpp (going forward
// and back, filling the pages, finishing, deleting, running) and report_form_fields.cpp (kind, lines,
// header, dates, formula, picture, units). Main thread.

#include "reports/flow/flow_parts.h"
#include "reports/flow/flow_report_run.h"
#include "reports/tables/report_definition.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace measuring::line {
class TDLineView;
}
namespace reports::tables {
class ReportLineSource;
}

namespace reports::flow::ui {

class TfrmReportForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kLastPage = 6;
    static constexpr int kUnitsPage = 5;
    static constexpr int kMaxLines = 8;
    static constexpr int kFirstYear = 1990;
    static constexpr int kLastYear = 2200;

    // The program's objects.
    explicit TfrmReportForm(QWidget* parent = nullptr);
    TfrmReportForm(const FlowReportParts& parts, QWidget* parent);
    // Releases a new definition that was not finished.
    ~TfrmReportForm() override;

    // What is done with a prepared report: its preview with print and save by default.
    std::function<void(const FlowReportResult& result, QWidget* parent)> showReport;

    // ---- the wizard's steps (the buttons call them)
    void btnForwardClick();
    void btnBackClick();
    void DeleteClick();
    // `RadioGroup2Click`: the report kind 0 standard, 1 volume flow, 2 precipitation.
    void RadioGroup2Click(int kind);
    // `RadioGroup1Click`: the report type 0 day, 1 month, 2 year, 3 free.
    void RadioGroup1Click(int type);
    // "...": the chosen picture file becomes the head picture.
    void choosePicture(const QString& file);
    void clearPicture();

    int page() const;
    tables::TSelbrookReportClass* Mrc() const { return mrc_; }
    bool IsNew() const { return isNew_; }

    // ---- the controls
    QStackedWidget* notebook() const { return notebook_; }
    QPushButton* forwardButton() const { return forward_; }
    QPushButton* backButton() const { return back_; }
    QPushButton* cancelButton() const { return cancel_; }
    QComboBox* reportList() const { return reportList_; }
    QPushButton* deleteButton() const { return delete_; }
    QListWidget* lineList() const { return lineList_; }
    QRadioButton* kindButton(int kind) const;
    QLabel* kopf1Label() const { return kopf1Label_; }
    QLabel* kopf2Label() const { return kopf2Label_; }
    QLineEdit* kopf1Field() const { return kopf1_; }
    QLineEdit* kopf2Field() const { return kopf2_; }
    QPlainTextEdit* addressField() const { return address_; }
    QLabel* lineInfo() const { return lineInfo_; }
    QRadioButton* typeButton(int type) const;
    QStackedWidget* periodPages() const { return periodPages_; }
    QDateEdit* dayPicker() const { return day_; }
    QComboBox* monthYearList() const { return monthYear_; }
    QComboBox* monthList() const { return month_; }
    QComboBox* yearList() const { return year_; }
    QDateTimeEdit* freeStart() const { return freeStart_; }
    QDateTimeEdit* freeEnd() const { return freeEnd_; }
    QRadioButton* gridButton(int grid) const;
    QGroupBox* formulaGroup() const { return formulaGroup_; }
    QComboBox* formulaList() const { return formula_; }
    QLineEdit* pictureField() const { return picture_; }
    QComboBox* colDimsList() const { return colDims_; }
    QComboBox* sumDimsList() const { return sumDims_; }
    QLineEdit* nameField() const { return name_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // report_form.cpp
    void buildWindow();
    QWidget* buildChoicePage();
    QWidget* buildLinesPage();
    QWidget* buildHeaderPage();
    QWidget* buildPeriodPage();
    QWidget* buildFormulaPage();
    QWidget* buildUnitsPage();
    QWidget* buildNamePage();
    void connectFields();
    void fillReportList();
    void fillLineList();

    // report_form_pages.cpp
    void setPage(int page);
    void Fillpage(int page);
    void fillLinesPage();
    void finish();
    // False (with the message shown) when the name cannot be taken; the wizard stays.
    bool storeDefinition();
    void runEvaluator();
    void releaseDefinition();
    bool isVolumeFlow() const;
    void showKind();
    void enableForwardByLines();

    // report_form_fields.cpp
    void applyKindLayout(int kind);
    void keepOnlyFirstLine();
    void lineStateChanged(QListWidgetItem* item);
    void setAllChecks(bool checked);
    int checkedCount() const;
    int rowOfHandle(std::int32_t handle) const;
    std::optional<measuring::line::TDLineView> firstLine() const;
    void BelegeReportVariablenAusKanal();
    void DlineAbhaengigkeiten();
    void BelegeDataTimefieldsFromMRC();
    void BelegeDataTimefieldsFromDline(measuring::line::TDLineView line);
    void setDateControls(double start, double end);
    void startDateFromTypePage();
    void monthPageChanged();
    void formulaLeft();
    void commitAddress();

    FlowReportParts parts_;
    std::unique_ptr<tables::ReportLineSource> lines_;
    tables::TSelbrookReportClass* mrc_ = nullptr;
    std::unique_ptr<tables::TSelbrookReportClass> newDefinition_;  // a new one not yet listed
    bool isNew_ = false;
    bool FillingDates = false;
    bool FillingChecks = false;
    bool filling_ = false;  // the wizard fills text fields itself

    QStackedWidget* notebook_ = nullptr;
    QPushButton* back_ = nullptr;
    QPushButton* forward_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QComboBox* reportList_ = nullptr;
    QPushButton* delete_ = nullptr;
    QListWidget* lineList_ = nullptr;
    QButtonGroup* kinds_ = nullptr;
    QLabel* kopf1Label_ = nullptr;
    QLabel* kopf2Label_ = nullptr;
    QLineEdit* kopf1_ = nullptr;
    QLineEdit* kopf2_ = nullptr;
    QPlainTextEdit* address_ = nullptr;
    QLabel* lineInfo_ = nullptr;
    QButtonGroup* types_ = nullptr;
    QStackedWidget* periodPages_ = nullptr;
    QDateEdit* day_ = nullptr;
    QComboBox* monthYear_ = nullptr;
    QComboBox* month_ = nullptr;
    QComboBox* year_ = nullptr;
    QDateTimeEdit* freeStart_ = nullptr;
    QDateTimeEdit* freeEnd_ = nullptr;
    QButtonGroup* grids_ = nullptr;
    QGroupBox* formulaGroup_ = nullptr;
    QComboBox* formula_ = nullptr;
    QLineEdit* picture_ = nullptr;
    QComboBox* colDims_ = nullptr;
    QComboBox* sumDims_ = nullptr;
    QLineEdit* name_ = nullptr;
};

// The wizard as the main window opens it (command 190, `SelbrookReport`): modal, freed when closed.
void SelbrookReport(QWidget* mainWindow);

}  // namespace reports::flow::ui
