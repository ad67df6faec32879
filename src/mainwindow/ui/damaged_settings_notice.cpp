/*
 * Builds one translated text from the two paths and gives it to the log and the error output at
 * once, while the message box is left to a zero-length timer.
 */
#include "mainwindow/ui/damaged_settings_notice.h"

#include "foundation/app/user_messages.h"
#include "foundation/dialogs/message_box.h"
#include "foundation/text/lang.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QTimer>

namespace mainwindow::ui {

void noticeDamagedSettings(const QString& file, const QString& keptAs) {
    // Both paths go into a single arg() call, so a "%1" or "%2" inside a file name is not taken
    // for a placeholder.
    const QString text = foundation::text::GetText(0, QStringLiteral("StResSettingsDamaged"))
                             .arg(QDir::toNativeSeparators(file), QDir::toNativeSeparators(keptAs));
    foundation::app::logMessage(text);
    qWarning().noquote() << text;
    // Queued: the box shows once the program's event loop runs.
    QTimer::singleShot(0, QCoreApplication::instance(), [text] {
        namespace fd = foundation::dialogs;
        fd::ShowMessageBoxWithoutWaiting(text, fd::mt::Warning);
    });
}

}  // namespace mainwindow::ui
