// The first copy's side of a filtered value list: the range of the dialog's choice, the candidate
// data files and the exchange file "mwListen.Ini", and how the second copy finds and reads that file.

#include "mainwindow/valuelist/filter_exchange.h"

#include "foundation/app/transmit_data.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/program_dir_fixture.h"
#include "foundation/time/periods.h"
#include "foundation/time/rlm.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using namespace mainwindow::valuelist;
using foundation::time::rlm;

// Checks how a filter dialog's choice becomes a span of seconds, which data files may hold that
// span, and how both reach a second copy of the program through an ini file. The range and file
// list tests call plain functions; the exchange tests run in the fixture's program folder, because
// the receiving side looks for the file there. They write with one function and read with its
// counterpart, and also read single keys directly, so that an error shared by both would show.
double dayValue(int year, int month, int day, int hour, int minute, int second) {
    return rlm().ConvertSecsToDateTimeValue(
        rlm().ConvertDateTimeToSecs(month, day, second, minute, hour, year));
}

// The library call takes month and day first and the year last; this order, from year to second,
// keeps the test cases readable.
std::int32_t secsOf(int year, int month, int day, int hour, int minute, int second) {
    return rlm().ConvertDateTimeToSecs(month, day, second, minute, hour, year);
}

TEST(ValueFilterRange, OneDayAndRangesInAscendingOrder) {
    const struct {
        const char* name;
        int kind;
        double first;
        double last;
        std::int32_t from;
        std::int32_t to;
    } cases[] = {
        {"one day of 5 March", kFilterOneDay, dayValue(2026, 3, 5, 14, 30, 10), dayValue(2020, 1, 1, 0, 0, 0),
         secsOf(2026, 3, 5, 0, 0, 0), secsOf(2026, 3, 5, 0, 0, 0) + 86399},
        {"a range", kFilterRange, dayValue(2026, 3, 5, 8, 0, 0), dayValue(2026, 3, 6, 9, 15, 30),
         secsOf(2026, 3, 5, 8, 0, 0), secsOf(2026, 3, 6, 9, 15, 30)},
        {"start after end is swapped", kFilterRange, dayValue(2026, 3, 6, 9, 15, 30),
         dayValue(2026, 3, 5, 8, 0, 0), secsOf(2026, 3, 5, 8, 0, 0), secsOf(2026, 3, 6, 9, 15, 30)},
    };
    for (const auto& c : cases) {
        // For one day only the date of the first value counts: 14:30:10 is dropped and the 2020
        // date ignored. The end is inclusive, 86399 seconds after midnight or 23:59:59. A range
        // keeps its times and is only put in ascending order.
        const FilterRange range = filterRange(c.kind, c.first, c.last);
        EXPECT_EQ(range.from, c.from) << c.name;
        EXPECT_EQ(range.to, c.to) << c.name;
    }
}

TEST(ValueFilterFiles, ARangeInsideOneDayGivesCurrentDayWeekAndMonthFileInThisOrder) {
    const std::int32_t from = secsOf(2026, 3, 5, 8, 0, 0);
    const std::int32_t to = secsOf(2026, 3, 5, 17, 0, 0);
    // The name builders also return the bounds of their period here; the test needs only the
    // names.
    std::int32_t s = 0;
    std::int32_t e = 0;
    const QString day = foundation::time::BuildDayname(from, s, e);
    const QString week = foundation::time::BuildWeekName(from, s, e);
    const QString month = foundation::time::BuildMonthName(from, s, e);
    // The folder is passed without a closing slash, which the function has to add. The open
    // document's own file comes first.
    EXPECT_EQ(candidateFiles(from, to, "/data/Halle.VRG", "/data"),
              (QStringList{"/data/Halle.VRG", "/data/" + day + ".VRG", "/data/" + week + ".VRG",
                           "/data/" + month + ".VRG"}));
    // Without a document the first name is empty; the second copy skips it as a missing file.
    EXPECT_EQ(candidateFiles(from, to, QString(), "/data/").size(), 4);
    EXPECT_EQ(candidateFiles(from, to, QString(), "/data/").constFirst(), QString());
    // Two days across a month's end: two day files, one week, two months.
    const QStringList across =
        candidateFiles(secsOf(2026, 3, 31, 12, 0, 0), secsOf(2026, 4, 1, 12, 0, 0), "/d/c.VRG", "/d");
    // 31 March and 1 April 2026 are a Tuesday and a Wednesday of the same week, so the six names
    // are the document, two days, one week and two months.
    EXPECT_EQ(across.size(), 1 + 2 + 1 + 2) << across.join(' ').toStdString();
}

class ValueListExchangeFile : public ProgramDirTest {};

TEST_F(ValueListExchangeFile, WrittenListsReplaceLongerEarlierOnesAndReadBack) {
    const QString file = folder() + kValueListExchangeFile;
    // The longer list is written first, so entries beyond the end of the shorter one would remain
    // if the second write only replaced the keys it needs.
    ValueListExchange longer;
    longer.files = {"/a/1.VRG", "/a/2.VRG", "/a/3.VRG"};
    longer.lineHandles = {1, 2, 3, 4};
    writeValueListExchange(file, longer);

    ValueListExchange exchange;
    // The bounds are reversed on purpose: the file must hold the smaller one under "Von".
    exchange.from = 5000;
    exchange.to = 1000;
    exchange.limits = true;
    exchange.senderChannel = foundation::app::kInstanceChannelPrefix + QStringLiteral("-123-1");
    // The umlaut and the space must survive the file, and the empty name must keep its place in
    // the list instead of being dropped.
    exchange.files = {"/data/Kühl haus.VRG", ""};
    exchange.lineHandles = {7, -1};
    writeValueListExchange(file, exchange);

    using foundation::settings::fReadIniString;
    // Reading the keys directly shows that the order is corrected when writing; the reading
    // function could otherwise hide it by sorting.
    EXPECT_EQ(fReadIniString(file, "Settings", "Von", ""), "1000");
    EXPECT_EQ(fReadIniString(file, "Settings", "Bis", ""), "5000");
    EXPECT_EQ(fReadIniString(file, "Files", "2", "gone"), "gone");
    EXPECT_EQ(fReadIniString(file, "Lines", "3", "gone"), "gone");
    EXPECT_EQ(fReadIniString(file, "Lines", "Count", ""), "2");

    const ValueListExchange read = readValueListExchange(file);
    EXPECT_EQ(read.from, 1000);
    EXPECT_EQ(read.to, 5000);
    EXPECT_TRUE(read.limits);
    EXPECT_EQ(read.senderChannel, exchange.senderChannel);
    EXPECT_EQ(read.files, exchange.files);
    EXPECT_EQ(read.lineHandles, exchange.lineHandles);
}

TEST_F(ValueListExchangeFile, AMissingOrForeignReceiverNamesNone) {
    const QString file = folder() + kValueListExchangeFile;
    for (const QString& handle :
         {QString(), QStringLiteral("-1"), QStringLiteral("12345"), QStringLiteral("../x")}) {
        // Without this the receiver written in the previous round would still be there, and the
        // case without a key would not be tested.
        QFile::remove(file);
        // Writing any key creates the file, so it exists even in the round that leaves the
        // receiver out.
        foundation::settings::fWriteIniLongInt(file, "Files", "Count", 0);
        // Only a null QString means "leave the key out"; an empty but non-null one would still be
        // written.
        if (!handle.isNull())
            foundation::settings::fWriteIniString(file, "Settings", "WNDHandle", handle);
        const ValueListExchange read = readValueListExchange(file);
        EXPECT_TRUE(read.senderChannel.isEmpty()) << handle.toStdString();
        // Keys that are absent fall back to no limits and a start of 0.
        EXPECT_FALSE(read.limits);
        EXPECT_EQ(read.from, 0);
    }
}

TEST_F(ValueListExchangeFile, TheSecondCopyFindsTheFileWithoutRegardToCaseInTheProgramFolderOnly) {
    EXPECT_EQ(exchangeFileOfArgument(folder() + kValueListExchangeFile), QString()) << "no file yet";
    writeFile(folder() + kValueListExchangeFile, "[Settings]\n");
    const QString expected = QDir::cleanPath(folder() + kValueListExchangeFile);
    // Only the file name of the argument counts, in any case: a path to another folder and a bare
    // name both lead to the file in the program folder.
    for (const QString& argument : {folder() + "MWLISTEN.INI", QStringLiteral("/elsewhere/mwlisten.ini"),
                                    QStringLiteral("mwListen.Ini")})
        EXPECT_EQ(QDir::cleanPath(exchangeFileOfArgument(argument)), expected) << argument.toStdString();
    EXPECT_EQ(exchangeFileOfArgument(QString()), QString());
    EXPECT_EQ(exchangeFileOfArgument(QStringLiteral("other.ini")), QString());
}

TEST(ValueListCommand, ProgramAndFileAreQuoted) {
    // Both paths contain a space, so without the quotes each would fall apart into two arguments.
    EXPECT_EQ(valueListCommandLine("/opt/vrg 7/VRG7", "/opt/vrg 7/mwListen.Ini"),
              QStringLiteral("\"/opt/vrg 7/VRG7\" /Y \"/opt/vrg 7/mwListen.Ini\""));
}

}  // namespace
