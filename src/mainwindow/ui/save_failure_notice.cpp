#include "mainwindow/ui/save_failure_notice.h"

#include "foundation/dialogs/message_box.h"
#include "foundation/text/lang.h"
#include "foundation/util/save_monitor.h"

#include <QCoreApplication>
#include <QDir>
#include <QMetaObject>

namespace mainwindow::ui {

void wireSaveFailureNotice() {
    foundation::util::setSaveStateListener([](const foundation::util::SaveState& state) {
        // Writers run on every thread; the message shows on the main thread, after the writer's work.
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            return;
        QMetaObject::invokeMethod(
            app,
            [state] {
                using foundation::text::GetText;
                namespace fd = foundation::dialogs;
                const QString file = QDir::toNativeSeparators(state.path);
                if (state.failing) {
                    fd::ShowMessageBox(GetText(0, QStringLiteral("StResSavingFails")).arg(file, state.reason),
                                       fd::mt::Error, fd::mb::OK, true, 0);
                } else {
                    fd::ShowMessageBox(GetText(0, QStringLiteral("StResSavingWorksAgain")).arg(file),
                                       fd::mt::Information, fd::mb::OK, false, 0);
                }
            },
            Qt::QueuedConnection);
    });
}

void unwireSaveFailureNotice() {
    foundation::util::setSaveStateListener({});
}

}  // namespace mainwindow::ui
