#pragma once
// The catalogue's entries in section [Language] of a settings file (the program INI file, or the one
// of the same name in the program folder that a form's wizard writes): "Database" (the language
// database's file name, "LSWITCH" by default) and "Language" (the current language as its setting
// name, "lGerman" by default). Read when a wizard loads the language; written when the language
// changes. A write that fails is noted in the debug log and otherwise ignored.

#include <QString>

namespace foundation::text {

QString readLanguageDatabaseSetting(const QString& iniFile);
void writeLanguageDatabaseSetting(const QString& iniFile, const QString& fileName);
QString readCurrentLanguageSetting(const QString& iniFile);
void writeCurrentLanguageSetting(const QString& iniFile, const QString& languageName);

}  // namespace foundation::text
