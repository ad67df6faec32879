#include "mainwindow/ui/save_failure_notice.h"

#include "foundation/dialogs/message_box.h"
#include "foundation/text/lang.h"
#include "foundation/util/save_monitor.h"

#include <QCoreApplication>
#include <QDir>
#include <QMetaObject>

#include <optional>

namespace mainwindow::ui {
namespace {

namespace fd = foundation::dialogs;
using foundation::util::SaveState;

void showNotice(const SaveState& state) {
    using foundation::text::GetText;
    if (!state.failing) {
        fd::ShowMessageBox(
            GetText(0, QStringLiteral("StResSavingWorksAgain")).arg(QDir::toNativeSeparators(state.path)),
            fd::mt::Information, fd::mb::OK, false, 0);
        return;
    }
    // Every file that failed by now is named, not only the first: a small stamp may have failed a
    // moment before the document, which is what the user cares for.
    QStringList files = foundation::util::takeUntoldFailures();
    if (files.isEmpty())
        files << state.path;
    for (QString& file : files)
        file = QDir::toNativeSeparators(file);
    fd::ShowMessageBox(GetText(0, QStringLiteral("StResSavingFails"))
                           .arg(files.join(QStringLiteral("\", \"")), state.reason),
                       fd::mt::Error, fd::mb::OK, true, 0);
}

// One notice at a time: a change that comes while a notice is open waits until it is closed, and only
// the latest state is then shown, when it differs from the one the user has just read. A notice inside
// the event loop of another would pile windows up while the disk fills and empties.
struct NoticeQueue {
    bool showing = false;
    std::optional<SaveState> waiting;
};

NoticeQueue& queue() {
    static NoticeQueue instance;
    return instance;
}

void present(const SaveState& state) {
    NoticeQueue& q = queue();
    if (q.showing) {
        q.waiting = state;
        return;
    }
    q.showing = true;
    std::optional<SaveState> next = state;
    while (next) {
        const SaveState shown = *next;
        q.waiting.reset();
        showNotice(shown);
        next.reset();
        if (q.waiting && q.waiting->failing != shown.failing)
            next = q.waiting;
    }
    q.waiting.reset();
    q.showing = false;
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
