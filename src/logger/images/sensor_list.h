#pragma once
// The sensor list "DefSens.Dat" in the program folder: the standard sensors (numbers 0..150) that come
// with the devices and the sensors the user defines (151..254). The file is a plain sequence of
// 66-byte records; every change rewrites the whole file at once, through a temporary file.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace logger::images {

inline constexpr std::size_t kSensorRecordSize = 66;
inline constexpr std::uint8_t kFirstUserSensor = 151;
inline constexpr std::uint8_t kLastUserSensor = 254;
inline constexpr std::uint8_t kNoSensor = 255;

// One sensor record, kept as its bytes: fields no accessor interprets travel unchanged.
struct SensorRecord {
    std::array<std::uint8_t, kSensorRecordSize> bytes{};

    QString name() const;  // String[30]; a length byte above 30 reads as 30
    void setName(const QString& name);
    // List index of the sensor that the other channel of a channel pair takes; -1 none.
    std::int16_t partnerIndex() const;
    void setPartnerIndex(std::int16_t v);
    // -1: offered on every channel; otherwise only on channels whose number has this parity.
    std::int16_t channelParity() const;
    void setChannelParity(std::int16_t v);
    std::uint8_t sensorKind() const { return bytes[35]; }
    void setSensorKind(std::uint8_t v) { bytes[35] = v; }
    std::uint8_t range() const { return bytes[36]; }
    void setRange(std::uint8_t v) { bytes[36] = v; }
    std::uint8_t connection() const { return bytes[37]; }
    void setConnection(std::uint8_t v) { bytes[37] = v; }
    std::uint8_t polarity() const { return bytes[38]; }
    void setPolarity(std::uint8_t v) { bytes[38] = v; }
    float electricalMin() const;
    void setElectricalMin(float v);
    float electricalMax() const;
    void setElectricalMax(float v);
    float physicalMin() const;
    void setPhysicalMin(float v);
    float physicalMax() const;
    void setPhysicalMax(float v);
    QByteArray unit() const;            // the six bytes as stored
    void setUnit(QByteArrayView unit);  // cut to six bytes, the rest zero
    // Non-zero: the user may change connection, polarity, range, input and display range and unit.
    std::uint8_t editable() const { return bytes[61]; }
    void setEditable(std::uint8_t v) { bytes[61] = v; }
    bool needsC12C76() const { return bytes[62] != 0; }
    void setNeedsC12C76(bool v) { bytes[62] = v ? 1 : 0; }
    std::uint8_t number() const { return bytes[63]; }
    void setNumber(std::uint8_t v) { bytes[63] = v; }
    std::int16_t responseTime() const;
    void setResponseTime(std::int16_t v);
};

class tIxonSensoren {
public:
    // The list of the sensor file at path, loaded at once.
    explicit tIxonSensoren(QString path);

    // Empties the list and loads the file. A missing file gives an empty list that can be saved; a
    // file that exists but cannot be read whole (unreadable, or not a multiple of 66 bytes) keeps what
    // could be read and refuses every change, so that the standard sensors are never overwritten.
    void Initialize();

    int getMaxSensoren() const { return static_cast<int>(records_.size()); }
    // Lookups of a missing sensor write the error record into out.
    void GetSensor(int index, SensorRecord& out) const;
    void getSensorByOrder(std::uint8_t number, SensorRecord& out) const;
    int GetSensorByName(const QString& name) const;  // -1 when none; upper-cased comparison

    // User sensors by user index n (1-based, counting the records numbered 151..254 in list order).
    int getMaxUserSensoren() const;
    void getUserSensor(int n, SensorRecord& out) const;
    // Replaces user sensor n, or adds the record as a new user sensor when there is none.
    bool setUserSensor(int n, const SensorRecord& record);
    bool DeleteUserSensor(int n);
    // Adds a user sensor with the next free number and a unique name; the result is its list index,
    // -1 when no number is free or the change could not be saved.
    int addUserSensor(SensorRecord record);

    static bool isUserSensor(std::int32_t number);
    bool isUserSensorByName(const QString& name) const;
    // "ERROR NO SENSOR", number 255; only the name's first 16 bytes and the number byte are written.
    static void errorStandardSensor(SensorRecord& out);

    // Why the last change was refused or not saved; empty after a successful one.
    QString lastError() const { return error_; }
    const QString& path() const { return path_; }

private:
    bool exists(std::uint8_t number, int& index) const;
    std::uint8_t getUniqueOrderNumber() const;
    int investigateIndexFromUserIndex(int n) const;
    QString PasseNameAn(const QString& name) const;
    bool hasName(const QString& name) const;
    // Applies a change to the list and rewrites the file; on any failure the list is put back, so it
    // always equals the file.
    bool commit(std::vector<SensorRecord> changed);
    bool SaveWholeList(const std::vector<SensorRecord>& records);

    QString path_;
    std::vector<SensorRecord> records_;
    bool readWhole_ = true;
    QString error_;
};

// The one list of the program, over "DefSens.Dat" in the program folder, loaded on first use.
tIxonSensoren& IxonSensoren();

}  // namespace logger::images
