/*
 * Checks the watchdog stamp, a one-line text file in the program folder that names a moment. The
 * tests write it through the program's functions or byte by byte, then read it back both as raw
 * text and as seconds. Text that names no valid moment, or a file that cannot be read, gives
 * kInvalidTime, and a failed write stays silent. The last test kills a writing process again and
 * again to show that a stamp is never left half written.
 */
#include "foundation/app/watchdog_stamp.h"

#include "foundation/app/probe_process_support.h"
#include "foundation/settings/program_dir_fixture.h"
#include "foundation/time/rlm.h"
#include "platform/qt_test_app.h"

#include <QDir>
#include <QRandomGenerator>
#include <QThread>

#include <gtest/gtest.h>

namespace foundation::app {
namespace {

using WatchDogStamp = ProgramDirTest;

// Takes the parts in the order a stamp shows them and reorders them for the conversion, which
// wants month first and seconds before minutes. All are plain integers, so a swap would compile
// unnoticed.
std::int32_t secs(int day, int month, int year, int hour, int minute, int second) {
    return time::rlm().ConvertDateTimeToSecs(month, day, second, minute, hour, year);
}

TEST_F(WatchDogStamp, IsOneLineWithALineBreakAndReadsBackAsTheMomentItNames) {
    WriteWatchDogStamp("05.03.2024 14:07:09");
    EXPECT_EQ(readFile(folder() + "WatchDog.txt"), QByteArray("05.03.2024 14:07:09\r\n"));
    EXPECT_EQ(GetWatchDogStampString(), "05.03.2024 14:07:09");
    EXPECT_EQ(GetWatchDogStamp(), secs(5, 3, 2024, 14, 7, 9));

    // A later stamp replaces the earlier one entirely.
    WriteWatchDogStamp(time::rlm().ReturnDateTimeString(secs(31, 12, 2059, 23, 59, 59)));
    EXPECT_EQ(readFile(folder() + "WatchDog.txt"), QByteArray("31.12.2059 23:59:59\r\n"));
    // The number is spelled out instead of taken from secs(), so this check does not lean on the
    // conversion that produced the stamp.
    EXPECT_EQ(GetWatchDogStamp(), -1);
}

TEST_F(WatchDogStamp, StampsWrittenByHandOrDamagedAreReadTolerantlyOrGiveTheMissingTimeMarker) {
    struct Case {
        // The line is the text up to the first CR or LF, blanks included, while the seconds ignore
        // blanks around it. A year of 24 counts as 2024. A leading line break gives an empty line,
        // and the valid moment after it is not used; a time without seconds or a day 32 gives the
        // marker.
        QByteArray bytes;
        QString line;
        std::int32_t seconds;
    } cases[] = {
        {"05.03.24 14:07:09\r\n", "05.03.24 14:07:09", secs(5, 3, 2024, 14, 7, 9)},
        {"  05.03.2024 14:07:09 \n", "  05.03.2024 14:07:09 ", secs(5, 3, 2024, 14, 7, 9)},
        {"05.03.2024 14:07:09", "05.03.2024 14:07:09", secs(5, 3, 2024, 14, 7, 9)},
        {"05.03.2024 14:07:09\r06.03.2024 00:00:00\r\n", "05.03.2024 14:07:09", secs(5, 3, 2024, 14, 7, 9)},
        {"", "", time::kInvalidTime},
        {"\r\n05.03.2024 14:07:09\r\n", "", time::kInvalidTime},
        {"   \r\n", "   ", time::kInvalidTime},
        {"05.03.2024 14:07\r\n", "05.03.2024 14:07", time::kInvalidTime},
        {"32.03.2024 14:07:09\r\n", "32.03.2024 14:07:09", time::kInvalidTime},
    };
    for (const Case& c : cases) {
        writeFile(folder() + "WatchDog.txt", c.bytes);
        EXPECT_EQ(GetWatchDogStampString(), c.line) << c.bytes.toStdString();
        EXPECT_EQ(GetWatchDogStamp(), c.seconds) << c.bytes.toStdString();
    }
}

TEST_F(WatchDogStamp, AMissingOrUnreadableStampGivesTheMissingTimeMarker) {
    EXPECT_EQ(GetWatchDogStampString(), "");
    EXPECT_EQ(GetWatchDogStamp(), time::kInvalidTime);

    ASSERT_TRUE(QDir(folder()).mkdir("WatchDog.txt"));  // a folder where the stamp should be
    EXPECT_EQ(GetWatchDogStampString(), "");
    EXPECT_EQ(GetWatchDogStamp(), time::kInvalidTime);
    // It cannot be replaced either: silently not written.
    EXPECT_NO_THROW(WriteWatchDogStamp("05.03.2024 14:07:09"));
    EXPECT_TRUE(QFileInfo(folder() + "WatchDog.txt").isDir());
}

TEST_F(WatchDogStamp, AStampThatCannotBeCreatedIsSilentlyNotWritten) {
    // The parent folder "missing" does not exist, so the file cannot be created; the last check
    // shows that the writer does not create the folder either.
    qputenv("VRG_PROGRAM_DIR", QFile::encodeName(folder() + "missing/folder"));
    EXPECT_NO_THROW(WriteWatchDogStamp("05.03.2024 14:07:09"));
    EXPECT_FALSE(QFileInfo::exists(folder() + "missing"));
}

TEST_F(WatchDogStamp, EraseRemovesTheStampAndLeavesNothingElse) {
    EraseWatchDogFile();  // nothing there: nothing happens
    WriteWatchDogStamp("05.03.2024 14:07:09");
    writeFile(folder() + "other.txt", "keep");
    EraseWatchDogFile();
    // The full listing would also reveal a helper file left over from writing.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{"other.txt"});
    EXPECT_EQ(GetWatchDogStamp(), time::kInvalidTime);
}

TEST_F(WatchDogStamp, KillingTheWriterAtAnyMomentLeavesAWholeStamp) {
    testsupport::coreApp();
    // The probe rewrites the stamp without pause with the seconds from 05.03.2024 14:07:09 on; it is
    // killed at a random moment, over and over. What is left must always be one whole stamp of it.
    const std::int32_t first = secs(5, 3, 2024, 14, 7, 9);
    std::int32_t last = first;
    for (int round = 0; round < 25; ++round) {
        auto probe = appsvc_test::startProbe({"stamp-loop"}, {"VRG_PROGRAM_DIR=" + folder()});
        ASSERT_NE(probe, nullptr);
        // The random delay starts only once the probe has reported, so a slow process start does
        // not use it up.
        ASSERT_EQ(appsvc_test::readProbeLine(*probe), "ready");
        // Between 0 and 19999 microseconds, so just under 20 milliseconds at most.
        QThread::usleep(QRandomGenerator::global()->bounded(20000));
        probe->kill();
        // The file is read only after the process has ended and can no longer change it.
        probe->waitForFinished();

        const QByteArray bytes = readFile(folder() + "WatchDog.txt");
        ASSERT_TRUE(bytes.endsWith("\r\n")) << round << ": " << bytes.toStdString();
        // Ten characters of date, a blank, eight of time and the two of the line break make 21.
        ASSERT_EQ(bytes.size(), 21) << round;
        const std::int32_t seen = GetWatchDogStamp();
        ASSERT_GE(seen, first) << round << ": " << bytes.toStdString();
        last = std::max(last, seen);
    }
    EXPECT_GT(last, first);  // the writer got beyond its first stamp at least once
}

}  // namespace
}  // namespace foundation::app
