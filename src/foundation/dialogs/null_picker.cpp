/*
 * Puts a check box, a date picker, a time picker and a label into one panel that can also hold no
 * value. hasValue_ carries that state: the value setters bring the check box in line with it and
 * call layoutParts, which decides what is visible and where, while the pickers keep their contents
 * when the value is switched off. Events of the inner controls reach the panel's own handlers
 * through eventFilter or the pickers' callbacks, with the picker or check box as sender. The two
 * derived pickers fix shown_ and the kind and convert to and from seconds.
 */
#include "foundation/dialogs/null_picker.h"

#include "foundation/time/rlm.h"

#include <QCheckBox>
#include <QDropEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

#include <algorithm>

namespace foundation::dialogs {

TVNCustomDateTimeNullPicker::TVNCustomDateTimeNullPicker(QWidget* parent)
    : QWidget(parent),
      datePicker_(new TVNDateTimePicker(this)),
      timePicker_(new TVNDateTimePicker(this)),
      checkBox_(new QCheckBox(this)),
      nullLabel_(new QLabel(QStringLiteral("Specify Date"), this)) {
    datePicker_->setObjectName(QStringLiteral("DatePicker"));
    timePicker_->setObjectName(QStringLiteral("TimePicker"));
    nullLabel_->setObjectName(QStringLiteral("NullLabel"));
    timePicker_->SetKind(TDateTimeKind::dtkTime);
    checkBox_->setChecked(true);
    nullLabel_->hide();
    // A picker asks through this for a new height. A refusal leaves the panel as it is; otherwise
    // the panel takes the height, and layoutParts hands it to both pickers.
    const auto heightAsked = [this](TVNDateTimePicker&, int h) {
        if (!allowHeightAdjustment_) {
            return false;
        }
        resize(width(), h);
        return true;
    };
    datePicker_->OnHeightChanged = heightAsked;
    timePicker_->OnHeightChanged = heightAsked;
    const auto changed = [this](QObject* sender) {
        if (OnChange) {
            OnChange(sender);
        }
    };
    datePicker_->OnChange = changed;
    timePicker_->OnChange = changed;
    // clicked is not raised by the setChecked calls in the setters, so a value set by code does
    // not come back through here and does not reach OnChange as a check box change.
    connect(checkBox_, &QCheckBox::clicked, this, [this, changed](bool checked) {
        SetHasDateTime(checked);
        changed(checkBox_);
    });
    datePicker_->OnDropDown = [this](QObject* sender) {
        if (OnDropDown) {
            OnDropDown(sender);
        }
    };
    datePicker_->OnCloseUp = [this](QObject* sender) {
        if (OnCloseUp) {
            OnCloseUp(sender);
        }
    };
    for (QWidget* w : {static_cast<QWidget*>(datePicker_), static_cast<QWidget*>(datePicker_->textField()),
                       static_cast<QWidget*>(timePicker_), static_cast<QWidget*>(timePicker_->textField()),
                       static_cast<QWidget*>(checkBox_)}) {
        w->installEventFilter(this);
    }
    // Drags over a text field go on to its picker; the controls refuse them unless OnDragOver takes them.
    for (QWidget* w : {static_cast<QWidget*>(datePicker_), static_cast<QWidget*>(timePicker_),
                       static_cast<QWidget*>(checkBox_)}) {
        w->setAcceptDrops(true);
    }
    resize(270, 25);
    // A hidden widget gets its resize event only when it is shown, so the parts are placed once by
    // a direct call.
    layoutParts();
}

// What counts as no value depends on the kind: 0.75 is null as a date, being below 1, but not as
// date and time, where only 0 is null.
bool TVNCustomDateTimeNullPicker::isNull(int kind, double x) {
    switch (kind) {
        case kDate:
            return x < 1;
        case kTime:
            return timePart(x) == 0;
        default:
            return x == 0;
    }
}

double TVNCustomDateTimeNullPicker::DateTime() const {
    if (!hasValue_) {
        return 0;
    }
    switch (kind_) {
        case kDate:
            return datePicker_->Date();
        case kTime:
            return timePicker_->Time();
        default:
            return datePicker_->Date() + timePicker_->Time();
    }
}

void TVNCustomDateTimeNullPicker::SetDateTime(double x) {
    const bool blocked = blockSignals(true);
    if (x != 0) {
        const double date = datePart(x);
        const double time = timePart(x);
        datePicker_->setDateTime(dateTimeOfValue(isNull(kDate, date) ? 0 : date));
        timePicker_->setDateTime(dateTimeOfValue(time));
        // x is judged by the kind, so a value other than 0 can still be null: 0.5 has no date and
        // switches a date panel off.
        hasValue_ = !isNull(kind_, x);
    } else {
        datePicker_->setDateTime(dateTimeOfValue(0));
        timePicker_->setDateTime(dateTimeOfValue(0));
        hasValue_ = false;
    }
    // The former state is put back, not false, so a block set by the caller stays.
    blockSignals(blocked);
    checkBox_->setChecked(hasValue_);
    layoutParts();
}

double TVNCustomDateTimeNullPicker::Date() const {
    return hasValue_ && kind_ != kTime ? datePicker_->Date() : 0;
}

void TVNCustomDateTimeNullPicker::SetDate(double x) {
    // The time kept is the one inside the date picker; the time picker is not touched.
    datePicker_->setDateTime(dateTimeOfValue(datePart(x) + datePicker_->Time()));
    hasValue_ = !isNull(kind_, x);
    checkBox_->setChecked(hasValue_);
    layoutParts();
}

double TVNCustomDateTimeNullPicker::Time() const {
    return hasValue_ && kind_ != kDate ? timePicker_->Time() : 0;
}

void TVNCustomDateTimeNullPicker::SetTime(double x) {
    timePicker_->SetTime(x);
    hasValue_ = !isNull(kind_, x);
    checkBox_->setChecked(hasValue_);
    layoutParts();
}

void TVNCustomDateTimeNullPicker::SetHasDateTime(bool on) {
    if (on == hasValue_) {
        return;
    }
    // Without a value the panel reads as null, so a value switched on starts at the current time.
    const bool wasNull = isNull(kind_, DateTime());
    hasValue_ = on;
    checkBox_->setChecked(on);
    if (on && wasNull) {
        auto& scale = time::rlm();
        const double now = scale.ConvertSecsToDateTimeValue(scale.GetMomentanesDatum());
        // Both pickers are filled whatever the kind, so a later SetKind finds a date and a time of
        // the same moment.
        datePicker_->setDateTime(dateTimeOfValue(datePart(now)));
        timePicker_->setDateTime(dateTimeOfValue(timePart(now)));
    }
    layoutParts();
}

void TVNCustomDateTimeNullPicker::SetKind(int kind) {
    kind_ = std::clamp(kind, 0, 2);
    layoutParts();
}

void TVNCustomDateTimeNullPicker::SetHideCheckbox(bool on) {
    hideCheckbox_ = on;
    layoutParts();
}

QString TVNCustomDateTimeNullPicker::Caption() const {
    return nullLabel_->text();
}

void TVNCustomDateTimeNullPicker::SetCaption(const QString& text) {
    nullLabel_->setText(text);
    layoutParts();
}

void TVNCustomDateTimeNullPicker::SetDateFormat(TDTDateFormat format) {
    datePicker_->SetDateFormat(format);
    timePicker_->SetDateFormat(format);
}

void TVNCustomDateTimeNullPicker::SetColor(const QColor& colour) {
    for (QWidget* w : {static_cast<QWidget*>(checkBox_), static_cast<QWidget*>(datePicker_),
                       static_cast<QWidget*>(timePicker_)}) {
        QPalette pal = w->palette();
        pal.setColor(QPalette::Base, colour);
        pal.setColor(QPalette::Window, colour);
        w->setPalette(pal);
    }
}

void TVNCustomDateTimeNullPicker::showParts(bool date, bool time, bool label) {
    datePicker_->setVisible(date);
    timePicker_->setVisible(time);
    nullLabel_->setVisible(label);
}

QSize TVNCustomDateTimeNullPicker::minimumSizeHint() const {
    // Both parts share the width equally (layoutParts): each half must hold the wider of them.
    const int date = kind_ != kTime ? datePicker_->sizeHint().width() : 0;
    const int time = kind_ != kDate ? timePicker_->sizeHint().width() : 0;
    // Date 90 and time 60 wide need 2 * 90 = 180, not 150. With a single part the other width is
    // 0, so the sum is that part alone.
    const int parts = kind_ == kDateAndTime ? 2 * std::max(date, time) : date + time;
    return {(hideCheckbox_ ? 0 : 20) + parts, datePicker_->sizeHint().height()};
}

QSize TVNCustomDateTimeNullPicker::sizeHint() const {
    return minimumSizeHint();
}

// Runs after a change of value state, kind, caption or size. Visibility is set first, because the
// left edge of the pickers depends on whether the label is hidden.
void TVNCustomDateTimeNullPicker::layoutParts() {
    const int clientWidth = std::max(50, width());
    const int h = height();
    switch (shown_) {
        case Shown::ByValue:
            showParts(hasValue_ && kind_ != kTime, hasValue_ && kind_ != kDate, !hasValue_);
            break;
        case Shown::TimeOnly:
            showParts(false, true, false);
            break;
        case Shown::Both:
            showParts(true, true, false);
            break;
    }
    checkBox_->setGeometry(0, 0, 20, h);
    checkBox_->setVisible(!hideCheckbox_);
    if (hideCheckbox_) {
        checkBox_->move(-checkBox_->width(), 0);
    }
    // right() is the last pixel inside, so + 1 gives the first free one: 19 + 1 = 20 beside the
    // check box.
    const int x = hideCheckbox_ ? 0 : checkBox_->geometry().right() + 1;
    nullLabel_->adjustSize();
    nullLabel_->move(x, (h - nullLabel_->height()) / 2);
    // isHidden() is asked rather than isVisible(), which is false for every child until the panel
    // itself is shown.
    const QWidget* reference = !nullLabel_->isHidden() ? static_cast<QWidget*>(nullLabel_)
                               : hideCheckbox_         ? nullptr
                                                       : static_cast<QWidget*>(checkBox_);
    const int left = reference ? reference->geometry().right() + 1 : 0;
    const int rest = clientWidth - left;
    if (kind_ == kDate) {
        // The picker of the other kind goes beyond the left edge with 10 pixels to spare, so it
        // stays out of sight even where shown_ makes it visible.
        timePicker_->setGeometry(-timePicker_->width() - 10, 0, timePicker_->width(), h);
        datePicker_->setGeometry(left, 0, rest, h);
    } else if (kind_ == kTime) {
        datePicker_->setGeometry(-datePicker_->width() - 10, 0, datePicker_->width(), h);
        timePicker_->setGeometry(left, 0, rest, h);
    } else {
        // At 270 wide with the check box and no label, rest is 250: the date takes 125 pixels from
        // 20 and the time 125 from 145. An odd rest leaves one pixel unused.
        datePicker_->setGeometry(left, 0, rest / 2, h);
        timePicker_->setGeometry(left + rest / 2, 0, rest / 2, h);
    }
}

// Makes a text field answer for its picker; a result other than watched tells eventFilter that the
// event came from a text field.
QObject* TVNCustomDateTimeNullPicker::innerControl(QObject* watched) const {
    if (watched == datePicker_->textField()) {
        return datePicker_;
    }
    if (watched == timePicker_->textField()) {
        return timePicker_;
    }
    return watched;
}

bool TVNCustomDateTimeNullPicker::passKey(QObject* sender, QEvent* event) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool down = event->type() == QEvent::KeyPress;
    // The handler gets code as a variable and swallows the key by setting it to 0.
    if (const KeyEvent& handler = down ? OnKeyDown : OnKeyUp) {
        int code = key->key();
        handler(sender, code, key->modifiers());
        if (code == 0) {
            return true;
        }
    }
    // Comes after the key-down handler and only for keys that yield text. Just the first character
    // is offered, and setting it to null swallows the key.
    if (down && OnKeyPress && !key->text().isEmpty()) {
        QChar c = key->text().front();
        OnKeyPress(sender, c);
        if (c.isNull()) {
            return true;
        }
    }
    return false;
}

// Returning true keeps the event from the control. Clicks, double clicks and drags in a text field
// are reported in its picker's name, while its focus and key events are passed over.
bool TVNCustomDateTimeNullPicker::eventFilter(QObject* watched, QEvent* event) {
    QObject* sender = innerControl(watched);
    const bool textField = sender != watched;
    const auto raise = [sender](const NotifyEvent& handler) {
        if (handler) {
            handler(sender);
        }
    };
    switch (event->type()) {
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            auto* w = static_cast<QWidget*>(watched);
            if (mouse->button() == Qt::LeftButton && w->rect().contains(mouse->position().toPoint())) {
                raise(OnClick);
            }
            break;
        }
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                raise(OnDblClick);
            }
            break;
        case QEvent::FocusIn:
            if (!textField) {
                raise(OnEnter);
            }
            break;
        case QEvent::FocusOut:
            if (!textField) {
                raise(OnExit);
            }
            break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (!textField && passKey(sender, event)) {
                return true;
            }
            break;
        case QEvent::DragEnter:
        case QEvent::DragMove:
            if (OnDragOver) {
                auto* drag = static_cast<QDragMoveEvent*>(event);
                // Refused beforehand, so a handler that does nothing leaves the drag refused.
                // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both.
                drag->ignore();
                OnDragOver(sender, *drag);
                return true;
            }
            break;
        case QEvent::Drop:
            if (OnDragDrop) {
                OnDragDrop(sender, *static_cast<QDropEvent*>(event));
                return true;
            }
            break;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

void TVNCustomDateTimeNullPicker::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutParts();
}

void TVNCustomDateTimeNullPicker::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        nullLabel_->setEnabled(isEnabled());
    }
}

TVNOnlyTimePicker::TVNOnlyTimePicker(QWidget* parent) : TVNCustomDateTimeNullPicker(parent) {
    // Set before SetKind, which runs layoutParts and there reads shown_.
    shown_ = Shown::TimeOnly;
    SetKind(kTime);
}

// Reads the picker itself, so it gives the picker's time even when hasValue_ is false.
std::int32_t TVNOnlyTimePicker::RLMTime() const {
    return time::rlm().ConvertTimeValueToSecs(timePicker()->Time());
}

void TVNOnlyTimePicker::SetRLMTime(std::int32_t secs) {
    timePicker()->SetTime(time::rlm().ConvertSecsToTimeValue(secs));
    SetHasDateTime(true);
}

TVNRLMDateTimePicker::TVNRLMDateTimePicker(QWidget* parent) : TVNCustomDateTimeNullPicker(parent) {
    shown_ = Shown::Both;
    SetKind(kDateAndTime);
    SetHideCheckbox(true);
    // With neither check box nor label the pickers share the 160 pixels, 80 each.
    resize(160, height());
    auto& scale = time::rlm();
    SetMaxDate(
        scale.ConvertSecsToDateTimeValue(scale.MAkeLongFromString(QStringLiteral("31.12.2099 23:59:59"))));
    SetMinDate(
        scale.ConvertSecsToDateTimeValue(scale.MAkeLongFromString(QStringLiteral("01.01.1995 00:00:00"))));
}

// Without a value DateTime() gives 0, and it is this 0 that is converted.
std::int32_t TVNRLMDateTimePicker::RLMTime() const {
    return time::rlm().ConvertDateTimeValueToSecs(DateTime());
}

void TVNRLMDateTimePicker::SetRLMTime(std::int32_t secs) {
    SetDateTime(time::rlm().ConvertSecsToDateTimeValue(secs));
}

}  // namespace foundation::dialogs
