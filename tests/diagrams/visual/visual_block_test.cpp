/*
 * Checks the byte layout of the project, screen and item heads in both directions: each is written
 * into a memory buffer, compared with bytes spelled out by hand and read back. The reads run in
 * the order of the writes, because every call starts where the one before left the stream. Damaged
 * input is judged by the result, the output value and the stream position together.
 */
#include "diagrams/visual/visual_block.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace diagrams::visual {
namespace {

QByteArray hex(const char* text) {
    return QByteArray::fromHex(text);
}

TEST(VisualBlock, TheEmptyProjectIsTheTagAndCountZero) {
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    ASSERT_TRUE(writeVisualHead(out, 0));
    EXPECT_EQ(out.data(), hex("B9BC52FA0000"));

    QByteArray bytes = out.data();
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    // Starts at -1 so that the 0 expected below must come from the reader.
    int screens = -1;
    EXPECT_EQ(readVisualHead(in, screens), BlockRead::Read);
    EXPECT_EQ(screens, 0);
    EXPECT_EQ(in.pos(), 6);
}

TEST(VisualBlock, ScreenAndItemHeadsAtTheirOffsets) {
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    ASSERT_TRUE(writeScreenHead(out, QStringLiteral("/pics/hall.jpg"), QStringLiteral("Halle")));
    ASSERT_TRUE(writeItemCount(out, 1));
    ASSERT_TRUE(writeItemHead(out, kItemTextPanel, 17));
    const QByteArray bytes = out.data();
    // The screen head is two 256-byte strings, each a length byte, the text and zero padding; the
    // count takes 2 bytes and the item head 12.
    ASSERT_EQ(bytes.size(), 512 + 2 + 12);
    EXPECT_EQ(bytes.left(15), QByteArray("\x0e/pics/hall.jpg"));
    EXPECT_EQ(bytes.mid(15, 241), QByteArray(241, '\0'));
    EXPECT_EQ(bytes.mid(256, 6), QByteArray("\x05Halle"));
    // Numbers are little-endian: the count 1 is 0100 and the line handle 17 is 11000000, in the
    // item head's last four bytes.
    EXPECT_EQ(bytes.mid(512), hex("0100" "00000000" "03010000" "11000000"));

    QByteArray copy = bytes;
    QBuffer in(&copy);
    in.open(QIODevice::ReadOnly);
    const auto head = readScreenHead(in);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->picturePath, QStringLiteral("/pics/hall.jpg"));
    EXPECT_EQ(head->name, QStringLiteral("Halle"));
    EXPECT_EQ(readItemCount(in), 1);
    const auto item = readItemHead(in);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->kind, kItemTextPanel);
    EXPECT_EQ(item->lineHandle, 17);
}

TEST(VisualBlock, UntrustedCountsAndAMissingTag) {
    struct Case {
        const char* name;
        QByteArray bytes;
        BlockRead result;
        int screens;
        qint64 position;
    };
    const std::vector<Case> cases{
        {"no tag", hex("01020304050607"), BlockRead::NoTag, -1, 0},
        {"stream ends inside the tag", hex("B9BC52"), BlockRead::NoTag, -1, 0},
        {"negative count reads as none", hex("B9BC52FAFFFF"), BlockRead::Read, 0, 6},
        {"count 30000 without the bytes", hex("B9BC52FA3075") + QByteArray(600, '\0'), BlockRead::Damaged, -1, 6},
        {"count cut", hex("B9BC52FA01"), BlockRead::Damaged, -1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With three bytes in front, a reader that went back to position 0 instead of to its own
        // start would be noticed.
        QByteArray bytes = QByteArray(3, 'x') + c.bytes;
        QBuffer in(&bytes);
        in.open(QIODevice::ReadOnly);
        in.seek(3);
        int screens = -1;
        EXPECT_EQ(readVisualHead(in, screens), c.result);
        EXPECT_EQ(screens, c.screens);
        EXPECT_EQ(in.pos(), 3 + c.position);
    }
    // An item count needing more than the stream holds is refused; a negative one is none.
    QByteArray items = hex("0300") + QByteArray(35, '\0');
    // Three items need at least 3 * 12 = 36 bytes for their heads, and only 35 follow the count.
    QBuffer in(&items);
    in.open(QIODevice::ReadOnly);
    EXPECT_FALSE(readItemCount(in));
    QByteArray negative = hex("00F0");
    QBuffer in2(&negative);
    in2.open(QIODevice::ReadOnly);
    EXPECT_EQ(readItemCount(in2), 0);
}

}  // namespace
}  // namespace diagrams::visual
