// The value texts of image fields and the configuration-change event of one device.

#include "foundation/settings/program_dir_fixture.h"
#include "foundation/time/rlm.h"
#include "foundation/util/le_bytes.h"
#include "logger/images/ixon200.h"
#include "logger/images/sensor_list.h"
#include "logger/images/value_texts.h"
#include "logger/support/locale_scope.h"
#include "logger/support/recording_events.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace logger::images {
namespace {

using testing::LocaleScope;

// The raw scale runs from 0 to 65520 and is mapped linearly onto the range, so 32760 is its middle
// and reads as 50.00. Words above 65520 are not clamped: 65535 / 65520 * 100 is 100.02. The word
// 65533 is a marker in a value and reads as "-", but in a hysteresis it is an ordinary number.
TEST(ValueTexts, WordsOnTheRawScaleReadAsValuesOfTheRange) {
    struct Case {
        std::uint16_t word;
        bool hysteresis;
        const char* english;
        const char* german;
    };
    const Case cases[] = {
        {0, false, "0.00", "0,00"},         {32760, false, "50.00", "50,00"},
        {65520, false, "100.00", "100,00"}, {65533, false, "-", "-"},
        {65535, false, "100.02", "100,02"},  // above the full scale of 65520
        {6552, true, "10.00", "10,00"},     {65533, true, "100.02", "100,02"},  // no marker for widths
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        // Each word is read once under either locale; in the expected texts only the decimal
        // separator changes, and the marker "-" stays the same.
        for (const bool german : {false, true}) {
            const LocaleScope locale(german ? QLocale(QLocale::German, QLocale::Germany) : QLocale::c());
            const QString text = c.hysteresis ? ReturnFloatValueHystereAsString(c.word, 0.0f, 100.0f)
                                              : ReturnFloatValueAsString(c.word, 0.0f, 100.0f);
            EXPECT_EQ(text, QString::fromLatin1(german ? c.german : c.english));
        }
    }
    // As a number the marker has no text to fall back on, so it comes out as the fixed value
    // 1.7e308, compared exactly because it is not calculated.
    EXPECT_EQ(BerechneFloatValue(65533, 0.0f, 100.0f), 1.7e308);
    // The lower limit is added after scaling: -20 + 32760 / 65520 * 100 = 30.
    EXPECT_DOUBLE_EQ(BerechneFloatValue(32760, -20.0f, 80.0f), 30.0);
}

// Both forms cut and never round: 2500 ms reads as 2 seconds. The short form drops the seconds
// once a minute is reached, so 90000 ms is " 1 min", while the long form keeps them as "1 min 30
// sec". Below one second the long form is empty. The leading and trailing blanks belong to the
// texts and are compared too.
TEST(ValueTexts, DurationsInTheShortAndTheLongForm) {
    struct Case {
        std::int32_t ms;
        const char* shortForm;
        const char* longForm;
    };
    const Case cases[] = {
        {500, "500 ms", ""},
        {999, "999 ms", ""},
        {1000, "1 s", "1 sec"},
        {2500, "2 s", "2 sec"},
        {59999, "59 s", "59 sec"},
        {60000, " 1 min", "1 min "},
        {90000, " 1 min", "1 min 30 sec"},
        {3599999, " 59 min", "59 min 59 sec"},
        {3600000, "1 h ", "1 h "},
        {5400000, "1 h 30 min", "1 h 30 min "},
        {3723000, "1 h 2 min", "1 h 2 min 3 sec"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        EXPECT_EQ(ReturnZyklusZeitAsString(c.ms, false), QString::fromLatin1(c.shortForm));
        EXPECT_EQ(ReturnZyklusZeitAsString(c.ms, true), QString::fromLatin1(c.longForm));
    }
}

// Bit 4, the value 16, is cleared before the lookup and the other bits stay: 19 becomes 3, and
// 0xFF becomes 0xEF rather than a code cut to the low bits.
TEST(ValueTexts, RelayModesAreLookedUpWithoutThePreAlarmBit) {
    EXPECT_EQ(Ixon200Alarm(16), 0);
    EXPECT_EQ(Ixon200Alarm(19), 3);
    EXPECT_EQ(Ixon200Alarm(0xFF), 0xEF);
}

// The sensor list is loaded from a file, so these tests need a program folder to write it to.
class SensorNames : public ProgramDirTest {};

TEST_F(SensorNames, StandardSensorsShowTheirCatalogueTextUserSensorsTheirOwnName) {
    images::SensorRecord standard;
    standard.setName("StResIntField");  // a catalogue name ("Feld")
    standard.setNumber(5);
    images::SensorRecord user;
    user.setName("StResIntChannel");
    user.setNumber(151);
    QByteArray file;
    // The file is the plain records back to back, with no header, in the order standard, user.
    for (const auto* r : {&standard, &user})
        file.append(reinterpret_cast<const char*>(r->bytes.data()), qsizetype(r->bytes.size()));
    // The list is built from the path alone, so the file has to be there before the next line.
    writeFile(folder() + "DefSens.Dat", file);
    const images::tIxonSensoren list(folder() + "DefSens.Dat");

    // Sensor 151 stands in the second record and gives 1. Sensor 7, asked for below, is in no
    // record and gives -1 and an empty text.
    EXPECT_EQ(getStandardChannel(151, list), 1);
    EXPECT_EQ(GetDisplayChannel(5, list), QStringLiteral("Feld"));
    EXPECT_EQ(GetDisplayChannel(151, list), QStringLiteral("StResIntChannel"));
    EXPECT_EQ(getStandardChannel(7, list), -1);
    EXPECT_EQ(GetDisplayChannel(7, list), QString());
}

// --- the configuration-change event

class ChangeEvent : public ::testing::Test {
protected:
    // The clock is stopped before now is read, so the time that LogChanges puts into the record
    // can be compared for equality.
    void SetUp() override {
        const auto fixed = std::chrono::system_clock::from_time_t(1718452800);  // 15 June 2024
        foundation::time::rlm().setClockForTesting([fixed] { return fixed; });
        now = foundation::time::rlm().GMD();
    }
    // An empty function takes the fixed time away again, so it does not reach the tests that
    // follow.
    void TearDown() override { foundation::time::rlm().setClockForTesting({}); }

    // The record built by hand from the field offsets.
    static foundation::EventRecordBytes expected(std::int32_t time, const QByteArray& device,
                                                 const QByteArray& user, const QByteArray& text) {
        // The record starts as zeros, so the comparison of whole records also fails on stray bytes
        // in the unused parts of a field.
        foundation::EventRecordBytes r{};
        foundation::util::putLE<std::int32_t>(r, 4, time);
        // Each text has its length in the byte before it. Nothing is cut here, so callers pass
        // texts that already fit: 30 bytes of user name fill 609 to 638, right up to the length
        // byte at 639.
        r[91] = std::uint8_t(device.size());
        std::copy(device.begin(), device.end(), r.begin() + 92);
        foundation::util::putLE<std::uint32_t>(r, 357, 0x876D3831);
        r[607] = 7;
        r[608] = std::uint8_t(user.size());
        std::copy(user.begin(), user.end(), r.begin() + 609);
        r[639] = std::uint8_t(text.size());
        std::copy(text.begin(), text.end(), r.begin() + 640);
        return r;
    }

    testing::RecordingEventStore store;
    std::int32_t now = 0;
};

TEST_F(ChangeEvent, TheRecordHoldsDeviceUserAndChangeTextAtTheirOffsets) {
    const testing::UserScope user(QString(35, QLatin1Char('u')));
    TIxon200 image;
    image.Setkennung(12);
    image.SetGeraetebeschreibung("Halle 3");
    image.LogChanges(QStringLiteral("Kanal 1"), QStringLiteral("Kommastelle"),
                     QStringLiteral("Alt: 1  Neu: 2"));

    ASSERT_EQ(store.events.size(), 1u);
    // The description is filled with blanks to 40 characters: 7 for "Halle 3" and 33 blanks. The
    // user name of 35 letters is cut to 30.
    const QByteArray device = "Ixon 12: Halle 3" + QByteArray(33, ' ');
    EXPECT_EQ(store.events[0],
              expected(now, device, QByteArray(30, 'u'), "Kanal 1 Feld: Kommastelle Alt: 1  Neu: 2"));
}

TEST_F(ChangeEvent, TextsAreCutToTheirFieldsAndLeadingBlanksGo) {
    TIxon200 image;  // description of 40 blanks, written in full
    image.Setkennung(7);
    // The blank channel name vanishes with the blank after it. The empty field name stays as two
    // blanks behind "Feld:", because only blanks at the start of the text are removed.
    image.LogChanges(QStringLiteral("   "), QString(), QStringLiteral("Alt: 1 Neu: 2"));
    image.LogChanges(QStringLiteral("Kanal 2"), QStringLiteral("Beschreibung"),
                     QString(300, QLatin1Char('x')));

    ASSERT_EQ(store.events.size(), 2u);
    const QByteArray device = "Ixon 7: " + QByteArray(40, ' ');
    EXPECT_EQ(store.events[0], expected(now, device, "", "Feld:  Alt: 1 Neu: 2"));
    // The whole change text is cut at 252, not its parts: 27 characters of channel and field name
    // leave room for 225 of the 300 letters.
    const QByteArray longText = ("Kanal 2 Feld: Beschreibung " + QByteArray(300, 'x')).left(252);
    EXPECT_EQ(store.events[1], expected(now, device, "", longText));
}

}  // namespace
}  // namespace logger::images
