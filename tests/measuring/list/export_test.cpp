// The lines' last values as export rows and web texts.
#include "list_fixture.h"

#include <QBuffer>
#include <QLocale>

#include <gtest/gtest.h>

namespace ft = foundation::time;
using namespace measuring;
using namespace measuring::testing;

namespace {

// Sets last values by hand on lines from the rig and checks the texts the list builds from them:
// the web string, the export row and the export file. The fixture makes German the default locale
// for each test, which shows that the web text keeps the decimal point while the export row takes
// a comma. Lines made by the helper share device 4 and differ in channel number and decimals.
class Texts : public ::testing::Test {
protected:
    void SetUp() override {
        saved = QLocale();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    // The default locale belongs to the whole process, so later tests would inherit the German
    // one.
    void TearDown() override { QLocale::setDefault(saved); }
    TDLine& line(std::int16_t number, std::uint8_t decimals) {
        TDLine& l = rig.add(4, number, rig.channel());
        l.kanalRecord()->setDecimals(decimals);
        return l;
    }
    QLocale saved;
    ListRig rig;
};

TEST_F(Texts, WebValuesAndTheExportRowOfThreeLines) {
    TDLine& a = line(1, 2);
    TDLine& b = line(2, 0);
    TDLine& c = line(3, 1);
    TDLine& off = line(4, 1);
    off.kanalRecord()->setInUse(0);  // switched off: on the web, not in the export
    rig.lines.StartMessung();
    a.setLastValue(12.5);
    b.setLastValue(ft::kNoValue);
    c.setLastValue(3.07);
    off.setLastValue(1.0);
    // Decimals come from the channel record: 12.5 with two gives 12.50, and 3.07 with one rounds
    // to 3.1. A missing value is a dash whatever the decimals.
    EXPECT_EQ(rig.lines.BuildValuesForHTTP(), QStringLiteral("12.50;-;3.1;1.0"));

    // The arguments run month, day, second, minute, hour, year, as the row's 14.03.2024 09:07:05
    // shows.
    ft::rlm().Set_GMD(ft::rlm().ConvertDateTimeToSecs(3, 14, 5, 7, 9, 2024));
    rig.lines.exportOnline(false);
    EXPECT_EQ(rig.lines.exportRows(), QStringList{QStringLiteral("14.03.2024 09:07:05;12,50 ;-;3,1 ")});

    QBuffer file;
    file.open(QIODevice::WriteOnly);
    rig.lines.exportOnline(true);
    EXPECT_TRUE(rig.lines.WriteExportListToFile(file));
    // Cutting at LF leaves the CR on each row and an empty piece after the last LF, so five rows
    // give six parts.
    const QList<QByteArray> rows = file.data().split('\n');
    ASSERT_EQ(rows.size(), 6);  // five rows, each ended by CR LF
    EXPECT_TRUE(rows[1].startsWith(";") && rows[1].endsWith("\r")) << rows[1].toStdString();
    EXPECT_EQ(rows[1].count(';'), 3);  // three active lines in each head row
    EXPECT_TRUE(rig.lines.exportRows().isEmpty());
    rig.lines.BeendeMessung();
}

TEST_F(Texts, AHundredWebValuesAreCutBetweenEntries) {
    for (int i = 1; i <= 100; ++i) {
        line(static_cast<std::int16_t>(i), 2).setLastValue(123.45);
    }
    const QString text = rig.lines.BuildValuesForHTTP();
    EXPECT_LE(text.size(), 255);
    const QStringList entries = text.split(QLatin1Char(';'));
    // An entry takes 6 characters and a separator 1: 36 entries need 36 * 6 + 35 = 251, and a 37th
    // would make 258.
    EXPECT_EQ(entries.size(), 36);
    for (const QString& e : entries) {
        EXPECT_EQ(e, QStringLiteral("123.45"));
    }
}

TEST_F(Texts, ChannelDescriptionsAndExportTimes) {
    EXPECT_EQ(rig.lines.BuildChannelDescForHTTP(), QString());
    EXPECT_EQ(rig.lines.GetLastExportedTime(), ft::kInvalidTime);
    TDLine& a = line(1, 1);
    line(2, 1);
    const QString desc = rig.lines.BuildChannelDescForHTTP();
    // The line break separates entries and does not end them, so two lines give one.
    EXPECT_EQ(desc.count(QStringLiteral("\r\n")), 1);
    EXPECT_FALSE(desc.endsWith(QStringLiteral("\r\n")));
    rig.lines.SetLastExportTime(500);
    EXPECT_EQ(rig.lines.GetLastExportedTime(), 500);
    EXPECT_EQ(a.GetLastExportedTime(), 500);
    rig.lines.ResetExportFlags();
    EXPECT_EQ(rig.lines.GetLastExportedTime(), ft::kInvalidTime);
}

}  // namespace
