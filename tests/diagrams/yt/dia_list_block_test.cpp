// The framing of the diagram list block against bytes written out by hand; the manager's use of it
// is tested with real diagrams in the window tests.
#include "diagrams/dia_list_block.h"
#include "diagrams/morvenau_path.h"
#include "diagrams/record_fixture.h"
#include "diagrams/view_handles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace diagrams;
using diagrams_test::poke16;
using diagrams_test::poke32;

namespace {

// n entries of kind 1 whose block is 6 bytes "BLOCKn".
QByteArray listFixture(int n) {
    // Each entry takes 4 bytes of kind and 6 of block, so entry i starts at 2 + 10 * i. n may be
    // at most 10: an entry numbered 10 would have a block of 7 bytes and no longer fit readList.
    QByteArray b(2, '\0');
    poke16(b, 0, static_cast<std::int16_t>(n));
    for (int i = 0; i < n; ++i) {
        QByteArray kind(4, '\0');
        poke32(kind, 0, 1);
        b += kind + QByteArray("BLOCK") + QByteArray::number(i);
    }
    return b;
}

QByteArray tailFixture(std::int16_t focused, std::uint8_t state) {
    // The tail has a fixed size of 263 bytes: the tag at 0, the focused entry at 4, the state at 6
    // and zeros in the rest.
    QByteArray t(263, '\0');
    poke32(t, 0, 0x010101AA);
    poke16(t, 4, focused);
    t[6] = static_cast<char>(state);
    return t;
}

// What one reading run leaves behind: the reader's own result, the blocks the callback accepted,
// and where the stream stopped.
struct ListRun {
    DiagramListRead result;
    QStringList blocks;
    qint64 pos = 0;
};

ListRun readList(const QByteArray& bytes) {
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    ListRun run;
    // The reader consumes the kind and hands over the stream at the start of the block; the
    // callback has to read exactly that block, or the next kind would be taken from the wrong
    // place.
    run.result = readDiagramList(buffer, [&](std::int32_t kind, QIODevice& s) {
        if (kind != 1)
            return EntryRead::Unknown;
        const QByteArray block = s.read(6);
        // The length is checked before the block is recorded, so blocks holds whole entries only.
        if (block.size() != 6)
            return EntryRead::Damaged;
        run.blocks << QString::fromLatin1(block);
        return EntryRead::Read;
    });
    run.pos = buffer.pos();
    return run;
}

}  // namespace

// The caller keeps the order: the count first, then for every entry its kind directly followed by
// its block, and the tail last. The writers add no lengths or separators between them.
TEST(DiagramListBlock, WritesCountKindsAndTail) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(writeDiagramListCount(buffer, 2));
    for (int i = 0; i < 2; ++i) {
        writeDiagramKind(buffer, 1);
        buffer.write(QByteArray("BLOCK") + QByteArray::number(i));
    }
    writeDiagramListTail(buffer, 1, 1);
    EXPECT_EQ(buffer.data(), listFixture(2) + tailFixture(1, 1));
}

TEST(DiagramListBlock, TailsForeignDataUnknownKindsAndImpossibleCounts) {
    // The first four runs cover the four ways a list can end: a whole tail, nothing, bytes that
    // are not a tail, and a tail that breaks off.
    ListRun run = readList(listFixture(3) + tailFixture(1, 3));
    EXPECT_EQ(run.blocks, (QStringList{"BLOCK0", "BLOCK1", "BLOCK2"}));
    EXPECT_EQ(run.result.tail, ListTail::Whole);
    EXPECT_EQ(run.result.focused, 1);
    EXPECT_EQ(run.result.state, 3);
    EXPECT_FALSE(run.result.damaged);

    run = readList(listFixture(2));
    EXPECT_EQ(run.result.tail, ListTail::None);
    EXPECT_EQ(run.pos, listFixture(2).size()) << "the stream stands after the last entry";

    run = readList(listFixture(2) + QByteArray("RELAYBLOCK"));
    EXPECT_EQ(run.result.tail, ListTail::Foreign);
    EXPECT_EQ(run.pos, listFixture(2).size()) << "the next block's bytes are given back";

    // 100 of the 263 bytes include the tag, so this counts as a cut tail and not as foreign data.
    run = readList(listFixture(2) + tailFixture(0, 1).left(100));
    EXPECT_EQ(run.result.tail, ListTail::Cut);

    // An entry of a kind that cannot be read: stop, keep what was read.
    QByteArray unknown = listFixture(3);
    // Entry 1 starts at 2 + 10 = 12, with its kind. No block length is stored, so the reader
    // cannot step over a kind it does not know, and entry 2 is lost as well.
    poke32(unknown, 2 + 10, 77);
    run = readList(unknown + tailFixture(0, 0));
    EXPECT_TRUE(run.result.damaged);
    EXPECT_EQ(run.result.unknownKind, 77);
    EXPECT_EQ(run.result.entriesRead, 1);
    EXPECT_EQ(run.blocks, (QStringList{"BLOCK0"}));

    // Counts the stream cannot hold, negative counts, a cut entry.
    for (const std::int16_t n : {std::int16_t{500}, std::int16_t{-3}}) {
        QByteArray b = listFixture(2);
        poke16(b, 0, n);
        run = readList(b);
        EXPECT_TRUE(run.result.damaged) << n;
        // Two whole entries stand behind the count, yet none is read: the count is refused before
        // the callback runs.
        EXPECT_TRUE(run.blocks.isEmpty());
    }
    // This leaves entry 0 whole, then the kind of entry 1 and 3 of its 6 block bytes.
    run = readList(listFixture(2).left(2 + 10 + 7));
    EXPECT_TRUE(run.result.damaged);
    EXPECT_EQ(run.blocks, (QStringList{"BLOCK0"}));
}

TEST(ViewHandles, CountFrom10012AndNeverHandOutTheLargestInt) {
    // The counter is shared state that other code may have moved, so it is set first. The value
    // set is the next handle handed out.
    setViewHandleCounter(10012);
    EXPECT_EQ(GetScreenHandle(), 10012);
    // Screens and views draw from the same counter, so their handles cannot collide until it
    // starts over.
    EXPECT_EQ(GetViewHandle(), 10013);
    setViewHandleCounter(2147483646);
    EXPECT_EQ(GetScreenHandle(), 2147483646);
    EXPECT_EQ(GetScreenHandle(), 10012) << "2147483647 is never a view handle";
    EXPECT_EQ(GetScreenHandle(), 10013);
}

TEST(MorvenauPath, OnlyPlainRlmFilesInExistingFolders) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The folder carries the right extension, so it can be refused only for being a folder.
    QDir(dir.path()).mkdir(QStringLiteral("sub.RLM"));
    QFile existing(dir.filePath(QStringLiteral("old.rlm")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    const std::pair<QString, bool> cases[] = {
        {dir.filePath(QStringLiteral("A.RLM")), true},
        {dir.filePath(QStringLiteral("old.rlm")), true},
        {dir.filePath(QStringLiteral("a.Rlm")), true},
        {QStringLiteral("A.RLM"), false},                        // relative
        {dir.filePath(QStringLiteral("missing/A.RLM")), false},  // no such folder
        {dir.filePath(QStringLiteral("A.TXT")), false},          // another extension
        {dir.filePath(QStringLiteral("sub.RLM")), false},        // a folder
        {QStringLiteral("/dev/null.rlm"), false},                // a system folder
        {QString(), false},
    };
    for (const auto& [path, ok] : cases) {
        // Declared inside the loop, so a reason from the previous path cannot carry over.
        QString why;
        EXPECT_EQ(acceptableMorvenauPath(path, &why), ok) << path.toStdString();
        // A reason is given exactly when the path is refused.
        EXPECT_EQ(why.isEmpty(), ok);
    }
}
