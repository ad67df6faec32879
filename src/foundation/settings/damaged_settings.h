#pragma once
// A settings file that holds no text (a cut or a faulty disk left random bytes where VRG7.INI was)
// would take the program's writes as sections appended to those bytes. It is set aside unchanged under
// a name of its own, so that nothing is lost, and the program starts with a new settings file.

#include <QByteArray>
#include <QString>

namespace foundation::settings {

// Whether the bytes cannot be an INI file: they hold a NUL byte or a control character that no text
// holds, and no line is a section head. Text in any 8-bit code page, with CR LF or LF, passes.
bool holdsNoSettingsText(const QByteArray& bytes);

// Renames the file at path to "<name>.damaged" (or "<name>.damaged2", ... when that is taken) when it
// holds no settings text; answers the new name, empty when the file is absent, sound, or could not be
// renamed.
QString setAsideDamagedSettings(const QString& path);

}  // namespace foundation::settings
