#pragma once
// `TfrmPumpensteuerung`: the pump control window, one row (`TIndicatorPanel`) per logger configured
// as a particle counter, to switch single pumps, switch all on or off and query all states again.
// The work is the headless pump control's (measuring/pumps); the window adds the rows, the lock that
// keeps a second command from starting while one runs, the rights and the status bar. It stays on top
// of the other windows; its position is kept in [PUMPENSTEUERUNG].
//
// Threads: main thread; only the pump control's cycle callbacks run on the cycle thread.

#include "diagrams/ui/indicator_panel.h"
#include "measuring/pumps/pump_control.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace foundation::app::ui {
class TWindowListInvoker;
}

namespace diagrams::ui {

class TfrmPumpensteuerung : public QWidget {
    Q_OBJECT
public:
    // control: the pump control to work through (tests); the window makes its own when none.
    explicit TfrmPumpensteuerung(std::unique_ptr<measuring::pumps::PumpControl> control = nullptr,
                                 QWidget* parent = nullptr);
    ~TfrmPumpensteuerung() override;

    // Called when the window is destroyed (the diagram manager learns that its one window went).
    void SetOnCloseEvent(std::function<void()> handler) { onClose_ = std::move(handler); }

    void queryPumpenStati();
    // The toolbar commands.
    void requeryClick();
    void allOnClick();
    void allOffClick();
    // The rows' switch handler.
    bool SwitchEvent(TIndicatorPanel& row, int canId, const QString& text, bool switchOn);
    // Applies the user rights.
    void CloseOpenChanged();

    std::vector<TIndicatorPanel*> rows() const;
    TIndicatorPanel* rowOf(int canId) const;
    QString statusText() const;
    measuring::pumps::PumpControl& control() { return *control_; }
    QToolButton* requeryButton() const { return requery_; }
    QToolButton* allOnButton() const { return allOn_; }
    QToolButton* allOffButton() const { return allOff_; }
    QToolButton* closeButton() const { return close_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // `IterateEntrys` over every particle counter: its row (made when missing) with its state.
    void iterateEntrys();
    void takeLock();
    void releaseLock();
    void showStatus(const QString& text);

    std::unique_ptr<measuring::pumps::PumpControl> control_;
    std::function<void()> onClose_;
    std::int32_t rightsKey_ = -1;
    bool firstShow_ = true;
    int lockCount_ = 0;
    QVBoxLayout* rowsLayout_ = nullptr;
    QWidget* toolbar_ = nullptr;
    QToolButton* requery_ = nullptr;
    QToolButton* close_ = nullptr;
    QToolButton* allOn_ = nullptr;
    QToolButton* allOff_ = nullptr;
    QToolButton* help_ = nullptr;
    QLabel* status_ = nullptr;
    foundation::app::ui::TWindowListInvoker* invoker_ = nullptr;
};

}  // namespace diagrams::ui
