#include "mainwindow/ui/read_only_settings_notice.h"

#include "foundation/dialogs/message_box.h"
#include "foundation/dialogs/my_form.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/program_folder.h"
#include "foundation/settings/settings_hold.h"
#include "mainwindow/program/program_flags.h"
#include "mainwindow/program/status_texts.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>

namespace mainwindow::ui {
namespace {

// Modal, but without an event loop of its own: opened while other work waits in a loop of its own (the
// measurement start of a restart after an interruption compares the loggers' tables in such a wait),
// a box with its own loop would hold that work until the user answers.
void showNotice(const QString& file, const QString& reason) {
    namespace fd = foundation::dialogs;
    fd::TMyForm* box =
        fd::CreateMessageDialog(refusedSettingsText(file, reason), fd::mt::Warning, fd::mb::OK).release();
    box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(box, &QDialog::finished, box, &QObject::deleteLater);
    box->setWindowModality(Qt::ApplicationModal);
    box->show();
}

}  // namespace

SettingsHold::SettingsHold() {
    namespace fs = foundation::settings;
    // Queued, and from any thread: a restart after an interruption measures first, whether or not the
    // box is answered; a job instance shows no box.
    fs::holdRefusedSettings(fs::returnIniFile(), [](const QString& file, const QString& reason) {
        QTimer::singleShot(0, QCoreApplication::instance(), [file, reason] {
            if (!jobInstance())
                showNotice(file, reason);
        });
    });
}

SettingsHold::~SettingsHold() {
    foundation::settings::stopHoldingRefusedSettings();
}

void noticeReadOnlySettings() {
    if (!foundation::settings::IniFile(foundation::settings::returnIniFile()).writable())
        foundation::settings::tellRefusedSettingsOnce();
}

}  // namespace mainwindow::ui
