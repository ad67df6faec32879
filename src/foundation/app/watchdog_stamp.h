#pragma once
// The watchdog stamp: "WatchDog.txt" in the program folder records the last moment a measurement was
// alive, one line "dd.mm.yyyy hh:nn:ss" and a line break. The main window writes it at measurement
// start and every 10 s, and erases it when the measurement stops regularly; a stamp found at a
// restart tells how long the measurement was interrupted.
//
// The stamp exists for power cuts, so it is never rewritten in place: each write goes to a temporary
// file that replaces the stamp with one rename. A cut at any moment leaves the previous stamp or the
// new one, never an empty or half-written file. Main thread only.

#include <QString>

#include <cstdint>
#include <stdexcept>

namespace foundation::app {

inline constexpr char kWatchDogFileName[] = "WatchDog.txt";

// Raised when the stamp could be created but not written (the disk is full, for example).
class WatchDogWriteError : public std::runtime_error {
public:
    WatchDogWriteError(const QString& file, const QString& reason);
    // Why, in the words of the operating system.
    QString reason() const { return reason_; }

private:
    QString reason_;
};

// <program folder>/WatchDog.txt
QString watchDogFile();

// Replaces the stamp by one line with text; true when it did. A stamp that cannot be created is
// silently not written (false); throws WatchDogWriteError when writing it fails after that.
bool WriteWatchDogStamp(const QString& text);
// Makes sure a stamp exists, empty when there was none: where no line fits on the disk, an empty stamp
// still tells the next start that a measurement ran and did not end regularly (it reads as a stamp of
// unknown time). Leaves an existing stamp as it is; false when none could be made.
bool MarkWatchDogFile();
// The first line of the stamp; empty when the file is missing or unreadable.
QString GetWatchDogStampString();
// That line without leading and trailing blanks, as seconds of the system time scale; kInvalidTime
// for an empty or malformed line and for a missing file.
std::int32_t GetWatchDogStamp();
// Deletes the stamp when it exists and can be opened.
void EraseWatchDogFile();

}  // namespace foundation::app
