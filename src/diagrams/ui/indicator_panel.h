#pragma once
// `TIndicatorPanel`: one row of the pump control window: the pump's text, a state field (picture 12
// of the bitmap cache for on, 13 for off) and a switch button with the "PUMPE" glyphs. The row asks
// its owner to switch through `OnSwitch` and flips its state when that succeeded. Main thread only.

#include <QFrame>
#include <QString>

#include <functional>

class QLabel;
class QToolButton;

namespace diagrams::ui {

enum class TIpStatus { ipAn, ipAus };

class TIndicatorPanel : public QFrame {
    Q_OBJECT
public:
    // (row, CAN id, text, switch on) -> whether the pump was switched.
    using tSwitchEvent =
        std::function<bool(TIndicatorPanel& row, int canId, const QString& text, bool switchOn)>;

    explicit TIndicatorPanel(QWidget* parent = nullptr);

    int CanID() const { return canId_; }
    void setCanID(int id);
    QString Beschreibung() const { return text_; }
    void setBeschreibung(const QString& text);
    TIpStatus Status() const { return status_; }
    void setStatus(TIpStatus status);
    bool Open() const { return open_; }
    void setOpen(bool open);
    void setOnSwitch(tSwitchEvent handler) { onSwitch_ = std::move(handler); }
    // The switch button is usable (open and not locked by the window).
    void setButtonEnabled(bool enabled);

    // The button's click: switches towards the other state.
    void click();
    void Anschalten();
    void Ausschalten();

    QToolButton* switchButton() const { return button_; }

private:
    class StatusField;
    void placeControls();
    void resizeEvent(QResizeEvent* event) override;

    int canId_ = -1;
    QString text_;
    TIpStatus status_ = TIpStatus::ipAus;
    bool open_ = true;
    tSwitchEvent onSwitch_;
    QLabel* label_;
    QToolButton* button_;
    QWidget* field_;
};

}  // namespace diagrams::ui
