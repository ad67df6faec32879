#pragma once
// The demo's own sensor and unit tables, written from the "sensors" and "units" of the demo fixture
// into the program folder in the layouts the program reads: "DefSens.Dat" (66-byte sensor records),
// "VRGFUEHL.DAT" (85-byte records naming sensor numbers in three languages) and "VRGEINH.DAT"
// (20-byte unit records). With them the demo's lines show sensor names and units.
//
//     "sensors": [{"number": 151, "name": "Kühlraum", "unit": "°C", "decimals": 1}],
//     "units":   [{"index": 1, "name": "°C", "code": "GC"}]

#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <optional>

namespace demodoc {

// False with error set when a file cannot be written. Nothing is written without "sensors" and "units".
bool writeDemoTables(const QJsonObject& fixture, const QString& programFolder, QString* error);

// The two-character code of the unit of that name in the fixture's unit list (for the two-channel
// logger's unit field, its two bytes in memory order); nullopt when the list has no such unit.
std::optional<std::uint16_t> demoUnitCode(const QJsonObject& fixture, const QString& unitName);

// The electrical input range ("input", 0 to 20 mA when not given) of the sensor of that number in the
// fixture's sensor list, as choosing the sensor writes it into a channel; nullopt when the list has no
// such sensor.
struct SensorInput {
    float low;
    float high;
};
std::optional<SensorInput> demoSensorInput(const QJsonObject& fixture, int number);

}  // namespace demodoc
