/*
 * Turns the fixture's "sensors" and "units" into the program's binary table files, and answers
 * lookups in the same JSON. writeDemoTables() builds three files in memory, each a plain run of
 * fixed-size records without a header, and then writes them out. demoSensorInput() and
 * demoUnitCode() read the fixture directly, not the files, so they work whether or not the tables
 * have been written. The sensor list and demoSensorInput() share inputOf(), which keeps a
 * channel's input range equal to the one stored for its sensor.
 */
#include "demo_tables.h"

#include "foundation/util/ansi.h"
#include "foundation/util/le_bytes.h"
#include "logger/images/sensor_list.h"
#include "logger/setup/sensor_table.h"
#include "logger/setup/unit_table.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>

#include <span>

namespace demodoc {

namespace {

namespace fu = foundation::util;

bool writeTableFile(const QString& file, const QByteArray& bytes, QString* error) {
    QFile out(file);
    // A short write counts as a failure too, not just a file that cannot be opened.
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size())
        return true;
    if (error)
        *error = file + QStringLiteral(": ") + out.errorString();
    return false;
}

template <std::size_t N>
void appendRecord(QByteArray& file, const std::array<std::uint8_t, N>& bytes) {
    file.append(reinterpret_cast<const char*>(bytes.data()), qsizetype(N));
}

// A short string field (length byte and characters) of capacity n at offset.
template <std::size_t N>
void putShortString(std::array<std::uint8_t, N>& bytes, std::size_t offset, std::size_t capacity,
                    const QString& text) {
    // The extra byte holds the length, so a field of capacity 15 takes 16 bytes.
    fu::writeShortString(std::span<std::uint8_t>(bytes).subspan(offset, capacity + 1), text);
}

// A sensor's electrical input (range code 0: 0 to 20 mA) mapped onto its physical range; an input
// range of nothing would make the scaling degenerate.
SensorInput inputOf(const QJsonObject& sensor) {
    const QJsonArray input = sensor.value(QStringLiteral("input")).toArray();
    // Each end has its own default, so a sensor without "input" gets 0 to 20.
    return {float(input.at(0).toDouble(0)), float(input.at(1).toDouble(20))};
}

}  // namespace

std::optional<SensorInput> demoSensorInput(const QJsonObject& fixture, int number) {
    // The first entry with the number wins. Without a match the caller, dressChannel(), leaves the
    // channel's input range as it was.
    for (const QJsonValue& s : fixture.value(QStringLiteral("sensors")).toArray())
        if (s.toObject().value(QStringLiteral("number")).toInt() == number)
            return inputOf(s.toObject());
    return std::nullopt;
}

std::optional<std::uint16_t> demoUnitCode(const QJsonObject& fixture, const QString& unitName) {
    for (const QJsonValue& u : fixture.value(QStringLiteral("units")).toArray()) {
        const QJsonObject unit = u.toObject();
        if (unit.value(QStringLiteral("name")).toString() != unitName)
            continue;
        // The code is padded to two characters and the first goes into the low byte: "V" becomes
        // 56 20, which is 2056h. The casts to unsigned keep characters above 7Fh from spreading
        // their sign into the high byte.
        const QByteArray code = fu::toAnsi(unit.value(QStringLiteral("code")).toString()).leftJustified(2, ' ');
        return static_cast<std::uint16_t>(std::uint8_t(code[0]) | std::uint8_t(code[1]) << 8);
    }
    return std::nullopt;
}

bool writeDemoTables(const QJsonObject& fixture, const QString& programFolder, QString* error) {
    const QJsonArray sensors = fixture.value(QStringLiteral("sensors")).toArray();
    const QJsonArray units = fixture.value(QStringLiteral("units")).toArray();
    // With neither sensors nor units no file is touched. If just one of the lists is there, the
    // files of the other are still written, empty.
    if (sensors.isEmpty() && units.isEmpty())
        return true;
    QByteArray sensorList;
    QByteArray sensorNames;
    for (const QJsonValue& s : sensors) {
        const QJsonObject sensor = s.toObject();
        const int number = sensor.value(QStringLiteral("number")).toInt();
        const QString name = sensor.value(QStringLiteral("name")).toString();
        logger::images::SensorRecord record;
        record.setName(name);
        // Stored in one byte here but in four in the names record below, so numbers must stay
        // within 0 to 255 for the two files to agree.
        record.setNumber(static_cast<std::uint8_t>(number));
        // A sensor of its own on any channel: no partner sensor taking the other channel of a pair, and
        // offered on odd and even channels alike.
        record.setPartnerIndex(-1);
        record.setChannelParity(-1);
        record.setUnit(fu::toAnsi(sensor.value(QStringLiteral("unit")).toString()));
        record.setRange(static_cast<std::uint8_t>(sensor.value(QStringLiteral("range")).toInt(0)));
        const SensorInput input = inputOf(sensor);
        record.setElectricalMin(input.low);
        record.setElectricalMax(input.high);
        // These defaults equal kRangeMin and kRangeMax, the display range the demo's logging
        // channels get.
        record.setPhysicalMin(float(sensor.value(QStringLiteral("min")).toDouble(-50)));
        record.setPhysicalMax(float(sensor.value(QStringLiteral("max")).toDouble(150)));
        appendRecord(sensorList, record.bytes);

        std::array<std::uint8_t, logger::setup::kFuehlerRecordSize> named{};
        // Fixed layout: number at 1 to 4, then three strings of 16 bytes each at 5, 21 and 37, and
        // the decimals at 68. Bytes not set here stay zero.
        fu::putLE<std::int32_t>(named, 1, number);
        putShortString(named, 5, 15, name);   // German
        putShortString(named, 21, 15, name);  // French
        // Falls back to the common name when the fixture has no English one.
        putShortString(named, 37, 15, sensor.value(QStringLiteral("english")).toString(name));
        named[68] = static_cast<std::uint8_t>(sensor.value(QStringLiteral("decimals")).toInt(1));
        appendRecord(sensorNames, named);
    }
    QByteArray unitList;
    for (const QJsonValue& u : units) {
        const QJsonObject unit = u.toObject();
        logger::setup::EinheitRecord record;
        record.setIndex(unit.value(QStringLiteral("index")).toInt());
        record.setName(unit.value(QStringLiteral("name")).toString());
        record.setCode(unit.value(QStringLiteral("code")).toString());
        appendRecord(unitList, record.bytes);
    }
    const QDir folder(programFolder);
    // Stops at the first failure, so error names that file; files written before it stay in place.
    // The CAN display set-up in demo_network.cpp reads VRGEINH.DAT from its own folder, so to find
    // these units there, this must have run on that folder first.
    return writeTableFile(folder.filePath(QStringLiteral("DefSens.Dat")), sensorList, error) &&
           writeTableFile(folder.filePath(QStringLiteral("VRGFUEHL.DAT")), sensorNames, error) &&
           writeTableFile(folder.filePath(QStringLiteral("VRGEINH.DAT")), unitList, error);
}

}  // namespace demodoc
