// Images through streams, Assign and device configuration files.

#include "image_rows_support.h"
#include "logger/images/can_display.h"
#include "logger/images/image_factory.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

namespace logger::images::test {
namespace {

// A fixed seed gives the same bytes on each run, so a failure can be repeated. The distribution is
// over int because the standard does not admit byte types there.
std::vector<std::uint8_t> randomBytes(int size, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<std::uint8_t> b(static_cast<std::size_t>(size));
    for (auto& x : b)
        x = static_cast<std::uint8_t>(byte(gen));
    return b;
}

QByteArray asBytes(const std::vector<std::uint8_t>& b) {
    return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
}

TEST(ImageFiles, RandomImagesSurviveStreamsAndAssignByteForByte) {
    for (ImageKind kind : kAllKinds) {
        for (unsigned seed = 1; seed <= 20; ++seed) {
            const auto original = randomBytes(imageSize(kind), seed * 31 + static_cast<unsigned>(kind));
            // Four bytes too many show that loading stops at the image size by itself instead of
            // reading to the end.
            QByteArray stored = asBytes(original) + "tail";
            QBuffer in(&stored);
            in.open(QIODevice::ReadOnly);
            auto loaded = createImage(kind);
            ASSERT_TRUE(loaded->LoadFromFile(in));
            EXPECT_EQ(in.pos(), imageSize(kind));  // the stream stands behind the image

            QByteArray saved;
            QBuffer out(&saved);
            out.open(QIODevice::WriteOnly);
            ASSERT_TRUE(loaded->SaveToFile(out));
            EXPECT_EQ(saved, asBytes(original)) << "kind " << int(kind) << " seed " << seed;

            auto copy = createImage(kind);
            ASSERT_TRUE(copy->Assign(*loaded));
            EXPECT_EQ(bytesOf(*copy), original);
            // Assign copies the content; the handle stays each object's own.
            EXPECT_NE(copy->deviceHandle(), loaded->deviceHandle());
        }
    }
}

TEST(ImageFiles, NewImagesAreZeroFilled) {
    for (ImageKind kind : kAllKinds) {
        EXPECT_EQ(bytesOf(*createImage(kind)),
                  std::vector<std::uint8_t>(static_cast<std::size_t>(imageSize(kind))));
    }
}

TEST(ImageFiles, ShortStreamIsRefusedAndLeavesTheImageAsItWas) {
    auto image = createImage(ImageKind::Ixon200);
    const auto before = randomBytes(721, 7);
    ASSERT_TRUE(image->SetEEPromData(before));
    // One byte short of 721. The earlier content is random, so even a partial overwrite would be
    // noticed below.
    QByteArray shortImage(720, 'x');
    QBuffer in(&shortImage);
    in.open(QIODevice::ReadOnly);
    EXPECT_FALSE(image->LoadFromFile(in));
    EXPECT_EQ(bytesOf(*image), before);
}

TEST(ImageFiles, AssignRefusesAnotherKindAndStoreImageReplacesIt) {
    auto display = createImage(ImageKind::CanDisplay);
    display->Setkennung(77);
    static_cast<TCanDisplay&>(*display).SetisChanged(true);

    std::unique_ptr<TIxon200> entry = createImage(ImageKind::Ixon208);
    const auto before = bytesOf(*entry);
    // Assign cannot turn one kind into another: it answers false and leaves the target's bytes
    // alone.
    EXPECT_FALSE(entry->Assign(*display));
    EXPECT_EQ(bytesOf(*entry), before);

    // storeImage puts an object of the other kind into entry, so pointers to the former object
    // must not be used after it.
    storeImage(entry, *display);
    ASSERT_EQ(entry->kind(), ImageKind::CanDisplay);
    EXPECT_EQ(entry->GetStructSize(), 499);
    EXPECT_EQ(bytesOf(*entry), bytesOf(*display));
    EXPECT_TRUE(static_cast<TCanDisplay&>(*entry).GetisChanged());

    // Same kind: assigned in place, the entry keeps its object.
    const TIxon200* kept = entry.get();
    display->Setkennung(78);
    storeImage(entry, *display);
    // With equal kinds, pointers that others hold to the entry stay valid.
    EXPECT_EQ(entry.get(), kept);
    EXPECT_EQ(entry->getkennung(), 78);
}

TEST(ImageFiles, SetEEPromDataTakesOnlyABufferOfTheKindsSize) {
    auto image = createImage(ImageKind::Ixon200);
    // 1176 is the size of the eight-channel image; it is refused and the buffer keeps its 721
    // bytes.
    EXPECT_FALSE(image->SetEEPromData(std::vector<std::uint8_t>(1176, 1)));
    EXPECT_EQ(image->getEEPromData().size(), 721u);
    std::vector<std::uint8_t> fresh(721, 0);
    fresh[250 + 117 * 2] = 42;  // sensor kind of channel 2
    ASSERT_TRUE(image->SetEEPromData(fresh));
    EXPECT_EQ(image->getKanal(2)->getSensorArt(), 42);
}

TEST(ImageFiles, TypeCodeStaysConsistentWithTheImageKind) {
    struct Case {
        std::uint8_t code;
        ImageKind kind;
        std::uint8_t expected;
    };
    // A code that already belongs to the kind is kept, as with 4 and 20 on the two-channel logger.
    // The others are replaced by the kind's own default: 7 on that logger becomes 1, 1 on the
    // eight-channel one becomes 10, and 2 on the group actuator becomes 7.
    const Case cases[] = {
        {1, ImageKind::Ixon200, 1},       {4, ImageKind::Ixon200, 4},       {20, ImageKind::Ixon200, 20},
        {7, ImageKind::Ixon200, 1},       {10, ImageKind::Ixon200, 1},      {30, ImageKind::Ixon200, 1},
        {10, ImageKind::Ixon208, 10},     {1, ImageKind::Ixon208, 10},      {30, ImageKind::CanDisplay, 30},
        {7, ImageKind::GroupActuator, 7}, {2, ImageKind::GroupActuator, 7},
    };
    for (const Case& c : cases) {
        const std::uint8_t code = consistentTypeCode(c.code, c.kind);
        EXPECT_EQ(code, c.expected) << int(c.code);
        // The corrected code must lead back to the same kind, or code and kind would contradict
        // each other.
        EXPECT_EQ(kindForTypeCode(code), c.kind);
    }
}

class ConfigurationFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // BatchSave writes into an Ixon folder below this directory, so the variable has to be set
        // before a test saves anything.
        qputenv("VRG_PROGRAM_DIR", dir.path().toUtf8());
    }
    // The variable belongs to the whole process; left set, it would point later tests to a folder
    // that is deleted with the fixture.
    void TearDown() override { qunsetenv("VRG_PROGRAM_DIR"); }

    QString write(const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // The file is closed and its data written out when f goes out of scope, so the caller can
        // open the returned path at once.
        return f.fileName();
    }

    QTemporaryDir dir;
};

TEST_F(ConfigurationFiles, EachImageSizeLoadsAsItsKind) {
    for (ImageKind kind : kAllKinds) {
        // The content, type code included, is random, so the size alone tells the kind.
        const auto bytes = randomBytes(imageSize(kind), 99);
        const auto file = loadConfigurationFile(write("dev.IXC", asBytes(bytes)));
        ASSERT_TRUE(file.image) << file.error.toStdString();
        EXPECT_EQ(file.image->kind(), kind);
        EXPECT_EQ(bytesOf(*file.image), bytes);
    }
}

TEST_F(ConfigurationFiles, OtherSizesAndMissingFilesAreRefusedWithAnError) {
    // 78, 500, 1175 and 1177 each miss a real size by one byte.
    for (int size : {0, 78, 500, 1000, 1175, 1177}) {
        const auto file = loadConfigurationFile(write("odd.ixc", QByteArray(size, '\1')));
        EXPECT_FALSE(file.image) << size;
        EXPECT_TRUE(file.error.contains("odd.ixc")) << file.error.toStdString();
    }
    const auto missing = loadConfigurationFile(dir.filePath("none.ixc"));
    EXPECT_FALSE(missing.image);
    EXPECT_FALSE(missing.error.isEmpty());
}

TEST_F(ConfigurationFiles, BatchSaveNamesTheFileAfterIdTypeAndDescription) {
    struct Case {
        std::uint8_t type;
        QByteArray description;
        QString fileName;
    };
    // The name joins id, type name and description with underscores. Each character unfit for a
    // file name becomes one underscore, trailing blanks go, and a description that is empty or all
    // zero bytes drops out with its separator.
    const Case cases[] = {
        {1, "Hall 3/North", "1234_Ixon 200_Hall 3_North.ixc"},
        {1, "", "1234_Ixon 200.ixc"},
        {1, QByteArray(40, '\0'), "1234_Ixon 200.ixc"},
        {10, "A/B/C   ", "1234_IXON 208_A_B_C.ixc"},
        {1, "a\\b:c*d?e\"f<g>h|i", "1234_Ixon 200_a_b_c_d_e_f_g_h_i.ixc"},
        {1, QByteArray("x\ty\x01z"), "1234_Ixon 200_x_y_z.ixc"},
        // A dot belongs to the description: ".ixc" is appended to the whole name.
        {1, "Hall 3.North", "1234_Ixon 200_Hall 3.North.ixc"},
        {1, "v1.2.ixc", "1234_Ixon 200_v1.2.ixc.ixc"},
        {1, "End.", "1234_Ixon 200_End..ixc"},
    };
    for (const Case& c : cases) {
        auto image = createImageForTypeCode(c.type);
        image->Setkennung(1234);
        image->SetIxonTyp(c.type);
        image->SetGeraetebeschreibung(c.description);
        std::int32_t id = 0;
        QString path;
        ASSERT_TRUE(image->BatchSave(id, path)) << c.fileName.toStdString();
        EXPECT_EQ(id, 1234);
        EXPECT_EQ(QFileInfo(path).fileName(), c.fileName);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), asBytes(bytesOf(*image)));
    }
}

TEST_F(ConfigurationFiles, DescriptionsThatDifferOnlyAfterADotGetFilesOfTheirOwn) {
    // Two devices with CAN id 9 in two networks.
    QStringList paths;
    std::vector<std::vector<std::uint8_t>> saved;
    // Were the part after the dot taken for a suffix and replaced, both images would get the same
    // path and the second would overwrite the first.
    for (const QByteArray& description : {QByteArray("Hall 3.North"), QByteArray("Hall 3.South")}) {
        auto image = createImage(ImageKind::Ixon200);
        image->Setkennung(9);
        image->SetGeraetebeschreibung(description);
        std::int32_t id = 0;
        QString path;
        ASSERT_TRUE(image->BatchSave(id, path));
        paths << path;
        saved.push_back(bytesOf(*image));
    }
    // Without different bytes the content check below could not tell an overwritten file from a
    // kept one.
    ASSERT_NE(saved[0], saved[1]);
    EXPECT_EQ(QFileInfo(paths[0]).fileName(), "9_Ixon 200_Hall 3.North.ixc");
    EXPECT_EQ(QFileInfo(paths[1]).fileName(), "9_Ixon 200_Hall 3.South.ixc");
    for (int i = 0; i < 2; ++i) {
        QFile f(paths[i]);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), asBytes(saved[static_cast<std::size_t>(i)])) << "the first file was kept";
    }
}

TEST_F(ConfigurationFiles, HostileDescriptionStaysInsideTheFolder) {
    for (QByteArray description :
         {QByteArray("../../x"), QByteArray("/etc/passwd"), QByteArray("..\\..\\y"), QByteArray("..")}) {
        auto image = createImage(ImageKind::Ixon200);
        image->Setkennung(5);
        image->SetGeraetebeschreibung(description);
        std::int32_t id = 0;
        QString path;
        ASSERT_TRUE(image->BatchSave(id, path));
        const QFileInfo info(path);
        EXPECT_TRUE(info.exists());
        // absolutePath is the folder without the file name. Separators in the description must
        // have become part of a plain name for it to be exactly the Ixon folder.
        EXPECT_EQ(info.absolutePath(), QDir(dir.path()).absoluteFilePath("Ixon")) << path.toStdString();
    }
}

TEST_F(ConfigurationFiles, BatchSaveReportsFailureThroughItsResults) {
    // The folder's place is taken by a plain file, so nothing can be written there.
    QDir(dir.path()).rmdir("Ixon");
    write("Ixon", "not a folder");
    auto image = createImage(ImageKind::Ixon200);
    // Both results start with values that differ from those of a failure, so the checks prove that
    // they are overwritten with -1 and an empty path.
    std::int32_t id = 7;
    QString path = "old";
    EXPECT_FALSE(image->BatchSave(id, path));
    EXPECT_EQ(id, -1);
    EXPECT_TRUE(path.isEmpty());
}

}  // namespace
}  // namespace logger::images::test
