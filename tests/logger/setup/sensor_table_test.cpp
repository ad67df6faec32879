// The sensor table over a small "VRGFUEHL.DAT" written from the record layout: sensor 5
// "Temperatur", sensor -203 "Kabine innen" and sensor 12 "Luftfeuchte".

#include "logger/setup/sensor_table.h"
#include "foundation/text/lang.h"
#include "support/test_paths_qt.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace logger::setup {
namespace {

const QString kFixture = testpaths::qTestData("/logger/VRGFUEHL.DAT");

TEST(SensorTable, RecordsByPositionAndByNumber) {
    TFuehlerDat table(kFixture);
    ASSERT_EQ(table.MaxRecs(), 3);
    FuehlerRecord r;
    table.RTFuehlerDatRec(2, r);
    EXPECT_EQ(r.number(), -203);
    EXPECT_EQ(r.frenchName(), "Cabine int.");
    EXPECT_EQ(r.decimals(), 2);
    for (int position : {0, 4}) {
        table.RTFuehlerDatRec(position, r);
        EXPECT_EQ(r.bytes, FuehlerRecord{}.bytes) << position;
    }
    EXPECT_EQ(table.rtRecNoByIndex(12, r), 3);
    EXPECT_EQ(r.englishName(), "Humidity");
    table.RTFuehlerDatRec(1, r);
    EXPECT_EQ(table.rtRecNoByIndex(99, r), -1);
    EXPECT_EQ(r.number(), 12);  // the last record read
}

TEST(SensorTable, NamesOfTableAndBuiltInNumbers) {
    TFuehlerDat table(kFixture);
    TFuehlerDat empty(QStringLiteral("/nonexistent/VRGFUEHL.DAT"));
    struct Case {
        std::int32_t number;
        QString name;       // with the fixture table
        QString emptyName;  // without a table
    };
    const Case cases[] = {
        {5, "Temperatur", ""},
        {77, "", ""},
        {-3, "MW1", "MW1"},
        {-9, "Turbulenz (MW)", "Turbulenz (MW)"},
        {-110, "Dig.ZeitSignal", "Dig.ZeitSignal"},
        {-202, "Ext. Sensor", "Ext. Sensor"},  // preset, no record of that number
        // A record replaces the preset name.
        {-203, "Kabine innen",
         foundation::text::GetText(1554, QStringLiteral("StResTesmorComStKabTemp")).left(15)},
        {-2, foundation::text::GetText(1100, QStringLiteral("ViZidEVORUV293")).left(15),
         foundation::text::GetText(1100, QStringLiteral("ViZidEVORUV293")).left(15)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(table.RTFuehlerDat(c.number), c.name) << c.number;
        EXPECT_EQ(empty.RTFuehlerDat(c.number), c.emptyName) << c.number;
    }
    EXPECT_EQ(empty.MaxRecs(), 0);
    EXPECT_FALSE(empty.RTFuehlerDat(-200).isEmpty());
    EXPECT_LE(empty.RTFuehlerDat(-201).size(), 15);
}

TEST(SensorTable, CutOffLastRecordIsLeftOutAndReported) {
    EXPECT_EQ(TFuehlerDat(kFixture).lastError(), "");
    EXPECT_EQ(TFuehlerDat(QStringLiteral("/nonexistent/VRGFUEHL.DAT")).lastError(), "") << "a missing file";

    QTemporaryDir dir;
    QFile in(kFixture);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QFile out(dir.filePath("VRGFUEHL.DAT"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(in.readAll().left(85 * 2 + 40));
    out.close();
    TFuehlerDat table(out.fileName());
    EXPECT_EQ(table.MaxRecs(), 2);
    EXPECT_EQ(table.RTFuehlerDat(12), "");
    // The lost record is not found, and the table says why, as the unit table does.
    FuehlerRecord r;
    EXPECT_EQ(table.rtRecNoByIndex(12, r), -1);
    EXPECT_EQ(r.number(), -203) << "out still holds the last record read";
    EXPECT_TRUE(table.lastError().endsWith(" " + out.fileName())) << table.lastError().toStdString();
    EXPECT_GT(table.lastError().size(), out.fileName().size() + 1);
}

}  // namespace
}  // namespace logger::setup
