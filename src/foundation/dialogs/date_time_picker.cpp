#include "foundation/dialogs/date_time_picker.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>

#include <cmath>
#include <stdexcept>

namespace foundation::dialogs {

namespace {

const QDate kBaseDate(1899, 12, 30);

}  // namespace

double dateTimeValueOf(const QDateTime& dt) {
    return static_cast<double>(kBaseDate.daysTo(dt.date())) + dt.time().msecsSinceStartOfDay() / 86400000.0;
}

QDateTime dateTimeOfValue(double value) {
    const double days = std::floor(value);
    const auto ms = static_cast<int>(std::llround((value - days) * 86400000.0));
    return QDateTime(kBaseDate.addDays(static_cast<qint64>(days)), QTime(0, 0).addMSecs(std::min(ms, 86399999)));
}

double datePart(double value) {
    return std::trunc(value);
}

double timePart(double value) {
    return std::fabs(value - std::trunc(value));
}

TVNDateTimePicker::TVNDateTimePicker(QWidget* parent) : QDateTimeEdit(parent) {
    setMinimumDateTime(QDateTime(kBaseDate, QTime(0, 0)));
    resize(186, height());
    applyKind();
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (checkBox_) {
            checkBox_->setChecked(true);
        }
        if (OnChange) {
            OnChange(this);
        }
    });
    adjustHeight();
}

void TVNDateTimePicker::applyKind() {
    const bool time = kind_ == TDateTimeKind::dtkTime;
    setCalendarPopup(!time && dateMode_ == TDTDateMode::dmComboBox);
    if (time) {
        setDisplayFormat(QStringLiteral("HH:mm:ss"));
    } else {
        setDisplayFormat(dateFormat_ == TDTDateFormat::dfLong ? QStringLiteral("dddd, d. MMMM yyyy")
                                                               : QStringLiteral("dd.MM.yyyy"));
    }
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
        lineEdit()->setTextMargins(w + 2, 0, 0, 0);
        checkBox_->show();
    } else {
        delete checkBox_;
        checkBox_ = nullptr;
        lineEdit()->setTextMargins(0, 0, 0, 0);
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
    if (datePart(value) == 0 && !checkBox_) {
        throw std::invalid_argument("Invalid date");
    }
    const QDateTime dt = dateTimeOfValue(datePart(value) + Time());
    setDateTime(dt);
}

void TVNDateTimePicker::SetTime(double value) {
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
        checkBox_->move(2, (height() - checkBox_->sizeHint().height()) / 2);
    }
}

}  // namespace foundation::dialogs
