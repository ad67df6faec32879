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

#include <optional>
#include <utility>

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

// Touched on the main thread only: a refusal on another thread comes here through the event loop.
struct SettingsHold::Notices {
    bool mayShow = true;
    std::optional<std::pair<QString, QString>> waiting;  // file and reason
};

SettingsHold::SettingsHold(Notice notice) : notices_(std::make_shared<Notices>()) {
    notices_->mayShow = notice == Notice::ShowsAtOnce;
    namespace fs = foundation::settings;
    // Queued, and from any thread: a restart after an interruption measures first, whether or not the
    // box is answered; a job instance shows no box.
    fs::holdRefusedSettings(fs::returnIniFile(),
                            [notices = std::weak_ptr<Notices>(notices_)](const QString& file, const QString& reason) {
                                QTimer::singleShot(0, QCoreApplication::instance(), [notices, file, reason] {
                                    const std::shared_ptr<Notices> held = notices.lock();
                                    if (!held || jobInstance())
                                        return;
                                    if (held->mayShow)
                                        showNotice(file, reason);
                                    else
                                        held->waiting.emplace(file, reason);
                                });
                            });
}

SettingsHold::~SettingsHold() {
    foundation::settings::stopHoldingRefusedSettings();
}

void SettingsHold::showNotices() {
    notices_->mayShow = true;
    if (const auto waiting = std::exchange(notices_->waiting, std::nullopt))
        QTimer::singleShot(0, QCoreApplication::instance(), [waiting] {
            if (!jobInstance())
                showNotice(waiting->first, waiting->second);
        });
}

void noticeReadOnlySettings() {
    if (!foundation::settings::IniFile(foundation::settings::returnIniFile()).writable())
        foundation::settings::tellRefusedSettingsOnce();
}

}  // namespace mainwindow::ui
