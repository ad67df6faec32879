#pragma once
// The names under which the backup module rlmback offers its automation object on the session bus.
// The module (src/backup) serves them and the main program's client (backup_class.h) calls them, so
// both take them from here.

#include <QLatin1StringView>

#include <array>

namespace foundation::backup_client {

// Bus name, object path and interface of the automation object.
inline constexpr QLatin1StringView kServiceName{"Ruzoruruz.vnbackup"};
inline constexpr QLatin1StringView kObjectPath{"/vnbackup"};
inline constexpr QLatin1StringView kInterfaceName{"Ruzoruruz.Ivnbackup"};
// The error a member answers with when it fails inside.
inline constexpr QLatin1StringView kErrorName{"Ruzoruruz.Error.Failed"};

// Methods of the interface.
inline constexpr QLatin1StringView kShow{"Show"};
inline constexpr QLatin1StringView kHide{"Hide"};
inline constexpr QLatin1StringView kAddFileToBackup{"AddFileToBackup"};  // one string: the file name
inline constexpr QLatin1StringView kRevokeBackupOnErrorFiles{"RevokeBackupOnErrorFiles"};
inline constexpr QLatin1StringView kStartBackup{"StartBackup"};
inline constexpr QLatin1StringView kStopbackup{"Stopbackup"};
inline constexpr QLatin1StringView kDeleteAllEntries{"DeleteAllEntries"};
inline constexpr QLatin1StringView kBeginUpdate{"BeginUpdate"};
inline constexpr QLatin1StringView kEndUpdate{"EndUpdate"};

// Properties (org.freedesktop.DBus.Properties), all read and write.
inline constexpr QLatin1StringView kBackupPath{"BackupPath"};        // string
inline constexpr QLatin1StringView kPriority{"Priority"};            // 32-bit signed
inline constexpr QLatin1StringView kGuiLanguage{"GuiLanguage"};      // 32-bit signed
inline constexpr QLatin1StringView kBackupVersion{"BackupVersion"};  // 32-bit signed

// The file that lets the bus start the module on the first call: "<kServiceName>.service" in a
// services folder of the bus; its Exec line names the module with this switch.
inline constexpr QLatin1StringView kActivatedSwitch{"--dbus-activated"};

}  // namespace foundation::backup_client
