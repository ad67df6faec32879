#pragma once
// The system's file names are spelled in upper case ("LSWITCH.DBF", "<base>.INI"); on a case-sensitive
// file system they are found by a case-insensitive match in their folder.

#include <QString>

namespace foundation::util {

// Path of the file in folder whose name equals name without regard to case; the exact spelling wins
// when several match. When none exists, folder + "/" + name as given.
QString findFileNoCase(const QString& folder, const QString& name);

}  // namespace foundation::util
