#include "mainwindow/ui/save_failure_notice.h"

#include "foundation/dialogs/message_box.h"
#include "foundation/dialogs/my_form.h"
#include "foundation/text/lang.h"
#include "foundation/text/write_failure.h"
#include "foundation/util/save_monitor.h"

#include <QApplication>
#include <QDir>
#include <QMetaObject>
#include <QPointer>

namespace mainwindow::ui {
namespace {

namespace fd = foundation::dialogs;

// The box of the state before: a notice that saving works again closes the error box it answers (and
// a new failure the box that said all was well), so that no stale box stays open under the new one.
QPointer<fd::TMyForm> g_openNotice;

void showNotice(const foundation::util::SaveState& state) {
    using foundation::text::GetText;
    const QString file = QDir::toNativeSeparators(state.path);
    const QString text =
        state.failing ? GetText(0, QStringLiteral("StResSavingFails"))
                            .arg(file, foundation::text::writeFailureReason(state.reason),
                                 foundation::text::writeFailureAdvice(state.reason))
                      : GetText(0, QStringLiteral("StResSavingWorksAgain")).arg(file);
    if (g_openNotice)
        g_openNotice->done(fd::mr::OK);
    std::unique_ptr<fd::TMyForm> box =
        fd::CreateMessageDialog(text, state.failing ? fd::mt::Error : fd::mt::Information, fd::mb::OK);
    g_openNotice = box.get();
    if (state.failing)
        QApplication::beep();
    box->exec();
}

}  // namespace

void wireSaveFailureNotice() {
    foundation::util::setSaveStateListener([](const foundation::util::SaveState& state) {
        // Writers run on every thread; the message shows on the main thread, after the writer's work.
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            return;
        QMetaObject::invokeMethod(app, [state] { showNotice(state); }, Qt::QueuedConnection);
    });
}

void unwireSaveFailureNotice() {
    foundation::util::setSaveStateListener({});
}

}  // namespace mainwindow::ui
