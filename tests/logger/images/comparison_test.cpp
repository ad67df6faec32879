// The comparison of a stored image with the image read from the device: what is taken over, what
// decides, and the difference texts of the list and of the log protocol.

#include "foundation/util/log_device.h"
#include "logger/images/image_factory.h"
#include "logger/support/locale_scope.h"
#include "two_channel_logger.h"

#include <gtest/gtest.h>

#include <bit>

namespace logger::images {
namespace {

using fixtures::copyOf;
using fixtures::logger200;

QStringList differences(const TIxon200& expected, const TIxon200& received) {
    QStringList list;
    expected.CompareToStrings(received, &list);
    return list;
}

// The lines the log device delivers while the object lives.
class LogCapture {
public:
    LogCapture() {
        // The callback holds a pointer to this object, so a capture must stay where it was built
        // until the destructor has closed the device.
        foundation::util::LogDevice().Assign([this](const QString& line) { lines << line; });
    }
    // The destructor body runs before the members go, so the device is closed while lines still
    // exists.
    ~LogCapture() { foundation::util::LogDevice().Close(); }
    QStringList lines;
};

class Comparison : public ::testing::Test {
protected:
    // The expected texts write numbers with a decimal point, as in 100.00, which the C locale
    // fixes whatever the machine is set to.
    const testing::LocaleScope locale{QLocale::c()};
};

TEST_F(Comparison, IdenticalImagesAgreeWithoutTexts) {
    for (ImageKind kind : {ImageKind::Ixon200, ImageKind::Ixon208}) {
        auto expected = createImage(kind);
        // All bits set is a NaN, and a NaN is unequal to itself under ==, so a plain float
        // comparison would report a difference between the two copies.
        expected->getKanal(1)->setOffset(std::bit_cast<float>(0xFFFFFFFFu));  // erased: agrees with itself
        const auto received = copyOf(*expected);
        EXPECT_TRUE(expected->IntCompareTo(*received));
        EXPECT_TRUE(differences(*expected, *received).isEmpty());
        LogCapture log;
        expected->CompareTo(*received);
        foundation::util::LogDevice().Flush();
        EXPECT_EQ(log.lines, (QStringList{"Direkter Byteweiser Vergleich:", "Feldweiser Vergleich:"}));
    }
}

TEST_F(Comparison, DescriptiveFieldsAreTakenOverAndDoNotCount) {
    const auto expected = logger200();
    auto received = copyOf(*expected);
    received->SetGeraetebeschreibung("Kühlraum");
    received->SetTelefon_1("0123");
    received->SetTelefon_2("0456");
    received->getKanal(2)->setStartTag(17);
    received->SetKanalBeschreibung(1, "Vorlauf");
    // This call writes the received descriptive fields into expected, so the checks that follow,
    // the empty difference list included, run against the updated image.
    EXPECT_TRUE(expected->IntCompareTo(*received));
    EXPECT_EQ(expected->getGeraetebeschreibung(), received->getGeraetebeschreibung());
    EXPECT_EQ(expected->getTelefon_1(), received->getTelefon_1());
    EXPECT_EQ(expected->getTelefon_2(), received->getTelefon_2());
    EXPECT_EQ(expected->getKanal(2)->getStartTag(), 17);
    EXPECT_EQ(expected->getKanalBeschreibung(1), received->getKanalBeschreibung(1));
    EXPECT_TRUE(differences(*expected, *received).isEmpty());
}

TEST_F(Comparison, AFirmwareBelowTheNewLayoutIsTakenOverBeforeThePreAlarmsAreCompared) {
    const auto expected = logger200();
    expected->getKanal(1)->SetVorAlarmMin(100);
    auto received = copyOf(*expected);
    received->getKanal(1)->SetVorAlarmMin(200);
    // IntCompareTo may change its left side, so the first comparison runs on a copy and expected
    // keeps its firmware for the second.
    auto sameFirmware = copyOf(*expected);
    EXPECT_FALSE(sameFirmware->IntCompareTo(*received));

    // Firmware 60 is the last without the new layout on this kind. Once expected has taken it
    // over, the stored 100 and 200 no longer count as a difference.
    received->Setsw_version(60);
    EXPECT_TRUE(expected->IntCompareTo(*received));
    EXPECT_EQ(expected->getsw_version(), 60);
}

TEST_F(Comparison, DifferenceTextsNameTheFieldAndBothValues) {
    const auto expected = logger200();
    auto received = copyOf(*expected);
    received->Setkennung(13);
    EXPECT_FALSE(copyOf(*expected)->IntCompareTo(*received));
    EXPECT_EQ(differences(*expected, *received), QStringList{"Feld CanID. Erwartet 12. Erhalten 13."});

    // A limit is shown on each side's own range: other words, the same value.
    received = copyOf(*expected);
    // Full scale is 65520, so 32760 on 0 to 100 and 16380 on 0 to 200 both mean 50.00. The raw
    // words differ all the same, and that is what gets reported.
    expected->getKanal(2)->setAlarmMax(32760);
    received->getKanal(2)->setDarstellungsgroesse_max(200.0f);
    received->getKanal(2)->setAlarmMax(16380);
    received->getKanal(2)->setAlarmHysterese(7);
    EXPECT_FALSE(copyOf(*expected)->IntCompareTo(*received));
    EXPECT_EQ(differences(*expected, *received),
              (QStringList{"Kanal 2: Feld Darstellungsgröße Max. Erwartet 100.00. Erhalten 200.00.",
                           "Kanal 2: Feld Alarm Max. Erwartet 50.00. Erhalten 50.00.",
                           "Kanal 2: Feld Alarmhysterese. Erwartet 0. Erhalten 7."}));
}

TEST_F(Comparison, TheNetStorageTimeOfAParticleCounterAgreesWithThePlainStorageTime) {
    auto expected = createImage(ImageKind::Ixon208);
    expected->getKanal(1)->setAbtastRate(10000);
    expected->getKanal(1)->setSpeicherRate(60000);
    auto received = copyOf(*expected);
    received->getKanal(1)->setSensorArt(35);  // particle counting
    // 70000 less the sampling time of 10000 gives the 60000 on the expected side, so with sensor
    // kind 35 the storage rate is not listed.
    received->getKanal(1)->setSpeicherRate(70000);
    EXPECT_EQ(differences(*expected, *received),
              QStringList{"Kanal 1: Feld Sensorart. Erwartet 0. Erhalten 35."});

    received->getKanal(1)->setSensorArt(0);
    // With sensor kind 0 the full 70000 is held against 60000. The number decides, although both
    // are shown as 1 min.
    EXPECT_FALSE(copyOf(*expected)->IntCompareTo(*received));
    EXPECT_EQ(differences(*expected, *received),
              QStringList{"Kanal 1: Feld Speicherrate. Erwartet 1 min. Erhalten 1 min."});
}

TEST_F(Comparison, TheLogProtocolWritesBytesThenFields) {
    const auto expected = logger200();
    expected->SetTelefon_2("0123");
    auto received = copyOf(*expected);
    received->Setkennung(13);
    received->SetTelefon_2("0456");
    received->getKanal(1)->setOffset(1.5f);
    LogCapture log;
    expected->CompareTo(*received);
    foundation::util::LogDevice().Flush();
    ASSERT_GE(log.lines.size(), 2);
    EXPECT_EQ(log.lines[0], "Direkter Byteweiser Vergleich:");
    // Positions count from 1: kennung starts at offset 0, and 12 against 13 differs in its low
    // byte.
    EXPECT_EQ(log.lines[1], "Unterschied an Byteposition 1");
    const qsizetype fields = log.lines.indexOf("Feldweiser Vergleich:");
    // indexOf answers -1 for a missing heading, so this check also keeps mid from starting at the
    // wrong place.
    ASSERT_GT(fields, 1);
    // Telefon_2 does not count for IntCompareTo but is listed here; its value is padded to 16
    // characters and its message arrives as two lines.
    EXPECT_EQ(
        log.lines.mid(fields + 1),
        (QStringList{"Kennung unterschiedlich. Erwartet: 12 Erhalten: 13",
                     "Telefon_2 unterschiedlich. Erwartet: 0123            ", " Erhalten: 0456            ",
                     "Kanal[1].offset unterschiedlich. Erwartet: 0.0000 Erhalten: 1.5000"}));
}

TEST_F(Comparison, ADisplaySlotLineJoinsSlotNumberAndFieldName) {
    auto expected = createImage(ImageKind::CanDisplay);
    expected->SetCDCanKennung(1, 5);
    auto received = copyOf(*expected);
    received->SetCDCanKennung(1, 6);
    EXPECT_FALSE(copyOf(*expected)->IntCompareTo(*received));  // displays are never taken as equal
    LogCapture log;
    expected->CompareTo(*received);
    foundation::util::LogDevice().Flush();
    EXPECT_EQ(log.lines.last(), "Anzeige 1Kennung unterschiedlich. Erwartet: 5  Erhalten: 6");
}

}  // namespace
}  // namespace logger::images
