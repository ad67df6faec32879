/*
 * Builds the path and the connect parameters of the event database from the log-on settings and
 * the event folder.
 */
#include "events/database/connection.h"

#include "foundation/settings/folders.h"

namespace events::database {

namespace {
constexpr int kEventFolderKind = 15;
}

QString ConnectionSettings::databasePath() const {
    QString path = folder;
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path + QLatin1String(kDatabaseFileName);
}

fb::ConnectParams ConnectionSettings::params() const {
    fb::ConnectParams p;
    // Without a server the path stands alone; server "host" and folder "/ev" give
    // "host:/ev/Events.gdb".
    p.database = server.isEmpty() ? databasePath() : server + QLatin1Char(':') + databasePath();
    p.user = user;
    p.password = password;
    return p;
}

ConnectionSettings readConnectionSettings() {
    ConnectionSettings s;
    // Fills only the log-on part of s; the folder is set separately below.
    static_cast<EventDbLogin&>(s) = readEventDbLogin();
    s.folder = foundation::settings::welcherPfad(kEventFolderKind, true);
    return s;
}

}  // namespace events::database
