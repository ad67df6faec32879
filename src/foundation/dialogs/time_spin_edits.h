#pragma once
// Spin edits on the system time scale: a date and time, and a time of day. Their text is never reset
// to the minimum when the user leaves them; a text that is no time reads as the previous value, or as
// the invalid-time marker when a validation handler is there to reject it.

#include "foundation/dialogs/spin_edit.h"

namespace foundation::dialogs {

class TDTBasis : public TMySpinEdit {
    Q_OBJECT
public:
    explicit TDTBasis(QWidget* parent = nullptr);
    bool isPossibleText() const override { return false; }
    bool IsValidChar(QChar c) const override;
};

// Seconds of the system time scale shown as "dd.mm.yyyy hh:nn:ss", from 01.01.1992 to 01.01.2128.
class TDateTimeSpinEdit : public TDTBasis {
    Q_OBJECT
public:
    explicit TDateTimeSpinEdit(QWidget* parent = nullptr);
    std::int32_t GetValue() const override;
    void SetValue(std::int32_t v) override;

protected:
    std::int32_t NextIncrement(std::int32_t current) const override;  // 1, 60, 3600, 86400
};

// Seconds of a day (0 to 86399) shown as "hh:nn:ss".
class TOnlyTimeSpinEdit : public TDTBasis {
    Q_OBJECT
public:
    explicit TOnlyTimeSpinEdit(QWidget* parent = nullptr);
    std::int32_t GetValue() const override;
    void SetValue(std::int32_t v) override;

protected:
    std::int32_t NextIncrement(std::int32_t current) const override;  // 1, 5, 60, 300
};

}  // namespace foundation::dialogs
