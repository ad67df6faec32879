/*
 * Two edits turn text into seconds and back through the shared time::rlm() object. Reading parses
 * the current text afresh, and a text that gives kInvalidTime falls back to the previous value if
 * there is one. Writing passes the number through CheckValue before it is formatted. Both take
 * their key filter from TDTBasis and supply their own sequence of step sizes.
 */
#include "foundation/dialogs/time_spin_edits.h"

#include "foundation/time/rlm.h"
#include "foundation/time/time_scale.h"

#include <QFont>

namespace foundation::dialogs {

namespace {

QFont arial9() {
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(9);
    return f;
}

}  // namespace

TDTBasis::TDTBasis(QWidget* parent) : TMySpinEdit(parent) {
    setFont(arial9());
}

// A disabled editor lets through only control characters other than 8 (backspace) and 13 (return),
// so no key can alter the text. An enabled one takes backspace but still refuses return.
bool TDTBasis::IsValidChar(QChar c) const {
    const char16_t u = c.unicode();
    if (!EditorEnabled()) {
        return u < 32 && u != 8 && u != 13;
    }
    return (u >= '0' && u <= '9') || u == '.' || u == ':' || u == ' ' || (u < 32 && u != 13);
}

TDateTimeSpinEdit::TDateTimeSpinEdit(QWidget* parent) : TDTBasis(parent) {
    setMinValue(time::rlm().MAkeLongFromString(QStringLiteral("01.01.1992 00:00:00")));
    setMaxValue(time::rlm().MAkeLongFromString(QStringLiteral("01.01.2128 00:00:00")));
    setMaxLength(19);
    resize(145, height());
}

std::int32_t TDateTimeSpinEdit::GetValue() const {
    const std::int32_t v = time::rlm().MAkeLongFromString(text());
    if (v != time::kInvalidTime) {
        return v;
    }
    // With a handler present the invalid marker itself goes out, so the caller must be ready for
    // kInvalidTime.
    if (hasValidateHandler()) {
        return v;
    }
    return hasPreviousValue() ? previousValue() : MinValue();
}

void TDateTimeSpinEdit::SetValue(std::int32_t v) {
    if (v == kEmptyValue) {
        setText(QString());
        return;
    }
    setText(time::rlm().ReturnDateTimeString(CheckValue(v)));
}

// Steps climb 1, 60, 3600, 86400; the default branch then keeps 86400 as the largest.
std::int32_t TDateTimeSpinEdit::NextIncrement(std::int32_t current) const {
    switch (current) {
        case 1:
            return 60;
        case 60:
            return 3600;
        default:
            return 86400;
    }
}

TOnlyTimeSpinEdit::TOnlyTimeSpinEdit(QWidget* parent) : TDTBasis(parent) {
    setMinValue(0);
    setMaxValue(86399);
    resize(73, height());
}

std::int32_t TOnlyTimeSpinEdit::GetValue() const {
    const std::int32_t v = time::rlm().MakeZeitLong(text());
    if (v != time::kInvalidTime) {
        return v;
    }
    return hasPreviousValue() ? previousValue() : 0;
}

void TOnlyTimeSpinEdit::SetValue(std::int32_t v) {
    // The empty value becomes 0 here, so midnight is shown rather than a blank field.
    setText(time::rlm().MakeZeitString(CheckValue(v == kEmptyValue ? 0 : v)));
}

std::int32_t TOnlyTimeSpinEdit::NextIncrement(std::int32_t current) const {
    switch (current) {
        case 1:
            return 5;
        case 5:
            return 60;
        default:
            return 300;
    }
}

}  // namespace foundation::dialogs
