#pragma once
// Where the event database is and how to log on to it. The server, the user and the password are
// the settings of section [EVENTDB] (events_settings.h, readEventDbLogin). The password is handed to
// the client library only: it never goes into a log line, a message or an error text.
//
// The database is "Events.gdb" in the event folder (folder kind 15, [PATHS] EVDB).

#include "events/database/fb_client.h"
#include "events/events_settings.h"

#include <QString>

namespace events::database {

inline constexpr char kDatabaseFileName[] = "Events.gdb";

// The log-on (server, user, password) and the folder of the database.
struct ConnectionSettings : EventDbLogin {
    // The event folder (kind 15); "Events.gdb" lies in it.
    QString folder;

    // The folder with a trailing "/" + "Events.gdb".
    QString databasePath() const;
    // The parameters of every connection (the main one, loaders, fills): character set ASCII,
    // dialect 3, page size 4096 when creating.
    fb::ConnectParams params() const;
};

// The settings of the program's INI file and the event folder (made when missing).
ConnectionSettings readConnectionSettings();

}  // namespace events::database
