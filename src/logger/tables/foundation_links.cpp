#include "logger/tables/foundation_links.h"

#include "foundation/settings/folders.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/program_folder.h"
#include "foundation/util/handles.h"

namespace logger::tables {

namespace {
constexpr int kDeviceConfigurationFolderKind = 11;
}

// Interim bodies until the catalogue and the notification hub of the foundation library are in
// place; each is one call there.
QString catalogueText(int /*id*/, const QString& name) {
    return name;
}

int catalogueLanguage() {
    return 0;
}

void announceNeedToSave() {}

QString programFolder() {
    return foundation::settings::programmPfad();
}

QString deviceConfigurationFolder() {
    return foundation::settings::welcherPfad(kDeviceConfigurationFolderKind, true);
}

std::int32_t nextDeviceHandle() {
    return foundation::util::GetDeviceHandle();
}

bool readSettingBool(const QString& section, const QString& key, bool defaultValue) {
    return foundation::settings::ReadIniBoolean(section, key, defaultValue);
}

}  // namespace logger::tables
