#pragma once
// The owners the program plugs into the slots that ask for windows: the warning box of the logger
// networks, the other windows disabled while all connections open or close, the statistics window
// of a drawn line, the active-alarm client with its close question and WM_USER+252, the user
// accounts at the end; with the main window: the diagram manager's device-deleted event, its pump
// control with the phone book, the focused diagram's kind and the interval printout of a job copy.
// Main thread.

#include "logger/connect/services.h"

namespace mainwindow::ui {

class TfrmMain;

// Part of wireProgramServices; connections: the services the connections are created with.
void wireWindowOwners(logger::connect::ConnectionServices& connections);
void unwireWindowOwners();
// Part of attachMeasuring / unwireMeasuring.
void attachWindowOwners(TfrmMain& window);
void detachWindowOwners(TfrmMain& window);

}  // namespace mainwindow::ui
