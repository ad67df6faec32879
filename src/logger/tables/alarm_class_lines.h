#pragma once
// What the alarm-class dialog needs of the data lines: their number, each line by number, whether
// its channel is active, its designation parts, and its three alarm-class flags. The line list
// implements it (measuring); the program's opener of the dialog hands it in; tests hand in fakes.

#include <QString>

#include <cstdint>

namespace logger::tables {

class AlarmClassLine {
public:
    virtual ~AlarmClassLine() = default;
    virtual bool IstKanalAktiviert(bool flag) const = 0;
    // Parts: bits 0 and 1 device and channel, 2 sensor, 3 unit, 11 description or name.
    virtual QString getErstelletext(std::uint32_t parts) const = 0;
    virtual bool eventLogging() const = 0;
    virtual bool alarmWindow() const = 0;
    virtual bool centralActuatorAlarm() const = 0;
    virtual void SetEventProtokoll(bool on) = 0;
    virtual void SetAlarmFenster(bool on) = 0;
    virtual void SetZentralAktorAlarm(bool on) = 0;
};

class AlarmClassLines {
public:
    virtual ~AlarmClassLines() = default;
    virtual int GetLineCount() const = 0;
    virtual AlarmClassLine* FindALineByNumber(int index) = 0;
};

}  // namespace logger::tables
