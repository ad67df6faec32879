// Stored column layouts are checked against the list's columns before a QHeaderView sees them: the
// states Qt 6 writes pass, damaged ones (counts beyond the columns, cut, huge counts) are refused
// without allocating by their counts, and the store then loads the standard layout and logs why.
#include "measuring/lineselect/header_state_check.h"

#include "foundation/app/user_messages.h"
#include "measuring/lineselect/header_save.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstdint>

using namespace measuring::lineselect;

namespace {

// Written by QHeaderView::saveState (Qt 6.4) for a tree of three columns: as created ...
const QByteArray kPlain = QByteArray::fromHex(
    "000000ff0000000000000001000000010000000000000000000000000000000000000000000000012c00000003010000"
    "0100000000000000000000000064ffffffff000000810000000000000003000000640000000100000000000000640000"
    "000100000000000000640000000100000000000003e8000000006400000000");
// ... and with column 0 moved to the end, column 1 hidden, column 2 77 pixels wide and sorted descending.
const QByteArray kMovedHiddenSorted = QByteArray::fromHex(
    "000000ff0000000000000001000000010000000200000000030000000200000000000000010000000300000001000000"
    "02000000000000000301000000010000000100000064000000b1000000030100000100000000000000000000000064ff"
    "ffffff0000008100000000000000030000000000000001000000000000004d0000000100000000000000640000000100"
    "000000000003e8000000006400000000");

// Byte offsets in kPlain.
constexpr int kSortSection = 16;
constexpr int kVisualCount = 21;
constexpr int kHiddenBits = 29;
constexpr int kHiddenSizes = 33;
constexpr int kLength = 37;
constexpr int kSectionCount = 74;
constexpr int kFirstRepeat = 82;
constexpr int kEndOfSections = 114;  // then the optional tail

QByteArray with(QByteArray state, int offset, std::uint32_t value) {
    qToBigEndian(value, state.data() + offset);
    return state;
}

TEST(HeaderStateCheck, StatesQtWritesFitAndDamagedOnesDoNot) {
    QByteArray notInverse = kMovedHiddenSorted;
    std::swap(notInverse[44], notInverse[48]);  // logical indices 1 2 0 become 2 1 0
    const struct {
        const char* what;
        QByteArray state;
        int columns;
        bool fits;
    } cases[] = {
        {"as created", kPlain, 3, true},
        {"moved, hidden and sorted", kMovedHiddenSorted, 3, true},
        {"fewer sections than the list has columns", kPlain, 5, true},
        {"without the optional tail", kPlain.left(kEndOfSections), 3, true},
        {"more sections than the list has columns", kPlain, 2, false},
        {"a section count beyond the columns", with(kPlain, kSectionCount, 4), 3, false},
        {"a huge section count", with(kPlain, kSectionCount, 0x7FFFFFFF), 3, false},
        {"a huge count of visual indices", with(kPlain, kVisualCount, 0xFFFFFFFF), 3, false},
        {"a huge count of hidden sizes", with(kPlain, kHiddenSizes, 0x40000000), 3, false},
        {"a huge section repeat", with(kPlain, kFirstRepeat, 0x7FFFFFFF), 3, false},
        {"more hidden flags than sections", with(kPlain, kHiddenBits, 9), 3, false},
        {"a sort column beyond the columns", with(kPlain, kSortSection, 3), 3, false},
        {"sizes that do not add up to the length", with(kPlain, kLength, 301), 3, false},
        {"orders that are not each other's inverse", notInverse, 3, false},
        {"another marker", with(kPlain, 0, 0xFE), 3, false},
        {"bytes after the tail", kPlain + QByteArray(1, '\0'), 3, false},
        {"empty", QByteArray(), 3, false},
        {"a layout of another kind", QByteArray("a1"), 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(headerStateFits(c.state, c.columns), c.fits);
    }
    // Every cut before the end of the sections is refused.
    for (int size = 0; size < kEndOfSections; ++size)
        EXPECT_FALSE(headerStateFits(kPlain.left(size), 3)) << size;
}

// A header that takes Qt's states of three columns and refuses others, as the list's header does.
struct ThreeColumnHeader final : ColumnHeader {
    QByteArray saveLayout() const override { return layout; }
    bool restoreLayout(const QByteArray& l) override {
        if (!headerStateFits(l, 3))
            return false;
        layout = l;
        return true;
    }
    QByteArray layout = kMovedHiddenSorted;
};

TEST(HeaderStateCheck, ADamagedLayoutLeavesTheListOnTheStandardWithALogLine) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("VRG7-15.hed"));
    QStringList logged;
    const foundation::app::ScopedMessageReceiver receiver(
        [&logged](const foundation::app::UserMessage& m) { logged << m.text; });
    for (const QByteArray& damaged :
         {with(kPlain, kSectionCount, 0x7FFFFFFF), with(kPlain, kFirstRepeat, 0x7FFFFFFF), kPlain.left(60)}) {
        {
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(hedBytes({{kGlobalHeaderName, kPlain}, {QStringLiteral("list"), damaged}}));
        }
        THeaderSaveClass store;
        store.LoadFromFile(file);
        ASSERT_EQ(store.GetCount(), 2);
        // What the list does when it loads: its own layout, else the standard.
        ThreeColumnHeader header;
        logged.clear();
        EXPECT_FALSE(store.LoadHeader(QStringLiteral("list"), header));
        store.LoadGlobalHeader(header);
        EXPECT_EQ(header.layout, kPlain);
        ASSERT_EQ(logged.size(), 1);
        EXPECT_TRUE(logged.front().contains(QStringLiteral("\"list\""))) << logged.front().toStdString();
    }
}

}  // namespace
