#pragma once
// Where the event database is and how to log on to it. The server, the user and the password are
// settings of section [EVENTDB] (keys Server, User, Password); their defaults are the values the
// program has always used: the loopback host, SYSDBA and its password. The password is handed to the
// client library only: it never goes into a log line, a message or an error text.
//
// The database is "Events.gdb" in the event folder (folder kind 15, [PATHS] EVDB).

#include "events/database/fb_client.h"

#include <QString>

namespace events::database {

inline constexpr char kDatabaseFileName[] = "Events.gdb";

struct ConnectionSettings {
    // Host name of the database server; empty for a local connection without a server.
    QString server = QStringLiteral("localhost");
    QString user = QStringLiteral("SYSDBA");
    QString password = QStringLiteral("gobrantil");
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
