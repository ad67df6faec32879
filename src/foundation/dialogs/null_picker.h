#pragma once
// A panel whose date, time or date and time may be empty: a check box, a date picker and a time
// picker, and a label shown in place of the pickers while there is no value. The time-scale forms
// read and write the value as seconds of the system time scale.

#include "foundation/dialogs/date_time_picker.h"

#include <QWidget>

#include <cstdint>

class QCheckBox;
class QDragMoveEvent;
class QDropEvent;
class QLabel;

namespace foundation::dialogs {

class TVNCustomDateTimeNullPicker : public QWidget {
    Q_OBJECT
public:
    enum Kind { kDate = 0, kTime = 1, kDateAndTime = 2 };
    using NotifyEvent = std::function<void(QObject* sender)>;
    // A key handler that sets key to 0 (or the character to none) keeps the key from the control.
    using KeyEvent = std::function<void(QObject* sender, int& key, Qt::KeyboardModifiers shift)>;
    using KeyPressEvent = std::function<void(QObject* sender, QChar& key)>;
    using DragOverEvent = std::function<void(QObject* sender, QDragMoveEvent& event)>;
    using DragDropEvent = std::function<void(QObject* sender, QDropEvent& event)>;

    explicit TVNCustomDateTimeNullPicker(QWidget* parent = nullptr);

    // Room for the check box and the parts its kind shows, each at its own size: a layout never
    // squeezes the date or the time to a few digits.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    int GetKind() const { return kind_; }
    void SetKind(int kind);
    bool HideCheckbox() const { return hideCheckbox_; }
    void SetHideCheckbox(bool on);
    bool AllowHeightAdjustment() const { return allowHeightAdjustment_; }
    void SetAllowHeightAdjustment(bool on) { allowHeightAdjustment_ = on; }
    QString Caption() const;
    void SetCaption(const QString& text);
    bool HasDateTime() const { return hasValue_; }
    virtual void SetHasDateTime(bool on);

    // Whether x is no value for kind.
    static bool isNull(int kind, double x);
    double DateTime() const;
    void SetDateTime(double x);
    double Date() const;
    void SetDate(double x);
    double Time() const;
    void SetTime(double x);
    void SetDateFormat(TDTDateFormat format);
    void SetMinDate(double x) { datePicker_->SetMinDate(x); }
    void SetMaxDate(double x) { datePicker_->SetMaxDate(x); }
    void SetColor(const QColor& colour);
    void Loaded() { layoutParts(); }

    TVNDateTimePicker* datePicker() const { return datePicker_; }
    TVNDateTimePicker* timePicker() const { return timePicker_; }
    QCheckBox* checkBox() const { return checkBox_; }
    QLabel* nullLabel() const { return nullLabel_; }

    // The panel's events, raised with the inner control (check box, date or time picker) as sender;
    // OnDropDown and OnCloseUp are the date picker's.
    NotifyEvent OnChange;
    NotifyEvent OnClick;
    NotifyEvent OnDblClick;
    NotifyEvent OnEnter;
    NotifyEvent OnExit;
    KeyEvent OnKeyDown;
    KeyEvent OnKeyUp;
    KeyPressEvent OnKeyPress;
    DragOverEvent OnDragOver;
    DragDropEvent OnDragDrop;
    NotifyEvent OnDropDown;
    NotifyEvent OnCloseUp;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void layoutParts();
    void showParts(bool date, bool time, bool label);
    // The inner control an event of watched belongs to (a picker for its text field).
    QObject* innerControl(QObject* watched) const;
    // Passes a key event to the key handlers; true when a handler kept the key.
    bool passKey(QObject* sender, QEvent* event);
    // The time-scale forms always show their pickers, whatever the value.
    enum class Shown { ByValue, TimeOnly, Both };
    Shown shown_ = Shown::ByValue;

private:
    TVNDateTimePicker* datePicker_;
    TVNDateTimePicker* timePicker_;
    QCheckBox* checkBox_;
    QLabel* nullLabel_;
    bool hasValue_ = true;
    int kind_ = kDate;
    bool hideCheckbox_ = false;
    bool allowHeightAdjustment_ = true;
};

class TVNJvDateTimeNullPicker : public TVNCustomDateTimeNullPicker {
    Q_OBJECT
public:
    using TVNCustomDateTimeNullPicker::TVNCustomDateTimeNullPicker;
};

// A time of day as seconds (0 to 86399); it always shows its time picker.
class TVNOnlyTimePicker : public TVNCustomDateTimeNullPicker {
    Q_OBJECT
public:
    explicit TVNOnlyTimePicker(QWidget* parent = nullptr);
    std::int32_t RLMTime() const;
    void SetRLMTime(std::int32_t secs);
};

// A date and time as seconds of the system time scale, between 1995 and 2099; both pickers always show.
class TVNRLMDateTimePicker : public TVNCustomDateTimeNullPicker {
    Q_OBJECT
public:
    explicit TVNRLMDateTimePicker(QWidget* parent = nullptr);
    std::int32_t RLMTime() const;
    void SetRLMTime(std::int32_t secs);
};

}  // namespace foundation::dialogs
