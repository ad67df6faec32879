#pragma once
// The channel page's rules on the working image: which sensors a channel may take, the standard
// sensor of a channel, what a sensor record writes into a channel (pairs of channels, road sensors),
// the edit rights a sensor gives, the polarity bounds and the switch between degrees Celsius and
// Fahrenheit. Pure functions of the image, the sensor list and the unit table.

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace logger::images {
class TIxon200;
class tIxon200Kanal;
class tIxonSensoren;
struct SensorRecord;
}  // namespace logger::images
namespace logger::setup {
class TEinheitDat;
}

namespace devconfig {

using logger::images::TIxon200;
using logger::setup::TEinheitDat;
using logger::images::SensorRecord;
using logger::images::tIxonSensoren;

// Road sensors: type code 97 on channel 1, or type code 98 on any channel.
inline constexpr std::uint8_t kRoadSensorCh1 = 97;
inline constexpr std::uint8_t kRoadSensor = 98;
inline constexpr std::uint8_t kParticleSensorType = 35;

// Whether a sensor number is offered on a channel of a device of this kind (0 two-channel, 1
// eight-channel logger); particle: the list is filled for a particle counter.
bool isSensorAllowed(int kind, int channel, std::uint8_t number, bool particle);

// The name a sensor is listed under: a user sensor's own name, otherwise its catalogue text (its
// stored name when the catalogue has none).
QString listedName(const SensorRecord& record);

// One entry of the sensor choice (`FillCbSens`): the list index of the record and its listed name.
struct SensorChoice {
    int index;
    QString name;
};
std::vector<SensorChoice> FillCbSens(const tIxonSensoren& list, int kind, int channel, bool particle);

// The list index of the channel's standard sensor: the record with the channel's sensor number (for
// number 98 also with the channel's type code); -1 when none or the image has no such channel.
int getStandardChannel(const tIxonSensoren& list, const TIxon200& image, int channel);
// The list index of the first record whose listed name equals name, ignoring case; -1 when none.
int getStandardByName(const tIxonSensoren& list, const QString& name);

// Applying a chosen record to the current channel: the channels in ascending order with the list
// index of the record each takes. A record with a partner gives the other channel of the pair
// (1-2, 3-4, 5-6, 7-8) the partner record.
struct SensorAssignment {
    int channel;
    int recordIndex;
};
std::vector<SensorAssignment> sensorAssignments(const tIxonSensoren& list, int recordIndex,
                                                int currentChannel);

bool isRoadSensor(std::uint8_t typeCode, int channel);
// What a sensor record writes into channel n: its settings, the unit, offset 0, decimals 0 for type
// code 31, both alarm limits off and hysteresis 0.
void writeSensorRecord(TIxon200& image, int n, const SensorRecord& record, const TEinheitDat& units);
// Writes one record into channel n (`BelegeStandardSensor`, the image's part): for a road sensor
// also channel 2 off, operating mode 1 and channel 1's fixed rates; for another sensor on channel 1,
// channel 2 gets back the type code of its standard sensor when it had been switched off as type 1.
// Returns whether the record is a road sensor on n.
bool BelegeStandardSensor(TIxon200& image, int n, const SensorRecord& record, const tIxonSensoren& list,
                          const TEinheitDat& units);

// The edit rights of a standard sensor (`AllowChange`); listIndex -1 enables every range field.
struct EditRights {
    bool connection = true;
    bool polarity = true;
    bool range = true;
    bool inputRange = true;
    bool unit = true;
    bool displayRange = true;
    bool calibrationGroup = false;  // the "Eichwerte" group with C12 and C76
    // The channel whose calibration words are to be asked for now, when any.
    std::optional<int> askCalibrationFor;
};
EditRights AllowChange(const tIxonSensoren& list, int listIndex, int channel, bool filling,
                       bool sensorChanging);

// The lower bound a polarity gives: sensors 18, 19, 20 and 21 set to bipolar (0) go down to -20, -40,
// -100 and -1000, everything else to 0.
float polarityLowerBound(std::uint8_t sensorNumber, std::uint8_t polarity);
// `cbPolarChange` on the image: writes the polarity and moves input and display minimum to the bound
// where they differ. Returns whether anything was written.
bool applyPolarity(TIxon200& image, int channel, std::uint8_t polarity);

// Units. The unit's long name of a channel: the eight-channel logger's six characters, or the
// two-channel logger's unit code looked up in the unit table; cut to 6 characters.
QString channelUnitName(const TIxon200& image, int channel, const TEinheitDat& units);
// Writes a unit name (`SwitchDimension`, `vcEinheit`): the eight-channel logger keeps the text
// blank-padded, the two-channel logger the unit code of the name.
void setChannelUnit(TIxon200& image, int channel, const QString& unitName, const TEinheitDat& units);
// 0 for "°C", 1 for "°F", 2 otherwise and for devices without channels.
int TemperaturDimension(const TIxon200& image, int channel, const TEinheitDat& units);
// Whether the °C <> °F switch can act: the channel's unit is one of them and the unit table knows
// the other.
bool canSwitchTemperatureUnit(const TIxon200& image, int channel, const TEinheitDat& units);
// The °C <> °F switch: converts the display range, switches the unit; alarm words stay. False (and
// nothing changed) when it cannot act.
bool switchTemperatureUnit(TIxon200& image, int channel, const TEinheitDat& units);

}  // namespace devconfig
