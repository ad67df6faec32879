// The channel rules on the sensor-list fixture: which sensors a channel offers, the standard sensor
// of a channel, pairs and road sensors written into the image, edit rights, polarity bounds and the
// °C/°F switch.

#include "devconfig/sensor_rules.h"
#include "devconfig_fixture_support.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace devconfig {
namespace {

using namespace devconfig::fixture;
using logger::images::tIxon200Kanal;

// GoogleTest builds a new fixture object for each TEST_F, so a test starts with its own sensor and
// unit tables. The helpers address sensors by record index, while a channel stores a sensor number
// and a type code; getStandardChannel leads from those two back to the index.
class SensorRules : public ::testing::Test {
protected:
    // Keeps the order FillCbSens delivers, but the test only asks whether a name is in the list,
    // so a changed order goes unnoticed here.
    QStringList offered(int kind, int channel, bool particle) {
        QStringList names;
        for (const SensorChoice& c : FillCbSens(t.sensors(), kind, channel, particle))
            names << c.name;
        return names;
    }
    // Takes the record index, not the sensor number. The result of GetSensor is dropped, so pass
    // an index that exists; otherwise the test goes on with whatever r holds.
    SensorRecord record(int index) {
        SensorRecord r;
        t.sensors().GetSensor(index, r);
        return r;
    }
    // Drops the result of BelegeStandardSensor. The road sensor test needs that result and
    // therefore calls the function directly.
    void apply(TIxon200& image, int channel, int index) {
        BelegeStandardSensor(image, channel, record(index), t.sensors(), t.units());
    }
    ConfigTables t;
};

TEST_F(SensorRules, OfferedSensorsPerKindChannelAndParticleMode) {
    // A row names samples, not the full choice: a sensor in neither list is not checked. Put a
    // name in notOffered when its absence matters.
    struct Case {
        int kind, channel;
        bool particle;
        std::vector<const char*> offered, notOffered;
    };
    // "Ungerade" and "Gerade" follow the channel's parity: channel 1 offers the first, channels 2
    // and 6 the second. Kind 1 narrows the choice further: channel 1 loses "Sensor 3", which kind
    // 0 offers there, and channel 7 loses "Sensor 26" but still has "Fahrbahn 97". "Partikel"
    // shows up in the particle row and is missing from the channel 1 rows without that mode.
    const Case cases[] = {
        {0,
         1,
         false,
         {"Sensor 3", "Sensor 24", "Fahrbahn 98", "Ungerade", "Eigener"},
         {"Partikel", "Kein", "Gerade"}},
        {0, 2, false, {"Gerade", "Sensor 26"}, {"Ungerade", "Partikel"}},
        {1,
         1,
         false,
         {"Sensor 26", "Sensor 2", "Ungerade"},
         {"Sensor 3", "Sensor 24", "Sensor 25", "Fahrbahn 98", "Partikel", "Kein"}},
        {1, 6, false, {"Sensor 26", "Gerade"}, {"Ungerade"}},
        {1, 7, false, {"Fahrbahn 97"}, {"Sensor 26"}},
        {1, 1, true, {"Partikel"}, {"Sensor 3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "kind " << c.kind << " channel " << c.channel << " particle " << c.particle);
        const QStringList names = offered(c.kind, c.channel, c.particle);
        for (const char* name : c.offered)
            EXPECT_TRUE(names.contains(QString::fromLatin1(name))) << name;
        for (const char* name : c.notOffered)
            EXPECT_FALSE(names.contains(QString::fromLatin1(name))) << name;
    }
    // The rule is also asked directly by sensor number. Number 33 depends on the channel: kind 1
    // takes it on channel 3 and refuses it on channel 8.
    EXPECT_FALSE(isSensorAllowed(1, 1, 40, false));
    EXPECT_TRUE(isSensorAllowed(1, 3, 33, false));
    EXPECT_FALSE(isSensorAllowed(1, 8, 33, false));
}

// The lookup needs both the user number and the type code of the channel to fit a record. It
// answers -1 when they do not, and also when the image has no such channel.
TEST_F(SensorRules, StandardSensorOfAChannel) {
    auto image = deviceImage(1, 61, 5, &t.sensors(), &t.units());
    EXPECT_EQ(getStandardChannel(t.sensors(), *image, 1), kPt100);
    EXPECT_EQ(getStandardChannel(t.sensors(), *image, 3), -1);  // no such channel
    tIxon200Kanal* k = image->getKanal(2);
    // Both values are set to 98 first, so the failure after the next change can come from the type
    // code alone.
    k->setSensorart_Benutzer(98);
    k->setSensorArt(98);
    EXPECT_EQ(getStandardChannel(t.sensors(), *image, 2), kRoad98);
    k->setSensorArt(97);  // number 98 needs its type code too
    EXPECT_EQ(getStandardChannel(t.sensors(), *image, 2), -1);
    // The type code is still 97 here; with user number 200 the lookup finds nothing either.
    k->setSensorart_Benutzer(200);
    EXPECT_EQ(getStandardChannel(t.sensors(), *image, 2), -1);
    // Lower case is enough to find the record, but a part of the name is not: "paar b" gives
    // kPairB, "Paar" gives -1.
    EXPECT_EQ(getStandardByName(t.sensors(), QStringLiteral("paar b")), kPairB);
    EXPECT_EQ(getStandardByName(t.sensors(), QStringLiteral("Paar")), -1);
}

// Half A of the pair goes on the odd channel and half B on the even one after it, whichever half
// was picked. Picking B for channel 4 therefore yields channel 3 with A, then channel 4 with B.
TEST_F(SensorRules, APairSetsTheOtherChannelFirstWhenItIsLower) {
    using A = std::vector<std::pair<int, int>>;
    // Flattens the assignments to channel and record index, so that one comparison covers their
    // number, their content and their order.
    const auto order = [&](int index, int channel) {
        A out;
        for (const SensorAssignment& a : sensorAssignments(t.sensors(), index, channel))
            out.emplace_back(a.channel, a.recordIndex);
        return out;
    };
    EXPECT_EQ(order(kPairB, 4), (A{{3, kPairA}, {4, kPairB}}));
    EXPECT_EQ(order(kPairA, 1), (A{{1, kPairA}, {2, kPairB}}));
    EXPECT_EQ(order(kPt100, 4), (A{{4, kPt100}}));
}

TEST_F(SensorRules, ARecordWritesTheWholeChannel) {
    auto image = deviceImage(10, 31, 6, &t.sensors(), &t.units());
    tIxon200Kanal* k = image->getKanal(3);
    // Offset, alarm and hysteresis get values the record must clear; without them the checks for
    // zero and kRawNotSet could pass on an untouched channel.
    k->setOffset(2.5f);
    k->setAlarmMax(100);
    k->setAlarmHysterese(7);
    apply(*image, 3, kPairA);
    EXPECT_EQ(k->getSensorart_Benutzer(), 8);
    EXPECT_EQ(k->getSensorArt(), 15);
    EXPECT_EQ(k->getWertebereich(), 17);
    EXPECT_FLOAT_EQ(k->GetOffset(), 0.0f);
    EXPECT_FLOAT_EQ(k->getBereichMax(), 20.0f);
    EXPECT_FLOAT_EQ(k->getDarstellungsgroesse_max(), 100.0f);
    // This logger kind holds the unit as text filled up with blanks to six characters: "mV" and
    // four blanks.
    EXPECT_EQ(k->getEinheitLang(), QByteArray("mV    "));
    EXPECT_EQ(k->getAlarmMax(), logger::images::kRawNotSet);
    EXPECT_EQ(k->getAlarmMin(), logger::images::kRawNotSet);
    EXPECT_EQ(k->getAlarmHysterese(), 0);
    EXPECT_EQ(k->getAnsprechzeit(), 1000);
    // The two-channel logger stores the unit's two-character code.
    auto two = deviceImage(1, 61, 5, &t.sensors(), &t.units());
    // Reading the unit before the record is applied shows that "%rF" comes from the record and was
    // not there already.
    EXPECT_EQ(channelUnitName(*two, 1, t.units()), QStringLiteral("°C"));
    apply(*two, 1, kHumidity);
    EXPECT_EQ(channelUnitName(*two, 1, t.units()), QStringLiteral("%rF"));
}

TEST_F(SensorRules, RoadSensorsSwitchChannelTwoOffAndFixChannelOne) {
    auto image = deviceImage(10, 31, 6, &t.sensors(), &t.units());
    // Channel 2 gets a sensor, logging on and modus 0 beforehand, so that each effect of the road
    // sensor is a visible change: logging goes from 1 to 0, modus from 0 to 1. The humidity sensor
    // also supplies the type code 14 expected back later.
    apply(*image, 2, kHumidity);
    image->getKanal(2)->setLoggingModus(1);
    image->Setmodus(0);
    // The result tells whether the road sensor rules took effect. The sensor number lands on
    // channel 5, but the fixed sample rate, storage rate and storage mode are written to channel
    // 1.
    EXPECT_TRUE(BelegeStandardSensor(*image, 5, record(kRoad98), t.sensors(), t.units()));
    EXPECT_EQ(image->getKanal(2)->getLoggingModus(), 0);
    EXPECT_EQ(image->getKanal(2)->getSensorArt(), 1);
    EXPECT_EQ(image->getmodus(), 1);
    EXPECT_EQ(image->getKanal(1)->getAbtastRate(), 10000);
    EXPECT_EQ(image->getKanal(1)->getSpeicherRate(), 60000u);
    EXPECT_EQ(image->getKanal(1)->getSpeicherModus(), 1);
    EXPECT_EQ(image->getKanal(5)->getSensorart_Benutzer(), 98);
    // Another sensor on channel 1 gives channel 2 its own sensor's type code back.
    EXPECT_FALSE(BelegeStandardSensor(*image, 1, record(kPt100), t.sensors(), t.units()));
    EXPECT_EQ(image->getKanal(2)->getSensorArt(), 14);
    // Type 97 is a road sensor on channel 1 only, with the longer storage rate.
    EXPECT_FALSE(BelegeStandardSensor(*image, 3, record(kRoad97), t.sensors(), t.units()));
    // The same record returned false on channel 3 just before. On channel 1 it counts as a road
    // sensor and stores every 600000 ms, ten times the 60000 ms of number 98.
    EXPECT_TRUE(BelegeStandardSensor(*image, 1, record(kRoad97), t.sensors(), t.units()));
    EXPECT_EQ(image->getKanal(1)->getSpeicherRate(), 600000u);
}

TEST_F(SensorRules, EditRightsOfAStandardSensor) {
    // Index -1 stands for a channel without a standard sensor, which leaves connection, polarity
    // and range free. The field range is the expectation for three rights at once, and ask is the
    // channel a calibration question is due for, or nullopt for no question.
    struct Case {
        int index, channel;
        bool filling, changing;
        bool connection, polarity, range, calibration;
        std::optional<int> ask;
    };
    // The humidity rows show how the question depends on the situation. Channels 3 and 4 both ask
    // for channel 4, but only channel 4 shows the calibration group. With filling or changing set
    // the question is dropped, while the group stays.
    const Case cases[] = {
        {-1, 1, false, false, true, true, true, false, std::nullopt},
        {kPt100, 1, false, false, false, false, false, false, std::nullopt},  // not editable
        {kBipolar18, 1, false, false, false, true, true, false, std::nullopt},
        {2, 1, false, false, true, false, true, false, std::nullopt},
        {22, 1, false, false, true, false, true, false, std::nullopt},
        {kBipolar21, 1, false, false, false, false, true, false, std::nullopt},
        {kSensor26, 1, false, false, false, false, true, false, std::nullopt},
        {kUserSensor, 1, false, false, true, true, true, false, std::nullopt},
        {kHumidity, 3, false, false, false, false, true, false, 4},
        {kHumidity, 4, false, false, false, false, true, true, 4},
        {kHumidity, 4, true, false, false, false, true, true, std::nullopt},
        {kHumidity, 4, false, true, false, false, true, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.index << " on " << c.channel);
        const EditRights r = AllowChange(t.sensors(), c.index, c.channel, c.filling, c.changing);
        EXPECT_EQ(r.connection, c.connection);
        EXPECT_EQ(r.polarity, c.polarity);
        EXPECT_EQ(r.range, c.range);
        EXPECT_EQ(r.inputRange, c.range);
        EXPECT_EQ(r.displayRange, c.range);
        EXPECT_EQ(r.calibrationGroup, c.calibration);
        EXPECT_EQ(r.askCalibrationFor, c.ask);
    }
}

// Polarity 0 is bipolar and takes the lower bound from the sensor number, for example -20 for
// number 18; polarity 1 puts it at 0. Number 17 is the counterexample whose bound stays 0 either
// way.
TEST_F(SensorRules, BipolarSensorsMoveTheirLowerBounds) {
    const std::pair<std::uint8_t, float> bounds[] = {{18, -20}, {19, -40}, {20, -100}, {21, -1000}, {17, 0}};
    for (const auto& [number, bound] : bounds) {
        EXPECT_FLOAT_EQ(polarityLowerBound(number, 0), bound);
        EXPECT_FLOAT_EQ(polarityLowerBound(number, 1), 0.0f);
    }
    auto image = deviceImage(1, 61, 5, &t.sensors(), &t.units());
    apply(*image, 2, kBipolar18);
    // The channel has to start as unipolar, because applyPolarity returns false without writing
    // when the polarity is already the requested one.
    image->getKanal(2)->setUniPolar(1);
    EXPECT_TRUE(applyPolarity(*image, 2, 0));
    EXPECT_FLOAT_EQ(image->getKanal(2)->getBereichMin(), -20.0f);
    // The display minimum moves together with the electrical one; if just one moved, the scaling
    // between the two ranges would shift.
    EXPECT_FLOAT_EQ(image->getKanal(2)->getDarstellungsgroesse_min(), -20.0f);
    EXPECT_FALSE(applyPolarity(*image, 2, 0));  // unchanged polarity writes nothing
    EXPECT_TRUE(applyPolarity(*image, 2, 1));
    EXPECT_FLOAT_EQ(image->getKanal(2)->getBereichMin(), 0.0f);
}

TEST_F(SensorRules, CelsiusAndFahrenheitSwitchKeepsTheAlarmWords) {
    // Types 1 and 10 store the unit differently, as a two-character code and as padded text, so
    // the switch has to work through both.
    for (std::uint8_t type : {1, 10}) {
        SCOPED_TRACE(int(type));
        auto image = deviceImage(type, 61, 5, &t.sensors(), &t.units());
        tIxon200Kanal* k = image->getKanal(1);
        // Raw words, not degrees. They must come through the switch unchanged although the display
        // range around them is converted.
        k->setAlarmMax(40000);
        k->setAlarmMin(1000);
        EXPECT_EQ(TemperaturDimension(*image, 1, t.units()), 0);
        ASSERT_TRUE(switchTemperatureUnit(*image, 1, t.units()));
        // The range 0 to 100 °C becomes 0 * 1.8 + 32 = 32 and 100 * 1.8 + 32 = 212 °F.
        EXPECT_FLOAT_EQ(k->getDarstellungsgroesse_min(), 32.0f);
        EXPECT_FLOAT_EQ(k->getDarstellungsgroesse_max(), 212.0f);
        EXPECT_EQ(channelUnitName(*image, 1, t.units()), QStringLiteral("°F"));
        EXPECT_EQ(k->getAlarmMax(), 40000);
        EXPECT_EQ(k->getAlarmMin(), 1000);
        ASSERT_TRUE(switchTemperatureUnit(*image, 1, t.units()));
        // Switching back computes (212 - 32) / 1.8 = 100 in floating point, hence the small
        // tolerance.
        EXPECT_NEAR(k->getDarstellungsgroesse_max(), 100.0f, 1e-4);
        EXPECT_EQ(TemperaturDimension(*image, 1, t.units()), 0);
        apply(*image, 1, kHumidity);
        // 0 means Celsius; 2 is the answer for a unit that is no temperature, and the switch then
        // refuses.
        EXPECT_EQ(TemperaturDimension(*image, 1, t.units()), 2);
        EXPECT_FALSE(switchTemperatureUnit(*image, 1, t.units()));
    }
}

// A unit table that knows "°C" but not "°F" (as a user's own table may): the switch is not offered
// and refuses, so the channel keeps its unit and range instead of a blank unit with no way back.
TEST_F(SensorRules, TemperatureSwitchNeedsTheOtherUnitInTheTable) {
    // Declared before the table so that it is destroyed after it: the table's file lies in this
    // directory.
    QTemporaryDir dir;
    logger::setup::TEinheitDat celsiusOnly(dir.filePath(QStringLiteral("VRGEINH.DAT")));
    logger::setup::EinheitRecord celsius;
    celsius.setIndex(1);
    celsius.setName(QStringLiteral("°C"));
    celsius.setCode(QStringLiteral("GC"));
    celsiusOnly.SaveToFilePos(celsius, 1);
    for (std::uint8_t type : {1, 10}) {
        SCOPED_TRACE(int(type));
        auto image = deviceImage(type, 61, 5, &t.sensors(), &celsiusOnly);
        // Gives the channel a unit this table knows. If it did not read as Celsius, the refusals
        // below would prove nothing about the absent "°F".
        setChannelUnit(*image, 1, QStringLiteral("°C"), celsiusOnly);
        ASSERT_EQ(TemperaturDimension(*image, 1, celsiusOnly), 0);
        const float high = image->getKanal(1)->getDarstellungsgroesse_max();
        EXPECT_FALSE(canSwitchTemperatureUnit(*image, 1, celsiusOnly));
        EXPECT_FALSE(switchTemperatureUnit(*image, 1, celsiusOnly));
        EXPECT_EQ(channelUnitName(*image, 1, celsiusOnly), QStringLiteral("°C"));
        EXPECT_FLOAT_EQ(image->getKanal(1)->getDarstellungsgroesse_max(), high);
        // The same image may switch with the full table, so the refusal came from the table and
        // not from the channel.
        EXPECT_TRUE(canSwitchTemperatureUnit(*image, 1, t.units()));
    }
}

// A user sensor's unit is stored padded with NULs: applied to a channel of either logger kind, the
// channel shows that unit and may switch it.
TEST_F(SensorRules, UserSensorUnitPaddedWithNulsReachesTheChannel) {
    SensorRecord sensor = record(kPt100);
    // The literal is split because a hex escape takes all hex digits that follow, and "C" is one.
    // The two bytes are filled up to six with four NULs.
    sensor.setUnit(QByteArray("\xb0" "C"));
    ASSERT_EQ(sensor.unit().size(), 6);
    ASSERT_EQ(sensor.unit().at(5), '\0');
    for (std::uint8_t type : {1, 10}) {
        SCOPED_TRACE(int(type));
        auto image = deviceImage(type, 61, 5, &t.sensors(), &t.units());
        BelegeStandardSensor(*image, 1, sensor, t.sensors(), t.units());
        // Trimmed because a channel may hold its unit padded with blanks.
        EXPECT_EQ(channelUnitName(*image, 1, t.units()).trimmed(), QStringLiteral("°C"));
        EXPECT_EQ(TemperaturDimension(*image, 1, t.units()), 0);
        EXPECT_TRUE(canSwitchTemperatureUnit(*image, 1, t.units()));
    }
}

}  // namespace
}  // namespace devconfig
