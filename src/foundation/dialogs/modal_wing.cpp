/*
 * Hangs a blocked window under the modal dialog as its transient child and lets it go when the
 * dialog is hidden.
 */
#include "foundation/dialogs/modal_wing.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace foundation::dialogs {

void ModalWing::follow(QWidget& window, const QEvent& event) {
    if (event.type() != QEvent::WindowBlocked) {
        return;
    }
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || modal == &window || window.windowHandle() == nullptr ||
        modal->windowHandle() == nullptr) {
        return;
    }
    QWindow* dialog = modal->windowHandle();
    window.windowHandle()->setTransientParent(dialog);
    // A dialog opened over another takes over: only the newest is watched.
    QObject::disconnect(watch_);
    QWidget* own = &window;
    watch_ = QObject::connect(dialog, &QWindow::visibleChanged, own, [own, dialog](bool visible) {
        if (visible) {
            return;
        }
        // Not while the dialog is still going: the parent is let go once its hiding is done.
        QTimer::singleShot(0, own, [own, dialog] {
            // By now a later dialog may have become the parent; then it is left alone.
            if (own->windowHandle() && own->windowHandle()->transientParent() == dialog) {
                own->windowHandle()->setTransientParent(nullptr);
            }
        });
    });
}

}  // namespace foundation::dialogs
