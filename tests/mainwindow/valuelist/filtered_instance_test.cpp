// The second copy's loading over fakes of documents and lines: which files are opened and merged in
// which order, the range, the lines found, and what an error in the middle leaves.

#include "mainwindow/valuelist/filtered_instance.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

namespace {

using namespace mainwindow::valuelist;

// The lambdas capture this, so the fake must outlive the sources it hands out; the tests keep it
// as a local until the load has returned. The calls list records opens, merges, the end of the
// merge, the restriction and lines found, in order. Existence checks are not recorded.
struct FakeSources {
    std::set<QString> existing;
    std::set<std::int32_t> lines;
    QString failingMerge;
    QStringList calls;

    FilteredListSources sources() {
        FilteredListSources s;
        s.exists = [this](const QString& f) { return existing.count(f) > 0; };
        s.open = [this](const QString& f) {
            calls << "open " + f;
            return false;  // a damaged set-up is ignored
        };
        s.merge = [this](const QString& f) {
            // Recorded before the throw, so a failing merge still appears in the call list.
            calls << "merge " + f;
            if (f == failingMerge)
                throw std::runtime_error("damaged");
        };
        s.finishMerge = [this] { calls << "finish"; };
        s.restrictLines = [this](std::int32_t from, std::int32_t to) {
            calls << QStringLiteral("restrict %1-%2").arg(from).arg(to);
        };
        s.showLine = [this](std::int32_t handle, std::int32_t from, std::int32_t to) {
            // An unknown handle returns before anything is recorded, so a line that is not found
            // leaves no trace in calls.
            if (!lines.count(handle))
                return false;
            calls << QStringLiteral("show %1 %2-%3").arg(handle).arg(from).arg(to);
            return true;
        };
        return s;
    }
};

ValueListExchange twoFileExchange() {
    ValueListExchange e;
    e.from = 100;
    e.to = 200;
    // The empty name and the missing file must both be passed over. With the other three present,
    // a.VRG is opened as the first existing file, and b.VRG and c.VRG are merged into it in list
    // order.
    e.files = {"", "/data/a.VRG", "/data/missing.VRG", "/data/days/b.VRG", "/data/c.VRG"};
    e.lineHandles = {5, -1, 9, 7};
    return e;
}

TEST(FilteredListLoading, ExistingFilesAreOpenedAndMergedAndTheShownLinesFound) {
    FakeSources fake;
    fake.existing = {"/data/a.VRG", "/data/days/b.VRG", "/data/c.VRG"};
    fake.lines = {5, 7};
    const FilteredListLoad load = loadFilteredList(twoFileExchange(), fake.sources());
    EXPECT_EQ(fake.calls, (QStringList{"open /data/a.VRG", "merge /data/days/b.VRG", "merge /data/c.VRG",
                                       "finish", "restrict 100-200", "show 5 100-200", "show 7 100-200"}));
    // The folder is that of the opened file, not /data/days of a merged one.
    EXPECT_EQ(load.dataFolder, "/data");
    EXPECT_EQ(load.lineHandles, (std::vector<std::int32_t>{5, 7}));
    EXPECT_TRUE(load.complete);
}

TEST(FilteredListLoading, AnErrorKeepsWhatWasReachedAndStillEndsTheMerge) {
    FakeSources fake;
    fake.existing = {"/data/a.VRG", "/data/days/b.VRG", "/data/c.VRG"};
    fake.lines = {5, 7};
    fake.failingMerge = "/data/days/b.VRG";
    const FilteredListLoad load = loadFilteredList(twoFileExchange(), fake.sources());
    // The error at b.VRG skips c.VRG and the line search, yet the merge is finished and the range
    // restricted.
    EXPECT_EQ(fake.calls,
              (QStringList{"open /data/a.VRG", "merge /data/days/b.VRG", "finish", "restrict 100-200"}));
    EXPECT_FALSE(load.complete);
    EXPECT_TRUE(load.lineHandles.empty());
}

TEST(FilteredListLoading, NoFileLeavesTheListEmptyWithoutMerging) {
    FakeSources fake;
    fake.lines = {5};
    const FilteredListLoad load = loadFilteredList(twoFileExchange(), fake.sources());
    // Without a file there is nothing to finish or restrict, but the line search still runs:
    // handle 5 is found, 9 and 7 are not.
    EXPECT_EQ(fake.calls, (QStringList{"show 5 100-200"}));
    EXPECT_TRUE(load.dataFolder.isEmpty());
}

}  // namespace
