#pragma once
// The date or time picker of the forms: a date-time edit with a calendar to drop down (dates) or
// arrows (times), and an optional check box in front that says whether a value is set. Values are
// floating date-times (days since 30 December 1899; 0 is the null date).

#include <QDateTimeEdit>
#include <QPointer>

#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;

namespace foundation::dialogs {

enum class TDateTimeKind { dtkDate, dtkTime };
enum class TDTDateMode { dmComboBox, dmUpDown };
enum class TDTDateFormat { dfShort, dfLong };
enum class TDTCalAlignment { dtaLeft, dtaRight };

// The colours of the dropped-down calendar; a colour left invalid keeps the calendar's own.
struct TMonthCalColors {
    QColor BackColor;       // around the month
    QColor TextColor;       // the days of the month
    QColor TitleBackColor;  // the title with month and year
    QColor TitleTextColor;
    QColor MonthBackColor;     // behind the days
    QColor TrailingTextColor;  // the days of the months before and after
};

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
    // Typed text that is no date of the edit's own form: the handler sets dateAndTime (it starts at
    // now) or clears allowChange, which leaves the picker without a value.
    using UserInputEvent = std::function<void(TVNDateTimePicker& sender, const QString& userString,
                                              double& dateAndTime, bool& allowChange)>;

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
    // Where the dropped-down calendar lines up with the picker (mirrored right to left).
    TDTCalAlignment CalAlignment() const { return calAlignment_; }
    void SetCalAlignment(TDTCalAlignment alignment) { calAlignment_ = alignment; }
    const TMonthCalColors& CalColors() const { return calColors_; }
    void SetCalColors(const TMonthCalColors& colours);
    // Free text may be typed; OnUserInput (or, without a handler, the usual date and time forms)
    // turns it into the value when the typing ends.
    bool ParseInput() const { return parseInput_; }
    void SetParseInput(bool on) { parseInput_ = on; }
    bool DroppedDown() const { return droppedDown_; }
    // The text field inside the picker (mouse and drag events arrive there).
    QLineEdit* textField() const { return lineEdit(); }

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
    UserInputEvent OnUserInput;

    // The date and time typed text stands for, in the short forms of the picker's kind; none when
    // the text is none of them.
    std::optional<double> parseUserText(const QString& text) const;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    QValidator::State validate(QString& input, int& pos) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void applyKind();
    void adjustHeight();
    void watchCalendar();
    void droppingDown();
    void applyCalColors();
    // Takes what the user typed when the typing ends: a blank value unchecks the picker, free text
    // goes through the parse rules. True when the picker was left without a value.
    bool takeTypedText();

    TDateTimeKind kind_ = TDateTimeKind::dtkDate;
    TDTDateMode dateMode_ = TDTDateMode::dmComboBox;
    TDTDateFormat dateFormat_ = TDTDateFormat::dfShort;
    QCheckBox* checkBox_ = nullptr;
    TDTCalAlignment calAlignment_ = TDTCalAlignment::dtaLeft;
    TMonthCalColors calColors_;
    bool parseInput_ = false;
    bool droppedDown_ = false;
    bool closingUp_ = false;
    double dropDate_ = 0;
    QPointer<QWidget> calendarPopup_;
};

}  // namespace foundation::dialogs
