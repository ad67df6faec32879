/*
 * Edits a fixed-point number as text: the text is the only store of the value, which is parsed
 * anew on each reading. Arrow buttons and step keys both go through step, which picks the
 * increment, adds it and calls setValue. Typed and pasted input is filtered on the way in, but
 * bounds and neighbours are applied to typed text only when the user leaves the edit. Leaving
 * corrects the text first, then asks the validation handler, and a refusal brings the focus back.
 * Code that changes the text without reporting it must switch changeEvents_ off meanwhile.
 */
#include "foundation/dialogs/spin_edit.h"

#include "foundation/dialogs/form_helpers.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>

namespace foundation::dialogs {
namespace {

constexpr int kSpinButtonWidth = 15;

bool isStepKey(int key, bool up) {
    return up ? (key == Qt::Key_Up || key == Qt::Key_PageUp)
              : (key == Qt::Key_Down || key == Qt::Key_PageDown);
}

// An empty decimal point from the locale falls back to a full stop, so front() is not called on an
// empty string.
QChar decimalPoint() {
    const QString point = QLocale().decimalPoint();
    return point.isEmpty() ? QLatin1Char('.') : point.front();
}

}  // namespace

TMySpinEdit::TMySpinEdit(QWidget* parent) : QLineEdit(parent), button_(new TMySpinButton(this)) {
    // The arrows hand the focus to the edit and take none themselves, so clicking them does not
    // count as leaving it.
    button_->setFocusControl(this);
    button_->setFocusPolicy(Qt::NoFocus);
    button_->resize(kSpinButtonWidth, 17);
    setTextMargins(0, 0, kSpinButtonWidth + 2, 0);
    setAcceptDrops(false);
    connect(button_, &TMySpinButton::OnUpClick, this, &TMySpinEdit::UpClick);
    connect(button_, &TMySpinButton::OnDownClick, this, &TMySpinEdit::DownClick);
    connect(button_, &TMySpinButton::OnButtonClicked, this, &TMySpinEdit::OBtnClicked);
    connect(button_, &TMySpinButton::OnButtonReleased, this, &TMySpinEdit::OBtnReleased);
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (changeEvents_) {
            const std::int32_t v = Value();
            // Text that is out of bounds while being typed stays silent: with bounds 1 to 10,
            // typing 50 emits nothing until the value is corrected on leaving.
            if (CheckValue(v) == v) {
                emit OnChange();
            }
        }
    });
    updateMinimumHeight();
    SetValue(0);
}

std::int64_t TMySpinEdit::scale() const {
    std::int64_t s = 1;
    for (int i = 0; i < floating_; ++i) {
        s *= 10;
    }
    return s;
}

bool TMySpinEdit::readNumber(const QString& raw, std::int32_t& value) const {
    QString text = raw;
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma >= 0) {
        text[comma] = QLatin1Char('.');
    }
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (!ok || !std::isfinite(number)) {
        return false;
    }
    const double scaled = std::nearbyint(number * static_cast<double>(scale()));
    // The range is tested while the number is still a double, because converting one that does not
    // fit is undefined. On failure, value is left untouched.
    if (scaled < std::numeric_limits<std::int32_t>::min() ||
        scaled > std::numeric_limits<std::int32_t>::max()) {
        return false;
    }
    value = static_cast<std::int32_t>(scaled);
    return true;
}

std::int32_t TMySpinEdit::GetValue() const {
    if (text().isEmpty()) {
        return kEmptyValue;
    }
    std::int32_t v = 0;
    return readNumber(text(), v) ? v : minValue_;
}

bool TMySpinEdit::isPossibleText() const {
    std::int32_t v = 0;
    return !text().isEmpty() && readNumber(text(), v);
}

void TMySpinEdit::setValue(std::int32_t v) {
    // Read before SetValue replaces the text, from which the old value comes.
    previous_ = Value();
    hasPrevious_ = true;
    SetValue(v);
    if (onValidate_) {
        bool valid = true;
        onValidate_(this, valid);
    }
}

void TMySpinEdit::SetValue(std::int32_t v) {
    if (v == kEmptyValue) {
        setText(QString());
        return;
    }
    // The value shown may differ from the one passed in. With two decimals, 1234 becomes "12.34",
    // then gets the locale's decimal point.
    v = CheckValue(v);
    QString shown = QString::number(static_cast<double>(v) / static_cast<double>(scale()), 'f', floating_);
    shown.replace(QLatin1Char('.'), decimalPoint());
    setText(shown);
}

std::int32_t TMySpinEdit::CheckValue(std::int32_t v) const {
    if (v == kEmptyValue) {
        return v;
    }
    if (maxValue_ != minValue_) {
        // min and max sort the bounds, since std::clamp needs them in order.
        v = std::clamp(v, std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
    }
    if (lowerEdit_) {
        const std::int32_t lower = lowerEdit_->Value();
        // Pushes v just above the lower neighbour: with 5 there, 3 becomes 6. The limit test keeps
        // lower + 1 from overflowing. The upper neighbour is applied last and so has the final
        // word.
        if (lower >= v && lower < std::numeric_limits<std::int32_t>::max()) {
            v = lower + 1;
        }
    }
    if (upperEdit_) {
        const std::int32_t upper = upperEdit_->Value();
        if (v >= upper && upper > std::numeric_limits<std::int32_t>::min()) {
            v = upper - 1;
        }
    }
    return v;
}

void TMySpinEdit::setFloating(int decimals) {
    decimals = std::clamp(decimals, 0, 2);
    // Value and scale must be read before floating_ changes, as both depend on it.
    const std::int32_t v = Value();
    const std::int64_t oldScale = scale();
    floating_ = decimals;
    if (v == kEmptyValue) {
        SetValue(v);
        return;
    }
    // Going from two decimals to one turns 1234 into 123, as the division cuts off the rest. Going
    // from none to two turns 12 into 1200. The bounds are not rescaled.
    const std::int64_t rescaled = static_cast<std::int64_t>(v) * scale() / oldScale;
    SetValue(static_cast<std::int32_t>(std::clamp<std::int64_t>(
        rescaled, std::numeric_limits<std::int32_t>::min() + 1, std::numeric_limits<std::int32_t>::max())));
}

void TMySpinEdit::Loaded() {
    // Goes through setValue, so the validation handler is asked about the start value too.
    setValue(startvalue_);
}

bool TMySpinEdit::IsValidChar(QChar c) const {
    const char16_t u = c.unicode();
    // Control characters other than carriage return pass, so that editing shortcuts reach the line
    // edit. With the editor disabled, backspace and everything printable is refused.
    bool valid = c == QLatin1Char('+') || c == QLatin1Char('-') || (u >= '0' && u <= '9') ||
                 c == decimalPoint() || (u < 32 && u != 13);
    if (!editorEnabled_ && (u == 8 || u >= 32)) {
        valid = false;
    }
    return valid;
}

std::int32_t TMySpinEdit::NextIncrement(std::int32_t current) const {
    switch (current) {
        case 1:
            return 50;
        case 50:
            return 100;
        case 100:
            return 1000;
        case 1000:
            return 10000;
        // Increments outside the stages, and the last stage of 10000, stay as they are.
        default:
            return current;
    }
}

void TMySpinEdit::UpDateCounter() {
    if (!pressed_) {
        return;
    }
    // Steps 1 to 60 of a hold use the first increment. The 61st finds the counter at 60, resets it
    // and already moves by 50.
    if (counter_ >= 60) {
        counter_ = 0;
        increment_ = NextIncrement(increment_);
    }
    ++counter_;
}

void TMySpinEdit::step(std::int32_t sign) {
    if (isReadOnly()) {
        QApplication::beep();
        return;
    }
    UpDateCounter();
    const std::int32_t v = Value();
    const std::int64_t delta = static_cast<std::int64_t>(sign) * increment_;
    // The empty value is a marker and not a number to add to, so the first step counts from zero.
    if (v == kEmptyValue) {
        setValue(static_cast<std::int32_t>(delta));
        return;
    }
    // Summed in 64 bits: a step beyond the 32-bit range stops at its end.
    const std::int64_t next = std::clamp<std::int64_t>(static_cast<std::int64_t>(v) + delta,
                                                       std::numeric_limits<std::int32_t>::min() + 1,
                                                       std::numeric_limits<std::int32_t>::max());
    setValue(static_cast<std::int32_t>(next));
}

void TMySpinEdit::UpClick() {
    step(1);
}
void TMySpinEdit::DownClick() {
    step(-1);
}

void TMySpinEdit::OBtnClicked() {
    // A held key calls this on each repeat. Without the test, the counter would start over every
    // time and the steps would never grow.
    if (!pressed_) {
        pressed_ = true;
        counter_ = 0;
        increment_ = 1;
    }
}

void TMySpinEdit::OBtnReleased() {
    pressed_ = false;
    counter_ = 0;
    increment_ = 1;
}

// Leaving corrects the value without asking the validation event: it is asked once afterwards.
void TMySpinEdit::setValueQuietly(std::int32_t v) {
    changeEvents_ = false;
    SetValue(v);
    changeEvents_ = true;
}

void TMySpinEdit::pasteChecked(bool selection) {
    if (!editorEnabled_ || isReadOnly()) {
        return;
    }
    // The pasted text can only be judged once merged with what is there, so it is inserted first
    // and the old value is put back if the result is no number.
    const std::int32_t before = Value();
    const QString pasted =
        QGuiApplication::clipboard()->text(selection ? QClipboard::Selection : QClipboard::Clipboard);
    insert(pasted);
    if (!isPossibleText()) {
        SetValue(before);
        hasPrevious_ = false;
    }
}

void TMySpinEdit::keyPressEvent(QKeyEvent* event) {
    if (isStepKey(event->key(), true) || isStepKey(event->key(), false)) {
        // Marks the press before stepping, as UpDateCounter counts only while pressed_ is set.
        OBtnClicked();
        isStepKey(event->key(), true) ? UpClick() : DownClick();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        pasteChecked(false);
        return;
    }
    // Cut needs its own test, because the control character it sends passes IsValidChar.
    if (event->matches(QKeySequence::Cut) && (!editorEnabled_ || isReadOnly())) {
        return;
    }
    for (QChar c : event->text()) {
        // Carriage return is let through so that the line edit still handles the Enter key. One
        // bad character drops the whole key event.
        if (c != QLatin1Char('\r') && !IsValidChar(c)) {
            QApplication::beep();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void TMySpinEdit::keyReleaseEvent(QKeyEvent* event) {
    // A held key repeats as release and press pairs; only the real release ends the press.
    if ((isStepKey(event->key(), true) || isStepKey(event->key(), false)) && !event->isAutoRepeat()) {
        OBtnReleased();
        return;
    }
    QLineEdit::keyReleaseEvent(event);
}

void TMySpinEdit::mouseReleaseEvent(QMouseEvent* event) {
    // The middle button pastes the selection on X11: the same rules as any paste.
    if (event->button() == Qt::MiddleButton) {
        pasteChecked(true);
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TMySpinEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    const bool editable = editorEnabled_ && !isReadOnly();
    for (QAction* action : menu->actions()) {
        if (action->objectName() == QLatin1String("edit-paste")) {
            // The standard paste would skip the check, so its connection is removed before
            // pasteChecked takes its place. Its own enabled state still counts, which keeps it
            // grey when there is nothing to paste.
            action->disconnect();
            action->setEnabled(editable && action->isEnabled());
            connect(action, &QAction::triggered, this, [this] { pasteChecked(false); });
        } else if (action->objectName() == QLatin1String("edit-cut")) {
            action->setEnabled(editable && action->isEnabled());
        }
    }
    // popup returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TMySpinEdit::focusInEvent(QFocusEvent* event) {
    // After a refused validation the flag is still set, so previous_ keeps the value from before
    // the first attempt.
    if (!hasPrevious_) {
        previous_ = Value();
        hasPrevious_ = true;
    }
    QLineEdit::focusInEvent(event);
    // A mouse click places the cursor, which selecting everything would undo.
    if (autoSelect_ && !(QApplication::mouseButtons() & Qt::LeftButton)) {
        selectAll();
    }
}

void TMySpinEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (!userLeaves(event->reason())) {
        return;
    }
    // An empty text or a lone "-" becomes the minimum. With bounds 1 to 10, a typed 50 is cut to
    // 10 below, with a single OnChange.
    if (!isPossibleText()) {
        setValueQuietly(minValue_);
        emit OnChange();
    }
    const std::int32_t v = Value();
    if (CheckValue(v) != v) {
        setValueQuietly(CheckValue(v));
        emit OnChange();
    }
    bool valid = true;
    if (onValidate_) {
        onValidate_(this, valid);
    }
    if (valid) {
        hasPrevious_ = false;
    } else {
        // Waits until the current focus change is over before taking the focus back. With this as
        // context, the call is dropped if the edit is deleted first.
        QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
    }
}

void TMySpinEdit::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    // Sits inside the frame at the right edge: with width 100 and frame 2, the button starts at x
    // = 83.
    button_->setGeometry(width() - frame - kSpinButtonWidth, frame, kSpinButtonWidth, height() - 2 * frame);
}

void TMySpinEdit::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        updateMinimumHeight();
    }
}

void TMySpinEdit::updateMinimumHeight() {
    const int fontHeight = fontMetrics().height();
    const int systemHeight = QFontMetrics(QApplication::font()).height();
    const int border = 1;
    // With both fonts 16 high this gives 16 + 4 + 4 + 2 = 26. For a larger edit font, the extra
    // quarter is limited by the application font's height.
    setMinimumHeight(fontHeight + std::min(systemHeight, fontHeight) / 4 + 4 * border + 2);
}

}  // namespace foundation::dialogs
