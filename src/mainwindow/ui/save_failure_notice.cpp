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

#include <memory>
#include <optional>

namespace mainwindow::ui {
namespace {

namespace fd = foundation::dialogs;
using foundation::util::SaveState;

// The box open now: news that the state changed closes it, so that no stale box stays open while the
// next one waits behind it.
QPointer<fd::TMyForm> g_openNotice;

void present(const SaveState& state);

// One notice at a time: a change that comes while a notice is open closes it and is shown next, only
// the latest state and only when it differs from the one just shown. The notice does not wait for its
// answer: the writer that failed may be inside a step that waits itself (the configuration check of a
// start), which must go on, so that the main window shows and the measurement runs meanwhile.
struct NoticeQueue {
    std::optional<SaveState> shown;
    std::optional<SaveState> waiting;
};

NoticeQueue& queue() {
    static NoticeQueue instance;
    return instance;
}

void answered() {
    NoticeQueue& q = queue();
    std::optional<SaveState> next;
    if (q.waiting && q.shown && q.waiting->failing != q.shown->failing)
        next = q.waiting;
    q.shown.reset();
    q.waiting.reset();
    if (next)
        present(*next);
}

void showNotice(const SaveState& state) {
    using foundation::text::GetText;
    QString text;
    if (!state.failing) {
        text = GetText(0, QStringLiteral("StResSavingWorksAgain")).arg(QDir::toNativeSeparators(state.path));
    } else {
        // Every file that failed by now is named, not only the first: a small stamp may have failed a
        // moment before the document, which is what the user cares for.
        QStringList files = foundation::util::takeUntoldFailures();
        if (files.isEmpty())
            files << state.path;
        for (QString& file : files)
            file = QDir::toNativeSeparators(file);
        text = GetText(0, QStringLiteral("StResSavingFails"))
                   .arg(files.join(QStringLiteral("\", \"")), foundation::text::writeFailureReason(state.reason),
                        foundation::text::writeFailureAdvice(state.reason));
    }
    fd::TMyForm* box =
        fd::CreateMessageDialog(text, state.failing ? fd::mt::Error : fd::mt::Information, fd::mb::OK).release();
    g_openNotice = box;
    box->setWindowModality(Qt::ApplicationModal);
    QObject::connect(box, &QDialog::finished, box, [box] {
        box->deleteLater();
        answered();
    });
    if (state.failing)
        QApplication::beep();
    box->show();
}

void present(const SaveState& state) {
    NoticeQueue& q = queue();
    // A notice that went without an answer (closed with the program's windows) holds up no other.
    if (q.shown && g_openNotice) {
        q.waiting = state;
        if (q.shown->failing != state.failing)
            g_openNotice->done(fd::mr::OK);
        return;
    }
    q.shown = state;
    showNotice(state);
}

}  // namespace

void wireSaveFailureNotice() {
    foundation::util::setSaveStateListener([](const SaveState& state) {
        // Writers run on every thread; the message shows on the main thread, after the writer's work.
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            return;
        QMetaObject::invokeMethod(
            app, [state] { present(state); }, Qt::QueuedConnection);
    });
}

void unwireSaveFailureNotice() {
    foundation::util::setSaveStateListener({});
}

}  // namespace mainwindow::ui
