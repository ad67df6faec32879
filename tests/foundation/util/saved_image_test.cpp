// A save of changes through the saved image finds every changed byte by the digests the last save
// left, writes only the runs around them, and the bytes it leaves are the whole image's, save after
// save: a byte of the head, the short last run of a piece, a piece skipped and changed a save later,
// a block inside a run of full blocks.
#include "foundation/util/saved_image.h"

#include <QBuffer>
#include <QByteArray>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace fu = foundation::util;

namespace {

// Not a multiple of the compared run: every piece ends in a short run.
constexpr qint64 kBlock = 1000;

// A file as a writer of sample blocks lays it out: a head, three full blocks, the last block, a tail.
struct Content {
    QByteArray head = QByteArray(100, 'h');
    std::vector<QByteArray> blocks;
    std::vector<std::uint64_t> ids;
    std::vector<std::uint64_t> changedAt;
    QByteArray tail = QByteArray(30, 't');

    Content() {
        for (int k = 0; k < 4; ++k) {
            blocks.push_back(QByteArray(kBlock, char('a' + k)));
            ids.push_back(fu::nextChangeSerial());
            changedAt.push_back(ids.back());
        }
    }
    void changeBlock(int k, qint64 at, char to) {
        blocks[std::size_t(k)][at] = to;
        changedAt[std::size_t(k)] = fu::nextChangeSerial();
    }
    QByteArray whole() const {
        QByteArray out = head;
        for (const QByteArray& b : blocks)
            out += b;
        return out + tail;
    }
};

// Writes as the sample store does: the full blocks as one piece, the last block as another, and in
// writes that do not fall on the compared runs' borders.
bool writeContent(QIODevice& out, const Content& c) {
    fu::SavedImageStream* image = fu::SavedImageStream::of(out);
    bool ok = out.write(c.head.left(37)) == 37 && out.write(c.head.mid(37)) == c.head.size() - 37;
    const std::uint64_t fullChangedAt = *std::max_element(c.changedAt.begin(), c.changedAt.begin() + 3);
    if (!image->alreadyInFile({3 * kBlock, c.ids[0], c.ids[2], fullChangedAt, false})) {
        for (int k = 0; k < 3; ++k)
            ok = ok && out.write(c.blocks[std::size_t(k)]) == kBlock;
    }
    if (!image->alreadyInFile({kBlock, c.ids[3], c.ids[3], c.changedAt[3], true})) {
        const QByteArray& b = c.blocks[3];
        ok = ok && out.write(b.left(1)) == 1 && out.write(b.mid(1, 500)) == 500 &&
             out.write(b.mid(501)) == 499;
    }
    return ok && out.write(c.tail) == c.tail.size();
}

TEST(SavedImage, EachSaveOfChangesWritesTheRunsAroundWhatChangedAndLeavesTheWholeImage) {
    Content content;
    QByteArray file;
    QBuffer target(&file);
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    fu::SavedImageStream recording(target);
    ASSERT_TRUE(writeContent(recording, content));
    fu::SavedImage image = recording.image(QStringLiteral("f"), {});
    ASSERT_EQ(file, content.whole());

    struct Step {
        const char* what;
        std::function<void(Content&)> change;
        qint64 maxWritten;  // the bytes of the changed runs
    };
    const std::vector<Step> steps = {
        {"nothing changed", [](Content&) {}, 0},
        {"a byte of the head", [](Content& c) { c.head[50] = 'X'; }, 64},
        // The last block was skipped above: only the digests carried over from the first save see this.
        {"a byte in the middle of the last block", [](Content& c) { c.changeBlock(3, 640, 'Y'); }, 64},
        {"the last byte of the last block (its short run)",
         [](Content& c) { c.changeBlock(3, kBlock - 1, 'Z'); }, kBlock % 64},
        {"two bytes in neighbouring runs of the last block",
         [](Content& c) {
             c.changeBlock(3, 63, '1');
             c.changeBlock(3, 64, '2');
         },
         128},
        {"a byte of the tail", [](Content& c) { c.tail[29] = 'T'; }, 30},
        // A full block is not compared: the run of full blocks goes out whole.
        {"a byte of the middle full block", [](Content& c) { c.changeBlock(1, 7, 'W'); }, 3 * kBlock},
        {"the same byte of the last block set again", [](Content& c) { c.changeBlock(3, 640, 'Y'); }, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change(content);
        fu::SavedImageStream changes(image);
        ASSERT_TRUE(writeContent(changes, content));
        ASSERT_TRUE(changes.changesFit());
        qint64 written = 0;
        for (const fu::ChangedPiece& piece : changes.changedPieces()) {
            ASSERT_LE(piece.offset + piece.bytes.size(), file.size());
            file.replace(piece.offset, piece.bytes.size(), piece.bytes);
            written += piece.bytes.size();
        }
        EXPECT_EQ(file, content.whole());
        EXPECT_LE(written, step.maxWritten);
        image = changes.image(QStringLiteral("f"), {});
        EXPECT_EQ(image.size, file.size());
    }
}

}  // namespace
