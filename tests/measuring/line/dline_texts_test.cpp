/*
 * Checks how a TDLine turns values into 16-bit words and back, how device and channel numbers
 * decide its kind, and how it builds display texts and formatted numbers. Each test fills a
 * record, puts a TDLine on a pointer to it and compares the answers with literals. The line looks
 * things up when asked, so several tests change the record, the fake channel or the hooks in
 * services() between two calls and expect the new answer. A ScopedServices object exists before a
 * test touches those hooks.
 */
#include "measuring/line/dline.h"

#include "line_fixture.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace ft = foundation::time;
using namespace measuring;
using namespace measuring::line;
using measuring::testing::FakeChannel;

namespace {

// A word is the value's share of the range times 65520: 50 on -50..150 is 100/200, hence 32760. A
// value far beyond the range is not clamped to 65520 but becomes 0xFFF3, and that word and 0xFFFD
// both read back as kNoValue.
TEST(LineConv, WordsOfADeviceLineOnTheRangeMinus50To150) {
    measuring::testing::ScopedServices scoped;
    FakeChannel channel;
    TKanalRecord record = measuring::testing::deviceRecord(channel, 5, 1);
    TDLine line(&record);
    EXPECT_EQ(line.berechneWordValue(-50.0), 0);
    EXPECT_EQ(line.berechneWordValue(150.0), 65520);
    EXPECT_EQ(line.berechneWordValue(50.0), 32760);
    EXPECT_NEAR(line.BerechneFloatValue(32760), 50.0, 1e-12);
    EXPECT_EQ(line.berechneWordValue(1.7e308), 0xFFF3);
    EXPECT_EQ(line.BerechneFloatValue(0xFFF3), ft::kNoValue);
    EXPECT_EQ(line.BerechneFloatValue(0xFFFD), ft::kNoValue);
    // The range is read at every conversion.
    channel.high = 50.0f;
    EXPECT_EQ(line.berechneWordValue(50.0), 65520);
    // Merged samples are read with the line's own range, and 0xFFFD is no marker there.
    line.SetMergeDarstMin(0.0f);
    // A range of 0..65520 makes one word step equal to 1, so 0xFFFD reads as plain 65533.
    line.SetMergeDarstMax(65520.0f);
    EXPECT_NEAR(line.BerechneMergeFloatValue(100), 100.0, 1e-9);
    EXPECT_NEAR(line.BerechneMergeFloatValue(0xFFFD), 0xFFFD, 1e-6);

    // Lines that do not keep device words scale over -1000..1000.
    TKanalRecord formula = measuring::testing::derivedRecord(-1, -1);
    TDLine formulaLine(&formula);
    EXPECT_EQ(formulaLine.berechneWordValue(0.0), 32760);
}

// With a positive device number, channels 105 and 205 are the minimum and maximum partners of base
// channel 5. With a negative one the device number picks the kind, and the base is the channel
// number unchanged, sign included. A line need not have a kind: -12 answers false to every
// question.
TEST(LineConv, KindsOfLines) {
    measuring::testing::ScopedServices scoped;
    struct Case {
        std::int16_t device;
        std::int16_t channel;
        bool normal;
        bool formula;
        bool halvorMean;
        bool sum;
        bool minPartner;
        bool maxPartner;
        std::int16_t base;
    };
    const Case cases[] = {
        {5, 1, true, false, false, false, false, false, 1},
        {5, 105, true, false, false, false, true, false, 5},
        {5, 205, true, false, false, false, false, true, 5},
        {-1, -1, false, true, false, false, false, false, -1},
        {-2, -4, false, true, false, false, false, false, -4},  // an unlisted code is a formula line
        {-3, -1, false, false, true, false, false, false, -1},
        {-5, -2, false, false, false, true, false, false, -2},
        {-7, -1, false, false, true, false, false, false, -1},
        {-11, -1, true, false, false, false, false, false, -1},
        {-12, -1, false, false, false, false, false, false, -1},
    };
    for (const Case& c : cases) {
        TKanalRecord record = measuring::testing::derivedRecord(c.device, c.channel);
        TDLine line(&record);
        EXPECT_EQ(line.getIsNormalChannel(), c.normal) << c.device << "/" << c.channel;
        EXPECT_EQ(line.getisFormel(), c.formula) << c.device << "/" << c.channel;
        EXPECT_EQ(line.getisHalvorMittel(), c.halvorMean) << c.device << "/" << c.channel;
        EXPECT_EQ(line.getIsSumme(), c.sum) << c.device << "/" << c.channel;
        EXPECT_EQ(line.isBrannorMinKanal(), c.minPartner) << c.device << "/" << c.channel;
        EXPECT_EQ(line.isBrannorMaxKanal(), c.maxPartner) << c.device << "/" << c.channel;
        EXPECT_EQ(line.GetBrannorBasisKanal(), c.base) << c.device << "/" << c.channel;
    }
}

// A device line is active only with inUse and logging set and the storage mode bit for its
// channel: 1 or 8 for channel 1, 4 for the minimum partner, 2 for the maximum partner. The
// argument changes nothing there, while for the formula line it decides the answer.
TEST(LineConv, ChannelActivity) {
    measuring::testing::ScopedServices scoped;
    struct Case {
        std::int16_t channel;
        std::uint8_t inUse;
        std::uint8_t logging;
        std::uint8_t mode;
        bool active;
    };
    const Case cases[] = {
        {1, 1, 1, 1, true},    {1, 1, 1, 8, true},   {1, 1, 1, 2, false},
        {1, 0, 1, 1, false},   {1, 1, 0, 1, false},  {101, 1, 1, 4, true},
        {101, 1, 1, 1, false}, {201, 1, 1, 2, true}, {201, 1, 1, 4, false},
    };
    for (const Case& c : cases) {
        FakeChannel channel;
        channel.logging = c.logging;
        channel.storageMode = c.mode;
        TKanalRecord record = measuring::testing::deviceRecord(channel, 5, c.channel);
        record.setInUse(c.inUse);
        TDLine line(&record);
        EXPECT_EQ(line.IstKanalAktiviert(0), c.active) << c.channel << " mode " << int(c.mode);
        EXPECT_EQ(line.IstKanalAktiviert(1), c.active) << c.channel << " mode " << int(c.mode);
    }
    TKanalRecord formula = measuring::testing::derivedRecord(-1, -1);
    TDLine formulaLine(&formula);
    EXPECT_TRUE(formulaLine.IstKanalAktiviert(1));
    EXPECT_FALSE(formulaLine.IstKanalAktiviert(0));
}

class LineText : public ::testing::Test {
protected:
    // The members are constructed before this body runs, so scoped exists by the time the hooks
    // are set. The unit hooks know one key each and otherwise give an empty text, so a lookup with
    // a wrong key shows up in the result.
    LineText() {
        services().unitName = [](std::int32_t unit) {
            return unit == 7 ? QStringLiteral("l/min") : QString();
        };
        services().unitOfCode = [](std::uint16_t code) {
            return code == 0x4347 ? QStringLiteral("°C") : QString();
        };
        services().unitOfLongCode = [](const QByteArray& code) {
            return code == "GRADC " ? QStringLiteral("°C long") : QString();
        };
        services().deviceSensorName = [](std::int32_t) { return QStringLiteral("StResPt100"); };
        services().isUserSensor = [](std::int32_t) { return false; };
        services().getText = [](int id, const QString& name) {
            if (name == QStringLiteral("StResPt100")) {
                return QStringLiteral("Pt100");
            }
            return id == 1100 ? QStringLiteral("Formel") : name;
        };
    }
    measuring::testing::ScopedServices scoped;
    FakeChannel channel;
};

// The number passed to getErstelletext is a bit set. 0x03 gives device and channel, 0x04 the
// sensor and 0x08 the unit; 0x040F joins these with blanks, while 0x010A0F uses tabs and appends
// two more fields.
TEST_F(LineText, DeviceAndChannelTexts) {
    TKanalRecord record = measuring::testing::deviceRecord(channel, 5, 1);
    TDLine line(&record);
    EXPECT_EQ(line.getErstelletext(0x03), QStringLiteral("IX05/M01"));
    EXPECT_EQ(line.getFormelNameForVarTab(), QStringLiteral("IX05M01"));
    EXPECT_EQ(line.getErstelletext(0x08), QStringLiteral("°C"));
    EXPECT_EQ(line.getErstelletext(0x04), QStringLiteral("Pt100"));
    EXPECT_EQ(line.getErstelletext(0x010A0F), QStringLiteral("IX05/M01\tPt100\t°C\tPt100\tIX5 M01"));
    EXPECT_EQ(line.getErstelletext(0x040F), QStringLiteral("IX05/M01 Pt100 °C"));
    EXPECT_TRUE(line.isItYourText(QStringLiteral("IX05/M01\tPt100\t°C\tPt100\tIX5 M01")));
    EXPECT_FALSE(line.isItYourText(QStringLiteral("ix05/M01\tPt100\t°C\tPt100\tIX5 M01")));
    EXPECT_EQ(line.getErstelletext(0x020000 | 0x040000 | 0x0100), QStringLiteral("CanId-5;M01"));
    // Family 1 makes the same line take its unit from the long code instead of the 16-bit one, so
    // this must follow the checks of the short unit.
    channel.family = 1;
    EXPECT_EQ(line.getErstelletext(0x08), QStringLiteral("°C long"));

    TKanalRecord maxRecord = measuring::testing::deviceRecord(channel, 5, 201);
    TDLine maxLine(&maxRecord);
    EXPECT_EQ(maxLine.getErstelletext(0x03), QStringLiteral("M_IX05/M201"));
    // 0x8000 swaps the M_ prefix for >_; the number stays the full 201, not the base channel.
    EXPECT_EQ(maxLine.getErstelletext(0x03 | 0x8000), QStringLiteral(">_IX05/M201"));
    TKanalRecord minRecord = measuring::testing::deviceRecord(channel, 5, 101);
    TDLine minLine(&minRecord);
    EXPECT_EQ(minLine.getErstelletext(0x03), QStringLiteral("m_IX05/M101"));
}

// Both names are cut at eight characters until the lengths are changed. A length of 0 drops the
// channel name but keeps the slash, and 0x080000 ignores the length and loses only the trailing
// blanks.
TEST_F(LineText, DescriptionsAreCutToTheConfiguredLengths) {
    services().deviceDescription = [](std::int16_t) { return QStringLiteral("Cold store 12   "); };
    // Only channel 1 has a description, so the minimum partner's text at the end shows that 101
    // was turned into 1 before the call.
    services().channelDescription = [](std::int16_t, std::int16_t channel) {
        return channel == 1 ? QStringLiteral("Shelf temperature") : QString();
    };
    TKanalRecord record = measuring::testing::deviceRecord(channel, 5, 1);
    TDLine line(&record);
    EXPECT_EQ(line.getErstelletext(0x03), QStringLiteral("Cold sto/Shelf te"));
    services().deviceNameLength = 12;
    services().channelNameLength = 0;
    EXPECT_EQ(line.getErstelletext(0x03), QStringLiteral("Cold store 1/"));
    EXPECT_EQ(line.getErstelletext(0x080000), QStringLiteral("Cold store 12"));
    // The minimum partner asks for the description of its base channel.
    TKanalRecord minRecord = measuring::testing::deviceRecord(channel, 5, 101);
    TDLine minLine(&minRecord);
    services().channelNameLength = 8;
    EXPECT_EQ(minLine.getErstelletext(0x03), QStringLiteral("m_Cold store 1/Shelf te"));
}

TEST_F(LineText, FormulaLineTexts) {
    TKanalRecord record = measuring::testing::derivedRecord(-1, -1);
    record.setUnitIndex(7);
    record.setFormula(QStringLiteral("IX05M01*2;"));
    record.setDescription(QStringLiteral("  "));
    services().xmlProgId = [] { return QStringLiteral("00042"); };
    TDLine line(&record);
    EXPECT_EQ(line.getErstelletext(0x03), QStringLiteral("F01"));
    EXPECT_EQ(line.getFormelNameForVarTab(), QStringLiteral("F01"));
    EXPECT_EQ(line.getErstelletext(0x01), QString());
    EXPECT_EQ(line.getErstelletext(0x04), QStringLiteral("Formel"));
    EXPECT_EQ(line.getErstelletext(0x08), QStringLiteral("l/min"));
    EXPECT_EQ(line.getErstelletext(0x0800), QStringLiteral("Formel"));  // blank description
    EXPECT_EQ(line.getErstelletext(0x2000), QStringLiteral("F01\tl/min\tIX05M01*2;"));
    // For the bits 0x020000 and 0x0100 a device line starts with CanId and its number; a formula
    // line uses the program id instead, and 0x100000 adds the formula.
    EXPECT_EQ(line.getErstelletext(0x020000 | 0x100000 | 0x0100),
              QStringLiteral("Calculation-00042;IX05M01*2;"));
    QString unit;
    EXPECT_TRUE(line.isLSOrM3S(unit));
    EXPECT_EQ(unit, QStringLiteral("L/MIN"));
}

// Swaps the default QLocale of the whole process for the lifetime of the object. saved_ is
// initialised before the body calls setDefault, so it holds the earlier default, which the
// destructor puts back.
class LocaleGuard {
public:
    explicit LocaleGuard(const QLocale& locale) : saved_(QLocale()) { QLocale::setDefault(locale); }
    ~LocaleGuard() { QLocale::setDefault(saved_); }

private:
    QLocale saved_;
};

TEST(LineFormat, ValuesWithTheLinesDecimalsUnderTwoLocales) {
    measuring::testing::ScopedServices scoped;
    TKanalRecord record = measuring::testing::derivedRecord(-1, -1);
    record.setDecimals(2);
    TDLine line(&record);
    {
        LocaleGuard german(QLocale(QLocale::German, QLocale::Germany));
        EXPECT_EQ(line.MyFormat(3.14159), QStringLiteral("3,14 "));
        EXPECT_EQ(line.MyFormat(12345.678), QStringLiteral("12345,68 "));  // no group separator
        EXPECT_EQ(line.FormatIt(3.14159), QStringLiteral("3,14 "));
        // The XML form ignores the German locale: a point instead of the comma, and no trailing
        // blank.
        services().options.isWendrikXML = true;
        EXPECT_EQ(line.MyFormat(3.14159), QStringLiteral("3.14"));
        services().options.isWendrikXML = false;
    }
    {
        LocaleGuard c(QLocale::c());
        EXPECT_EQ(line.MyFormat(3.14159), QStringLiteral("3.14 "));
        // The double nearest to 0.005 lies slightly above it, so two decimals give -0.01.
        EXPECT_EQ(line.MyFormat(-0.005), QStringLiteral("-0.01 "));
    }
    EXPECT_EQ(line.MyFormat(ft::kPumpStart), QStringLiteral("- - -"));
    EXPECT_EQ(line.FormatIt(ft::kNoValue), QStringLiteral("-"));
    EXPECT_EQ(line.getFormated(7), QStringLiteral("- - -"));
    // Set after the line was built and still seen, because the line reads the record through its
    // pointer.
    record.setUpperLimit(20.5);
    LocaleGuard c(QLocale::c());
    EXPECT_EQ(line.getFormated(2), QStringLiteral("20.50 "));
    EXPECT_EQ(line.GetMaxStr(), QStringLiteral("20.50 "));
    EXPECT_EQ(line.GetMinStr(), QStringLiteral("-"));
}

TEST(LineFormat, TemperaturesOfTheMktReport) {
    measuring::testing::ScopedServices scoped;
    QString unitText;
    services().unitName = [&](std::int32_t) { return unitText; };
    TKanalRecord record = measuring::testing::derivedRecord(-1, -1);
    TDLine line(&record);
    unitText = QStringLiteral("°C");
    // The offset is 273.1, not 273.15: 20 + 273.1 = 293.1. 68 °F is 20 °C and gives the same, and
    // that unit is recognised despite blanks and lower case.
    EXPECT_NEAR(line.ValueInK(20), 293.1, 1e-9);
    EXPECT_NEAR(line.MKTinLineDim(293.1), 20, 1e-9);
    unitText = QStringLiteral(" ° f");
    EXPECT_NEAR(line.ValueInK(68), 293.1, 1e-9);
    EXPECT_NEAR(line.MKTinLineDim(293.1), 68, 1e-9);
    unitText = QStringLiteral("K");
    EXPECT_EQ(line.ValueInK(300), 300);
}

}  // namespace
