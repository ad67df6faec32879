#pragma once
// TfrmMainList: the measured-value list window. One row per distinct sample time, one column per
// line, header rows with the lines' descriptions (frozen at the top) and the statistics rows at the
// bottom; the table and every text in it are MainListTable's (valuelist/main_list_table.h).
//
// The same window serves the value list and the limit list of all lines (the main window's), the
// list of one diagram, the hidden list of the automatic text export and the filtered list of a
// second program instance; the creator sets the mode and hands in the lines.
//
// Main thread only.

#include "mainwindow/ui/valuelist/header_choice.h"
#include "mainwindow/valuelist/list_diagram.h"
#include "mainwindow/valuelist/main_list_table.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QTableView;
class QToolButton;

namespace foundation::app::ui {
class TWindowListInvoker;
}

namespace mainwindow::ui {

class MainListModel;
class MainListHeaderModel;

class TfrmMainList : public QWidget {
    Q_OBJECT
public:
    explicit TfrmMainList(QWidget* parent = nullptr);
    ~TfrmMainList() override;

    valuelist::MainListTable& table() { return table_; }
    const valuelist::MainListTable& table() const { return table_; }

    // ---- the operations the program calls
    void SettDLineList(const std::vector<valuelist::TDLine*>& lines);
    void setOnlyLimits(bool on);
    // Whether a bound diagram's time window becomes the time range; switching it off while a range
    // is active drops the range and reloads the diagram's lines.
    void setCanAcceptTimeSet(bool on);
    bool canAcceptTimeSet() const { return canAcceptTimeSet_; }
    // Binds the list to a diagram (or none): its lines, time window and time display, followed
    // through its notifications. The diagram must outlive the binding (setDia(nullptr) or the
    // list's end).
    void setDia(valuelist::ListDiagram* diagram);
    valuelist::ListDiagram* boundDiagram() const { return diagram_; }
    // The read-out lock (the main window's lock and unlock messages).
    void setLock(bool on) { table_.setLock(on); }
    void PrintValueList();
    // WM_USER+255: rebuilds the table from its current lines.
    void wmNewLineDatas();
    // WM_USER+274: to the top of all windows.
    void wmShowOnTopOfCV();

    // Called with the window when it is destroyed (the main window forgets its list).
    std::function<void(TfrmMainList*)> OnListClosed;
    // The export of the list (kinds 1-4) and the filtered list in another instance; the buttons stay
    // disabled while no handler is set.
    std::function<void(TfrmMainList&)> OnExport;
    std::function<void(TfrmMainList&)> OnFilter;

    bool busy() const { return busy_; }
    void setBusy(bool on) { busy_ = on; }
    bool closing() const { return closing_; }
    // The diagram title printed in the page header of a list bound to a diagram.
    QString diagramTitle;
    // A filtered list of a second instance (its printout shows the range and the data path).
    bool filtered = false;
    QString dataPath;

    // ---- for tests and the printout
    // The value columns (scrolling both ways) and the number and time columns locked at the left
    // (scrolling only up and down); each with its header rows above it.
    QTableView* view() const { return view_; }
    QTableView* headerView() const { return headerView_; }
    QTableView* lockedView() const { return lockedView_; }
    QTableView* lockedHeaderView() const { return lockedHeaderView_; }
    QToolButton* button(const QString& name) const;
    TfrmTabellenKopfEinstellen* headerDialog() const { return headerDialog_; }
    // Selected cell blocks of the table.
    std::vector<valuelist::CellRange> selectedRanges() const;
    // The buttons follow the user rights (open system, role).
    void updateButtonStates();
    // "Werte anschalten" / "Werte ausschalten" on the selection.
    void switchSelected(bool on);
    void chooseHeaderRows();
    // "Berechnen": asks for a formula (again after a compile error) and recalculates the selection.
    void recalculateSelected();
    // Asks for the formula text, starting with the given one; none when the user cancelled.
    std::function<std::optional<QString>(const QString& start)> askFormula;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    // The window sees Esc before its table.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildButtons();
    void layoutButtons();
    void applyHeaderRows();
    // Both row views lay out their rows and show the end.
    void showEnd();
    void applyColumnWidths();
    // Columns 0 and 1 only in the locked views, the line columns only in the scrolling ones.
    void applyLockedColumns();
    void updateLockedWidth();
    void columnResized(int column, int oldWidth, int newWidth);
    void cellDoubleClicked(const QModelIndex& index);
    void reloadDiagramLines();
    void diagramZeroBasedChanged();
    void diagramNewTimeWindow();
    void releaseDiagram();

    valuelist::MainListTable table_;
    MainListModel* model_;
    MainListHeaderModel* headerModel_;
    QTableView* headerView_;
    QTableView* view_;
    QTableView* lockedHeaderView_;
    QTableView* lockedView_;
    QWidget* buttonPanel_;
    std::vector<QToolButton*> buttons_;
    QPointer<TfrmTabellenKopfEinstellen> headerDialog_;
    foundation::app::ui::TWindowListInvoker* invoker_;
    std::int32_t userNotifyKey_;
    valuelist::ListDiagram* diagram_ = nullptr;
    bool canAcceptTimeSet_ = true;
    bool busy_ = false;
    bool closing_ = false;
    bool adjustingWidths_ = false;
};

}  // namespace mainwindow::ui
