// The export of a value list against a small fake of the list as the table shows it: the header
// block, numbers read back from the shown texts, markers, the size warning and the row limit of the
// spreadsheet formats, progress and cancelling through the hub, and failures that name the file.

#include "mainwindow/valuelist/value_list_export.h"

#include "foundation/app/global_notify.h"
#include "foundation/text/date_words.h"
#include "foundation/text/lang.h"
#include "foundation/time/markers.h"
#include "foundation/time/rlm.h"
#include "foundation/util/ansi.h"
#include "foundation/util/number_texts.h"
#include "mainwindow/valuelist/sheet_records.h"

#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <vector>

namespace {

using namespace mainwindow::valuelist;
using valuelist_test::fileBytes;
using valuelist_test::walkSheetRecords;

// A line of the fake: its values by data row (NaN: no sample; a text: a marker as shown).
struct FakeLine {
    QString name;
    // Decimal places of the shown text. They also limit what is exported: 20.26 with one place is
    // shown as 20.3, and 20.3 is what reaches the file.
    int decimals = 2;
    // A row without an entry has no sample and is shown as an empty text.
    std::map<int, double> values;
    // Looked up before the values, so a row that has both shows its marker.
    std::map<int, QString> markers;
};

class FakeShownList : public ShownValueList {
    // Only the second changes, and it starts again after each minute: row 69999 gives 69999 mod 60
    // = 39, hence the 00:00:39 in the last line of the large text export.
    static std::int32_t rowTime(int row) {
        return foundation::time::rlm().ConvertDateTimeToSecs(3, 1, row % 60, 0, 0, 2026);
    }

public:
    std::vector<FakeLine> lines;
    // Set apart from the samples, so a list can have 70000 rows with only four values in them.
    int rows = 0;
    std::function<void(int row)> onRowRead;  // called when a row's time is read

    int lineCount() const override { return static_cast<int>(lines.size()); }
    int rowCount() const override { return rows; }
    // The mask becomes part of the text, so a head cell shows which mask the export asked for. The
    // blank in between is there to be removed: "T1 m3" must arrive as T1m3 in the row for device
    // and channel.
    QString description(int line, int mask) const override {
        return QStringLiteral("%1 m%2").arg(lines[line].name).arg(mask);
    }
    QString statisticText(int line, ShownStatistic which) const override {
        const FakeLine& l = lines[line];
        if (l.values.empty())
            return {};
        // Minimum and maximum start far beyond the samples used here, so the first one replaces
        // them. Any other statistic is the mean, which starts at 0 and adds value / count for each
        // sample.
        double v = which == ShownStatistic::Minimum ? 1e300 : which == ShownStatistic::Maximum ? -1e300 : 0;
        for (const auto& [row, value] : l.values) {
            if (which == ShownStatistic::Minimum)
                v = std::min(v, value);
            else if (which == ShownStatistic::Maximum)
                v = std::max(v, value);
            else
                v += value / static_cast<double>(l.values.size());
        }
        // The blank at the end makes the export trim the text before it can read a number from it;
        // without that the statistics would land in the sheet as labels.
        return foundation::util::fixedText(v, l.decimals) + QLatin1Char(' ');
    }
    // Row r is at 1 March 2026, 00:00:(r mod 60).
    QString timeText(int row) const override {
        if (onRowRead)
            onRowRead(row);
        return foundation::time::rlm().ReturnDateTimeString(rowTime(row));
    }
    QString valueText(int line, int row) const override {
        const FakeLine& l = lines[line];
        if (const auto m = l.markers.find(row); m != l.markers.end())
            return m->second;
        const auto v = l.values.find(row);
        return v == l.values.end() ? QString() : foundation::util::fixedText(v->second, l.decimals);
    }
    // Offered as the table offers them when asked to: every value without a marker, and the times.
    bool offersNumbers = false;
    std::optional<foundation::time::TimeStamp> timeStamp(int row) const override {
        // Leaves before the hook is called. A caller that gets nothing here and then asks timeText
        // is counted there, so the row is announced once and not twice.
        if (!offersNumbers)
            return std::nullopt;
        if (onRowRead)
            onRowRead(row);
        return foundation::time::TimeStamp{rowTime(row)};
    }
    std::optional<ShownNumber> valueNumber(int line, int row) const override {
        const FakeLine& l = lines[line];
        const auto v = l.values.find(row);
        // A marker wins over a number here as it does in valueText. The caller gets nothing and
        // has to take the text.
        if (!offersNumbers || l.markers.contains(row) || v == l.values.end())
            return std::nullopt;
        // Hands over the unrounded value with its decimal places, which leaves the rounding to the
        // writer: 3.14159 with 2 must give the same 3.14 as the shown text.
        return ShownNumber{v->second, l.decimals};
    }
};

class ValueListExport : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The default locale belongs to the whole process and decides between 3,14 and 3.14. Two
        // tests switch it to de_DE, so it is set here and put back in TearDown.
        QLocale::setDefault(QLocale::c());
        foundation::app::CreateGlobalNotify();
        hub()->setCurrentFile(QStringLiteral("/data/Kühlhaus.VRG"));
    }
    void TearDown() override {
        QLocale::setDefault(QLocale::c());
        // The progress test installs callbacks that refer to its own local variables. They must be
        // gone from the hub before another export could call them.
        hub()->SetOnInstallProgressBar({});
        hub()->SetOnProgress({});
        hub()->SetOnDeInstallProgressBar({});
    }
    static foundation::app::tGlobalNotifyObject* hub() { return foundation::app::GlobalNotify(); }
    QString path(const QString& name) const { return dir.filePath(name); }

    // The lines of a text export, each without its line break.
    static QStringList textLines(const QString& file) {
        // A line break at the end of the file would give one more, empty entry. The exact line
        // counts in the tests therefore also check that the last line has none.
        return foundation::util::fromAnsi(fileBytes(file)).split(QStringLiteral("\r\n"));
    }

    QTemporaryDir dir;
    FakeShownList list;
    int questions = 0;
    // Builds a size question with a fixed answer that counts its calls, so a test can also show
    // that nothing was asked. The lambda holds this and must not be used after the fixture is
    // gone.
    ExportSizeQuestion answer(bool yes) {
        return [this, yes] {
            ++questions;
            return yes;
        };
    }
};

TEST_F(ValueListExport, AnEmptyListGivesTheTwelveHeaderRowsInColumnsAAndBOnly) {
    using foundation::text::GetText;
    // The given extension is replaced by that of the kind: empty.xyz becomes empty.TXT.
    const ExportResult text = exportShownList(list, path("empty.xyz"), kExportText, answer(true));
    EXPECT_EQ(text.fileName, path("empty.TXT"));
    EXPECT_TRUE(text.error.isEmpty());
    const QStringList lines = textLines(text.fileName);
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(lines[0], GetText(1163, "StResNEWLISTPAS380") + ";/data/Kühlhaus.VRG;");
    EXPECT_EQ(lines[1], GetText(1164, "StResNEWLISTPAS382") + ";" +
                            foundation::text::shortDateText(QDate::currentDate()) + ";");
    EXPECT_EQ(lines[7], ";" + GetText(1260, "StResMittel") + ";");
    EXPECT_EQ(lines[10], ";;");
    EXPECT_EQ(lines[11],
              GetText(1165, "StResNEWLISTPAS384") + ";" + GetText(1171, "StResNEWLISTPAS407") + ";");

    const ExportResult sheet = exportShownList(list, path("empty"), kExportExcel5, answer(true));
    EXPECT_EQ(sheet.fileName, path("empty.XLS"));
    const auto records = walkSheetRecords(fileBytes(sheet.fileName));
    // Twelve head rows in two columns give 24 records. Empty head cells are written too, as labels
    // without text; leaving them out would lower the count.
    ASSERT_EQ(records.cells.size(), 24u);
    for (const auto& cell : records.cells) {
        EXPECT_EQ(cell.type, 4) << "every header cell of an empty list is a text";
        EXPECT_LE(cell.column, 1);
        EXPECT_LE(cell.row, 11);
    }
    EXPECT_EQ(questions, 0);
}

TEST_F(ValueListExport, NumbersKeepTheShownDecimalsAndTextLinesAllEndWithTheSeparator) {
    // T2 has no sample in row 0. That gives the empty last field of the first data line and the
    // empty label in sheet row 12, column 3.
    list.lines = {{"T1", 2, {{0, 3.14159}, {1, -2.0}}, {}}, {"T2", 1, {{1, 20.26}}, {}}};
    list.rows = 2;
    // The locale changes the shown text but must not change the number in the sheet: 3,14 and 3.14
    // both have to be read back as 3.14.
    const struct {
        const char* locale;
        const char* pi;
    } locales[] = {{"de_DE", "3,14"}, {"C", "3.14"}};
    for (const auto& [name, pi] : locales) {
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        const ExportResult text = exportShownList(list, path("values.txt"), kExportText, {});
        const QStringList lines = textLines(text.fileName);
        ASSERT_EQ(lines.size(), 14) << name;
        for (const QString& line : lines)
            EXPECT_TRUE(line.endsWith(QLatin1Char(';'))) << line.toStdString();
        EXPECT_EQ(lines[12], QStringLiteral("1;01.03.2026 00:00:00;%1;;").arg(QLatin1String(pi))) << name;
        EXPECT_EQ(lines[3],
                  QStringLiteral(";%1;T1m3;T2m3;").arg(foundation::text::GetText(1312, "StResBeschr")))
            << "device and channel without blanks";

        const ExportResult sheet = exportShownList(list, path("values.xls"), kExportExcel4, {});
        // Keyed by row and column. Asking for a cell that was not written creates one of type 0,
        // so the type check fails with its position instead of reading past the end.
        std::map<std::pair<int, int>, valuelist_test::RecordCell> cells;
        for (const auto& c : walkSheetRecords(fileBytes(sheet.fileName)).cells)
            cells[{c.row, c.column}] = c;
        const auto expectNumber = [&](int row, int column, double value) {
            const auto& c = cells[{row, column}];
            EXPECT_EQ(c.type, 3) << name << " row " << row << " column " << column;
            EXPECT_DOUBLE_EQ(c.number, value) << name << " row " << row << " column " << column;
        };
        expectNumber(12, 2, 3.14);
        expectNumber(13, 2, -2.0);
        expectNumber(13, 3, 20.3);  // one decimal as shown
        expectNumber(8, 2, -2.0);   // minimum
        expectNumber(9, 2, 3.14);   // maximum
        expectNumber(7, 3, 20.3);   // mean of T2
        const auto& rowNumber = cells[{12, 0}];
        const auto& noSample = cells[{12, 3}];
        EXPECT_EQ(rowNumber.type, 4) << "row numbers are texts";
        EXPECT_EQ(rowNumber.text, QStringLiteral("1"));
        EXPECT_EQ(noSample.type, 4) << "no sample is an empty text";
        EXPECT_EQ(noSample.text, QString());
    }
}

// Values and times the list offers as numbers are formed by the writer: the files are those of the
// shown texts.
TEST_F(ValueListExport, NumbersOfferedByTheListGiveTheFilesOfTheirTexts) {
    // Values on which two ways of forming a text could part: 2.675 has no exact binary form, 1e15
    // is long, -0.0 carries a sign, 20.5 lies halfway between two whole numbers and 99999.5 can
    // gain a digit. Row 4 of T1 is a marker, and rows 5 to 11 have no samples, so texts and
    // numbers are mixed in one file.
    list.lines = {{"T1", 2, {{0, 3.14159}, {1, -2.0}, {2, 2.675}, {3, 1e15}}, {{4, "Pumpe an"}}},
                  {"T2", 0, {{1, 20.5}, {2, -0.0}, {4, 99999.5}}, {}}};
    list.rows = 12;
    for (const char* name : {"de_DE", "C"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        for (const int kind : {kExportText, kExportExcel5}) {
            list.offersNumbers = false;
            // The whole files are compared. Their different names do no harm, because the head
            // carries the name of the data file and not that of the export.
            const QByteArray texts = fileBytes(exportShownList(list, path("texts"), kind, {}).fileName);
            list.offersNumbers = true;
            const QByteArray numbers = fileBytes(exportShownList(list, path("numbers"), kind, {}).fileName);
            EXPECT_EQ(numbers, texts) << name << " kind " << kind;
        }
    }
}

TEST_F(ValueListExport, MarkersAreWrittenAsTheirTextsInBothFormats) {
    using foundation::text::GetText;
    const QString start = GetText(1883, "StResPumpeStart");
    const QString stop = GetText(1884, "StResPumpeStop");
    // Three markers and then a number in the same line, so the kind of record has to be chosen
    // cell by cell and not once for the column.
    list.lines = {{"P", 1, {{3, 1.5}}, {{0, "-"}, {1, start}, {2, stop}}}};
    list.rows = 4;
    const ExportResult sheet = exportShownList(list, path("m"), kExportExcel3, {});
    // Collects the cells of the first line of the list: columns 0 and 1 hold row number and time,
    // and the rows below 12 are the head.
    std::vector<valuelist_test::RecordCell> column;
    for (const auto& c : walkSheetRecords(fileBytes(sheet.fileName)).cells)
        if (c.column == 2 && c.row >= 12)
            column.push_back(c);
    ASSERT_EQ(column.size(), 4u);
    EXPECT_EQ(column[0].type, 4);
    EXPECT_EQ(column[0].text, QStringLiteral("-"));
    EXPECT_EQ(column[1].type, 4);
    EXPECT_EQ(column[1].text, start) << "a pump marker is its text, not the number 0";
    EXPECT_EQ(column[2].type, 4);
    EXPECT_EQ(column[2].text, stop);
    EXPECT_EQ(column[3].type, 3);
    EXPECT_EQ(column[3].number, 1.5);

    const QStringList lines = textLines(exportShownList(list, path("m"), kExportText, {}).fileName);
    EXPECT_TRUE(lines[12].endsWith(";-;"));
    EXPECT_TRUE(lines[13].endsWith(QLatin1Char(';') + start + QLatin1Char(';')));
}

TEST_F(ValueListExport, AListTooLargeForTheSheetAsksAndYesWritesUpToTheLastRow) {
    // The sheet has 65536 rows, and 12 of them are head, so 65524 data rows fit: 0 to 65523. The
    // samples in rows 65523 and 65524 lie on either side of that edge.
    list.lines = {{"L", 0, {{0, 1.0}, {65523, 2.0}, {65524, 3.0}, {69999, 4.0}}, {}}};
    list.rows = 70000;

    const ExportResult no = exportShownList(list, path("big"), kExportExcel5, answer(false));
    EXPECT_EQ(questions, 1);
    EXPECT_TRUE(no.refused);
    EXPECT_EQ(fileBytes(no.fileName).size(), 28) << "No leaves a file with an empty sheet";

    const ExportResult yes = exportShownList(list, path("big"), kExportExcel5, answer(true));
    EXPECT_EQ(questions, 2);
    EXPECT_FALSE(yes.refused);
    EXPECT_TRUE(yes.truncated);
    EXPECT_EQ(yes.dataRowsWritten, 65524);
    const auto sheet = walkSheetRecords(fileBytes(yes.fileName));
    EXPECT_TRUE(sheet.endsWithEof);
    // Each row has three cells, number, time and one value, in the head as in the data. Rows
    // without a sample count as well, since they get an empty label.
    ASSERT_EQ(sheet.cells.size(), (12u + 65524u) * 3u);
    EXPECT_EQ(sheet.cells.back().row, 65535);
    EXPECT_EQ(sheet.cells.back().number, 2.0) << "the last row written is data row 65523";
    // The head fills the first 36 records, so index 38 is the value of data row 0. Row numbers in
    // the records have 16 bits: sheet row 65536 would come out as row 0, on top of the head.
    EXPECT_EQ(sheet.cells[12 * 3 + 2].number, 1.0) << "the head is not overwritten";

    const ExportResult text = exportShownList(list, path("big"), kExportText, answer(true));
    EXPECT_EQ(questions, 2) << "a text file has no row limit";
    EXPECT_FALSE(text.truncated);
    EXPECT_EQ(text.dataRowsWritten, 70000);
    const QStringList lines = textLines(text.fileName);
    // 12 head lines and all 70000 data rows.
    ASSERT_EQ(lines.size(), 70012);
    EXPECT_EQ(lines.last(), QStringLiteral("70000;01.03.2026 00:00:39;4;"));
}

TEST_F(ValueListExport, ANamedExportOfTenRowsWritesTenRows) {
    list.lines = {{"L", 1, {}, {}}};
    for (int i = 0; i < 10; ++i)
        list.lines[0].values[i] = i;
    list.rows = 10;
    const ExportResult result = exportShownList(list, path("auto.TXT"), kExportText, {});
    EXPECT_EQ(result.dataRowsWritten, 10);
    const QStringList lines = textLines(result.fileName);
    ASSERT_EQ(lines.size(), 22);
    // Row index 9 is seen here in three ways: as number 10, because the written numbers start at
    // 1, as second 09 and as the value 9.0.
    EXPECT_EQ(lines.last(), QStringLiteral("10;01.03.2026 00:00:09;9.0;"));
}

TEST_F(ValueListExport, ProgressRunsThroughTheHubAndEscCancelsAFinishedFile) {
    QString caption;
    std::int32_t maximum = 0;
    std::vector<std::int32_t> positions;
    int removed = 0;
    hub()->SetOnInstallProgressBar([&](const QString& c, std::int32_t m) {
        caption = c;
        maximum = m;
        return true;
    });
    hub()->SetOnProgress([&](std::int32_t p) { positions.push_back(p); });
    hub()->SetOnDeInstallProgressBar([&] { ++removed; });

    list.lines = {{"L", 0, {}, {}}};
    // The sheet would have 3012 rows of three cells, 9036 in all. Divided by 1000 in whole numbers
    // this gives a step of 9 cells, which is the first position reported.
    list.rows = 3000;
    for (int i = 0; i < list.rows; ++i)
        list.lines[0].values[i] = i;
    // The user presses Esc while row 1000 is written.
    list.onRowRead = [](int row) {
        // The time is read after the row number and before the value, so the cancel falls in the
        // middle of a row.
        if (row == 1000)
            hub()->UserHasCanceled();
    };
    const ExportResult result = exportShownList(list, path("cancel.xls"), kExportExcel5, {});
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.dataRowsWritten, 1000);
    EXPECT_EQ(caption, foundation::text::GetText(1173, "StResNEWLISTPAS549") + QStringLiteral(" cancel.XLS"));
    EXPECT_EQ(maximum, 3012 * 3);
    ASSERT_FALSE(positions.empty());
    EXPECT_EQ(positions.front(), 9) << "one step is rows x columns / 1000 cells";
    EXPECT_EQ(removed, 1);
    EXPECT_FALSE(hub()->hasUserCancel()) << "the cancel handler is removed";
    const auto sheet = walkSheetRecords(fileBytes(result.fileName));
    EXPECT_TRUE(sheet.endsWithEof) << "a cancelled spreadsheet is still finished";
    // Row 1000 was begun but not finished: its number and time stand in sheet row 1012, columns 0
    // and 1, and its value is missing. It is not counted, so dataRowsWritten is 1000 for the rows
    // 0 to 999.
    EXPECT_EQ(sheet.cells.back().row, 12 + 1000);
    EXPECT_EQ(sheet.cells.back().column, 1) << "the cancel stops before the next cell";
}

TEST_F(ValueListExport, AFileThatCannotBeWrittenIsReportedWithItsName) {
    list.rows = 1;
    list.lines = {{"L", 0, {{0, 1.0}}, {}}};
    // The export does not create the missing folder, so both formats fail. The error is searched
    // for result.fileName, the name with its final extension, and not for the name passed in.
    for (const int kind : {kExportExcel5, kExportText}) {
        const ExportResult result = exportShownList(list, path("missing folder/x"), kind, {});
        EXPECT_FALSE(result.error.isEmpty());
        EXPECT_TRUE(result.error.contains(result.fileName)) << result.error.toStdString();
    }
}

TEST(ValueListExportKinds, KindsChooseWriterAndExtension) {
    // Kind 4 alone gives .TXT; 0 and 9 are treated like the spreadsheet kinds. Only the last
    // extension is replaced, so b.c.xls keeps its .c, and the dot in the folder a.d is not taken
    // for the start of one.
    const struct {
        int kind;
        const char* name;
        const char* expected;
    } cases[] = {{1, "/a/b.c.xls", "/a/b.c.XLS"}, {2, "/a/b", "/a/b.XLS"},     {3, "/a/b.TXT", "/a/b.XLS"},
                 {4, "/a/b.xls", "/a/b.TXT"},     {0, "/a/b.txt", "/a/b.XLS"}, {9, "/a.d/b", "/a.d/b.XLS"}};
    for (const auto& c : cases)
        EXPECT_EQ(exportFileName(QString::fromLatin1(c.name), c.kind), QString::fromLatin1(c.expected))
            << c.kind;
    // Comma and point both count as decimal sign, and blanks around the number are ignored. A text
    // that is no number, a lone minus included, gives nothing rather than 0, which lets markers be
    // written as texts.
    EXPECT_EQ(shownNumber("3,14"), 3.14);
    EXPECT_EQ(shownNumber(" -2.5 "), -2.5);
    EXPECT_EQ(shownNumber("Pumpe an"), std::nullopt);
    EXPECT_EQ(shownNumber("-"), std::nullopt);
}

}  // namespace
