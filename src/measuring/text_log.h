#pragma once
// The program's text log "Logfile.txt" in the program folder, where the protocol engine writes its
// trace of checksum errors and time-outs. Writers never open the file: they write to the program-wide
// text channel LogFile() (128 characters of buffer, split into lines at every carriage return and
// line feed), and every completed line is appended at once, the file being closed after each line,
// so the file is never held open and always complete.
//
// Threads: the engine writes from the thread that runs an exchange, the cycle thread as well as the
// main thread. The channel and the file each take one lock, so lines from two threads are never
// mixed. A failing file never reaches the writer (the engine must not abort a poll over its log):
// the error goes to the log window instead.

#include "foundation/util/log_device.h"
#include "logger/services.h"

#include <QString>

#include <mutex>

namespace measuring {

class TextLogFile final : public logger::TextLog {
public:
    // The file "Logfile.txt" in the folder; the program folder when none is given.
    explicit TextLogFile(const QString& folder = QString());

    // Appends the line (Windows-1252) and a line end; creates the file when it does not exist.
    void LogfileAdd(const QString& line) override;
    // Cuts a torn last line (a cut inside a line's write) back to the end of the last whole line.
    void cutTornEnd();
    QString path() const { return path_; }

private:
    std::mutex lock_;
    QString path_;
};

// The program-wide channel `LogFile`.
foundation::util::TLogDevice& LogFile();
// Opens the channel for output into the file (`LogAssign`, at program start), and closes it
// (delivering what is buffered) at program end.
void LogAssign(TextLogFile& file);
void LogClose();

}  // namespace measuring
