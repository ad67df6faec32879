#pragma once
// A part file that is already on disk when the measurement switches to it was written by an earlier
// measurement (a second start on the same day): it is kept under a numbered name beside it, with its
// event file, so the new part never overwrites what was measured before.

#include <QString>

#include <functional>

namespace mainwindow {

// The event file beside a document: "Halle.VRG" -> "Halle.EVT".
QString eventFileBeside(const QString& document);

// The name of backup number n of a part file: "26_12_15.VRG" -> "26_12_15.<n>.VRG".
QString numberedPartName(const QString& partFile, int n);

// The name the next kept copy of partFile gets: the first number whose part file name is free. A keep
// moves the part file last, so a keep that a cut interrupted left its other files (the event file, the
// export) under that number, and the keep that comes again at the next start completes it.
QString nextKeptName(const QString& partFile);

// Renames partFile's ".EVT", then partFile itself, to kept (the name nextKeptName gave), each rename
// on the disk before the next. Returns kept; empty when partFile does not exist or cannot be renamed
// (then the event file goes back and nothing moved).
QString keepPartAsNumberedBackup(const QString& partFile, const QString& kept);

// Renames a file and has the disk keep the rename before the next step; false when it did not move.
bool renameKept(const QString& from, const QString& to);

// After a part (or the document) was kept under a numbered name: the events so far stay in the kept
// file's event file, and the file that goes on under the old name starts with the open alarms only,
// marked as carried over, as a new period's part does. When the kept event file cannot be written the
// held events stay (the file that goes on repeats them rather than losing them); false then.
bool leaveEventsWithKeptPart(const QString& kept, const QString& goingOn);

// Keeps the part file under the next number with its event file and, when asked, its export: the
// export first and the part file last, each rename on the disk before the next. A cut in between
// leaves the part file under its own name, and the next start keeps it again under the number its
// moved files already have. Answers the kept name; empty when the part file did not move.
QString keepPartWithItsFiles(const QString& part, bool withExport);

// A data file goes to the backup together with its event file, when it has one.
void backUpWithEvents(const std::function<void(const QString& file)>& backup, const QString& document);

}  // namespace mainwindow
