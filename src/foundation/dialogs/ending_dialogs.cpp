#include "foundation/dialogs/ending_dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>

namespace foundation::dialogs {

EndingDialogs::EndingDialogs() {
    if (qApp)
        qApp->installEventFilter(this);
}

EndingDialogs::~EndingDialogs() {
    if (qApp)
        qApp->removeEventFilter(this);
}

void EndingDialogs::endNow() {
    ending_ = true;
    // Topmost first: a box that a dialog opened goes before that dialog, as a user would close them.
    QList<QPointer<QDialog>> open;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(window);
        if (dialog && dialog->isVisible() && isQuestion(*dialog))
            open.prepend(dialog);
    }
    if (QWidget* top = QApplication::activeModalWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(top); dialog && open.removeAll(dialog) > 0)
            open.prepend(dialog);
    }
    for (const QPointer<QDialog>& dialog : open) {
        if (dialog)
            cancel(*dialog);
    }
}

bool EndingDialogs::eventFilter(QObject* object, QEvent* event) {
    if (ending_ && event->type() == QEvent::Show && object->isWidgetType()) {
        auto* dialog = qobject_cast<QDialog*>(object);
        if (dialog && dialog->isWindow() && isQuestion(*dialog)) {
            // After the show: the dialog's own event loop takes the cancel.
            QTimer::singleShot(0, dialog, [dialog] { cancel(*dialog); });
        }
    }
    return QObject::eventFilter(object, event);
}

bool EndingDialogs::isQuestion(const QDialog& dialog) {
    return dialog.windowModality() != Qt::NonModal && !qobject_cast<const QProgressDialog*>(&dialog);
}

void EndingDialogs::cancel(QDialog& dialog) {
    if (!dialog.isVisible())
        return;
    dialog.reject();
    // A dialog whose cancel asks first (and that question was cancelled too) still goes.
    if (dialog.isVisible())
        dialog.QDialog::done(QDialog::Rejected);
}

}  // namespace foundation::dialogs
