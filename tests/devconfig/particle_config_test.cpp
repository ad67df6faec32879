// The particle counter button on an eight-channel logger: the image it writes equals one written by
// hand from the particle settings; released, every channel gets sensor 17 back; a list that lacks a
// particle sensor changes nothing.

#include "devconfig/particle_config.h"
#include "devconfig/rate_rules.h"
#include "devconfig/sensor_rules.h"
#include "devconfig_fixture_support.h"
#include "logger/images/image_factory.h"

#include <gtest/gtest.h>

#include <vector>

namespace devconfig {
namespace {

using namespace devconfig::fixture;
using logger::images::tIxon200Kanal;
using logger::images::SensorRecord;

// Each counter gets a display range of its own, so a limit word computed over another sensor's
// range would not match.
SensorRecord particleSensor(std::uint8_t number, float min, float max) {
    SensorRecord r = sensorRecord(QStringLiteral("Partikel %1").arg(number), number, 35, "P/l");
    r.setPhysicalMin(min);
    r.setPhysicalMax(max);
    return r;
}

// Sensor 34 comes with the fixture (0..100); 35 to 37 each on a range of their own.
std::vector<SensorRecord> particleSensors(bool with36) {
    // Sensor 37 stands before 36, and their list positions differ from their numbers, so a lookup
    // has to go by number.
    std::vector<SensorRecord> extra{particleSensor(35, 0, 200), particleSensor(37, -10, 10)};
    if (with36)
        extra.push_back(particleSensor(36, 0, 10));
    return extra;
}

bool sameBytes(const TIxon200& a, const TIxon200& b) {
    const auto x = a.getEEPromData();
    const auto y = b.getEEPromData();
    // This form of std::equal reads b for the length of a, so both images must have the same size,
    // as an image and its copy do.
    return std::equal(x.begin(), x.end(), y.begin(), y.end());
}

TEST(ParticleConfig, ButtonWritesTheParticleCounterSettings) {
    ConfigTables t(particleSensors(true));
    auto image = deviceImage(10, 30, 12, &t.sensors(), &t.units());
    // The copy is taken after the Pt 100 and the rates are set, so bytes that neither side touches
    // agree from the start.
    auto expected = logger::images::copyImage(*image);

    // By hand: the sensors of channels 1 to 8, then the particle settings.
    const std::uint8_t numbers[8] = {34, 35, 17, 17, 36, 37, 17, 17};
    for (int n = 1; n <= 8; ++n) {
        SensorRecord r;
        // The list is searched by number because number and position differ: sensor 34 stands at
        // position 27. The break leaves the match in r; if a number were not in the list, r would
        // hold the last record instead.
        for (int i = 0; i < t.sensors().getMaxSensoren(); ++i) {
            t.sensors().GetSensor(i, r);
            if (r.number() == numbers[n - 1])
                break;
        }
        BelegeStandardSensor(*expected, n, r, t.sensors(), t.units());
    }
    // These four channels carry sensor 17 and are switched off, but they share the storage rate of
    // the counting channels, as the flushing time is the same on all channels.
    for (int n : {3, 4, 7, 8}) {
        tIxon200Kanal& k = *expected->getKanal(n);
        k.setLoggingModus(0);
        k.setSpeicherModus(0);
        k.setAnzeigeModus(0);
        k.setSpeicherRate(70000);
    }
    // A limit word is the value's share of the display range times 65520. For channel 6 that is (1
    // + 10) / 20 * 65520 = 36036, for channel 5 1 / 10 * 65520 = 6552.
    const struct {
        int n;
        std::uint8_t outputChannel;
        std::uint16_t upper, lower;
    } counters[] = {
        {1, 2, 65520, 0},      // 100 and 0 on 0..100
        {2, 2, 0, 0},          // 0 and 0 on 0..200
        {5, 4, 6552, 6552},    // 1 on 0..10
        {6, 4, 36036, 36036},  // 1 on -10..10
    };
    for (const auto& c : counters) {
        tIxon200Kanal& k = *expected->getKanal(c.n);
        k.setRelModus(1);
        // The sample rate of 60000 set below plus a flushing time of 10000.
        k.setSpeicherRate(70000);
        k.setAlarmAusgang(1);
        k.setAlarmkanal(c.outputChannel);
        k.setAlarmMax(c.upper);
        k.setAlarmMin(c.lower);
        k.setAlarmHysterese(0);
        k.setAlarmzeitpunkt(0);
        k.setAnzeigeModus(1);
        k.setLoggingModus(1);
        k.setAbtastRate(60000);
        k.setSpeicherModus(kStoreSum);
        k.setSpeicherart(kRingMemory);
        k.setAlarm_SpeicherIntervalle(0);
        k.setKommastelle(0);
    }

    // An empty result means that every sensor was found; otherwise it holds the number of the
    // missing one.
    EXPECT_EQ(configureParticleCounter(*image, true, t.sensors(), t.units()), std::nullopt);
    EXPECT_TRUE(sameBytes(*image, *expected));
    EXPECT_TRUE(image->GetIsAsPartikelConfigured());

    EXPECT_EQ(configureParticleCounter(*image, false, t.sensors(), t.units()), std::nullopt);
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(image->getKanal(n)->getSensorart_Benutzer(), 17) << n;
    EXPECT_FALSE(image->GetIsAsPartikelConfigured());
}

TEST(ParticleConfig, AMissingParticleSensorIsNamedAndChangesNothing) {
    ConfigTables t(particleSensors(false));
    auto image = deviceImage(10, 30, 12, &t.sensors(), &t.units());
    auto before = logger::images::copyImage(*image);
    // Sensors 34 and 35 are in the list and belong to channels 1 and 2, so the byte comparison
    // below would reveal an assignment made before the gap at 36 was noticed.
    EXPECT_EQ(configureParticleCounter(*image, true, t.sensors(), t.units()), std::uint8_t{36});
    EXPECT_TRUE(sameBytes(*image, *before));
}

}  // namespace
}  // namespace devconfig
