#include "mainwindow/ui/read_only_settings_notice.h"

#include "foundation/dialogs/message_box.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/program_folder.h"
#include "foundation/text/lang.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>

namespace mainwindow::ui {

void noticeReadOnlySettings() {
    const foundation::settings::IniFile settings(foundation::settings::returnIniFile());
    if (settings.writable())
        return;
    // Queued: a restart after an interruption measures first, whether or not the box is answered.
    QTimer::singleShot(0, QCoreApplication::instance(), [file = settings.resolvedPath()] {
        namespace fd = foundation::dialogs;
        fd::ShowMessageBox(
            foundation::text::GetText(0, QStringLiteral("StResSettingsReadOnly")).arg(QDir::toNativeSeparators(file)),
            fd::mt::Warning, fd::mb::OK, false, 0);
    });
}

}  // namespace mainwindow::ui
