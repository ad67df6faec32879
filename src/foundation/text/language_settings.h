#pragma once
// The catalogue's entries in section [Language] of a settings file: "Database" (the language
// database's file name) and "Language" (the current language).

#include <QString>

namespace foundation::text {

QString readLanguageSetting(const QString& iniFile, const QString& key, const QString& defaultValue);
void writeLanguageSetting(const QString& iniFile, const QString& key, const QString& value);

}  // namespace foundation::text
