#pragma once
// What the data lines read of a logger channel: the channel objects of the device images answer it,
// and a data line sees its channel only through this view (its channel record holds it).

#include <QByteArray>

#include <cstdint>

namespace logger::images {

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

    // What the online cycle and the alarm checks read; a channel without a device image behind it
    // answers the neutral value.
    // Storage rate in milliseconds.
    virtual std::uint32_t getSpeicherRate() const { return 1000; }
    // The device's pump runs (a device without pump control: always).
    virtual bool pumpIsOn() const { return true; }
    // Alarm and pre-alarm group (0: none).
    virtual std::uint8_t GetAlarmGroup() const { return 0; }
    virtual std::uint8_t GetVorAlarmGroup() const { return 0; }
    // The alarm is raised at a time point of the device, not after storage intervals.
    virtual std::uint8_t getAlarmzeitpunkt() const { return 0; }
    virtual bool IstAlarmAktiv() const { return false; }
    virtual std::uint8_t getAlarm_SpeicherIntervalle() const { return 0; }
    // Sensor kind of the channel (16 and 18 wind speed, 17 and 19 wind direction).
    virtual std::uint8_t getSensorArt() const { return 0; }
};

}  // namespace logger::images
