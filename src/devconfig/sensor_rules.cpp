/*
 * Decides which sensors a channel may take and carries a chosen one into the image. The flow
 * starts with FillCbSens, whose choices carry list indexes; sensorAssignments turns one index into
 * one or two channel writes, and BelegeStandardSensor performs a write, with writeSensorRecord
 * filling in the fields. AllowChange, applyPolarity and the unit functions then govern later edits
 * of the channel. Nothing is kept between calls: the image, the sensor list and the unit table
 * come in as arguments, and a channel the image lacks ends a call without a write to it.
 */
#include "devconfig/sensor_rules.h"

#include "foundation/text/lang.h"
#include "foundation/util/ansi.h"
#include "foundation/util/short_strings.h"
#include "foundation/util/temperature.h"
#include "logger/images/ixon200.h"
#include "logger/images/sensor_list.h"
#include "logger/setup/unit_table.h"

#include <cstdlib>

namespace devconfig {

using logger::images::tIxon200Kanal;

namespace {

// The list positions whose standard sensors may change polarity or connection.
bool polarityPosition(int index) {
    return index >= 18 && index <= 20;
}
bool connectionPosition(int index) {
    return (index >= 1 && index <= 3) || (index >= 22 && index <= 25);
}

// The other channel of the pair 1-2, 3-4, 5-6, 7-8.
int pairPartner(int channel) {
    return channel % 2 == 1 ? channel + 1 : channel - 1;
}

// Two characters packed with the first in the low byte; a shorter code is filled with blanks and a
// longer one cut, so "m" becomes 0x206D.
std::uint16_t unitCodeWord(const QString& code) {
    const QByteArray bytes = foundation::util::toAnsi(code).leftJustified(2, ' ', true);
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[0]) |
                                      (static_cast<std::uint8_t>(bytes[1]) << 8));
}

SensorRecord recordAt(const tIxonSensoren& list, int index) {
    SensorRecord r;
    list.GetSensor(index, r);
    return r;
}

}  // namespace

bool isSensorAllowed(int kind, int channel, std::uint8_t number, bool particle) {
    if (number == logger::images::kNoSensor)
        return false;
    const bool particleSensor = number >= 34 && number <= 37;
    if (kind != 1)
        return !particleSensor;
    switch (number) {
        case 3:
        case 24:
        case 25:
        case 40:
        case 41:
        case 98:
            return false;
        default:
            break;
    }
    // Number 31 on channel 7 is refused, while 32 lies between the two tests and passes on every
    // channel.
    if ((number >= 26 && number <= 31) || number == 33)
        return channel >= 1 && channel <= 6;
    if (particleSensor)
        return particle;
    return true;
}

QString listedName(const SensorRecord& record) {
    if (tIxonSensoren::isUserSensor(record.number()))
        return record.name();
    // A sensor the catalogue does not know is listed under its stored name rather than as a blank.
    const QString text = foundation::text::GetText(0, record.name());
    return text.isEmpty() ? record.name() : text;
}

std::vector<SensorChoice> FillCbSens(const tIxonSensoren& list, int kind, int channel, bool particle) {
    std::vector<SensorChoice> choices;
    for (int i = 0; i < list.getMaxSensoren(); ++i) {
        const SensorRecord r = recordAt(list, i);
        const int parity = r.channelParity();
        // The -1 test has to stand on its own: abs(-1) % 2 is 1, which would tie a sensor that
        // fits both parities to the odd channels. A parity of 0 fits the even channels, a parity
        // of 1 the odd ones.
        const bool parityFits = parity == -1 || std::abs(parity) % 2 == channel % 2;
        if (parityFits && isSensorAllowed(kind, channel, r.number(), particle))
            choices.push_back({i, listedName(r)});
    }
    return choices;
}

int getStandardChannel(const tIxonSensoren& list, const TIxon200& image, int channel) {
    const tIxon200Kanal* k = image.getKanal(channel);
    if (!k)
        return -1;
    const std::uint8_t number = k->getSensorart_Benutzer();
    for (int i = 0; i < list.getMaxSensoren(); ++i) {
        const SensorRecord r = recordAt(list, i);
        if (r.number() != number)
            continue;
        // Records with number 98 can differ in type code, so the number alone does not settle
        // which one the channel holds.
        if (number == kRoadSensor && r.sensorKind() != k->getSensorArt())
            continue;
        return i;
    }
    return -1;
}

int getStandardByName(const tIxonSensoren& list, const QString& name) {
    for (int i = 0; i < list.getMaxSensoren(); ++i)
        if (listedName(recordAt(list, i)).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

std::vector<SensorAssignment> sensorAssignments(const tIxonSensoren& list, int recordIndex,
                                                int currentChannel) {
    const SensorRecord r = recordAt(list, recordIndex);
    if (r.partnerIndex() == -1)
        return {{currentChannel, recordIndex}};
    // Channel 4 as the current one gives channel 3 the partner record first and then 4 its own;
    // channel 3 as the current one gives 3 its own first and then 4 the partner.
    const int other = pairPartner(currentChannel);
    if (other < currentChannel)
        return {{other, r.partnerIndex()}, {currentChannel, recordIndex}};
    return {{currentChannel, recordIndex}, {other, r.partnerIndex()}};
}

bool isRoadSensor(std::uint8_t typeCode, int channel) {
    return (typeCode == kRoadSensorCh1 && channel == 1) || typeCode == kRoadSensor;
}

void writeSensorRecord(TIxon200& image, int n, const SensorRecord& record, const TEinheitDat& units) {
    tIxon200Kanal* k = image.getKanal(n);
    if (!k)
        return;
    k->setOffset(0);
    k->setSensorArt(record.sensorKind());
    if (record.sensorKind() == 31)
        k->setKommastelle(0);
    k->setAnschluss(record.connection());
    k->setUniPolar(record.polarity());
    k->setWertebereich(record.range());
    k->setBereichMin(record.electricalMin());
    k->setBereichMax(record.electricalMax());
    // The record's unit field is padded with NULs, which the unit table's lookups must not see.
    setChannelUnit(image, n, foundation::util::LoescheLeer(foundation::util::fromAnsi(record.unit())), units);
    k->setDarstellungsgroesse_min(record.physicalMin());
    k->setDarstellungsgroesse_max(record.physicalMax());
    k->setSensorart_Benutzer(record.number());
    // Limits and hysteresis set for the previous sensor must not carry over to the new one.
    k->setAlarmMax(logger::images::kRawNotSet);
    k->setAlarmMin(logger::images::kRawNotSet);
    k->setAlarmHysterese(0);
    k->setAnsprechzeit(static_cast<std::uint16_t>(record.responseTime()));
}

bool BelegeStandardSensor(TIxon200& image, int n, const SensorRecord& record, const tIxonSensoren& list,
                          const TEinheitDat& units) {
    tIxon200Kanal* k = image.getKanal(n);
    if (!k)
        return false;
    const bool road = isRoadSensor(record.sensorKind(), n);
    tIxon200Kanal* ch1 = image.getKanal(1);
    tIxon200Kanal* ch2 = image.getKanal(2);
    if (road) {
        if (ch2) {
            ch2->setLoggingModus(0);
            // Type 1 on channel 2 is also the mark by which a later call for channel 1 recognises
            // that the channel was switched off.
            ch2->setSensorArt(1);
        }
        image.Setmodus(1);
        if (ch1) {
            ch1->setAbtastRate(10000);
            // In milliseconds: ten minutes for type code 97, one minute for 98, both sampled every
            // 10 s.
            ch1->setSpeicherRate(record.sensorKind() == kRoadSensorCh1 ? 600000 : 60000);
            ch1->setSpeicherModus(1);
        }
    } else if (n == 1 && ch2 && ch2->getSensorArt() == 1) {
        // Channel 2 was switched off for a road sensor on channel 1: it gets its own sensor's type back.
        const int standard = getStandardChannel(list, image, 2);
        // Switching off changed the type code but not the stored sensor number, so the lookup by
        // number can still find the channel's sensor. With no match the type stays 1.
        if (standard >= 0)
            ch2->setSensorArt(recordAt(list, standard).sensorKind());
    }
    // Comes after the road sensor block: with type code 98 on channel 2, the record's own type
    // code has to replace the 1 written above.
    writeSensorRecord(image, n, record, units);
    return road;
}

EditRights AllowChange(const tIxonSensoren& list, int listIndex, int channel, bool filling,
                       bool sensorChanging) {
    EditRights rights;
    // An index outside the list leaves the defaults: every field enabled, no calibration group and
    // nothing to ask for.
    if (listIndex < 0 || listIndex >= list.getMaxSensoren())
        return rights;
    const SensorRecord r = recordAt(list, listIndex);
    const bool editable = r.editable() != 0;
    rights.connection = rights.polarity = rights.range = rights.inputRange = rights.unit =
        rights.displayRange = editable;
    if (r.number() >= 26 && r.number() <= 29)
        rights.connection = false;
    if (r.needsC12C76()) {
        // The calibration belongs to the even channel of a pair, so channel 3 asks for channel 4
        // but shows no group itself. While the page is being filled or the sensor is being
        // changed, nothing is asked.
        rights.calibrationGroup = channel % 2 == 0;
        if (!filling && !sensorChanging)
            rights.askCalibrationFor = channel % 2 == 0 ? channel : channel + 1;
    }
    if (r.number() < logger::images::kFirstUserSensor) {
        // The && can only take rights away, so a locked sensor stays locked wherever it stands in
        // the list. User sensors skip this and keep what the record allows.
        rights.polarity = rights.polarity && polarityPosition(listIndex);
        rights.connection = rights.connection && connectionPosition(listIndex);
    }
    return rights;
}

float polarityLowerBound(std::uint8_t sensorNumber, std::uint8_t polarity) {
    if (polarity != 0)
        return 0;
    switch (sensorNumber) {
        case 18:
            return -20;
        case 19:
            return -40;
        case 20:
            return -100;
        case 21:
            return -1000;
        default:
            return 0;
    }
}

bool applyPolarity(TIxon200& image, int channel, std::uint8_t polarity) {
    tIxon200Kanal* k = image.getKanal(channel);
    // An unchanged polarity ends here and leaves the minima as they are. Otherwise sensor 19 going
    // from 1 to 0 gets both minima set to -40; the maxima are not touched.
    if (!k || k->getUniPolar() == polarity)
        return false;
    k->setUniPolar(polarity);
    const float bound = polarityLowerBound(k->getSensorart_Benutzer(), polarity);
    if (k->getBereichMin() != bound)
        k->setBereichMin(bound);
    if (k->getDarstellungsgroesse_min() != bound)
        k->setDarstellungsgroesse_min(bound);
    return true;
}

QString channelUnitName(const TIxon200& image, int channel, const TEinheitDat& units) {
    const tIxon200Kanal* k = image.getKanal(channel);
    if (!k)
        return {};
    const QString name =
        image.getMIxonTyp() == 1 ? units.RtLongLong(k->getEinheitLang()) : units.RtLong(k->getEinheit());
    return name.left(6);
}

void setChannelUnit(TIxon200& image, int channel, const QString& unitName, const TEinheitDat& units) {
    tIxon200Kanal* k = image.getKanal(channel);
    if (!k)
        return;
    // Cutting comes before padding because leftJustified without its third argument only
    // lengthens. "°C" is stored as two characters and four blanks.
    if (image.getMIxonTyp() == 1)
        k->setEinheitLang(foundation::util::toAnsi(unitName.left(6)).leftJustified(6, ' '));
    else
        k->setEinheit(unitCodeWord(units.RtKurz(unitName)));
}

int TemperaturDimension(const TIxon200& image, int channel, const TEinheitDat& units) {
    if (!image.getKanal(channel))
        return 2;
    // The blank padding of the stored name would otherwise defeat the comparisons below.
    const QString name = channelUnitName(image, channel, units).remove(QLatin1Char(' '));
    if (name == QStringLiteral("°C"))
        return 0;
    if (name == QStringLiteral("°F"))
        return 1;
    return 2;
}

bool canSwitchTemperatureUnit(const TIxon200& image, int channel, const TEinheitDat& units) {
    const int dimension = TemperaturDimension(image, channel, units);
    if (dimension == 2)
        return false;
    // The other unit must stand in the unit table: a name it does not know would blank the channel's
    // unit, and with it the way back.
    return units.RtWelches(dimension == 0 ? QStringLiteral("°F") : QStringLiteral("°C")) >= 0;
}

bool switchTemperatureUnit(TIxon200& image, int channel, const TEinheitDat& units) {
    if (!canSwitchTemperatureUnit(image, channel, units))
        return false;
    const int dimension = TemperaturDimension(image, channel, units);
    // Needs no null test, as a missing channel gives dimension 2 and has already been turned away
    // above.
    tIxon200Kanal* k = image.getKanal(channel);
    const auto convert = [dimension](float v) {
        return static_cast<float>(dimension == 0 ? foundation::util::CelsiusToFahrenheit(v)
                                                 : foundation::util::FahrenheitToCelsius(v));
    };
    // A display range of 0 to 100 °C becomes 32 to 212 °F.
    k->setDarstellungsgroesse_min(convert(k->getDarstellungsgroesse_min()));
    k->setDarstellungsgroesse_max(convert(k->getDarstellungsgroesse_max()));
    setChannelUnit(image, channel, dimension == 0 ? QStringLiteral("°F") : QStringLiteral("°C"), units);
    return true;
}

}  // namespace devconfig
