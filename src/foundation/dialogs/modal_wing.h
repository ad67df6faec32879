#pragma once
// A window that must stay usable while a modal dialog blocks every other window (the log window, the
// modem monitor) puts itself under the dialog's wing: Qt exempts the dialog's transient children from
// the block. Once the dialog is hidden the window is on its own again.

#include <QMetaObject>

class QEvent;
class QWidget;

namespace foundation::dialogs {

class ModalWing {
public:
    // Called from the window's event(); acts on QEvent::WindowBlocked only.
    void follow(QWidget& window, const QEvent& event);

private:
    QMetaObject::Connection watch_;
};

}  // namespace foundation::dialogs
