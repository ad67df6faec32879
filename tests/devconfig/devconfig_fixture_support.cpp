/*
 * Builds the test data in layers. Sensor records are filled in memory, written as raw bytes to a
 * list file in a temporary directory and opened through the sensor list class, while a small unit
 * table is saved record by record beside it. Logger images are created from a type code and can
 * take their channel sensors from those two tables, so the tables must exist first. A network
 * fixture then enters such images in system tables under their CAN id. The order of the records
 * matters throughout, because partner indexes and the position constants of the header refer to
 * it.
 */
#include "devconfig_fixture_support.h"

#include "devconfig/sensor_rules.h"
#include "logger/images/image_factory.h"

#include <QFile>

namespace devconfig::fixture {

using logger::images::SensorRecord;

namespace {}  // namespace

SensorRecord sensorRecord(const QString& name, std::uint8_t number, std::uint8_t type,
                          const QByteArray& unit) {
    SensorRecord r;
    r.setName(name);
    r.setNumber(number);
    r.setSensorKind(type);
    // Minus one means no partner and no parity rule. Real partners are list positions from 0 and
    // parity is 0 or 1, so neither can be mistaken for it.
    r.setPartnerIndex(-1);
    r.setChannelParity(-1);
    // Short units are filled with blanks to six characters, "mV" getting four. A longer unit would
    // stay uncut, as leftJustified does not truncate by default.
    r.setUnit(unit.leftJustified(6, ' '));
    r.setElectricalMin(0);
    r.setElectricalMax(20);
    r.setPhysicalMin(0);
    r.setPhysicalMax(100);
    r.setEditable(1);
    r.setResponseTime(1000);
    return r;
}

namespace {

SensorRecord sensor(const QString& name, std::uint8_t number, std::uint8_t type, const QByteArray& unit) {
    return sensorRecord(name, number, type, unit);
}

std::vector<SensorRecord> sensorRecords() {
    std::vector<SensorRecord> list;
    for (int i = 0; i <= 25; ++i)
        list.push_back(sensor(QStringLiteral("Sensor %1").arg(i), static_cast<std::uint8_t>(i),
                              static_cast<std::uint8_t>(10 + i), "mV"));
    // The unit is split into two literals because a hex escape takes every hex digit after it:
    // written together, the C would become part of the escape.
    list[kPt100] = sensor(QStringLiteral("Pt 100"), 0, 1,
                          "\xB0"
                          "C");
    list[kPt100].setEditable(0);
    list[kHumidity] = sensor(QStringLiteral("Feuchte"), 7, 14, "%rF");
    list[kHumidity].setNeedsC12C76(true);
    list[kPairA] = sensor(QStringLiteral("Paar A"), 8, 15, "mV");
    // The partner is given as a list position, not as a sensor number; the two records of the pair
    // must name each other.
    list[kPairA].setPartnerIndex(kPairB);
    list[kPairA].setRange(17);
    list[kPairB] = sensor(QStringLiteral("Paar B"), 9, 16, "mV");
    list[kPairB].setPartnerIndex(kPairA);
    list[kPairB].setRange(18);
    // From here the order of the pushes fixes the position: this record lands at 26 and the last
    // one at 33. A record inserted in between shifts the later ones away from their SensorIndex
    // constants.
    list.push_back(sensor(QStringLiteral("Sensor 26"), 26, 26, "mV"));
    list.push_back(sensor(QStringLiteral("Partikel"), 34, 35, "mV"));
    list.push_back(sensor(QStringLiteral("Fahrbahn 97"), 97, 97, "mV"));
    list.push_back(sensor(QStringLiteral("Fahrbahn 98"), 98, 98, "mV"));
    list.push_back(sensor(QStringLiteral("Gerade"), 42, 42, "mV"));
    list.back().setChannelParity(0);
    list.push_back(sensor(QStringLiteral("Ungerade"), 43, 43, "mV"));
    list.back().setChannelParity(1);
    list.push_back(sensor(QStringLiteral("Eigener"), 160, 40, "mV"));
    list.push_back(sensor(QStringLiteral("Kein"), 255, 0, "mV"));
    return list;
}

}  // namespace

// The partner indexes hold only if the pair is appended directly after the fixture's own 34
// records, which puts the first at 34 and the second at 35.
std::vector<SensorRecord> servicePair() {
    SensorRecord first = sensorRecord(QStringLiteral("Paar Ost"), kServicePairNumber, 27, "mV");
    first.setChannelParity(1);
    first.setPartnerIndex(kSensorCount + 1);
    SensorRecord second = sensorRecord(QStringLiteral("Paar West"), kServicePartnerNumber, 52,
                                       "\xB0"
                                       "C");
    second.setChannelParity(0);
    second.setPartnerIndex(kSensorCount);
    second.setPhysicalMin(-20);
    return {first, second};
}

ConfigTables::ConfigTables(const std::vector<SensorRecord>& extra) {
    const QString sensorPath = dir_.filePath(QStringLiteral("DefSens.Dat"));
    QFile file(sensorPath);
    if (file.open(QIODevice::WriteOnly)) {
        std::vector<SensorRecord> records = sensorRecords();
        records.insert(records.end(), extra.begin(), extra.end());
        for (const SensorRecord& r : records)
            file.write(reinterpret_cast<const char*>(r.bytes.data()), static_cast<qint64>(r.bytes.size()));
        // Closing flushes the records to disk before the sensor list is given the path.
        file.close();
    }
    sensors_ = std::make_unique<logger::images::tIxonSensoren>(sensorPath);
    units_ = std::make_unique<logger::setup::TEinheitDat>(dir_.filePath(QStringLiteral("VRGEINH.DAT")));
    const struct {
        const char* name;
        const char* code;
    } units[] = {{"°C", "GC"}, {"°F", "GF"}, {"%rF", "RF"}, {"mV", "MV"}};
    int index = 1;
    for (const auto& u : units) {
        logger::setup::EinheitRecord r;
        r.setIndex(index);
        r.setName(QString::fromUtf8(u.name));
        r.setCode(QString::fromLatin1(u.code));
        // The record is saved at the same index it carries, 1 to 4; the increment takes effect for
        // the next unit.
        units_->SaveToFilePos(r, index++);
    }
}

std::unique_ptr<logger::images::TIxon200> deviceImage(std::uint8_t typeCode, std::uint8_t software,
                                                      std::uint16_t canId,
                                                      const logger::images::tIxonSensoren* sensors,
                                                      const logger::setup::TEinheitDat* units) {
    auto image = logger::images::createImageForTypeCode(typeCode);
    image->SetIxonTyp(typeCode);
    image->Setsw_version(software);
    image->Setkennung(canId);
    // Rates a logger holds after it was configured: the dialog raises smaller ones when it shows them.
    for (int n = 1; n <= image->getChannelCount(); ++n) {
        image->getKanal(n)->setAbtastRate(1000);
        image->getKanal(n)->setSpeicherRate(60000);
    }
    // Both tables are needed to assign the sensor. Without either one the image gets its type,
    // version, id and rates, but no Pt 100.
    if (sensors && units) {
        SensorRecord pt100;
        sensors->GetSensor(kPt100, pt100);
        for (int n = 1; n <= image->getChannelCount(); ++n)
            BelegeStandardSensor(*image, n, pt100, *sensors, *units);
    }
    return image;
}

NetworkFixture::NetworkFixture() {
    tables.Add(QStringLiteral("Halle"));
    // The only table added so far has index 0; its handle is what the add methods use to reach the
    // network.
    handle = tables.GetHandle(0);
}

void NetworkFixture::addDevice(const logger::images::TIxon200& image, const QString& name) {
    tables.addCanID(handle, image.getkennung(), image.GetIxonTyp());
    tables.SetEEPromData(image.getkennung(), image);
    tables.SetIxonName(image.getkennung(), name);
}

void NetworkFixture::addDeviceWithoutImage(std::int32_t canId, std::uint8_t typeCode, const QString& name) {
    tables.addCanID(handle, canId, typeCode);
    tables.SetIxonName(canId, name);
}

}  // namespace devconfig::fixture
