#pragma once
// TfrmEventliste ("Ereignisprotokoll"): the event log window. Seven read-only tables, one per event
// kind, on the pages of a tab control, read straight from the event store (EventTableModel). From it
// the user prints all lists or the selected entry (frm_eventliste_print.cpp), filters the database
// store's view (TfrmDbFilter) and, with [GWL] LOGTIMEOUTS, opens a diagram of an alarm's channel.
//
// Closing during a printout cancels it after the current entry and closes the window once the
// printout has ended (WM_USER+273 and a 200 ms timer). Main thread only.

#include "platform/message_target.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

class QAction;
class QLabel;
class QMenu;
class QTabWidget;
class QTableView;
class QTimer;
class QToolButton;

namespace foundation::app::ui {
class TWindowListInvoker;
}

namespace events::eventlog {

class EventTableModel;

inline constexpr int kPrintNowMessage = platform::WM_USER + 153;
inline constexpr int kWaitToCloseMessage = platform::WM_USER + 273;

class TfrmEventliste : public QWidget {
    Q_OBJECT
public:
    explicit TfrmEventliste(QWidget* parent = nullptr);
    ~TfrmEventliste() override;

    // ---- operations of other parts
    void PrintListen(bool preview);
    void printEinzelEvent(std::int32_t handle, bool preview);
    void AutoPrintListen(std::int32_t from, std::int32_t to);
    void AktivenEventEintragDrucken();
    void VPEngine1DestroyWindow();
    void SetOnFormEnde(std::function<void(QObject* sender)> method) { onFormEnde_ = std::move(method); }

    // ---- handlers
    void CloseDeviceDLGClick();
    void btnFilterClick();
    void btnRestoreFilterClick();
    void btnCancelFilterClick();
    void PageControl1Change(int page);
    void TableDoubleClick();
    void CloseOpenChanged();
    void OnFilterInProgress(bool running);
    void OnEventRecordAdded(std::int32_t handle, std::uint8_t kind);

    // ---- state
    void setupTable();
    void enablePrintButton();
    void EnabledEInzelPrBtn();
    std::uint8_t currentKind() const { return currentKind_; }
    bool printing() const { return printing_; }
    bool cancelPrinting() const { return cancelPrinting_; }
    void setPrintTimeOverride(bool on, std::int32_t at = 0);
    // The record handle at the active row of the active table, or -1.
    std::int32_t activeHandle() const;

    QTabWidget* pages() const { return pages_; }
    QTableView* table(std::uint8_t kind) const;
    EventTableModel* model(std::uint8_t kind) const;
    QToolButton* printButton() const { return print_; }
    QToolButton* singlePrintButton() const { return printSingle_; }
    QToolButton* filterButton() const { return filter_; }
    QToolButton* restoreFilterButton() const { return restoreFilter_; }
    QToolButton* cancelFilterButton() const { return cancelFilter_; }
    QLabel* countPanel() const { return countPanel_; }
    QLabel* hintPanel() const { return hintPanel_; }
    QMenu* contextMenu() const { return menu_; }
    platform::MessageTarget& target() { return target_; }
    // Prepares the context menu as when it opens on the table of kind (0: not on a table).
    void prepareContextMenu(std::uint8_t kind);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool storeIsDatabase() const;
    QString viewLine() const;
    void finishPrintout(bool preview);

    std::uint8_t currentKind_ = 2;
    bool printing_ = false;
    bool cancelPrinting_ = false;
    bool previewClosed_ = false;
    bool hasPrintTime_ = false;
    std::int32_t printTime_ = 0;
    bool footerAssessment_ = false;
    bool footerSignatures_ = false;
    bool headerSign_ = false;
    bool lastShading_ = false;
    std::int32_t userKey_ = -1;
    std::int32_t hooksKey_ = -1;
    std::function<void(QObject*)> onFormEnde_;

    QTabWidget* pages_;
    std::array<QTableView*, 7> tables_{};
    std::array<EventTableModel*, 7> models_{};
    QToolButton* close_;
    QToolButton* print_;
    QToolButton* printSingle_;
    QToolButton* help_;
    QToolButton* filter_;
    QToolButton* restoreFilter_;
    QToolButton* cancelFilter_;
    QLabel* hintPanel_;
    QLabel* countPanel_;
    QMenu* menu_;
    QAction* menuPrint_;
    QAction* menuFilter_;
    QAction* menuRestore_;
    QTimer* closeTimer_;
    platform::MessageTarget target_;
    foundation::app::ui::TWindowListInvoker* invoker_ = nullptr;
};

}  // namespace events::eventlog
