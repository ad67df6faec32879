#include "mainwindow/ui/save_failure_notice.h"

#include "foundation/app/global_notify.h"
#include "foundation/dialogs/message_box.h"
#include "foundation/dialogs/my_form.h"
#include "foundation/text/lang.h"
#include "foundation/text/write_failure.h"
#include "foundation/util/save_monitor.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QMetaObject>
#include <QPointer>

#include <functional>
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
    QStringList named;  // the files the open notice of failing saves names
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

// The open document is what the user cares for most: it leads, however late it failed (a stamp, an
// export or the log may fail a cycle before it).
QStringList documentFirst(const QStringList& files) {
    const foundation::app::tGlobalNotifyObject* hub = foundation::app::GlobalNotify();
    const QString document = hub ? hub->currentFile() : QString();
    QStringList ordered;
    if (!document.isEmpty() && files.contains(document))
        ordered << document;
    for (const QString& file : files)
        if (file != document)
            ordered << file;
    return ordered;
}

QString failingText(const QStringList& files, const QString& reason) {
    QStringList shown;
    for (const QString& file : documentFirst(files))
        shown << QDir::toNativeSeparators(file);
    return foundation::text::GetText(0, QStringLiteral("StResSavingFails"))
        .arg(shown.join(QStringLiteral("\", \"")), foundation::text::writeFailureReason(reason),
             foundation::text::writeFailureAdvice(reason));
}

// The text log may be among the files that cannot be written: the session's journal gets what the
// notice says from the error output, also where nobody is at the screen.
void tellErrorOutput(const QString& text) {
    qWarning().noquote() << text;
}

void showNotice(const SaveState& state) {
    QString text;
    if (!state.failing) {
        text = foundation::text::GetText(0, QStringLiteral("StResSavingWorksAgain"))
                   .arg(QDir::toNativeSeparators(state.path));
    } else {
        // Every file that failed by now is named, not only the first: a small stamp may have failed a
        // moment before the document, which is what the user cares for.
        QStringList& files = queue().named;
        files = foundation::util::takeUntoldFailures();
        if (files.isEmpty())
            files << state.path;
        text = failingText(files, state.reason);
        tellErrorOutput(text);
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

// A file that fails while the notice of failing saves is open goes into that notice (a start on a
// full disk fails its files one after another), so the user reads of all of them in one box. Once
// that notice is answered, a document that fails later is named by the warning of its failed save.
void nameInOpenNotice() {
    NoticeQueue& q = queue();
    if (!q.shown || !q.shown->failing || !g_openNotice)
        return;
    const QStringList files = foundation::util::takeUntoldFailures();
    if (files.isEmpty())
        return;
    q.named += files;
    const QString text = failingText(q.named, q.shown->reason);
    tellErrorOutput(text);
    fd::SetMessageDialogText(g_openNotice, text);
}

// Writers run on every thread; the notice changes on the main thread, after the writer's work.
void onMainThread(std::function<void()> work) {
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}

}  // namespace

void wireSaveFailureNotice() {
    foundation::util::setSaveStateListener([](const SaveState& state) { onMainThread([state] { present(state); }); });
    foundation::util::setFurtherFailureListener([](const QString&) { onMainThread(nameInOpenNotice); });
    // Files that failed before anyone listened (the start's first writes into a read-only folder) are
    // told as a failure that comes now; the files failing after them join that notice.
    if (const SaveState now = foundation::util::saveState(); now.failing)
        onMainThread([now] { present(now); });
}

void unwireSaveFailureNotice() {
    foundation::util::setSaveStateListener({});
    foundation::util::setFurtherFailureListener({});
}

}  // namespace mainwindow::ui
