#pragma once
// The watch-dog stamp as a measurement keeps it: written at the start and every 10 s, erased when the
// measurement ends regularly. A stamp that cannot be written (a full disk) is logged once when writing
// starts to fail and once when it works again, not at every stamp. Where not even the first stamp
// fits, an empty stamp marks the run, so that a restart after a kill still learns of the interruption.
//
// Main thread.

#include <QString>

#include <cstdint>
#include <functional>

namespace mainwindow {

class AliveStamp {
public:
    using Log = std::function<void(const QString& line)>;

    void setLog(Log log) { log_ = std::move(log); }

    // At measurement start: the first stamp, with the mark where it could not be written.
    void begin(std::int32_t now);
    // Every 10 s while measuring.
    void write(std::int32_t now);
    // The measurement ended and its data are safe.
    void erase();

private:
    // Whether the stamp was written; false when it could not even be created.
    bool stamp(std::int32_t now);

    Log log_;
    bool failing_ = false;
};

}  // namespace mainwindow
