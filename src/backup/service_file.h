#pragma once
// The file that lets the session bus start the module when a program calls it: a D-Bus service
// file "Ruzoruruz.vnbackup.service" in the user's services folder, whose Exec line names the
// module's executable with the switch "--dbus-activated". "rlmback --register" writes it and
// "rlmback --unregister" removes it.

#include <QString>

namespace backup {

// The user's D-Bus services folder: $XDG_DATA_HOME/dbus-1/services (~/.local/share/... by default).
QString userServicesFolder();
// The service file's full name in folder.
QString serviceFileName(const QString& folder);
// The file's contents for executable (its full path, quoted for the bus when it needs it).
QString serviceFileText(const QString& executable);

// Write and remove the file in the user's services folder; false with *error on failure.
bool registerService(const QString& executable, QString* error);
bool unregisterService(QString* error);

}  // namespace backup
