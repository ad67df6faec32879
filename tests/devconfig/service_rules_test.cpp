// The service menu's rules: its rate bounds, its sensor choice, where a sensor may go, and what
// applying a sensor record writes into a channel.
#include "devconfig/rate_rules.h"
#include "devconfig/service_rules.h"
#include "devconfig_fixture_support.h"
#include "foundation/util/ansi.h"
#include "logger/images/channel.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace devconfig::service {
namespace {

using fixture::kServicePairNumber;
using fixture::kServicePartnerNumber;

// A step moves to the next offered rate in the direction of the sign, and returns the current rate
// when the step would leave the bounds. The two rates limit each other: sampling may not be slower
// than storing.
TEST(ServiceRates, SpinnersKeepSampleAndStorageRateInTheirBounds) {
    enum Spinner { Sample, Storage };
    const struct {
        std::int32_t sample, storage;
        Spinner spinner;
        int sign;
        std::int32_t expected;
    } cases[] = {
        {60000, 60000, Sample, +1, 60000},  // at its own bound
        {30000, 30000, Sample, +1, 30000},  // not above the storage rate
        {10000, 60000, Sample, +1, 30000},
        {1000, 60000, Sample, -1, 1000},     // 100 ms is not offered here
        {60000, 60000, Storage, -1, 60000},  // not below the sample rate
        {10000, 120000, Storage, -1, 60000},
        {10000, 86400000, Storage, +1, 86400000},
        {10000, 86340000, Storage, +1, 86400000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.sample << "/" << c.storage << " " << c.sign);
        ServiceChoice choice;
        choice.sampleRate = c.sample;
        choice.storageRate = c.storage;
        EXPECT_EQ(c.spinner == Sample ? stepSampleRate(choice, c.sign) : stepStorageRate(choice, c.sign),
                  c.expected);
    }
    // 86400000 ms are 24 times 3600000 ms. The blanks around the text are part of the expected
    // value.
    EXPECT_EQ(ShowPanelValue(86400000), QStringLiteral(" 24 h "));
    EXPECT_EQ(ServiceChoice().sampleRate, 10000);
    EXPECT_EQ(ServiceChoice().storageRate, 60000);
}

// A pair shows up as one entry that joins both names and carries the number of the chosen half;
// the partner's number must not appear as an entry of its own.
TEST(ServiceSensors, ChoiceListsPairsAsOneEntryAndLeavesOutWhatNoChannelTakes) {
    fixture::ConfigTables t(fixture::servicePair());
    const std::vector<SensorEntry> entries = FillCbSens(t.sensors());
    // Returns -1 for a text that is not in the list, a value no sensor number can have, so a
    // missing entry fails the comparison.
    const auto numberOf = [&](const QString& text) -> int {
        const auto it = std::find_if(entries.begin(), entries.end(),
                                     [&](const SensorEntry& e) { return e.text == text; });
        return it == entries.end() ? -1 : it->number;
    };
    EXPECT_EQ(numberOf(QStringLiteral("Paar Ost / Paar West")), kServicePairNumber);
    EXPECT_EQ(numberOf(QStringLiteral("Eigener")), 160);  // a user sensor by its own name
    EXPECT_EQ(numberOf(QStringLiteral("Fahrbahn 97")), 97);
    for (const std::uint8_t gone :
         {std::uint8_t(34), std::uint8_t(98), std::uint8_t(255), kServicePartnerNumber,
          std::uint8_t(42)})  // 42 and the partner: offered on even channels only
        EXPECT_TRUE(std::none_of(entries.begin(), entries.end(), [&](const SensorEntry& e) {
            return e.number == gone;
        })) << int(gone);
    // QString's operator< compares character codes, not the order of a locale, so the list has to
    // be sorted the same way.
    EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end(),
                               [](const SensorEntry& a, const SensorEntry& b) { return a.text < b.text; }));
}

// The answer depends on type, channel and number together. On type 10, number 29 fits channel 6
// but not 8, where 30 is allowed; number 34 is refused on type 1 and taken on type 2. Number 255
// is refused on both types tried.
TEST(ServiceSensors, AllowedOnChannelByDeviceType) {
    const struct {
        std::uint8_t type;
        int channel;
        std::uint8_t number;
        bool allowed;
    } cases[] = {
        {10, 1, 27, true},  {10, 6, 29, true},  {10, 7, 26, false}, {10, 8, 29, false}, {10, 1, 3, false},
        {10, 1, 24, false}, {10, 2, 41, false}, {10, 1, 98, false}, {10, 8, 30, true},  {1, 1, 34, false},
        {1, 2, 37, false},  {1, 2, 3, true},    {2, 1, 34, true},   {1, 1, 255, false}, {10, 1, 255, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isSensAllowedOnChannel(c.type, c.channel, c.number), c.allowed)
            << int(c.type) << " ch" << c.channel << " #" << int(c.number);
}

TEST(ServiceSensors, APairGivesOddChannelsTheChosenRecordAndEvenChannelsThePartner) {
    fixture::ConfigTables t(fixture::servicePair());
    ServiceChoice choice;
    // Looks the partner up together with the chosen record, so targetFor can pick between the two
    // by channel parity later.
    choice.sensor = chooseSensor(t.sensors(), kServicePairNumber);
    ASSERT_TRUE(choice.sensor->partner);
    EXPECT_EQ(choice.sensor->targetFor(3).number(), kServicePairNumber);
    EXPECT_EQ(choice.sensor->targetFor(4).number(), kServicePartnerNumber);
    // A record for any channel has no partner: every channel takes it.
    EXPECT_EQ(chooseSensor(t.sensors(), 8).targetFor(2).number(), 8);

    auto eight = fixture::deviceImage(10, 31, 291, &t.sensors(), &t.units());
    EXPECT_TRUE(differsFromChoice(*eight, choice));
    // Gives channels 1, 3 and 5 the chosen number and 2, 4 and 6 the partner's, just as targetFor
    // deals them out. Channels 7 and 8 keep what they had.
    for (int n = 1; n <= 6; ++n)
        eight->getKanal(n)->setSensorart_Benutzer(n % 2 ? kServicePairNumber : kServicePartnerNumber);
    EXPECT_FALSE(differsFromChoice(*eight, choice)) << "channels 7 and 8 never take number 27";
    // From here on the rates count as well. The storage rate was not set, so the default of 60000
    // applies, and the device still matches.
    choice.rates = true;
    choice.sampleRate = 1000;
    EXPECT_FALSE(differsFromChoice(*eight, choice));
    // Channel 8 is left out of the sensor comparison but not out of the rate comparison: its
    // storage rate of 120000 against the chosen 60000 is enough to make the device differ.
    eight->getKanal(8)->setSpeicherRate(120000);
    EXPECT_TRUE(differsFromChoice(*eight, choice));
}

TEST(ServiceSensors, ApplyingARecordWritesTheChannelAndSwitchesItsAlarmsOff) {
    std::vector<logger::images::SensorRecord> extra = fixture::servicePair();
    extra.push_back(fixture::sensorRecord(QStringLiteral("Zähler"), 60, 31, "Imp"));  // unit not in the table
    fixture::ConfigTables t(extra);
    // Looks the record up by sensor number, unlike a lookup by position in the list.
    const auto recordOf = [&](std::uint8_t number) {
        logger::images::SensorRecord r;
        t.sensors().getSensorByOrder(number, r);
        return r;
    };
    const struct {
        const char* name;
        std::uint8_t typeCode;
        int channel;
        std::uint8_t number;
        QString unit;  // as the channel shows it
        int decimals;
    } cases[] = {
        {"two-channel", 1, 2, kServicePartnerNumber, QStringLiteral("°C"), 2},
        {"eight-channel", 10, 5, kServicePartnerNumber, QStringLiteral("°C    "), 2},
        {"type 31, unknown unit, two-channel", 1, 1, 60, QStringLiteral("  "), 0},
        {"type 31 on the eight-channel logger", 10, 8, 60, QStringLiteral("Imp   "), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = fixture::deviceImage(c.typeCode, 31, 5, &t.sensors(), &t.units());
        auto* k = image->getKanal(c.channel);
        // Alarm limits, hysteresis and offset are given values that applying the record must
        // replace. The two decimals set here are expected to become 0 for type 31 and to read 2
        // for the partner sensor.
        k->setAlarmMax(40000);
        k->setAlarmMin(1000);
        k->setAlarmHysterese(50);
        k->setOffset(1.5f);
        k->setKommastelle(2);
        const logger::images::SensorRecord r = recordOf(c.number);
        ASSERT_TRUE(applySensorRecord(*image, c.channel, r, t.units()));
        EXPECT_EQ(k->getSensorart_Benutzer(), c.number);
        EXPECT_EQ(k->getSensorArt(), r.sensorKind());
        EXPECT_EQ(k->getKommastelle(), c.decimals);
        EXPECT_EQ(k->GetOffset(), 0.0f);
        EXPECT_EQ(k->getDarstellungsgroesse_min(), r.physicalMin());
        EXPECT_EQ(k->getDarstellungsgroesse_max(), r.physicalMax());
        EXPECT_EQ(k->getBereichMax(), r.electricalMax());
        EXPECT_EQ(k->getAnsprechzeit(), 1000);
        // 65533 is the word that marks an alarm limit as switched off; zero would be an ordinary
        // value.
        EXPECT_EQ(k->getAlarmMax(), 65533);
        EXPECT_EQ(k->getAlarmMin(), 65533);
        EXPECT_EQ(k->getAlarmHysterese(), 0);
        if (c.typeCode == 10) {
            EXPECT_EQ(foundation::util::fromAnsi(k->getEinheitLang()), c.unit);
        } else {
            // The two-character code sits in one word with the first character in the low byte:
            // 0x4347 reads as "GC".
            const std::uint16_t word = k->getEinheit();
            const QString code = QString(QChar(char16_t(word & 0xFF))) + QChar(char16_t(word >> 8));
            // Two blanks are compared as they are, since they stand for no unit; other codes are
            // turned into the table's long name first.
            EXPECT_EQ(code == QStringLiteral("  ") ? code : t.units().RtLong(word), c.unit);
        }
    }
    // The error record changes nothing.
    auto image = fixture::deviceImage(10, 31, 5, &t.sensors(), &t.units());
    const auto before = image->getEEPromData();
    // Copies the bytes out before the call, so the comparison does not depend on whether the
    // returned range refers to the image's own memory.
    const std::vector<std::uint8_t> bytes(before.begin(), before.end());
    EXPECT_FALSE(applySensorRecord(*image, 1, recordOf(255), t.units()));
    // Compares the whole image, so a write outside channel 1 would be noticed too.
    EXPECT_TRUE(std::ranges::equal(image->getEEPromData(), bytes));
}

}  // namespace
}  // namespace devconfig::service
