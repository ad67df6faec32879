// The value list's table without a window: rows from the lines' sample times, the texts and looks of
// the cells, header rows, the read-out lock, editing, switching and recalculating values.
#include "mainwindow/valuelist/value_list_fixture.h"

#include "foundation/text/lang.h"
#include "foundation/time/stamp_text.h"
#include "foundation/util/number_texts.h"
#include "mainwindow/valuelist/table_shown_values.h"
#include "platform/qt_test_app.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace mainwindow::valuelist {
namespace {

using testing::listBaseTime;
using testing::ListLine;
namespace ft = foundation::time;

// Members are destroyed in reverse order, so the table goes before the notices it was given a
// pointer to. Lines and listeners are locals of the tests and go before the table, which is why a
// test detaches its listener itself.
class MainListTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The cell texts follow the process-wide default locale; the expected texts with a decimal
        // point depend on this setting.
        QLocale::setDefault(QLocale::c());
        testing::prepareListTexts();
        table.setSampleNotices(&notices);
    }
    // The sample notices of the lines stored meanwhile reach the table.
    static void deliverNotices() { QCoreApplication::sendPostedEvents(); }
    measuring::testing::ScopedServices scoped;
    QCoreApplication& app = testsupport::coreApp();
    measuring::line::SampleNotices notices;
    MainListTable table;
    const std::int32_t t0 = listBaseTime();
};

TEST_F(MainListTableTest, EqualSecondsAndMillisecondsOfTwoLinesGiveOneRow) {
    ListLine a(1), b(2);
    a.add(t0, 1.0, 250);
    a.add(t0 + 1, 2.0, 0);
    b.add(t0, 3.0, 250);
    b.add(t0 + 2, 4.0, 500);
    table.SettDLineList({a.get(), b.get()});

    ASSERT_EQ(table.rowEntryCount(), 3);
    // The limit counts 3 header rows, the entries and 3 statistics rows. Entry n therefore stands
    // in table row 3 + n, and the statistics take the last three rows, here 6 to 8.
    EXPECT_EQ(table.RowLimit(), 3 + 6);
    // Row number and time come first, so the line at index i has column 2 + i.
    EXPECT_EQ(table.columnCount(), 4);
    EXPECT_TRUE(table.millisecondRows());
    // Row numbers count from 1; a line without a sample at a row's time shows an empty cell.
    EXPECT_EQ(table.cellText(3, 0), "1");
    EXPECT_EQ(table.cellText(3, 2), "1.0");
    EXPECT_EQ(table.cellText(3, 3), "3.0");
    EXPECT_EQ(table.cellText(4, 2), "2.0");
    EXPECT_EQ(table.cellText(4, 3), "");
    EXPECT_EQ(table.cellText(5, 2), "");
    EXPECT_EQ(table.cellText(5, 3), "4.0");
}

TEST_F(MainListTableTest, TimeTextCarriesMillisecondsWithThreeDigits) {
    const QString date = ft::rlm().ReturnDateTimeString(t0);
    const struct {
        std::int32_t ms;
        QString text;
    } cases[] = {
        {7, date + ".007"},
        {0, date + ".000"},
        {123, date + ".123"},
        {ft::kInvalidTime, date},
    };
    // A stamp whose milliseconds are kInvalidTime gets no fraction at all, whereas 0 milliseconds
    // gives ".000".
    for (const auto& c : cases)
        EXPECT_EQ(table.timeText({t0, c.ms}), c.text) << c.ms;

    ListLine a(1);
    a.add(t0, 1.0, 7);
    table.SettDLineList({a.get()});
    EXPECT_EQ(table.cellText(3, 1), date + ".007");
}

// The export forms a row's time from its stamp: the same characters as the table's time text for
// every time of the scale, in both forms and with and without milliseconds, also where one writer
// writes rows of the same day (which share the date it worked out) and rows across day changes.
TEST_F(MainListTableTest, AStampWritesTheTableTimeTextOfEveryTimeAndForm) {
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    // The ends of the scale, the list's day, and both sides of the no-time value and of day boundaries.
    std::vector<std::int32_t> times = {kMin, kMin + 1, kMax - 1, kMax, t0, -3600, 864000};
    for (const std::int32_t boundary : {ft::kInvalidTime, -86400, 0, 86400})
        for (const std::int32_t step : {-1, 0, 1})
            times.push_back(boundary + step);
    const std::vector<std::int32_t> milliseconds = {ft::kInvalidTime, 0,  7,   42,   999,  1000,
                                                    123456,           -5, -50, -500, kMin, kMax};
    // The fixed seed repeats the same times in each run; casting the 32-bit numbers spreads them
    // over negative and positive seconds alike.
    std::mt19937 rng(11);
    for (int i = 0; i < 3000; ++i)
        times.push_back(static_cast<std::int32_t>(rng()));
    // Steps of 997 seconds put about 86 neighbouring times in one day, and the 400000 seconds
    // cross several day boundaries. This exercises both the reuse and the renewal of the writer's
    // date.
    for (std::int32_t t = -200000; t < 200000; t += 997)
        times.push_back(t0 + t);
    std::uniform_int_distribution<std::int32_t> ms(0, 999);
    for (const bool zeroBased : {false, true}) {
        table.setZeroBased(zeroBased);
        // One writer serves all times of a form, so a date kept wrongly from an earlier row would
        // show up in a later text.
        ft::StampTextWriter writer;
        for (std::size_t i = 0; i < times.size(); ++i) {
            // Every time with and without milliseconds, the fixed cases of milliseconds in turn.
            for (const std::int32_t m : {ft::kInvalidTime, ms(rng), milliseconds[i % milliseconds.size()]}) {
                std::array<char, ft::kStampTextChars> chars;
                const std::size_t length = writer.write({times[i], m, zeroBased}, chars);
                // The text is built from the returned length, so no terminator is expected in the
                // buffer. The assertion ends the test at the first difference instead of reporting
                // thousands.
                ASSERT_EQ(std::string(chars.data(), length), table.timeText({times[i], m}).toStdString())
                    << times[i] << " ms " << m << " zero-based " << zeroBased;
            }
        }
    }

    // The export reads the stamps of the table's rows through the shown values.
    ListLine a(1);
    a.add(t0, 1.0, 7);
    // One day and five seconds later, so the two rows differ in their date as well.
    a.add(t0 + 86400 + 5, 2.0, 250);
    table.setZeroBased(false);
    table.SettDLineList({a.get()});
    // Made once before the form is switched below: the shown values must follow the table's
    // current setting, not the one at their construction.
    const TableShownValues shown(table);
    for (const bool zeroBased : {false, true}) {
        table.setZeroBased(zeroBased);
        for (int row = 0; row < 2; ++row) {
            const std::optional<ft::TimeStamp> stamp = shown.timeStamp(row);
            ASSERT_TRUE(stamp) << row;
            std::array<char, ft::kStampTextChars> chars;
            EXPECT_EQ(
                QString::fromLatin1(chars.data(), static_cast<qsizetype>(ft::writeStampText(*stamp, chars))),
                shown.timeText(row))
                << row << " zero-based " << zeroBased;
        }
    }
    // Rows count from 0 here, without the header rows, so 2 is the first row past the end.
    EXPECT_FALSE(shown.timeStamp(2));
    EXPECT_FALSE(shown.timeStamp(-1));
}

TEST_F(MainListTableTest, MarkersAndPumpTextsAndDecimals) {
    // The second argument gives the decimals, hence "12.50" and "-7.00" below.
    ListLine a(1, 2);
    a.add(t0, 12.5);
    a.add(t0 + 1, ft::kNoValue);
    a.add(t0 + 2, ft::kPumpStart);
    a.add(t0 + 3, ft::kPumpStop);
    a.add(t0 + 4, -7.0);
    table.SettDLineList({a.get()});
    using foundation::text::GetText;
    const QString expected[] = {"12.50", "-", GetText(1883, "StResPumpeStart"),
                                GetText(1884, "StResPumpeStop"), "-7.00"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(table.cellText(3 + i, 2), expected[i]) << i;
    // Cells and expected texts come from the same lookup, so the comparison above would also pass
    // if the catalogue lacked the entry and the lookup gave back the key. This line rules that
    // out.
    EXPECT_NE(expected[2], "StResPumpeStart") << "the catalogue knows the pump texts";

    // The text is formed when it is asked for, so a new default locale shows at once without
    // setting the lines again. The locale must be put back, as it outlasts this test.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(table.cellText(3, 2), "12,50");
    QLocale::setDefault(QLocale::c());
}

TEST_F(MainListTableTest, HeaderRowsAndTheLabelsOfTheFirstColumns) {
    ListLine a(1);
    a.add(t0, 1.0);
    table.SettDLineList({a.get()});
    using foundation::text::GetText;
    const QString number = GetText(1200, "StResMainListNo");
    // The labels of the first two columns stand in the last visible header row; the rows above
    // them stay empty there.
    EXPECT_EQ(table.cellText(2, 0), number);
    EXPECT_EQ(table.cellText(0, 0), "");
    EXPECT_EQ(table.cellText(0, 2), a->getErstelletext(3));
    EXPECT_EQ(table.cellText(2, 2), a->getErstelletext(128));
    EXPECT_TRUE(table.cellLook(0, 2).bold);

    // Hiding rows 2, 1, 0 in turn: the labels move up, and hiding the last one shows row 0 again.
    table.toggleHeaderRow(3);
    // toggleHeaderRow counts from 1: the argument 3 hid row 2, so the label now stands in row 1.
    EXPECT_EQ(table.cellText(1, 0), number);
    EXPECT_EQ(table.cellText(1, 1), GetText(1199, "StResMainListDateTime"));
    table.toggleHeaderRow(2);
    EXPECT_EQ(table.lastVisibleHeaderRow(), 0);
    EXPECT_EQ(table.cellText(0, 0), number);
    table.toggleHeaderRow(1);
    EXPECT_TRUE(table.headerRowVisible(0));
    EXPECT_EQ(table.visibleHeaderRows(), 1);
    EXPECT_EQ(table.cellText(0, 0), number);
}

TEST_F(MainListTableTest, OnlyLimitsModeShowsLinesWithLimitSamplesAndOnlyTheirLimitValues) {
    ListLine calm(1, 1, 0.0, 100.0);
    // The single value 50 lies within 0 to 100, so this line has nothing to show and drops out of
    // the table.
    calm.add(t0, 50.0);
    ListLine hot(2, 1, 0.0, 100.0);
    hot.add(t0, 50.0);
    hot.add(t0 + 1, 120.0);
    hot.add(t0 + 2, ft::kNoValue);
    // Set before the lines are handed over, since the mode decides which lines and which times are
    // taken in.
    table.setOnlyLimits(true);
    table.SettDLineList({calm.get(), hot.get()});

    ASSERT_EQ(table.lines().size(), 1u);
    EXPECT_EQ(table.lines()[0], hot.get());
    // Only the times of markers and limit values make rows.
    ASSERT_EQ(table.rowEntryCount(), 2);
    EXPECT_EQ(table.cellText(3, 2), "120.0");
    EXPECT_EQ(table.cellText(4, 2), "-");
    EXPECT_FALSE(table.canEdit(3, 2));

    // A value inside the limits at a shown time stays empty.
    ListLine other(3, 1, 0.0, 100.0);
    // This value shares its time with the 120 of the other line, so its row exists but its cell
    // must stay empty. The -1 below the lower limit is what keeps the line in the table.
    other.add(t0 + 1, 50.0);
    other.add(t0 + 5, -1.0);
    table.SettDLineList({hot.get(), other.get()});
    EXPECT_EQ(table.cellText(3, 3), "");
}

// A notice of many samples: new times arrive as one reset of the view, however many; samples
// rewritten at shown times (a recalculation) add no row and reset nothing.
TEST_F(MainListTableTest, ABatchOfNewTimesIsOneResetARewrittenBatchNone) {
    ListLine a(1);
    a.add(t0, 1.0);
    table.SettDLineList({a.get()});
    testing::RecordingListener listener;
    table.setListener(&listener);

    for (int i = 1; i <= 500; ++i)
        a.add(t0 + i, i / 10.0);
    // The notices wait as posted events until this call, so the 500 samples reach the table
    // together.
    deliverNotices();
    EXPECT_EQ(table.rowEntryCount(), 501);
    EXPECT_EQ(table.RowLimit(), 501 + 6);
    EXPECT_EQ(listener.calls, QStringList({"reset", "end"}));
    EXPECT_EQ(table.cellText(3 + 500, 2), "50.0");

    listener.calls.clear();
    // Samples are numbered from 1, rows from 0: sample 10 has the time t0 + 9 and stands in table
    // row 3 + 9.
    for (std::int32_t i = 10; i <= 20; ++i) {
        measuring::line::TWertRecord r;
        a->LowGetDaten(i, r);
        r.Wert = -1;
        // The record read above keeps its time and only its value changes, so the sample is
        // rewritten at a time that already has a row.
        a->AddDatenNoAction(i, r);
    }
    deliverNotices();
    EXPECT_EQ(table.rowEntryCount(), 501);
    EXPECT_TRUE(listener.calls.isEmpty()) << listener.calls.join(',').toStdString();
    EXPECT_EQ(table.cellText(3 + 9, 2), "-1.0");
    // The listener is a local and the table outlives it, so it must be detached before the test
    // ends.
    table.setListener(nullptr);
}

TEST_F(MainListTableTest, ReadOutLockHoldsTheRowCountAndUnlockingScrollsToTheEnd) {
    ListLine a(1);
    a.add(t0, 1.0);
    table.SettDLineList({a.get()});
    testing::RecordingListener listener;
    table.setListener(&listener);

    a.add(t0 + 1, 2.0);
    deliverNotices();
    EXPECT_EQ(table.RowLimit(), 2 + 6);
    // The new entry is the second one, so it lands in table row 4, ahead of the statistics rows.
    // The 500 samples of the batch test give a reset instead.
    EXPECT_EQ(listener.calls, QStringList({"insert 4-4", "end"})) << "one insertion, never a reset";

    table.setLock(true);
    listener.calls.clear();
    a.add(t0 + 2, 3.0);
    deliverNotices();
    a.add(t0 + 3, 4.0);
    deliverNotices();
    // Under the lock the entries go on growing to 4, but the limit stays at the 8 rows of the
    // moment of locking.
    EXPECT_EQ(table.rowEntryCount(), 4);
    EXPECT_EQ(table.RowLimit(), 2 + 6);
    EXPECT_FALSE(listener.calls.contains("end"));

    table.setLock(false);
    EXPECT_EQ(table.RowLimit(), 4 + 6);
    // The limit goes from 8 to 10, so the held-back rows are reported as one insertion of the new
    // last indexes, 8 and 9, followed by the scroll to the end.
    EXPECT_EQ(listener.calls.filter("insert"), QStringList({"insert 8-9"}));
    EXPECT_EQ(listener.calls.last(), "end");

    // A value at the time of the last row adds no row.
    ListLine b(2);
    // The second half needs no listener, and detaching it here also covers the end of the test.
    table.setListener(nullptr);
    table.SettDLineList({a.get(), b.get()});
    b.add(t0 + 3, 9.0);
    deliverNotices();
    EXPECT_EQ(table.rowEntryCount(), 4);
    EXPECT_EQ(table.cellText(6, 3), "9.0");
}

TEST_F(MainListTableTest, TimeRangeRefusesRowsOutsideIt) {
    ListLine a(1);
    for (int i = 0; i < 5; ++i)
        a.add(t0 + i, i);
    // Both ends belong to the range: of the times t0 to t0 + 4 the three from t0 + 1 to t0 + 3
    // remain, and the first row shows 1.0.
    table.setTimeRange(true, t0 + 1, t0 + 3);
    table.SettDLineList({a.get()});
    EXPECT_EQ(table.rowEntryCount(), 3);
    EXPECT_EQ(table.cellText(3, 2), "1.0");
}

TEST_F(MainListTableTest, StatisticsRowsAndTheirStrictColours) {
    ListLine a(1, 1, 10.0, 30.0);
    a.add(t0, 15.0);
    a.add(t0 + 1, 20.0);
    a.add(t0 + 2, 25.0);
    table.SettDLineList({a.get()});
    // Minimum, maximum and mean follow each other from here; with three entries they are rows 6, 7
    // and 8.
    const int minRow = table.RowLimit() - 3;
    EXPECT_EQ(table.cellText(minRow, 1), foundation::text::GetText(1258, "StResMin"));
    EXPECT_EQ(table.cellText(minRow, 2), "15.0");
    EXPECT_EQ(table.cellText(minRow + 1, 2), "25.0");
    EXPECT_EQ(table.cellText(minRow + 2, 2), "20.0");
    EXPECT_FALSE(table.cellLook(minRow, 2).textColor);
    EXPECT_FALSE(table.cellLook(minRow + 1, 2).textColor);
    EXPECT_TRUE(table.cellLook(minRow, 2).bold);

    const auto& colors = foundation::colors::LimitColors();
    const struct {
        // The comparison is strict: 10.0 and 30.0 lie exactly on the limits and stay uncoloured,
        // 9.9 and 30.1 are beyond them. The no-value marker is not compared as a number and gets
        // no colour.
        double value;
        std::optional<std::uint32_t> color;
    } cases[] = {
        {10.0, std::nullopt},    {30.0, std::nullopt},         {9.9, colors[1].color},
        {30.1, colors[0].color}, {ft::kNoValue, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MainListTable::statisticColor(*a.get(), c.value), c.color) << c.value;

    // Values beyond a limit carry its colour, and so does a statistic beyond it.
    a.add(t0 + 3, 40.0);
    // Setting the lines again rebuilds the rows without waiting for a notice. The 40.0 becomes the
    // fourth entry in row 6 and also the new maximum, so both cells take the upper limit's colour.
    table.SettDLineList({a.get()});
    EXPECT_EQ(table.cellLook(6, 2).textColor, colors[0].color);
    EXPECT_FALSE(table.cellLook(4, 2).textColor);
    EXPECT_EQ(table.cellLook(table.RowLimit() - 2, 2).textColor, colors[0].color);

    // Without rows the statistics are empty.
    ListLine empty(2);
    table.SettDLineList({empty.get()});
    EXPECT_EQ(table.cellText(table.RowLimit() - 1, 2), "");
}

// The export reads the lines in column order, the data rows and their texts as the table shows them,
// and the statistics over the rows also while a measurement runs.
TEST_F(MainListTableTest, TheExportReadsTheTableAsItIsShown) {
    // The lines differ in decimals (2 and 1), so a mix-up of columns would show in the texts.
    ListLine a(1, 2), b(2, 1);
    a.add(t0, 1.5);
    a.add(t0 + 1, 2.5);
    a.add(t0 + 2, ft::kNoValue);
    b.add(t0 + 1, 7.0);
    table.SettDLineList({a.get(), b.get()});
    const TableShownValues shown(table);
    ASSERT_EQ(shown.lineCount(), 2);
    ASSERT_EQ(shown.rowCount(), 3);
    // Shown row r is table row 3 + r and shown line n is table column 2 + n; the offsets below
    // translate between the two.
    for (int row = 0; row < shown.rowCount(); ++row) {
        EXPECT_EQ(shown.timeText(row), table.cellText(3 + row, 1)) << row;
        for (int line = 0; line < 2; ++line) {
            EXPECT_EQ(shown.valueText(line, row), table.cellText(3 + row, 2 + line)) << line << "/" << row;
            // A cell offered as a number is the number of its text; the others are empty or markers.
            const std::optional<ShownNumber> number = shown.valueNumber(line, row);
            // A marker has a text but no number, so "-" is compared as empty here. A cell without
            // a sample is empty on both sides.
            EXPECT_EQ(number ? foundation::util::fixedText(number->value, number->decimals) : QString(),
                      shown.valueText(line, row) == QStringLiteral("-") ? QString() : shown.valueText(line, row))
                << line << "/" << row;
        }
    }
    EXPECT_FALSE(shown.valueNumber(0, 3));
    EXPECT_EQ(shown.valueText(0, 1), "2.50");
    EXPECT_EQ(shown.valueText(1, 0), "");
    EXPECT_EQ(shown.valueText(0, 2), table.cellText(5, 2));
    EXPECT_EQ(shown.timeText(3), "");
    EXPECT_EQ(shown.description(1, 3), b.get()->getErstelletext(3));

    // The marker at t0 + 2 counts neither as a value nor in the divisor: (1.5 + 2.5) / 2 gives
    // 2.00.
    const struct {
        ShownStatistic which;
        const char* text;
    } cases[] = {
        {ShownStatistic::Minimum, "1.50"}, {ShownStatistic::Maximum, "2.50"}, {ShownStatistic::Mean, "2.00"}};
    for (const bool measuring : {false, true}) {
        // The query captures the flag by value, so the copy kept by the table stays valid after
        // this round of the loop.
        table.setMeasuringQuery([measuring] { return measuring; });
        for (const auto& c : cases)
            EXPECT_EQ(shown.statisticText(0, c.which), c.text) << static_cast<int>(c.which) << measuring;
    }
    table.setMeasuringQuery({});
    EXPECT_EQ(shown.statisticText(0, ShownStatistic::Minimum), table.cellText(table.RowLimit() - 3, 2));

    // An empty table has no rows and no statistics.
    MainListTable empty;
    const TableShownValues none(empty);
    EXPECT_EQ(none.lineCount(), 0);
    EXPECT_EQ(none.rowCount(), 0);
    EXPECT_EQ(none.statisticText(0, ShownStatistic::Mean), "");
}

TEST_F(MainListTableTest, EditingStoresNumbersAndDeletesButRefusesTypos) {
    ListLine a(1);
    a.add(t0, 1.0);
    a.add(t0 + 1, 2.0);
    table.SettDLineList({a.get()});
    const struct {
        QString typed;
        bool accepted;
        QString shown;
    } cases[] = {
        {"12,5", true, "12.5"}, {"abc", false, "12.5"}, {"-", true, "-"},
        {"7.5", true, "7.5"},   {"", true, "-"},        {"1e400", false, "-"},
    };
    // The cases build on each other in one cell: a refused text must leave the previous one, so
    // "abc" still shows 12.5. A comma is accepted as the decimal sign even under the C locale,
    // empty input stores the marker, and 1e400 is refused because it exceeds the range of a
    // double.
    for (const auto& c : cases) {
        EXPECT_EQ(table.setCellText(3, 2, c.typed), c.accepted) << c.typed.toStdString();
        EXPECT_EQ(table.cellText(3, 2), c.shown) << c.typed.toStdString();
    }
    measuring::line::TWertRecord r;
    a->LowGetDaten(1, r);
    EXPECT_EQ(r.Zeit, t0) << "the sample keeps its time";
    EXPECT_EQ(table.cellText(4, 2), "2.0");
    EXPECT_FALSE(table.setCellText(0, 2, "1")) << "header rows are not edited";
    EXPECT_FALSE(table.setCellText(3, 1, "1")) << "nor the time column";
}

TEST_F(MainListTableTest, SwitchingValuesSkipsMarkersAndDoubleClickToggles) {
    ListLine a(1), b(2);
    a.add(t0, 1.0);
    a.add(t0 + 1, ft::kNoValue);
    a.add(t0 + 2, 3.0);
    b.add(t0, 5.0);
    table.SettDLineList({a.get(), b.get()});

    // A block is given as first row, first column, last row, last column. It may reach over the
    // header and past the end: of rows 0 to 100 just the two numbers at t0 and t0 + 2 are switched
    // and counted.
    EXPECT_EQ(table.switchValues({{0, 2, 100, 2}}, false), 2) << "the marker is skipped";
    EXPECT_TRUE(table.cellLook(3, 2).switchedOff);
    EXPECT_FALSE(table.cellLook(4, 2).switchedOff);
    EXPECT_TRUE(table.cellLook(5, 2).switchedOff);
    EXPECT_FALSE(table.cellLook(3, 3).switchedOff) << "other columns keep their values";
    EXPECT_EQ(table.switchValues({{3, 1, 5, 3}}, true), 0) << "a block with the time column is left alone";

    // The count is of the values reached, not of those changed: two of the first line and the 5.0
    // of the second, which was already on. The marker and the cells without a sample do not count.
    EXPECT_EQ(table.switchValues({{3, 2, 5, 3}}, true), 3);
    EXPECT_FALSE(table.cellLook(3, 2).switchedOff);
    EXPECT_TRUE(table.toggleValue(3, 3));
    EXPECT_TRUE(table.cellLook(3, 3).switchedOff);
    EXPECT_FALSE(table.toggleValue(4, 2)) << "a marker";
}

TEST_F(MainListTableTest, RecalculatingFeedsEveryValueIncludingMarkersToTheFormula) {
    ListLine a(1);
    a.add(t0, 10.0);
    a.add(t0 + 1, ft::kNoValue);
    a.add(t0 + 2, 12.0);
    table.SettDLineList({a.get()});
    measuring::formula::FormulaContext context;
    context.ShowCompileErrors = false;
    // A formula that does not compile yields no count and leaves the cells as they were.
    EXPECT_FALSE(table.recalculate({{3, 2, 5, 2}}, "(S*", context)) << "a compile error";
    EXPECT_EQ(table.cellText(3, 2), "10.0");

    // 10 becomes 21 and 12 becomes 25. The marker goes through the formula too, so it is part of
    // the count of 3.
    EXPECT_EQ(table.recalculate({{3, 2, 5, 2}}, "(S*2)+1", context), 3);
    EXPECT_EQ(table.cellText(3, 2), "21.0");
    EXPECT_EQ(table.cellText(4, 2), "-") << "the marker spreads through the formula";
    EXPECT_EQ(table.cellText(5, 2), "25.0");
    // The row before the last is the maximum, now the recalculated 25 instead of 12.
    EXPECT_EQ(table.cellText(table.RowLimit() - 2, 2), "25.0") << "statistics follow";
}

TEST_F(MainListTableTest, LinesLeaveTheTableWhenDestroyedOrNotActive) {
    // Held by pointer so that the line can be destroyed in the middle of the test while the table
    // still shows it.
    auto a = std::make_unique<ListLine>(1);
    ListLine inactive(2);
    inactive.record.setInUse(0);
    (*a).add(t0, 1.0);
    table.SettDLineList({a->get(), inactive.get(), a->get()});
    EXPECT_EQ(table.lines().size(), 1u) << "inactive and repeated lines are not shown";
    // The table must let go of the line by itself here; a pointer kept in its list would dangle in
    // the calls below.
    a.reset();
    EXPECT_TRUE(table.lines().empty());
    // The entry count alone does not tell whether there is something to show: with no line left,
    // even the row number cell is empty.
    EXPECT_EQ(table.rowEntryCount(), 1) << "row entries stay";
    EXPECT_EQ(table.cellText(3, 0), "");
}

}  // namespace
}  // namespace mainwindow::valuelist
