#pragma once
// The two-arrow button of the spin edits, made of two auto-repeat buttons.

#include <QPointer>
#include <QToolButton>
#include <QWidget>

#include <memory>

class QTimer;

namespace foundation::dialogs {

// A flat button that, while held with the mouse, clicks again and again: first after 400 ms, then at
// the repeat rate. It can draw a focus rectangle for the control it belongs to.
class TTimerSpeedButton : public QToolButton {
    Q_OBJECT
public:
    static constexpr int kInitialPauseMs = 400;
    // Windows serves a 1 ms window timer on its 15.6 ms system tick; the same pace here keeps the
    // acceleration of the spin edits (a stage every 60 clicks) at the speed people are used to.
    static constexpr int kRepeatPauseMs = 16;

    explicit TTimerSpeedButton(QWidget* parent = nullptr);
    ~TTimerSpeedButton() override;

    bool allowTimer() const { return allowTimer_; }
    void setAllowTimer(bool on) { allowTimer_ = on; }
    bool focusRect() const { return focusRect_; }
    void setFocusRect(bool on);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void timerExpired();

    bool allowTimer_ = true;
    bool focusRect_ = false;
    std::unique_ptr<QTimer> repeatTimer_;  // made on first use
};

class TMySpinButton : public QWidget {
    Q_OBJECT
public:
    explicit TMySpinButton(QWidget* parent = nullptr);

    // The control that takes the focus when a button is pressed.
    QWidget* FocusControl() const { return focusControl_; }
    void setFocusControl(QWidget* control) { focusControl_ = control; }

    TTimerSpeedButton* upButton() const { return up_; }
    TTimerSpeedButton* downButton() const { return down_; }
    // The button with the focus mark.
    TTimerSpeedButton* focusedButton() const { return focused_; }

    QSize sizeHint() const override { return {20, 25}; }

signals:
    void OnUpClick();
    void OnDownClick();
    // Mouse down on either button, and mouse up.
    void OnButtonClicked();
    void OnButtonReleased();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void pressed(TTimerSpeedButton* button);
    void setFocusBtn(TTimerSpeedButton* button);

    TTimerSpeedButton* up_;
    TTimerSpeedButton* down_;
    TTimerSpeedButton* focused_;
    QPointer<QWidget> focusControl_;
};

}  // namespace foundation::dialogs
