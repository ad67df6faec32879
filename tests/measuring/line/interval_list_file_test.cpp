// The interval list file: 8-byte little-endian records {start, end} without a header, against bytes
// written out by hand; a partial record at the end is ignored; saving goes through a temporary file.

#include "measuring/line/interval_list_file.h"

#include "foundation/settings/program_dir_fixture.h"

#include <gtest/gtest.h>

#include <limits>

using namespace measuring::line;

namespace {

class IntervalListFile : public ProgramDirTest {};

const QByteArray kTwoIntervalRecords = QByteArray::fromHex(
    "64000000c8000000"
    "c800000090010000");

TEST_F(IntervalListFile, RecordsAreStartAndEndLittleEndian) {
    const IntervalList list{{100, 200}, {200, 400}};
    EXPECT_EQ(intervalListBytes(list), kTwoIntervalRecords);
    EXPECT_EQ(intervalListFromBytes(kTwoIntervalRecords), list);
    EXPECT_EQ(intervalListFromBytes(QByteArray::fromHex("ffffffff00000080")),
              (IntervalList{{-1, std::numeric_limits<std::int32_t>::min()}}));
}

TEST_F(IntervalListFile, APartialRecordAtTheEndIsIgnored) {
    for (int extra : {1, 4, 7}) {
        writeFile(folder() + "cut.MLS", kTwoIntervalRecords + QByteArray(extra, '\x11'));
        IntervalList list{{1, 2}};
        ASSERT_TRUE(loadIntervalList(folder() + "cut.MLS", list));
        EXPECT_EQ(list, (IntervalList{{100, 200}, {200, 400}})) << extra;
    }
}

TEST_F(IntervalListFile, SavedFilesReadBackAMissingFileLeavesTheList) {
    const IntervalList list{{100, 200}, {200, 400}};
    ASSERT_TRUE(saveIntervalList(folder() + "list.MLS", list));
    EXPECT_EQ(readFile(folder() + "list.MLS"), kTwoIntervalRecords);
    IntervalList back;
    ASSERT_TRUE(loadIntervalList(folder() + "list.MLS", back));
    EXPECT_EQ(back, list);

    IntervalList kept{{5, 6}};
    EXPECT_FALSE(loadIntervalList(folder() + "missing.MLS", kept));
    EXPECT_EQ(kept, (IntervalList{{5, 6}}));
}

}  // namespace
