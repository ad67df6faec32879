#pragma once
// The fixtures of the configuration tests: a sensor list holding records at the list positions the
// channel rules name, a small unit table, logger images of each kind and generation, and system
// tables with one network of such devices.

#include "logger/images/ixon200.h"
#include "logger/images/sensor_list.h"
#include "logger/setup/unit_table.h"
#include "logger/tables/systemtabelle.h"

#include <QTemporaryDir>

#include <cstdint>
#include <memory>
#include <vector>

namespace devconfig::fixture {

// List positions of the sensor fixture (list index = sensor number for positions 0 to 25).
enum SensorIndex : int {
    kPt100 = 0,       // number 0, type 1, °C, 0..100, not editable
    kSensor3 = 3,     // never on the eight-channel logger
    kHumidity = 7,    // number 7, calibration words, %rF
    kPairA = 8,       // number 8, partner: position 9
    kPairB = 9,       // number 9, partner: position 8
    kBipolar18 = 18,  // numbers 18 to 21: the polarity bounds; positions 18 to 20 may change polarity
    kBipolar21 = 21,
    kSensor26 = 26,        // number 26: channels 1 to 6 only on the eight-channel logger
    kParticle = 27,        // number 34
    kRoad97 = 28,          // number 97, type 97
    kRoad98 = 29,          // number 98, type 98
    kEvenOnly = 30,        // number 42, parity 0
    kOddOnly = 31,         // number 43, parity 1
    kUserSensor = 32,      // number 160
    kNoSensorRecord = 33,  // number 255
    kSensorCount = 34,
};

// A sensor record of the fixture's shape: 0..20 electrical, 0..100 physical, editable.
logger::images::SensorRecord sensorRecord(const QString& name, std::uint8_t number, std::uint8_t type,
                                          const QByteArray& unit);

// Records to append to the list for the service menu: a pair of channels whose first record (number
// 27, one of those an eight-channel logger takes on channels 1 to 6 only) is offered on odd channels
// and names its partner (number 52, °C), at list positions kSensorCount and kSensorCount + 1.
std::vector<logger::images::SensorRecord> servicePair();
inline constexpr std::uint8_t kServicePairNumber = 27;
inline constexpr std::uint8_t kServicePartnerNumber = 52;

class ConfigTables {
public:
    // extra: records appended to the list after the fixture's own.
    explicit ConfigTables(const std::vector<logger::images::SensorRecord>& extra = {});
    logger::images::tIxonSensoren& sensors() { return *sensors_; }
    logger::setup::TEinheitDat& units() { return *units_; }

private:
    QTemporaryDir dir_;
    std::unique_ptr<logger::images::tIxonSensoren> sensors_;
    std::unique_ptr<logger::setup::TEinheitDat> units_;
};

// A logger image of the type code (1 to 4 two-channel, 10 eight-channel, 30 CAN display, 7 group
// actuator) with the software version and CAN id; its channels sample every second and store every
// minute and carry the Pt 100 (number 0, type 1, °C over 0..100) as the fixture's list writes it.
std::unique_ptr<logger::images::TIxon200> deviceImage(std::uint8_t typeCode, std::uint8_t software,
                                                      std::uint16_t canId,
                                                      const logger::images::tIxonSensoren* sensors = nullptr,
                                                      const logger::setup::TEinheitDat* units = nullptr);

// System tables with one table "Halle" whose network holds the given devices.
struct NetworkFixture {
    logger::tables::TSystemtabelle tables;
    std::int32_t handle = -1;
    std::shared_ptr<logger::tables::tIxonArray> network() const { return tables.getIxonArray(handle); }
    NetworkFixture();
    // A device with a stored image (a copy of image) and a name.
    void addDevice(const logger::images::TIxon200& image, const QString& name);
    // A device that has no stored image.
    void addDeviceWithoutImage(std::int32_t canId, std::uint8_t typeCode, const QString& name);
};

}  // namespace devconfig::fixture
