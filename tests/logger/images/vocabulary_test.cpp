// The code and name tables of the device images, over the edge cases of the tables.

#include "logger/images/vocabulary.h"

#include <gtest/gtest.h>

namespace logger::images {
namespace {

// The tables treat unknown codes in two ways: device types 0 and 255 fall back to "Ixon 200",
// while the other lookups here give an empty text for a code without a name.
TEST(Vocabulary, EdgeCasesOfTheTables) {
    struct Case {
        const char* what;
        QString actual;
        QString expected;
    };
    const Case cases[] = {
        {"type 20", getIxonKennung(20), "Ixon 200"},
        {"type 10", getIxonKennung(10), "IXON 208"},
        {"type 0", getIxonKennung(0), "Ixon 200"},
        {"type 7", getIxonKennung(7), "Gruppenaktor"},
        {"type 30", getIxonKennung(30), "Can-Display"},
        {"type 255", getIxonKennung(255), "Ixon 200"},
        {"baud of divisor 12", getIxonRSBaudStr(12), "9600"},
        {"baud of position 1", EnumIxonRSBaud(1), "2400"},
        {"baud of position 7", EnumIxonRSBaud(7), "57600"},
        {"baud of position 8", EnumIxonRSBaud(8), ""},
        {"FBZ 98", FBZGetString(98), "FBZ-Tavira"},
        {"FBZ 0", FBZGetString(0), "FBZ-Brannor"},
        {"FBZ 99", FBZGetString(99), ""},
        {"range 35", getWertebereichnamen(35), "0-100000Ohm"},
        {"range 2", getWertebereichnamen(2), ""},
        {"sensor kind 3", getSensorTyp(3), ""},
        {"sensor kind 100", getSensorTyp(100), ""},
        {"logging mode 3", getLoggingModusNamen(3), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.what;
}

TEST(Vocabulary, NumericLookups) {
    // The baud rate is 115200 divided by the divisor: 48 gives 2400. The 5 would give 23040, which
    // is not what comes back; it falls to 57600.
    EXPECT_EQ(getIxonRSBaud(5), 57600);
    EXPECT_EQ(getIxonRSBaud(48), 2400);
    // Positions 0 and 8 lie outside the list of 1 to 7 and give the divisor 6, which is 19200
    // baud.
    EXPECT_EQ(getIxonRSBaudTeiler(0), 6);
    EXPECT_EQ(getIxonRSBaudTeiler(8), 6);
    EXPECT_EQ(getIxonRSBaudTeiler(7), 2);
    EXPECT_EQ(getIxonRSBaudTeiler(3), 12);
    EXPECT_EQ(FBZGetCode(4), 0);
    EXPECT_EQ(FBZGetCode(1), 98);
    EXPECT_EQ(FBZGetCode(-1), 0);
    // The 9 is neither of the expected results, so both calls are shown to write the position: the
    // known code sets it and the unknown one puts it to 0.
    std::uint8_t position = 9;
    EXPECT_TRUE(FBZCodeGueltig(96, position));
    EXPECT_EQ(position, 4);
    EXPECT_FALSE(FBZCodeGueltig(95, position));
    EXPECT_EQ(position, 0);
    // The old entry must be gone afterwards: filling replaces the list and does not append to it.
    QStringList list{"old"};
    FBZFillStrings(list);
    EXPECT_EQ(list, QStringList({"FBZ-Brannor", "FBZ-Tavira", "FBZ-Physikalisch", "FBZ-TLS"}));
}

TEST(Vocabulary, NamesBackToCodes) {
    // A name that stands twice gives the lower code, whatever its letter case.
    EXPECT_EQ(getSensorArt(getSensorTyp(26).toLower()), 14);
    // Codes 15 and 27 share one name, as 14 and 26 do above, so a code does not always survive the
    // way to its name and back.
    EXPECT_EQ(getSensorArt(getSensorTyp(27).toUpper()), 15);
    EXPECT_EQ(getSensorArt(getSensorTyp(30)), 30);
    EXPECT_EQ(getSensorArt("no such sensor"), 0);
    // An umlaut has to match across upper and lower case as well, which a comparison of ASCII
    // letters alone would miss.
    EXPECT_EQ(getSensorArt(getSensorTyp(28).toUpper()), 28);  // with an umlaut
    EXPECT_EQ(getwerteBereichNums("0-100000ohm"), 35);
    EXPECT_EQ(getwerteBereichNums(getWertebereichnamen(22)), 22);
    EXPECT_EQ(getwerteBereichNums("0-7mV"), 0);
}

// An empty name also passes a width check, so the loops accept codes without a name. That is why
// the relay mode is checked for having a text as well as for its width.
TEST(Vocabulary, CatalogueNamesAreCutToTheirTablesWidth) {
    for (std::uint8_t code = 0; code < 100; ++code)
        EXPECT_LE(getSensorTyp(code).size(), 25);
    for (std::uint8_t code = 0; code < 10; ++code)
        EXPECT_LE(getIxonKomkennung(code).size(), 15);
    EXPECT_FALSE(GetRelaisModusNamen(3).isEmpty());
    EXPECT_LE(GetRelaisModusNamen(3).size(), 20);
    EXPECT_FALSE(getAnschlussart(2).isEmpty());
    EXPECT_TRUE(getAnschlussart(3).isEmpty());
    EXPECT_FALSE(GetSpeicherArtNamen(1).isEmpty());
    EXPECT_FALSE(GetAnalogausgangNamen(0).isEmpty());
    EXPECT_FALSE(getPolaritaet(1).isEmpty());
    EXPECT_FALSE(getIxonModus(4).isEmpty());
    // Mode 4 still has a name and 5 has none; the connection kinds 2 and 3 above mark the same
    // kind of edge.
    EXPECT_TRUE(getIxonModus(5).isEmpty());
}

}  // namespace
}  // namespace logger::images
