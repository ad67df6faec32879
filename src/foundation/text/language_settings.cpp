#include "foundation/text/language_settings.h"

#include "foundation/settings/ini.h"

#include <QDebug>

#include <exception>

namespace foundation::text {
namespace {
const QString kSection = QStringLiteral("Language");
}  // namespace

QString readLanguageSetting(const QString& iniFile, const QString& key, const QString& defaultValue) {
    return settings::fReadIniString(iniFile, kSection, key, defaultValue);
}

void writeLanguageSetting(const QString& iniFile, const QString& key, const QString& value) {
    try {
        settings::fWriteIniString(iniFile, kSection, key, value);
    } catch (const std::exception& e) {
        // The language choice is a convenience; a write-protected settings file must not stop the
        // language change itself.
        qWarning().noquote() << "language setting" << key << "not stored:" << e.what();
    }
}

}  // namespace foundation::text
