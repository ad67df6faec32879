#pragma once
// The program's integer spin edit: a number with 0, 1 or 2 decimals shown, held as an integer in units
// of 10^-floating (12.34 with two decimals is 1234), with bounds, linked neighbours (a start edit
// stays below its end edit), arrows and keys that step faster the longer they are held, and a
// validation event when the user leaves it.

#include "foundation/dialogs/spin_button.h"
#include "foundation/dialogs/validate_event.h"

#include <QLineEdit>
#include <QPointer>

#include <cstdint>

namespace foundation::dialogs {

class TMySpinEdit : public QLineEdit {
    Q_OBJECT
public:
    // No value: the edit shows an empty text (the invalid-time marker of the system time scale).
    static constexpr std::int32_t kEmptyValue = -2145830400;

    explicit TMySpinEdit(QWidget* parent = nullptr);

    std::int32_t MinValue() const { return minValue_; }
    void setMinValue(std::int32_t v) { minValue_ = v; }
    std::int32_t MaxValue() const { return maxValue_; }
    void setMaxValue(std::int32_t v) { maxValue_ = v; }
    std::int32_t Increment() const { return increment_; }
    void setIncrement(std::int32_t v) { increment_ = v; }
    bool EditorEnabled() const { return editorEnabled_; }
    void setEditorEnabled(bool on) { editorEnabled_ = on; }
    bool AutoSelect() const { return autoSelect_; }
    void setAutoSelect(bool on) { autoSelect_ = on; }
    std::int32_t startvalue() const { return startvalue_; }
    void setStartvalue(std::int32_t v) { startvalue_ = v; }
    int floating() const { return floating_; }
    // The shown number stays: the value is rescaled to the new number of decimals (0 to 2).
    void setFloating(int decimals);
    TMySpinEdit* LowerEdit() const { return lowerEdit_; }
    void setLowerEdit(TMySpinEdit* edit) { lowerEdit_ = edit; }
    TMySpinEdit* UpperEdit() const { return upperEdit_; }
    void setUpperEdit(TMySpinEdit* edit) { upperEdit_ = edit; }
    void setOnValidate(TValidate handler) { onValidate_ = std::move(handler); }
    TMySpinButton* button() const { return button_; }

    // The text as a number scaled by 10^floating: the empty value for an empty text, MinValue for a
    // text that is no number (or too large).
    std::int32_t Value() const { return GetValue(); }
    // Remembers the current value as the previous one, shows v, then asks the validation event.
    void setValue(std::int32_t v);
    // The form has been built: the value becomes startvalue.
    void Loaded();

    // The bounds (both equal: none) and the neighbours applied to v; the empty value passes.
    virtual std::int32_t CheckValue(std::int32_t v) const;
    // Whether the text is a number (an empty text is not).
    virtual bool isPossibleText() const;
    virtual std::int32_t GetValue() const;
    virtual void SetValue(std::int32_t v);
    virtual bool IsValidChar(QChar c) const;
    // Acceleration while held: every 60 steps the increment moves one stage 1, 50, 100, 1000, 10000.
    virtual void UpDateCounter();
    virtual void UpClick();
    virtual void DownClick();
    // Start and end of a press of an arrow button or arrow key.
    virtual void OBtnClicked();
    virtual void OBtnReleased();

    bool pressed() const { return pressed_; }

signals:
    // The text changed to a value that the bounds and neighbours leave as it is.
    void OnChange();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

protected:
    // The next stage of the increment while an arrow is held (one stage every 60 steps).
    virtual std::int32_t NextIncrement(std::int32_t current) const;
    bool hasPreviousValue() const { return hasPrevious_; }
    std::int32_t previousValue() const { return previous_; }
    bool hasValidateHandler() const { return static_cast<bool>(onValidate_); }

private:
    void step(std::int32_t sign);
    void pasteChecked(bool selection);
    void setValueQuietly(std::int32_t v);
    void updateMinimumHeight();
    bool readNumber(const QString& text, std::int32_t& value) const;
    std::int64_t scale() const;

    std::int32_t minValue_ = 0;
    std::int32_t maxValue_ = 0;
    std::int32_t increment_ = 1;
    TMySpinButton* button_;
    bool editorEnabled_ = true;
    bool autoSelect_ = true;
    std::int32_t startvalue_ = 0;
    int floating_ = 0;
    std::int32_t previous_ = 0;
    bool hasPrevious_ = false;
    bool changeEvents_ = true;
    QPointer<TMySpinEdit> lowerEdit_;
    QPointer<TMySpinEdit> upperEdit_;
    TValidate onValidate_;
    bool pressed_ = false;
    std::int16_t counter_ = 0;
};

}  // namespace foundation::dialogs
