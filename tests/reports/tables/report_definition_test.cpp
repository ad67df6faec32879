// Report definitions: their ".rp2" bytes, the unit texts and multipliers, and the list "mReport.ini".
#include "reports/tables/alle_reports.h"
#include "reports/tables/report_definition_file.h"

#include "foundation/settings/ini.h"
#include "foundation/settings/program_dir_fixture.h"
#include "foundation/util/file_names.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace reports::tables {
namespace {

// Written by hand from the layout: Kopf1 "Messpunkt", Kopf2 "Zürich" (ü as the one byte 0xFC),
// Formel "T1;", handles 7 and 9, no picture, address lines "Firma" and "Straße 1", 5.3.2024 00:00 and
// 6.3.2024 12:00, a free report on a day grid, volume flow in l/s, litres.
// clang-format off
const QByteArray kGolden = QByteArray::fromHex(
    "09" "4d65737370756e6b74"
    "06" "5afc72696368"
    "03" "54313b"
    "02000000" "07000000" "09000000"
    "00"
    "02000000" "05" "4669726d61" "08" "53747261df652031"
    "00000000" "8025e640"
    "00000000" "b025e640"
    "03" "01" "01" "02" "01");
// clang-format on

TSelbrookReportClass goldenDefinition() {
    // Has to agree with kGolden field by field: a change to one needs the same change in the
    // other, or the byte comparison fails.
    TSelbrookReportClass d;
    d.SetKopf1(QStringLiteral("Messpunkt"));
    d.SetKopf2(QStringLiteral("Zürich"));
    d.SetFormel(QStringLiteral("T1;"));
    d.AddKanal(7);
    d.AddKanal(9);
    d.SetAdresse({QStringLiteral("Firma"), QStringLiteral("Straße 1")});
    // Dates are day counts with the time of day as the fraction, so 45357.5 is noon of the day
    // after 45356.0.
    d.SetStartDate(45356.0);
    d.SetEndDate(45357.5);
    d.SetReportTyp(kFreeReport);
    d.SetColumnType(kDayGrid);
    d.SetSummenreport(kVolumeFlowReport);
    // Sets the sum unit as well. SetSumDims is not called here, yet the last byte of kGolden is 01
    // and the decoded definition reports SumDims() as 1.
    d.SetColDims(2);
    return d;
}

// The report list is one object shared by the whole process and reached through AlleReports(). It
// is freed once the test's folder is set up and again before that folder is given up, so no test
// sees the list of another.
class ReportStore : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        freeAlleReports();
    }
    void TearDown() override {
        freeAlleReports();
        ProgramDirTest::TearDown();
    }
    QString iniText() { return QString::fromUtf8(readFile(TAlleReports::CreateIniFileName())); }
    // Writes only the definition's own file. The list does not name it, so a test that wants it
    // loaded writes the list itself.
    void saveDefinition(const QString& name) {
        TSelbrookReportClass d = goldenDefinition();
        d.SetReportName(name);
        ASSERT_TRUE(d.SaveToFile());
    }
};

TEST(ReportDefinitionBytes, GoldenBytesLoadAndSaveEqual) {
    // Compared as hex text, so that a failure prints readable bytes.
    EXPECT_EQ(encodeDefinition(goldenDefinition()).toHex(), kGolden.toHex());

    TSelbrookReportClass read;
    ASSERT_TRUE(decodeDefinition(kGolden, read));
    EXPECT_EQ(read.Kopf2(), QStringLiteral("Zürich"));
    EXPECT_EQ(read.Adresse(), (QStringList{QStringLiteral("Firma"), QStringLiteral("Straße 1")}));
    EXPECT_EQ(read.Kanaele(), (std::vector<std::int32_t>{7, 9}));
    EXPECT_EQ(read.StartDate(), 45356.0);
    EXPECT_EQ(read.EndDate(), 45357.5);
    EXPECT_EQ(read.SumDims(), 1);
    EXPECT_EQ(encodeDefinition(read), kGolden);
}

TEST(ReportDefinitionBytes, CutFilesAndHugeCountsAreNotLoadable) {
    // Tries every proper prefix, from no bytes to all but the last. Each field therefore has to
    // check that enough input is left, and the decoder must report failure instead of filling in
    // defaults. Each round decodes into a fresh definition.
    for (qsizetype n = 0; n < kGolden.size(); ++n) {
        TSelbrookReportClass read;
        EXPECT_FALSE(decodeDefinition(kGolden.left(n), read)) << "cut after " << n << " bytes";
    }
    QByteArray huge = kGolden;
    huge.replace(16, 4, QByteArray::fromHex("ffffff7f"));  // the handle count: 2^31 - 1
    TSelbrookReportClass read;
    EXPECT_FALSE(decodeDefinition(huge, read));
    huge = kGolden;
    huge.replace(16, 4, QByteArray::fromHex("ffffffff"));  // -1
    EXPECT_FALSE(decodeDefinition(huge, read));
}

TEST(ReportDefinition, UnitsMultipliersAndLines) {
    struct Case {
        std::uint8_t sum, col, sumDims;
        const char* colText;
        const char* sumText;
        double colFactor, sumFactor;
    };
    // The sum unit follows the column unit: columns 0 and 1 give cubic metres, 2 and 3 litres.
    // Factors start from m³/s, so l/min takes 1000 * 60 = 60000 and a sum in litres 1000. Without
    // a sum report the texts are empty and the factors 1, although SumDims still follows the
    // column. The precipitation row also keeps both factors at 1.
    const Case cases[] = {
        {0, 3, 1, "", "", 1, 1},
        {1, 0, 0, "m³/s", "m³", 1, 1},
        {1, 1, 0, "m³/h", "m³", 3600, 1},
        {1, 2, 1, "l/s", "l", 1000, 1000},
        {1, 3, 1, "l/min", "l", 60000, 1000},
        {2, 1, 0, "l/5min", "l/m²", 1, 1},
    };
    for (const Case& c : cases) {
        TSelbrookReportClass d;
        d.SetSummenreport(c.sum);
        d.SetColDims(c.col);
        EXPECT_EQ(d.SumDims(), c.sumDims) << int(c.sum) << "/" << int(c.col);
        EXPECT_EQ(d.getColDimString(), QString::fromUtf8(c.colText));
        EXPECT_EQ(d.getSumDimString(), QString::fromUtf8(c.sumText));
        EXPECT_EQ(d.getMultiplierCols(), c.colFactor);
        EXPECT_EQ(d.getMultiplierSum(), c.sumFactor);
    }
    TSelbrookReportClass d;
    d.SetSummenreport(kVolumeFlowReport);
    d.SetColDims(3);
    // SetColDims(3) has just chosen litres, so the order of these calls matters: swapped, the text
    // would be "l".
    d.SetSumDims(0);
    EXPECT_EQ(d.getSumDimString(), QStringLiteral("m³")) << "SetSumDims after SetColDims wins";

    // Adding a handle twice keeps one entry, so 4, 5, 4 leaves two. Deleting an unknown handle
    // changes nothing.
    d.AddKanal(4);
    d.AddKanal(5);
    d.AddKanal(4);
    EXPECT_EQ(d.getKanalCount(), 2);
    d.deleteKanal(4);
    d.deleteKanal(99);
    EXPECT_EQ(d.Kanaele(), std::vector<std::int32_t>{5});

    TSelbrookReportClass copy;
    d.SetReportName(QStringLiteral("Copy me"));
    d.SetAdresse({QStringLiteral("A")});
    // The name is compared separately because the encoded bytes do not contain it; comparing only
    // the encodings would miss a lost name.
    copy.Assign(d);
    EXPECT_EQ(copy.ReportName(), d.ReportName());
    EXPECT_EQ(copy.Kanaele(), d.Kanaele());
    EXPECT_EQ(copy.Adresse(), d.Adresse());
    EXPECT_EQ(encodeDefinition(copy), encodeDefinition(d));
}

// What follows the last dot counts as an extension and gives way to ".rp2", so "Zone 1.5" is
// stored as "Zone 1.rp2". The list keeps the full name, and that is what a lookup after reloading
// goes by.
TEST_F(ReportStore, ANameWithADotIsStoredWithoutItsExtensionAndListedWhole) {
    TAlleReports& all = AlleReports();
    TSelbrookReportClass* d = all.AddSelbrookReportClass(QStringLiteral("Zone 1.5"));
    ASSERT_NE(d, nullptr);
    d->SetKopf1(QStringLiteral("Zone"));
    EXPECT_TRUE(all.SaveToFile().isEmpty());
    EXPECT_TRUE(QFile::exists(folder() + QStringLiteral("mReport/Zone 1.rp2")));
    EXPECT_TRUE(iniText().contains(QStringLiteral("0=Zone 1.5")));

    // Drops the list in memory, so the next AlleReports() has to read it back from the files.
    freeAlleReports();
    TSelbrookReportClass* again = AlleReports().GetItemByName(QStringLiteral("Zone 1.5"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Kopf1(), QStringLiteral("Zone"));
}

TEST_F(ReportStore, ListStaysSortedByteWiseAndDenseAfterADelete) {
    TAlleReports& all = AlleReports();
    // Added in reverse order to show that the list sorts itself. Capitals come before small
    // letters by byte value, and "AB" comes before the longer "ABC", so "abc" ends up at index 2.
    for (const char* name : {"abc", "ABC", "AB"}) {
        ASSERT_NE(all.AddSelbrookReportClass(QString::fromLatin1(name)), nullptr);
    }
    // Adding a name that is already listed returns the existing entry, not a second one and not
    // null.
    EXPECT_EQ(all.AddSelbrookReportClass(QStringLiteral("abc")), all.GetItem(2)) << "listed once";
    QStringList names;
    all.FillStrings(names);
    EXPECT_EQ(names, (QStringList{"AB", "ABC", "abc"}));
    auto duplicate = TAlleReports::returnNewRecord();
    duplicate->SetReportName(QStringLiteral("ABC"));
    EXPECT_EQ(all.Add(duplicate), -1);
    EXPECT_NE(duplicate, nullptr) << "a refused definition stays with the caller";

    ASSERT_TRUE(all.SaveToFile().isEmpty());
    EXPECT_TRUE(QFile::exists(folder() + QStringLiteral("mReport/ABC.rp2")));
    // The definition's file disappears with this call, before the list is saved again. The second
    // attempt finds no such name and returns false.
    EXPECT_TRUE(all.DeleteByName(QStringLiteral("ABC")));
    EXPECT_FALSE(all.DeleteByName(QStringLiteral("ABC")));
    EXPECT_FALSE(QFile::exists(folder() + QStringLiteral("mReport/ABC.rp2"))) << "the file is erased";
    ASSERT_TRUE(all.SaveToFile().isEmpty());
    const QString ini = iniText();
    EXPECT_TRUE(ini.contains(QStringLiteral("COUNT=2")));
    // After the delete "abc" moves up from key 2 to key 1, and the old key must not linger. The
    // line end in the search text matters: "0=AB" alone would also match "0=ABC".
    EXPECT_TRUE(ini.contains(QStringLiteral("0=AB\n")));
    EXPECT_TRUE(ini.contains(QStringLiteral("1=abc\n")));
    EXPECT_FALSE(ini.contains(QStringLiteral("2=")));
}

TEST_F(ReportStore, AnEmptyKeyIsSkippedAndAnUnreadableDefinitionIsDroppedWithARewrite) {
    QDir().mkpath(folder() + QStringLiteral("mReport"));
    saveDefinition(QStringLiteral("First"));
    saveDefinition(QStringLiteral("Third"));
    // Key 1 has no name. Reading must go on to key 2, and the skipped key alone is no reason to
    // write the file, which has to stay equal byte for byte although COUNT says 3 and two names
    // load.
    const QByteArray listed = "[REPORTDEFINITIONS]\nCOUNT=3\n0=First\n1=\n2=Third\n";
    writeFile(TAlleReports::CreateIniFileName(), listed);
    QStringList names;
    AlleReports().FillStrings(names);
    EXPECT_EQ(names, (QStringList{"First", "Third"}));
    EXPECT_EQ(readFile(TAlleReports::CreateIniFileName()), listed) << "nothing to drop: no rewrite";

    freeAlleReports();
    // Cuts the file to 20 bytes, which the decoder refuses. Now an entry really is dropped, so
    // loading itself rewrites the list with COUNT=1, without a call to SaveToFile.
    writeFile(folder() + QStringLiteral("mReport/Third.rp2"), kGolden.left(20));
    names.clear();
    AlleReports().FillStrings(names);
    EXPECT_EQ(names, QStringList{"First"});
    EXPECT_TRUE(iniText().contains(QStringLiteral("COUNT=1")));
    EXPECT_FALSE(iniText().contains(QStringLiteral("Third")));
}

// The name check guards two ways in: adding a report, where a refusal returns null, and loading
// the list from its file, where the entry is passed over and the rest still loads.
TEST_F(ReportStore, NamesThatLeadOutOfTheFolderAreRefused) {
    for (const char* name : {"../escape", "a/b", "tab\there", ".."}) {
        EXPECT_FALSE(foundation::util::isSafeFileName(QString::fromLatin1(name))) << name;
        EXPECT_EQ(AlleReports().AddSelbrookReportClass(QString::fromLatin1(name)), nullptr) << name;
    }
    EXPECT_EQ(AlleReports().AddSelbrookReportClass(QString()), nullptr);

    freeAlleReports();
    QDir().mkpath(folder() + QStringLiteral("mReport"));
    saveDefinition(QStringLiteral("Good"));
    // The file outside holds a complete, decodable definition, so its absence from the list can
    // only come from the name. It must also still exist afterwards.
    writeFile(folder() + QStringLiteral("outside.rp2"), kGolden);
    writeFile(TAlleReports::CreateIniFileName(), "[REPORTDEFINITIONS]\nCOUNT=2\n0=../outside\n1=Good\n");
    QStringList names;
    AlleReports().FillStrings(names);
    EXPECT_EQ(names, QStringList{"Good"}) << "a hand-edited name leading outside is skipped";
    EXPECT_TRUE(QFile::exists(folder() + QStringLiteral("outside.rp2")));
}

TEST_F(ReportStore, AFolderThatCannotBeWrittenNamesTheFilesAndKeepsTheList) {
    TAlleReports& all = AlleReports();
    ASSERT_NE(all.AddSelbrookReportClass(QStringLiteral("Kept")), nullptr);
    // The report folder below a plain file: nothing can be made there, not even by root.
    writeFile(folder() + QStringLiteral("blocker"), "a file");
    // Redirected after the report was added, so the list is already in memory and only the saving
    // meets the new folder.
    foundation::settings::WriteIniString(QStringLiteral("PATHS"), QStringLiteral("MREPORT"),
                                         folder() + QStringLiteral("blocker/mReport"));
    // SaveToFile returns the paths it could not write, the list file first and then the
    // definitions; an empty result means success. One failure does not stop the rest from being
    // tried, so both paths appear.
    const QStringList failed = all.SaveToFile();
    EXPECT_EQ(failed, (QStringList{TAlleReports::CreateIniFileName(),
                                   folder() + QStringLiteral("blocker/mReport/Kept.rp2")}));
    EXPECT_EQ(all.Count(), 1) << "the list in memory stays";
    EXPECT_TRUE(reportsNotSavedText(failed).contains(QStringLiteral("blocker/mReport/Kept.rp2")));
}

}  // namespace
}  // namespace reports::tables
