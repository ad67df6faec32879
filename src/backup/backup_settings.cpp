/*
 * Reads and writes the module's settings, one key each in a shared section. Nothing is cached
 * here, so each call goes back to the ini functions.
 */
#include "backup/backup_settings.h"

#include "foundation/settings/ini.h"
#include "foundation/settings/program_folder.h"

namespace backup::settings {
namespace {

const QString kSection = QStringLiteral("SYSTEM");

}  // namespace

std::int16_t priority() {
    return foundation::settings::ReadIniInteger(kSection, QStringLiteral("Priority"), 1);
}

bool stopped() {
    return foundation::settings::ReadIniBoolean(kSection, QStringLiteral("Stopped"), false);
}

// Only stores the flag; a copy already running is ended through TFileTransfer::StopCopy.
void setStopped(bool value) {
    foundation::settings::WriteIniBoolean(kSection, QStringLiteral("Stopped"), value);
}

// The default is computed on each call, so it follows the current program folder.
QString backupPath() {
    return foundation::settings::ReadIniString(kSection, QStringLiteral("PATH"),
                                               foundation::settings::programmPfad());
}

void setBackupPath(const QString& folder) {
    foundation::settings::WriteIniString(kSection, QStringLiteral("PATH"), folder);
}

}  // namespace backup::settings
