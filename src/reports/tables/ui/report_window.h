#pragma once
// `TFrmBerichte`, the report table window of a day, month or year report: the table (3 header rows
// and 2 columns frozen) with a tool bar to print, export, choose the sum units, close, and step to
// the previous or next period. A double click on a row of a month or year report opens the day or
// month behind it in a new window. Each window works on its own copy of the definition and its own
// engine; several may be open at once.
//
// The window joins the window list, carries the report-window marker (isReportWindow) by which the
// main window finds and closes every report window, keeps its place in [BERICHTLIST] and frees itself
// when closed. It cannot close while it prints or exports; Esc then cancels at the next cell.
// The report reads the samples the lines hold, which after a part switch are those of one part of
// the day only; so the window says which stretch of the period they cover.
// Main thread only.

#include "reports/tables/map_line.h"
#include "reports/tables/report_definition.h"
#include "reports/tables/report_export.h"
#include "reports/tables/report_table.h"

#include <QWidget>

#include <memory>

class QLabel;
class QTableView;
class QToolButton;

namespace foundation::app::ui {
class TWindowListInvoker;
}

namespace logger::setup {
class TEinheitDat;
}

namespace reports::tables::ui {

class ReportTableModel;

// Whether the window is a report table window.
bool isReportWindow(const QWidget* window);

class TFrmBerichte : public QWidget {
    Q_OBJECT
public:
    // lines must outlive the window (and the windows it opens).
    explicit TFrmBerichte(const ReportLineSource& lines, QWidget* parent = nullptr);
    ~TFrmBerichte() override;

    // Copies the definition, evaluates it and builds the table; a failure leaves the table as far
    // as it got.
    void SetSelbrookReportClass(const TSelbrookReportClass& definition);
    // Opens and shows another report window with the definition.
    TFrmBerichte* RunSubReport(const TSelbrookReportClass& definition);

    // ---- the tool bar's commands
    void stepPeriod(int direction);  // -1 previous, +1 next
    // The double click on a table row: the window it opened, or nullptr.
    TFrmBerichte* openRowReport(int row);
    void chooseSumUnits();
    // The unit table the sum-unit dialog lists: the program's unless another is set.
    void setUnitTable(const logger::setup::TEinheitDat* units) { units_ = units; }
    void printTable();
    // The save dialog, then the export; a file that could not be written is told.
    void exportTable();
    // The export to a chosen file and kind (1 to 4).
    ReportExportResult exportTableTo(const QString& fileName, int kind);

    const TSelbrookReportClass& report() const { return *report_; }
    const ReportTable& table() const { return table_; }
    tMapLine& engine() { return *engine_; }

    // While printing or exporting: the tool bar is off and closing is refused.
    bool inAction() const { return inAction_; }
    void setInAction(bool on);
    // The user cancel of a running printout or export.
    void cancel() { cancelled_ = true; }
    void clearCancelled() { cancelled_ = false; }
    bool cancelled() const { return cancelled_; }

    QTableView* view() const { return view_; }
    QTableView* headerView() const { return headerView_; }
    QTableView* lockedView() const { return lockedView_; }
    QTableView* lockedHeaderView() const { return lockedHeaderView_; }
    QWidget* toolbarPanel() const { return toolbar_; }
    QLabel* hiddenLabel() const { return hiddenLabel_; }
    // Beside the stepping buttons: what of the period the lines' samples cover (reportCoverageText);
    // the printout's header carries the same line.
    QLabel* coverageLabel() const { return coverageLabel_; }
    QToolButton* button(const char* name) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildToolbar();
    void setupTable();
    void applyFrozenParts();

    const ReportLineSource& lines_;
    std::unique_ptr<TSelbrookReportClass> report_;
    std::unique_ptr<tMapLine> engine_;
    ReportTable table_;
    ReportTableModel* model_;
    QWidget* toolbar_ = nullptr;
    QLabel* hiddenLabel_ = nullptr;
    QLabel* coverageLabel_ = nullptr;
    QTableView* headerView_ = nullptr;
    QTableView* lockedHeaderView_ = nullptr;
    QTableView* view_ = nullptr;
    QTableView* lockedView_ = nullptr;
    foundation::app::ui::TWindowListInvoker* invoker_ = nullptr;
    const logger::setup::TEinheitDat* units_ = nullptr;
    bool inAction_ = false;
    bool cancelled_ = false;
    bool shown_ = false;
};

}  // namespace reports::tables::ui
