#pragma once
// The unacknowledged-alarm dialogs: TfrmEventsUnquit ("Nicht quittierte Alarme") lists every alarm
// event (kinds 1, 2, 4) that is not acknowledged, TfrmSPEventsUnquit only those found while a logger
// memory read-out was evaluated. The selected ones are acknowledged with one text; each
// acknowledgment also closes its alarm window through the main window (WM_USER+252). The full list also
// shows the active alarms that the store does not hold (their document was closed; "Nr." is the
// number of the event their window wrote, "-" without one), and a line acknowledges the active alarms
// it shows also where the store holds their event under another handle: so the list always shows what
// closing the program waits for. Modeless; the dialog closes itself when an acknowledgment leaves its
// list empty.
//
// A burst of store changes reloads the list once, a second after the first change, keeping the
// selection. Main thread only.

#include "platform/message_target.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QTreeWidget;
class QToolButton;

namespace foundation::app::ui {
class TWindowListInvoker;
}

namespace events::alarms {

// WM_USER+251: reload the list, keeping the selection. WM_USER+254: the store reloads its view.
inline constexpr int kEventsChangedMessage = platform::WM_USER + 251;
inline constexpr int kReFilterMessage = platform::WM_USER + 254;

class TfrmEventsUnquit : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEventsUnquit(QWidget* parent = nullptr) : TfrmEventsUnquit(false, parent) {}
    ~TfrmEventsUnquit() override;

    // Called with the dialog when it closes.
    void SetOnUnQuitEnde(std::function<void(TfrmEventsUnquit*)> method) { onEnde_ = std::move(method); }

    // Handlers.
    void SpeedButton1Click();  // "Schliessen"
    void SpeedButton2Click();  // "Quittieren der selektierten Alarme"
    void SpeedButton3Click();  // "Hilfe"
    void Edit1Change();
    void CloseOpenChanged();
    void EventsAreChanged();
    void CanDoTrigger();

    // Internal operations.
    void ReloadUnquitMessages();
    void SaveMarkedEntries();
    void MarkEntriesFromSaved();
    void Selektiere(std::int32_t eventHandle);

    bool onlyReadout() const { return onlyReadout_; }
    QTreeWidget* list() const { return list_; }
    QLineEdit* textEdit() const { return edit_; }
    QToolButton* closeButton() const { return close_; }
    QToolButton* acknowledgeButton() const { return acknowledge_; }
    int refreshTimer() const { return refreshTimer_; }
    platform::MessageTarget& target() { return target_; }

public slots:
    void reject() override;
    // The handles of the selected lines, top to bottom.
    std::vector<std::int32_t> selectedHandles() const;
    // The alert handles of the active alarms the selected lines show.
    std::vector<std::int32_t> selectedAlerts() const;

protected:
    TfrmEventsUnquit(bool onlyReadout, QWidget* parent);
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString section() const;
    void removeTimer();
    // The end callback, once.
    void tellEnde();

    const bool onlyReadout_;
    bool mayClose_ = true;
    bool reloadCloses_ = false;
    int refreshTimer_ = -1;
    std::int32_t storeKey_ = -1;
    std::int32_t accountsKey_ = -1;
    std::function<void(TfrmEventsUnquit*)> onEnde_;
    std::vector<std::int32_t> remembered_;
    QTreeWidget* list_;
    QLineEdit* edit_;
    QToolButton* close_;
    QToolButton* acknowledge_;
    QToolButton* help_;
    foundation::app::ui::TWindowListInvoker* invoker_ = nullptr;
    platform::MessageTarget target_;
};

class TfrmSPEventsUnquit : public TfrmEventsUnquit {
    Q_OBJECT
public:
    explicit TfrmSPEventsUnquit(QWidget* parent = nullptr);
};

// The event handle of a list line: the text before the first TAB, -1 when there is no TAB or no
// number.
std::int32_t handleOfLine(const QString& line);

}  // namespace events::alarms
