/*
 * Extends Qt's date-time edit with floating date values, an optional check box for "no value",
 * free text input and a calendar that reports opening and closing. Kind, mode and format setters
 * all pass through applyKind, which sets up the edit and then hooks the calendar popup. Typed text
 * is taken on Enter or loss of focus, before the base class sees the event, and ends in SetDate,
 * SetTime or an unchecked box. Value changes come back through dateTimeChanged, which checks the
 * box and calls OnChange.
 */
#include "foundation/dialogs/date_time_picker.h"

#include "foundation/text/date_words.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QTableView>
#include <QTextCharFormat>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace foundation::dialogs {

namespace {

// Day 0 of the floating values: 1 January 1900 is 2, and noon on that day is 2.5.
const QDate kBaseDate(1899, 12, 30);

// A text of separators and blanks only holds no value (the separators may stay when the digits go).
bool isBlank(const QString& text) {
    return std::none_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

}  // namespace

double dateTimeValueOf(const QDateTime& dt) {
    return static_cast<double>(kBaseDate.daysTo(dt.date())) + dt.time().msecsSinceStartOfDay() / 86400000.0;
}

QDateTime dateTimeOfValue(double value) {
    // Rounding down keeps the time of day positive before day 0 too: -0.25 becomes day -1 at
    // 18:00.
    const double days = std::floor(value);
    const auto ms = static_cast<int>(std::llround((value - days) * 86400000.0));
    // A fraction just below 1 can round to 86400000 ms, which QTime would wrap to midnight of the
    // same day; the cap keeps it at 23:59:59.999.
    return QDateTime(kBaseDate.addDays(static_cast<qint64>(days)),
                     QTime(0, 0).addMSecs(std::min(ms, 86399999)));
}

double datePart(double value) {
    return std::trunc(value);
}

double timePart(double value) {
    return std::fabs(value - std::trunc(value));
}

TVNDateTimePicker::TVNDateTimePicker(QWidget* parent) : QDateTimeEdit(parent) {
    // No date before day 0 can be entered, so the picker's values are not negative and datePart
    // and timePart split them cleanly.
    setMinimumDateTime(QDateTime(kBaseDate, QTime(0, 0)));
    resize(186, height());
    applyKind();
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] {
        // A new value means there is one, so the box is checked before the handler below can ask
        // Checked().
        if (checkBox_) {
            checkBox_->setChecked(true);
        }
        if (OnChange) {
            OnChange(this);
        }
    });
    adjustHeight();
}

void TVNDateTimePicker::watchCalendar() {
    QCalendarWidget* calendar = calendarPopup() ? calendarWidget() : nullptr;
    if (calendar) {
        // A popup window does not take the locale of the edit it belongs to.
        calendar->setLocale(locale());
    }
    QWidget* popup = calendar ? calendar->window() : nullptr;
    // applyKind runs again with each setter, so a popup already watched is left alone.
    if (popup && popup != calendarPopup_) {
        calendarPopup_ = popup;
        popup->installEventFilter(this);
    }
}

bool TVNDateTimePicker::eventFilter(QObject* watched, QEvent* event) {
    if (watched != calendarPopup_) {
        return QDateTimeEdit::eventFilter(watched, event);
    }
    if (event->type() == QEvent::Show) {
        // The popup has its final width by now, which droppingDown needs to line up its right
        // edge.
        droppingDown();
    } else if (event->type() == QEvent::Hide && droppedDown_ && !closingUp_) {
        // The calendar's own hiding sets the picked date first; the handler then sees it.
        closingUp_ = true;
        // Passing the event on directly goes around the event filters; closingUp_ keeps a nested
        // hide from reporting a second close.
        static_cast<QObject*>(calendarPopup_.data())->event(event);  // QObject::event is public
        closingUp_ = false;
        droppedDown_ = false;
        if (OnCloseUp) {
            OnCloseUp(this);
        }
        // The popup has handled this event above and must not get it twice.
        return true;
    }
    return QDateTimeEdit::eventFilter(watched, event);
}

void TVNDateTimePicker::droppingDown() {
    dropDate_ = DateTime();
    droppedDown_ = true;
    applyCalColors();
    const bool mirrored = layoutDirection() == Qt::RightToLeft;
    // Right alignment left to right and left alignment right to left both mean the right edge.
    // Right alignment right to left means the left edge, set in the branch below; the remaining
    // case keeps the system's place.
    if ((calAlignment_ == TDTCalAlignment::dtaRight) != mirrored) {
        // Right edge on the picker's right edge; the system lines the calendar up on the left.
        QWidget* popup = calendarPopup_;
        int x = mapToGlobal(QPoint(width(), 0)).x() - popup->width();
        if (const QScreen* s = screen()) {
            const QRect room = s->availableGeometry();
            // On a screen from 0 to 1919 a popup 250 wide starts at 1670 at most. The inner max
            // keeps the upper bound from falling below the lower one, as std::clamp requires, when
            // the popup is wider than the screen.
            x = std::clamp(x, room.left(), std::max(room.left(), room.right() + 1 - popup->width()));
        }
        popup->move(x, popup->y());
    } else if (mirrored) {
        calendarPopup_->move(mapToGlobal(QPoint(0, 0)).x(), calendarPopup_->y());
    }
    if (OnDropDown) {
        OnDropDown(this);
    }
}

void TVNDateTimePicker::SetCalColors(const TMonthCalColors& colours) {
    calColors_ = colours;
    // A closed calendar needs nothing now, since droppingDown applies the colours at the next
    // opening.
    if (droppedDown_) {
        applyCalColors();
    }
}

void TVNDateTimePicker::applyCalColors() {
    QCalendarWidget* calendar = calendarWidget();
    if (!calendar) {
        return;
    }
    const auto recolour = [](QWidget* w, std::initializer_list<std::pair<QPalette::ColorRole, QColor>> roles,
                             QPalette::ColorGroup group = QPalette::All) {
        if (!w) {
            return;
        }
        QPalette pal = w->palette();
        for (const auto& [role, colour] : roles) {
            if (colour.isValid()) {
                pal.setColor(group, role, colour);
            }
        }
        w->setPalette(pal);
    };
    const TMonthCalColors& c = calColors_;
    recolour(calendar, {{QPalette::Window, c.BackColor}});
    // The title and day view are found by the object names Qt gives them inside its calendar; if a
    // name is not found, recolour gets null and does nothing.
    auto* title = calendar->findChild<QWidget*>(QStringLiteral("qt_calendar_navigationbar"));
    recolour(title, {{QPalette::Highlight, c.TitleBackColor},
                     {QPalette::HighlightedText, c.TitleTextColor},
                     {QPalette::ButtonText, c.TitleTextColor},
                     {QPalette::WindowText, c.TitleTextColor}});
    auto* days = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    recolour(days, {{QPalette::Base, c.MonthBackColor},
                    {QPalette::AlternateBase, c.MonthBackColor},
                    {QPalette::Text, c.TextColor}});
    // The calendar draws the days of other months in the disabled text colour.
    recolour(days, {{QPalette::Text, c.TrailingTextColor}}, QPalette::Disabled);
    if (c.TextColor.isValid()) {
        QTextCharFormat format;
        format.setForeground(c.TextColor);
        // Qt gives weekend days a text format of their own, which would otherwise win over the
        // palette.
        for (int day = Qt::Monday; day <= Qt::Sunday; ++day) {
            calendar->setWeekdayTextFormat(static_cast<Qt::DayOfWeek>(day), format);
        }
    }
}

std::optional<double> TVNDateTimePicker::parseUserText(const QString& text) const {
    // Runs of blanks shrink to one, so extra spaces between date and time still fit the forms.
    const QString t = text.simplified();
    const bool time = kind_ == TDateTimeKind::dtkTime;
    static const char* const dateForms[] = {"d.M.yyyy H:m:s", "d.M.yyyy H:m", "d.M.yyyy"};
    static const char* const timeForms[] = {"H:m:s", "H:m"};
    // A time picker tries the time forms first and then the date forms, whose date SetTime later
    // drops; a date picker does not take a time alone. "8:30" gives 30600000 / 86400000, about
    // 0.354.
    if (time) {
        for (const char* form : timeForms) {
            const QTime parsed = QTime::fromString(t, QString::fromLatin1(form));
            if (parsed.isValid()) {
                return parsed.msecsSinceStartOfDay() / 86400000.0;
            }
        }
    }
    for (const char* form : dateForms) {
        const QDateTime parsed = QDateTime::fromString(t, QString::fromLatin1(form));
        if (parsed.isValid()) {
            return dateTimeValueOf(parsed);
        }
    }
    return std::nullopt;
}

QValidator::State TVNDateTimePicker::validate(QString& input, int& pos) const {
    if (checkBox_ && isBlank(input)) {
        return QValidator::Intermediate;  // a blank value unchecks when the typing ends
    }
    const QValidator::State state = QDateTimeEdit::validate(input, pos);
    // An invalid state would make the line edit refuse the keystroke, so free text could not be
    // typed at all.
    return state == QValidator::Invalid && parseInput_ ? QValidator::Intermediate : state;
}

bool TVNDateTimePicker::takeTypedText() {
    const QString text = lineEdit()->text();
    if (checkBox_ && isBlank(text)) {
        SetChecked(false);
        return true;
    }
    if (!parseInput_ || QDateTime::fromString(text, displayFormat()).isValid()) {
        return false;  // the edit's own form
    }
    double value = 0;
    bool allow = true;
    if (OnUserInput) {
        // The handler gets the current moment as its starting value and may leave it as it is.
        value = dateTimeValueOf(QDateTime::currentDateTime());
        OnUserInput(*this, text, value, allow);
    } else if (const std::optional<double> parsed = parseUserText(text)) {
        value = *parsed;
    } else {
        return false;  // no date: the text goes back to the value
    }
    if (!allow) {
        SetChecked(false);  // no value; without a check box the value stays
        return checkBox_ != nullptr;
    }
    if (kind_ == TDateTimeKind::dtkTime) {
        // One part of the value is used: SetTime keeps the picker's date, SetDate its time of day.
        SetTime(value);
    } else if (datePart(value) >= 1 || checkBox_) {
        SetDate(value);
    }
    return false;
}

void TVNDateTimePicker::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && takeTypedText()) {
        // Unchecked: the text shows the kept value again, without the edit reporting it as new.
        lineEdit()->setText(textFromDateTime(dateTime()));
        event->accept();
        return;
    }
    QDateTimeEdit::keyPressEvent(event);
}

void TVNDateTimePicker::focusOutEvent(QFocusEvent* event) {
    // This comes before the base class, which would interpret the text by its own format and could
    // replace it.
    takeTypedText();
    QDateTimeEdit::focusOutEvent(event);
}

void TVNDateTimePicker::applyKind() {
    const bool time = kind_ == TDateTimeKind::dtkTime;
    // The long form and the calendar write day and month names.
    setLocale(text::programLocale());
    // Times and the up-down mode get arrows instead of the calendar.
    setCalendarPopup(!time && dateMode_ == TDTDateMode::dmComboBox);
    if (time) {
        setDisplayFormat(QStringLiteral("HH:mm:ss"));
    } else {
        setDisplayFormat(dateFormat_ == TDTDateFormat::dfLong ? QString::fromLatin1(text::kDateInWordsFormat)
                                                              : QStringLiteral("dd.MM.yyyy"));
    }
    // Last, because Qt supplies a calendar widget only with the popup switched on and a date in
    // the display format.
    watchCalendar();
}

void TVNDateTimePicker::SetKind(TDateTimeKind kind) {
    kind_ = kind;
    applyKind();
}

void TVNDateTimePicker::SetDateMode(TDTDateMode mode) {
    dateMode_ = mode;
    applyKind();
}

void TVNDateTimePicker::SetDateFormat(TDTDateFormat format) {
    dateFormat_ = format;
    applyKind();
}

void TVNDateTimePicker::SetShowCheckbox(bool on) {
    if (on == ShowCheckbox()) {
        return;
    }
    if (on) {
        checkBox_ = new QCheckBox(this);
        // The box is checked before the connection is made, so showing it does not call OnChange.
        checkBox_->setChecked(true);
        checkBox_->setFocusPolicy(Qt::NoFocus);
        connect(checkBox_, &QCheckBox::toggled, this, [this](bool checked) {
            lineEdit()->setEnabled(checked);
            if (OnChange) {
                OnChange(this);
            }
        });
        const int w = checkBox_->sizeHint().width();
        checkBox_->move(2, (height() - checkBox_->sizeHint().height()) / 2);
        // The margin moves the text clear of the box, which lies on top of the edit.
        lineEdit()->setTextMargins(w + 2, 0, 0, 0);
        checkBox_->show();
    } else {
        delete checkBox_;
        checkBox_ = nullptr;
        lineEdit()->setTextMargins(0, 0, 0, 0);
        // An unchecked box had disabled the field, and nothing else would enable it again.
        lineEdit()->setEnabled(true);
    }
}

bool TVNDateTimePicker::Checked() const {
    return !checkBox_ || checkBox_->isChecked();
}

void TVNDateTimePicker::SetChecked(bool on) {
    if (checkBox_) {
        checkBox_->setChecked(on);
    }
}

void TVNDateTimePicker::SetDate(double value) {
    // The test looks at the whole day, so 0.5 is refused like 0.
    if (datePart(value) == 0 && !checkBox_) {
        throw std::invalid_argument("Invalid date");
    }
    const QDateTime dt = dateTimeOfValue(datePart(value) + Time());
    setDateTime(dt);
}

void TVNDateTimePicker::SetTime(double value) {
    // With the date at 45000, a value of 2.5 gives 45000.5.
    setDateTime(dateTimeOfValue(Date() + timePart(value)));
}

void TVNDateTimePicker::SetMinDate(double value) {
    setMinimumDate(dateTimeOfValue(datePart(value)).date());
}

void TVNDateTimePicker::SetMaxDate(double value) {
    setMaximumDate(dateTimeOfValue(datePart(value)).date());
}

int TVNDateTimePicker::autoHeight() const {
    return fontMetrics().height() + 8;
}

void TVNDateTimePicker::adjustHeight() {
    const int h = autoHeight();
    // The handler decides: without one, or when it returns false, the height stays as it is.
    if (h != height() && OnHeightChanged && OnHeightChanged(*this, h)) {
        resize(width(), h);
    }
}

void TVNDateTimePicker::changeEvent(QEvent* event) {
    QDateTimeEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        adjustHeight();
    }
}

void TVNDateTimePicker::resizeEvent(QResizeEvent* event) {
    QDateTimeEdit::resizeEvent(event);
    if (checkBox_) {
        // The box is not in a layout, so it is centred again by hand: height 24 and a box of 16
        // give y = 4.
        checkBox_->move(2, (height() - checkBox_->sizeHint().height()) / 2);
    }
}

}  // namespace foundation::dialogs
