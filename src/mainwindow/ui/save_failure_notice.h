#pragma once
// The user hears once, in a message, that the program's files can no longer be saved and why (a full
// disk), and once when saving works again; the writers themselves only report to the save monitor
// (foundation/util/save_monitor.h), from whatever thread they write on.

namespace mainwindow::ui {

void wireSaveFailureNotice();
void unwireSaveFailureNotice();

}  // namespace mainwindow::ui
