/*
 * Forwards calls to the foundation library, so callers need none of its headers. The language
 * query and the save notification also cope with an absent service, by falling back to 0 and by
 * doing nothing.
 */
#include "logger/tables/foundation_links.h"

#include "foundation/app/global_notify.h"
#include "foundation/services.h"
#include "foundation/settings/folders.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/program_folder.h"
#include "foundation/text/lang.h"
#include "foundation/util/handles.h"

namespace logger::tables {

namespace {
constexpr int kDeviceConfigurationFolderKind = 11;
}

QString catalogueText(int id, const QString& name) {
    return foundation::text::GetText(id, name);
}

int catalogueLanguage() {
    // Without a language database the texts are the built-in German ones.
    const auto switcher = foundation::text::LangClass().Switcher();
    return switcher ? static_cast<int>(switcher->CurrentLanguage()) : 0;
}

void announceNeedToSave() {
    // Tested before the hub is fetched, so objects marked changed during shutdown do not reach it.
    if (foundation::g_shuttingDown)
        return;
    // Without a hub the announcement is dropped, not kept for later; callers get no sign of it.
    if (auto* hub = foundation::app::GlobalNotify())
        hub->NeedToSave();
}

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
