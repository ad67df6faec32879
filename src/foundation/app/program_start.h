#pragma once
// Start and end of the program-wide settings module: the notification hub exists before the first
// setting is read and until the program ends.

namespace foundation::app {

// Main thread, once at start-up: the notification hub, then settings::ReadStartUpSettings (the
// part-save and periodic-file settings, TimeOutTicksOnline, the user accounts, ReadRelaisVars and
// RequeryZeit).
void InitProgramSettings();
// Frees the hub (program end).
void ExitProgramSettings();

}  // namespace foundation::app
