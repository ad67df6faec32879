#pragma once
// The program VRG7 run through its command line (without the program name), from the program-wide
// objects to the end of its last window; returns the process's exit code. Needs the application object.

#include <QStringList>

namespace mainwindow::ui {

int runProgram(const QStringList& parameters);

}  // namespace mainwindow::ui
