#pragma once
// The restart record "FM4run.ini" (TMeasurement's) and what the restart after an interruption records
// of it. A measurement that did not end regularly left its watch-dog stamp, or, where the cut came
// before the first stamp was written, at least the restart record that names its document. The "system
// failure" record is saved with the event store at once, before the restart erases or replaces the
// stamp: a second cut soon after the restart must not take the first failure with it.
//
// Main thread.

#include <QString>

#include <cstdint>
#include <optional>

namespace mainwindow {

// The last moment the interrupted measurement was known alive; nothing when no measurement was
// interrupted. It names the failure: a restart that finds the same failure recorded already (a cut
// came after the record was saved, before the stamp went) does not record it again. Without a stamp of
// known time (none, an empty or unreadable one) it is the time of the restart record or of the document
// it names, whichever was written last: both were written before the cut. Where neither file has a
// time, one cycle before now.
std::optional<std::int32_t> interruptedSince(std::int32_t now, std::int32_t cycleSeconds);

// Whether the event store holds the system failure of that time already.
bool failureRecorded(std::int32_t failure);

// Adds the system failure that the event store holds to the event file of the part the restart measures
// in, where that is another file than the store's (a restart named with the document measures into its
// day parts, and the restart record and the new stamp come to tell of the part before the part's first
// save carries the store there). The part's file keeps its records; one that holds the failure already
// is left alone, and a part without an event file gets none before its first save. Answers an empty text when the record is on the disk there, else why it is not.
QString recordFailureInPart(std::int32_t failure, const QString& part);

// Raises the system-failure alarm (which records the event) and saves the event store, into the event
// file beside the document when the store has no file yet. Answers an empty text when the record is
// on the disk (or there is nothing to record it in), else why it is not; only the first of failing
// saves in a row answers why, so that the log says it once while the event file cannot be written.
QString recordSystemFailure(std::int32_t failure, std::int32_t restart, const QString& document);

}  // namespace mainwindow
