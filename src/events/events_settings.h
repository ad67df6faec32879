#pragma once
// The events library's window keys in the program INI file, one typed reader (and writer) each:
// the event database filter's last choice ([uDBFilter]), read when the filter opens and written
// when it closes, and the switches of the event list's printout ([RPDUNMORE]), read when the list
// opens; the log-on to the event database ([EVENTDB]), read when the database module starts. The
// alarm keys are in alarms/alarm_settings.h. Writers throw IniWriteError when the file cannot be
// written.

#include <QString>

#include <cstdint>

namespace events {

struct EventDbFilterSetting {
    double first = 0;             // First, a date-time value; the time of opening by default
    double last = 0;              // Last, as First
    std::int16_t filterType = 0;  // FilterType
    QString channel;              // Channel, empty by default
};
EventDbFilterSetting readEventDbFilter(double now);
// First, Last, FilterType, then Channel cut to 255 characters.
void writeEventDbFilter(const EventDbFilterSetting& filter);

// The event list's printout: an assessment footer (EREIGNISSMITFUSS), signature lines
// (EREIGNISSMITUNTERSCHRIFTEN) and a signed header (HEADERSIGN), all off by default.
struct EventListPrintSwitches {
    bool footerAssessment = false;
    bool footerSignatures = false;
    bool headerSign = false;
};
EventListPrintSwitches readEventListPrintSwitches();

// How to log on to the event database: Server (the host name; empty for a local connection without
// a server), User and Password, by default the values the program has always used: the loopback
// host, SYSDBA and its password.
struct EventDbLogin {
    QString server = QStringLiteral("localhost");
    QString user = QStringLiteral("SYSDBA");
    QString password = QStringLiteral("gobrantil");
};
EventDbLogin readEventDbLogin();

}  // namespace events
