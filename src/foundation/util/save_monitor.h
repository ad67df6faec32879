#pragma once
// One place that hears whether the program's files could be written, so that the user learns once when
// saving starts to fail (a full disk) and why, and once when it works again, however many writers
// (settings, stamps, documents, exports, logs) fail meanwhile and however often.
//
// Every thread may report; the listener runs on the reporting thread, only when the state changes.

#include <QString>
#include <QStringList>

#include <functional>

namespace foundation::util {

struct SaveState {
    bool failing = false;
    QString path;    // the file whose write changed the state
    QString reason;  // why it failed; empty when saving works again
};

// A write of the file at path succeeded (saved) or failed for reason. The first failure while saving
// worked starts the failing state; the next success of a file that failed meanwhile ends it.
void noteSaveOutcome(const QString& path, bool saved, const QString& reason = {});

// Whether saving is failing now.
bool savingFails();
// The state now: failing, with the file that failed first and why; a listener installed while saving
// fails already (files failed before anyone listened) starts from it.
SaveState saveState();
// The files that failed since saving worked last, in the order they first failed.
QStringList failingSaves();

// The files that failed since saving worked last, in the order they first failed, that no earlier call
// took: whoever tells the user of them takes them, so that each is named once. only: that file alone,
// when it is among them.
QStringList takeUntoldFailures(const QString& only = {});

// Called at each change of the state; an empty function removes the listener.
void setSaveStateListener(std::function<void(const SaveState&)> listener);

// Called when another file fails while saving fails already (the state stays as it is), with that
// file: whoever tells the user of the failing saves can name it in what is open; an empty function
// removes the listener.
void setFurtherFailureListener(std::function<void(const QString& path)> listener);

}  // namespace foundation::util
