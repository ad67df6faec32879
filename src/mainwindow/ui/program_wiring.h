#pragma once
// What the program entry plugs into the main window's services and the libraries' services from the
// parts that are in the program: the print layer, the backup module's client, the modem line and the
// diagrams' line lookups.
// Parts that come later add their own lines here.

#include "logger/connect/services.h"
#include "mainwindow/web/program_snapshot.h"
#include "mainwindow/web/web_server.h"

namespace mainwindow::ui {

// Main thread, before the main window is created; connections: the services the connections are
// then created with (the modem line adds its dialogue).
void wireProgramServices(logger::connect::ConnectionServices& connections);
// Program end: what the wiring made.
void unwireProgramServices();

// What the web pages read of the running program: the snapshot's sources (the variant flag is the
// caller's) and the server's hooks.
mainwindow::web::SnapshotSources programSnapshotSources();
mainwindow::web::THttpServer::Hooks programWebHooks();

// The formula windows (part of wireProgramServices): the formula entry as form call 1183, which the
// diagram tool bar's formula command and the menu "Auswerten" post, and the formula error window as
// the display of the formula error sink.
void wireFormulaWindows();
void unwireFormulaWindows();

}  // namespace mainwindow::ui
