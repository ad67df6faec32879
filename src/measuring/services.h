#pragma once
// What the measurement code needs of other subsystems, as small interfaces.
//
// The measurement set-up with its channel records, the device images, the cycle settings, the time
// queue, the sensor and unit tables and the system tables belong to the logger subsystem; the
// notification hub, the text catalogue and the main window's value-table lock belong to the
// foundation and the main window. The owners implement these interfaces and the program entry plugs
// them in; until then every call does what the program does without that service, and tests plug in
// fakes.
//
// services() is set up on the main thread at start-up, before the cycle thread runs, and is not
// changed while a measurement runs.

#include "foundation/time/markers.h"
#include "foundation/time/time_scale.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

namespace measuring {

// ---------------------------------------------------------------------------------------------
// Device images (logger subsystem): the channel object of a logger channel, as far as lines read it.

class ChannelObject {
public:
    virtual ~ChannelObject() = default;
    // Ends of the display range; the stored words of a device line are scaled over it.
    virtual float getDarstellungsgroesse_min() const = 0;
    virtual float getDarstellungsgroesse_max() const = 0;
    // 0: the channel does not log.
    virtual std::uint8_t getLoggingModus() const = 0;
    // Bits: 1 value, 8 value, 2 maximum, 4 minimum.
    virtual std::uint8_t getSpeicherModus() const = 0;
    // Sensor number of the channel.
    virtual std::uint8_t getSensorart_Benutzer() const = 0;
    // Pre-limits as stored words; 0xFFFD when the device has no active pre-alarm.
    virtual std::uint16_t GetVorAlarmMin() const = 0;
    virtual std::uint16_t GetVorAlarmMax() const = 0;
    // Model family of the device: 0 two-channel logger, 1 eight-channel logger, 2 display, 3 actuator.
    virtual int getMIxonTyp() const = 0;
    // Device unit codes: two characters as one word (memory order), and the six characters of the
    // eight-channel logger.
    virtual std::uint16_t getEinheit() const = 0;
    virtual QByteArray getEinheitLang() const = 0;
};

// ---------------------------------------------------------------------------------------------
// Measurement set-up (logger subsystem): the channel record a line is tied to. The set-up owns it;
// a line keeps a pointer for its whole life.

struct TKanalRecord {
    std::uint8_t unusable = 0;     // non-zero while the channel is not part of the set-up
    std::int16_t device = 0;       // device number, or the negative kind code of a derived line
    std::int16_t channel = 0;      // channel number; negative for derived lines
    std::uint8_t inUse = 1;        // the channel is in use
    std::int32_t unitIndex = -1;   // unit table index (formula and derived lines)
    std::int32_t sensorIndex = 0;  // sensor number (formula and derived lines)
    double lowerLimit = foundation::time::kNoValue;  // a marker value: no limit
    double upperLimit = foundation::time::kNoValue;
    double alarmThreshold = foundation::time::kNoValue;
    std::int32_t alarmExpiry = 0;  // seconds
    std::uint8_t decimals = 0;
    std::uint8_t forceNewDia = 0;
    QString description;
    QString formula;
    ChannelObject* channelObject = nullptr;  // device channels only
};

// ---------------------------------------------------------------------------------------------
// Cycle settings (logger subsystem, `TZyklus`) and the time queue of measured cycle times
// (logger subsystem, `TTimeQueue`). Times are system times; kInvalidTime means "not set".

class CycleSettings {
public:
    virtual ~CycleSettings() = default;
    // Whole seconds; 0: a cycle is attempted on every tick.
    virtual std::int32_t getZyklusZeit() const = 0;
    virtual std::int32_t getAnfangsZeit() const = 0;
    virtual void SetAnfangsZeit(std::int32_t time) = 0;
    virtual std::int32_t getEndeZeit() const = 0;
    virtual void SetEndeZeit(std::int32_t time) = 0;
    // A duration from the first cycle, or kInvalidTime.
    virtual std::int32_t getRelEndeZeit() const = 0;
};

class TimeQueue {
public:
    virtual ~TimeQueue() = default;
    virtual bool isInQueue(std::int32_t cycleTime) const = 0;
};

// ---------------------------------------------------------------------------------------------
// Program-wide options, fixed for a run (how an installation sets them is the program entry's choice).

struct Options {
    bool isHalvorSpec = false;  // rules run; interval samples keep their own time
    bool isWendrikXML = false;  // value texts with a decimal point and no trailing blank
};

// ---------------------------------------------------------------------------------------------
// Everything else the data lines ask of other subsystems. An empty function means: not available;
// the line then uses the fall-back named beside it. services() starts with the program's own
// services of the foundation and logger libraries plugged in (the hub, the closing flag, the text
// catalogue, the sensor and unit tables); what lies above (system tables, job instance flag, alarm
// printout) is plugged in by the program entry.

struct LineServices {
    // Notification hub: the document has unsaved changes. Fall-back: nothing.
    std::function<void()> needToSave;
    // Main window: closing was asked or accepted; no need-to-save is raised meanwhile. Fall-back: false.
    std::function<bool()> closing;
    // Main window: this copy of the program runs a job; update notifications are not fired.
    std::function<bool()> isJobInstance;
    // Alarm printout rule (events subsystem): a line goes away. Fall-back: nothing.
    std::function<void(std::int32_t lineHandle)> releaseAlarmPrintout;
    // Keeps the program responsive during long store operations (merge). Fall-back: nothing.
    std::function<void()> processMessages;
    // Notification hub: moves the progress bar of a long store operation.
    std::function<void(std::int32_t position)> progress;

    // Text catalogue: text of an id and symbolic name. Fall-back: the name.
    std::function<QString(int id, const QString& name)> getText;
    // System tables: description of a device / of a device channel; empty when none.
    std::function<QString(std::int16_t device)> deviceDescription;
    std::function<QString(std::int16_t device, std::int16_t channel)> channelDescription;
    // Sensor tables: the name of a sensor number of a derived line (`TFuehlerDat.RTFuehlerDat`), the
    // name of a device sensor (`tIxonSensoren.getSensorByOrder`) and whether it is a user sensor.
    std::function<QString(std::int32_t sensor)> derivedSensorName;
    std::function<QString(std::int32_t sensor)> deviceSensorName;
    std::function<bool(std::int32_t sensor)> isUserSensor;
    // Unit table: name of a unit index, of a two-character and of a six-character device unit code.
    std::function<QString(std::int32_t unit)> unitName;
    std::function<QString(std::uint16_t code)> unitOfCode;
    std::function<QString(const QByteArray& code)> unitOfLongCode;
    // [Zeit] XMLProgID as five digits. Fall-back: "00001".
    std::function<QString()> xmlProgId;

    // [GWL] DeviceNameLength and ChannelNameLength as RequeryZeit keeps them.
    std::int32_t deviceNameLength = 8;
    std::int32_t channelNameLength = 8;

    Options options;
};

LineServices& services();

}  // namespace measuring
