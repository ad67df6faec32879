#pragma once
// A part file that is already on disk when the measurement switches to it was written by an earlier
// measurement (a second start on the same day): it is kept under a numbered name beside it, with its
// event file, so the new part never overwrites what was measured before.

#include <QString>

namespace mainwindow {

// The event file beside a document: "Halle.VRG" -> "Halle.EVT".
QString eventFileBeside(const QString& document);

// The name of backup number n of a part file: "26_12_15.VRG" -> "26_12_15.<n>.VRG".
QString numberedPartName(const QString& partFile, int n);

// Renames partFile and its ".EVT" to the first number whose names are both free. Returns the new
// name of the part file; empty when partFile does not exist or cannot be renamed (then nothing moved).
QString keepPartAsNumberedBackup(const QString& partFile);

// After a part (or the document) was kept under a numbered name: the events so far stay in the kept
// file's event file, and the file that goes on under the old name starts with the open alarms only,
// marked as carried over, as a new period's part does. When the kept event file cannot be written the
// held events stay (the file that goes on repeats them rather than losing them); false then.
bool leaveEventsWithKeptPart(const QString& kept, const QString& goingOn);

}  // namespace mainwindow
