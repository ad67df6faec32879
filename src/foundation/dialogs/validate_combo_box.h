#pragma once
// A combo box that checks its selection when the user leaves it, if the selection changed since the
// user entered it; a rejected selection keeps the focus in the box.

#include "foundation/dialogs/validate_event.h"

#include <QComboBox>

namespace foundation::dialogs {

class TValidateComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TValidateComboBox(QWidget* parent = nullptr);

    void setOnValidate(TValidate handler) { onValidate_ = std::move(handler); }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int entryIndex_ = -1;
    bool entered_ = false;
    TValidate onValidate_;
};

}  // namespace foundation::dialogs
