#pragma once
// The part of the crash report that runs inside a fatal-signal handler (crash_report.h is the front).
// Everything it needs is copied into static buffers beforehand; the handler itself only calls
// functions that are safe in a signal handler.

#include <QByteArray>

namespace foundation::app::crash_signal {

struct Prepared {
    QByteArray folder;  // the report folder, without trailing "/"
    QByteArray helper;  // the program to run as zip helper; empty: reports stay unpacked
    QByteArray facts;   // the program and system facts, the report's closing part
    bool create = true;
    bool zip = true;
};

// Copies what the handler needs and installs it for the fatal signals (once; later calls only take
// the new settings). Also notes the local time's offsets from UTC for the coming months, since the
// time zone cannot be asked inside a handler.
void install(const Prepared& prepared);

// The terminate handler has written the report: the abort that follows writes no second one.
void markReportWritten();

}  // namespace foundation::app::crash_signal
