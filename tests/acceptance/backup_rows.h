#pragma once
// Acceptance rows of the backup module rlmback as the running program reaches it (see backup_bus.h).

namespace acceptance {

// Tool bar Start, then "Messung beenden!" with [SYSTEM] Backup on: the module, which the program's
// start had the bus start, copies the part file the end saved into its backup folder.
// Needs channels switched on, not measuring.
void backsUpTheSavedPart();

// "Einstellungen > Backupmodul...": the module, on the bus since the program's start, brings up its
// window with its queue (it answers the program's "Show"); then backsUpTheSavedPart.
void opensTheModuleAndBacksUpTheSavedPart();

// Four measurements of the day with [SYSTEM] Backup on, each begun afresh ("Nein" to appending):
// each keeps the day's part of the one before as "<day>.N.VRG", and every part file of the day in
// the data folder has its own copy in the backup folder, equal to it. Needs channels switched on, not
// measuring; the lines' samples are gone afterwards.
void everyKeptPartOfTheDayHasItsBackup();

}  // namespace acceptance
