#pragma once
// The evaluation commands of the main menu: the variables and rules editors and the averaging and sum
// dialogs of the measuring windows, each with its rule for being offered and enabled.

#include "mainwindow/program/main_services.h"

namespace mainwindow::ui {

// Main thread, with the other wiring before the main window is created.
void wireMeasuringEditors(MainServices& s);

}  // namespace mainwindow::ui
