#pragma once
// The diagram library's logic keys, one typed reader and writer each: the standard legend of new Y/t
// diagrams ([LEGENDE]) and the user's date/time masks ([DATETIMEFORMAT]). The windows' own keys are in
// ui/diagram_settings.h. Writers replace the whole section in one locked write and throw
// IniWriteError when the file cannot be written.

#include <QString>
#include <QStringList>

namespace diagrams {

// [LEGENDE] of the program INI file: COUNT (16-bit) and the entry texts "0", "1", ...; at most
// atMost of them are read. Empty by default. Read at start and after every write.
QStringList readLegendStandardEntries(int atMost);
void writeLegendStandardEntries(const QStringList& entries);

// [DATETIMEFORMAT] of the INI file (the program's in the program): COUNT and the masks "H1" ..
// "H<COUNT>", as stored (empty ones included). Empty by default. Read when a dialog lists the masks.
QStringList readDateMaskEntries(const QString& iniFile);
void writeDateMaskEntries(const QString& iniFile, const QStringList& masks);

}  // namespace diagrams
