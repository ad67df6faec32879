/*
 * Reads and writes the catalogue's two entries in a settings file. The readers pass a default for
 * an absent entry, and both writers go through writeLanguageSetting, which turns an exception into
 * a log line.
 */
#include "foundation/text/language_settings.h"

#include "foundation/settings/ini.h"

#include <QDebug>

#include <exception>

namespace foundation::text {
namespace {
const QString kSection = QStringLiteral("Language");
const QString kDatabaseKey = QStringLiteral("Database");
const QString kLanguageKey = QStringLiteral("Language");

// Returns normally after a std::exception, so the caller cannot tell whether the value was stored.
void writeLanguageSetting(const QString& iniFile, const QString& key, const QString& value) {
    try {
        settings::fWriteIniString(iniFile, kSection, key, value);
    } catch (const std::exception& e) {
        // The language choice is a convenience; a write-protected settings file must not stop the
        // language change itself.
        qWarning().noquote() << "language setting" << key << "not stored:" << e.what();
    }
}
}  // namespace

QString readLanguageDatabaseSetting(const QString& iniFile) {
    return settings::fReadIniString(iniFile, kSection, kDatabaseKey, QStringLiteral("LSWITCH"));
}

void writeLanguageDatabaseSetting(const QString& iniFile, const QString& fileName) {
    writeLanguageSetting(iniFile, kDatabaseKey, fileName);
}

// The default differs in case from the "LGerman" that languageSettingName gives;
// languageFromSetting ignores case, so both mean German.
QString readCurrentLanguageSetting(const QString& iniFile) {
    return settings::fReadIniString(iniFile, kSection, kLanguageKey, QStringLiteral("lGerman"));
}

void writeCurrentLanguageSetting(const QString& iniFile, const QString& languageName) {
    writeLanguageSetting(iniFile, kLanguageKey, languageName);
}

}  // namespace foundation::text
