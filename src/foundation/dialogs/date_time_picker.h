#pragma once
// The date or time picker of the forms: a date-time edit with a calendar to drop down (dates) or
// arrows (times), and an optional check box in front that says whether a value is set. Values are
// floating date-times (days since 30 December 1899; 0 is the null date).

#include <QDateTimeEdit>

#include <functional>

class QCheckBox;

namespace foundation::dialogs {

enum class TDateTimeKind { dtkDate, dtkTime };
enum class TDTDateMode { dmComboBox, dmUpDown };
enum class TDTDateFormat { dfShort, dfLong };

// Floating date-time <-> calendar values.
double dateTimeValueOf(const QDateTime& dt);
QDateTime dateTimeOfValue(double value);
double datePart(double value);
double timePart(double value);

class TVNDateTimePicker : public QDateTimeEdit {
    Q_OBJECT
public:
    using HeightChangedEvent = std::function<bool(TVNDateTimePicker& sender, int newHeight)>;
    using NotifyEvent = std::function<void(QObject* sender)>;

    explicit TVNDateTimePicker(QWidget* parent = nullptr);

    TDateTimeKind Kind() const { return kind_; }
    void SetKind(TDateTimeKind kind);
    TDTDateMode DateMode() const { return dateMode_; }
    void SetDateMode(TDTDateMode mode);
    TDTDateFormat DateFormat() const { return dateFormat_; }
    void SetDateFormat(TDTDateFormat format);
    bool ShowCheckbox() const { return checkBox_ != nullptr; }
    void SetShowCheckbox(bool on);
    bool Checked() const;
    void SetChecked(bool on);

    double DateTime() const { return dateTimeValueOf(dateTime()); }
    // The date part (the time stays); an empty date (0) needs the check box shown.
    void SetDate(double value);
    double Date() const { return datePart(DateTime()); }
    // The time part (the date stays).
    void SetTime(double value);
    double Time() const { return timePart(DateTime()); }
    void SetMinDate(double value);
    void SetMaxDate(double value);

    // The height the font asks for: the text height plus 8 border heights.
    int autoHeight() const;
    HeightChangedEvent OnHeightChanged;
    NotifyEvent OnChange;
    NotifyEvent OnDropDown;
    NotifyEvent OnCloseUp;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyKind();
    void adjustHeight();

    TDateTimeKind kind_ = TDateTimeKind::dtkDate;
    TDTDateMode dateMode_ = TDTDateMode::dmComboBox;
    TDTDateFormat dateFormat_ = TDTDateFormat::dfShort;
    QCheckBox* checkBox_ = nullptr;
};

}  // namespace foundation::dialogs
