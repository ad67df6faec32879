// The evaluation settings block against bytes laid out by hand: the defaults, the current and the
// older form, and the blocks that are cut or belong to someone else.

#include "diagrams/evaluation_block.h"

#include "record_fixture.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cstring>

namespace diagrams {
namespace {

using diagrams_test::poke32;
using diagrams_test::pokeString;

// All bytes are zero but for the double 0.5 at 1536 and the two range texts. pokeString puts the
// length in front of each text.
QByteArray defaultsByHand() {
    QByteArray b(3336, '\0');
    const double half = 0.5;
    std::memcpy(b.data() + 1536, &half, 8);
    pokeString(b, 2568, "02'30'' - 05'00''");
    pokeString(b, 3080, "08'00'' - 10'30''");
    return b;
}

// Puts the four-byte tag in front of the body. The tag alone tells the loader which form follows
// and so how many bytes it needs.
QByteArray block(std::uint32_t tag, const QByteArray& body) {
    QByteArray b(4, '\0');
    poke32(b, 0, tag);
    return b + body;
}

// The record is one global object. It is set to its defaults before and after each test, so no
// test sees what another has loaded.
class EvaluationBlock : public ::testing::Test {
protected:
    void SetUp() override { TetraDurNeu(); }
    void TearDown() override { TetraDurNeu(); }
    // Reads the bytes; the position afterwards.
    static qint64 load(const QByteArray& bytes) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        // Loading reports success even for a cut or foreign block. Whether bytes were used shows
        // only in the position returned.
        EXPECT_TRUE(TetraDurLoadFromFile(buffer));
        return buffer.pos();
    }
    // A full record of one repeated byte that the defaults don't contain, so replaced and
    // untouched parts can be told apart.
    static QByteArray marked() {
        QByteArray b(3336, '\x5A');
        return b;
    }
};

TEST_F(EvaluationBlock, DefaultsAndTheWrittenBlockByteForByte) {
    EXPECT_EQ(evaluationRecord(), defaultsByHand());
    // The literal is split after \x11 because a hex escape takes in all hex digits that follow,
    // and the 02 of the text would become part of it. 0x11 is the length, 17 characters.
    EXPECT_EQ(evaluationRecord().mid(2568, 18), QByteArray("\x11"
                                                           "02'30'' - 05'00''"));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(TetraDurSaveToFile(buffer));
    EXPECT_EQ(buffer.data().left(4), QByteArray("\xA9\xAB\x41\xF9", 4));
    EXPECT_EQ(buffer.data(), block(0xF941ABA9, defaultsByHand()));
}

TEST_F(EvaluationBlock, TheCurrentFormReplacesTheRecordAndTheOlderOnlyItsPrefix) {
    const QByteArray next("NEXT");
    // 4 + 3336 = 3340: reading stops right behind the block, so the next one can be read from
    // there.
    EXPECT_EQ(load(block(0xF941ABA9, marked()) + next), 3340);
    EXPECT_EQ(evaluationRecord(), marked());

    // Back to the defaults first, as the older form leaves everything from 1544 on as it was.
    TetraDurNeu();
    const QByteArray prefix(1544, '\x33');
    EXPECT_EQ(load(block(0xF941ABA8, prefix) + next), 1548);
    EXPECT_EQ(evaluationRecord(), prefix + defaultsByHand().mid(1544));
}

TEST_F(EvaluationBlock, CutForeignAndMissingBlocks) {
    struct Case {
        const char* what;
        QByteArray bytes;
        bool defaultsAfter;  // otherwise the marked record stays
        qint64 positionAfter;
    };
    const QByteArray foreign = block(0xFA52BCB9, QByteArray(20, '\1'));
    // A cut block, even one byte short, resets the record to its defaults, while a missing or
    // foreign tag leaves it alone. In every row the position goes back to 0, so another reader can
    // still try the same bytes.
    const Case cases[] = {
        {"cut current block", block(0xF941ABA9, QByteArray(3335, '\7')), true, 0},
        {"cut older block", block(0xF941ABA8, QByteArray(100, '\7')), true, 0},
        {"the next block's tag", foreign, false, 0},
        {"three bytes left", QByteArray("\xA9\xAB\x41", 3), false, 0},
        {"nothing left", QByteArray(), false, 0},
    };
    for (const Case& c : cases) {
        // Starting from the marked record makes "left alone" and "reset to defaults" two different
        // results.
        evaluationRecord() = marked();
        EXPECT_EQ(load(c.bytes), c.positionAfter) << c.what;
        EXPECT_EQ(evaluationRecord(), c.defaultsAfter ? defaultsByHand() : marked()) << c.what;
    }
}

}  // namespace
}  // namespace diagrams
