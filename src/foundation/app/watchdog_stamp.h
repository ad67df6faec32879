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
    explicit WatchDogWriteError(const QString& message);
};

// <program folder>/WatchDog.txt
QString watchDogFile();

// Replaces the stamp by one line with text. A stamp that cannot be created is silently not written;
// throws WatchDogWriteError when writing it fails after that.
void WriteWatchDogStamp(const QString& text);
// The first line of the stamp; empty when the file is missing or unreadable.
QString GetWatchDogStampString();
// That line without leading and trailing blanks, as seconds of the system time scale; kInvalidTime
// for an empty or malformed line and for a missing file.
std::int32_t GetWatchDogStamp();
// Deletes the stamp when it exists and can be opened.
void EraseWatchDogFile();

}  // namespace foundation::app
