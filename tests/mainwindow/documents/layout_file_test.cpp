// Layout files: the banner and identity byte for byte, the blocks in their order, the refusals that
// change nothing, the visualisation block only with a project, the .BAK copy and a cut file.

#include "mainwindow/documents/layout_file.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace mainwindow {
namespace {

constexpr std::int32_t kIdentity = -123456789;  // 0xF8A432EB

QByteArray readAll(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A block owner that writes its tag and reads it back as far as the file holds it, as the real
// owners' bounded readers do: what was read stays, a damage is answered false.
struct TaggedBlock {
    QByteArray tag;
    QByteArray read;
    bool wasAsked = false;

    std::function<bool(QIODevice&)> writer() {
        return [this](QIODevice& stream) { return stream.write(tag) == tag.size(); };
    }
    std::function<bool(QIODevice&)> reader() {
        return [this](QIODevice& stream) {
            wasAsked = true;
            read = stream.read(tag.size());
            return read == tag;
        };
    }
};

class LayoutFile : public ::testing::Test {
protected:
    QString file(const char* name) const { return QDir(dir.path()).filePath(QString::fromLatin1(name)); }
    LayoutBlocks writers(bool withProject) {
        LayoutBlocks blocks;
        blocks.writeDiagrams = diagrams.writer();
        if (withProject)
            blocks.writeVisualisation = screens.writer();
        return blocks;
    }
    LayoutBlocks readers(bool withProject) {
        LayoutBlocks blocks;
        blocks.readDiagrams = diagrams.reader();
        if (withProject)
            blocks.readVisualisation = screens.reader();
        return blocks;
    }

    QTemporaryDir dir;
    TaggedBlock diagrams{QByteArrayLiteral("two diagrams"), {}, false};
    TaggedBlock screens{QByteArrayLiteral("one screen"), {}, false};
};

TEST_F(LayoutFile, TheHeadIsTheBannerAndTheLittleEndianIdentityFollowedByTheBlocks) {
    QByteArray expected;
    expected.append(char(23));
    expected.append("Varnel Layoutfile CV13");
    expected.append(char(3));
    expected.append(QByteArray(27, '\0'));
    ASSERT_EQ(expected.size(), 51);
    EXPECT_EQ(layoutBanner(), expected);

    expected.append(QByteArray::fromHex("eb32a4f8"));
    expected.append("two diagrams");
    expected.append("one screen");
    ASSERT_EQ(SaveLayoutFile(file("a.lof"), kIdentity, writers(true), false), LayoutWrite::Written);
    EXPECT_EQ(readAll(file("a.lof")), expected);

    // Read back and written again, byte for byte.
    ASSERT_EQ(OeffnelayoutFile(file("a.lof"), kIdentity, readers(true)), LayoutRead::Read);
    EXPECT_EQ(diagrams.read, diagrams.tag);
    EXPECT_EQ(screens.read, screens.tag);
    ASSERT_EQ(SaveLayoutFile(file("b.lof"), kIdentity, writers(true), false), LayoutWrite::Written);
    EXPECT_EQ(readAll(file("b.lof")), expected);
}

TEST_F(LayoutFile, OnlyTheBannersStringCountsNotItsPadding) {
    ASSERT_EQ(SaveLayoutFile(file("a.lof"), kIdentity, writers(false), false), LayoutWrite::Written);
    QByteArray bytes = readAll(file("a.lof"));
    bytes.replace(24, 27, QByteArray(27, 'x'));
    writeAll(file("a.lof"), bytes);
    EXPECT_EQ(OeffnelayoutFile(file("a.lof"), kIdentity, readers(false)), LayoutRead::Read);
    EXPECT_EQ(diagrams.read, diagrams.tag);
}

// Each refusal leaves the blocks unread, so nothing of the program changes.
TEST_F(LayoutFile, FilesOfAnotherKindOrOtherDevicesAreRefusedBeforeAnyBlock) {
    ASSERT_EQ(SaveLayoutFile(file("a.lof"), kIdentity, writers(false), false), LayoutWrite::Written);
    QByteArray document = readAll(file("a.lof"));
    document[5] = 'X';  // "VarnXl": a document renamed to .lof has no such banner at all
    writeAll(file("renamed.lof"), document);
    writeAll(file("short.lof"), layoutBanner().left(30));
    writeAll(file("noidentity.lof"), layoutBanner() + QByteArray(2, '\0'));

    struct Case {
        const char* name;
        std::int32_t identity;
        LayoutRead expected;
    };
    for (const Case& c : {Case{"a.lof", kIdentity + 1, LayoutRead::OtherDevices},
                          Case{"renamed.lof", kIdentity, LayoutRead::NotALayout},
                          Case{"short.lof", kIdentity, LayoutRead::NotALayout},
                          Case{"noidentity.lof", kIdentity, LayoutRead::OtherDevices},
                          Case{"missing.lof", kIdentity, LayoutRead::NotOpened}}) {
        diagrams.wasAsked = false;
        EXPECT_EQ(OeffnelayoutFile(file(c.name), c.identity, readers(true)), c.expected) << c.name;
        EXPECT_FALSE(diagrams.wasAsked) << c.name;
    }
}

TEST_F(LayoutFile, WithoutAProjectNoVisualisationBlockIsWrittenOrRead) {
    ASSERT_EQ(SaveLayoutFile(file("plain.lof"), kIdentity, writers(false), false), LayoutWrite::Written);
    EXPECT_EQ(readAll(file("plain.lof")).size(), 55 + diagrams.tag.size());

    // A layout that holds the block is read only up to the diagram block.
    ASSERT_EQ(SaveLayoutFile(file("full.lof"), kIdentity, writers(true), false), LayoutWrite::Written);
    EXPECT_EQ(OeffnelayoutFile(file("full.lof"), kIdentity, readers(false)), LayoutRead::Read);
    EXPECT_FALSE(screens.wasAsked);
}

TEST_F(LayoutFile, ACutBlockIsReportedAndWhatFollowsIsNotRead) {
    ASSERT_EQ(SaveLayoutFile(file("a.lof"), kIdentity, writers(true), false), LayoutWrite::Written);
    const QByteArray whole = readAll(file("a.lof"));
    writeAll(file("a.lof"), whole.left(55 + 4));
    EXPECT_EQ(OeffnelayoutFile(file("a.lof"), kIdentity, readers(true)), LayoutRead::Damaged);
    EXPECT_EQ(diagrams.read, QByteArrayLiteral("two "));
    EXPECT_FALSE(screens.wasAsked);
}

TEST_F(LayoutFile, ASaveKeepsThePreviousLayoutAsBakWhenAskedAndAFailureChangesNothing) {
    ASSERT_EQ(SaveLayoutFile(file("a.lof"), kIdentity, writers(false), true), LayoutWrite::Written);
    const QByteArray first = readAll(file("a.lof"));
    EXPECT_FALSE(QFile::exists(file("a.BAK")));
    diagrams.tag = QByteArrayLiteral("three diagrams");
    ASSERT_EQ(SaveLayoutFile(file("a.lof"), kIdentity, writers(false), true), LayoutWrite::Written);
    EXPECT_EQ(readAll(file("a.BAK")), first);

    // A block that fails leaves the named file as it was.
    const QByteArray second = readAll(file("a.lof"));
    LayoutBlocks failing = writers(false);
    failing.writeDiagrams = [](QIODevice&) { return false; };
    EXPECT_EQ(SaveLayoutFile(file("a.lof"), kIdentity, failing, false), LayoutWrite::Failed);
    EXPECT_EQ(readAll(file("a.lof")), second);
    EXPECT_EQ(SaveLayoutFile(file("nowhere/a.lof"), kIdentity, writers(false), false),
              LayoutWrite::NotCreated);
}

}  // namespace
}  // namespace mainwindow
