#include "mainwindow/web/pictures.h"

#include "foundation/util/jpeg_writer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace mainwindow::web {
namespace {

TEST(WebPictures, DocumentNamesChooseThePicture) {
    const struct {
        const char* path;
        PictureKind kind;
        int number;
    } cases[] = {
        {"/web/~1.jpg", PictureKind::Diagram, 1},
        {"/web/old/~12.jpg", PictureKind::Diagram, 12},
        {"/web/~2thumb.jpg", PictureKind::Thumbnail, 2},
        {"/web/~2THUMB.jpg", PictureKind::None, -1},  // "thumb" counts as sent: "2THUMB" is no number
        {"/web/Values.JPG", PictureKind::ValueList, -1},
        {"/web/myvalues.jpg", PictureKind::ValueList, -1},
        {"/web/~values.jpg", PictureKind::None, -1},
        {"/web/~x.jpg", PictureKind::None, -1},
        {"/web/~99999999999.jpg", PictureKind::None, -1},  // beyond 32 bits
        {"/web/logo.jpg", PictureKind::None, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const PictureDocument document = classifyPicture(QString::fromLatin1(c.path));
        EXPECT_EQ(document.kind, c.kind);
        if (c.kind == PictureKind::Diagram || c.kind == PictureKind::Thumbnail) {
            EXPECT_EQ(document.number, c.number);
        }
    }
}

TEST(WebPictures, ThumbnailsAre100PixelsHigh) {
    EXPECT_EQ(thumbnailSize(QSize(400, 300)), QSize(133, 100));
    EXPECT_EQ(thumbnailSize(QSize(1000, 250)), QSize(400, 100));
    EXPECT_EQ(thumbnailSize(QSize(50, 50)), QSize(100, 100));
}

RgbPicture filled(int width, int height, const std::function<std::array<std::uint8_t, 3>(int x, int y)>& colour) {
    RgbPicture p{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * 3 * height)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const auto c = colour(x, y);
            std::copy(c.begin(), c.end(), p.rgb.begin() + (static_cast<std::size_t>(y) * width + x) * 3);
        }
    return p;
}

// A flat colour stays exact; a fine checkerboard becomes an even grey; a hard edge rings but every
// channel stays within 0..255 (no wrap-around to the other end).
TEST(WebPictures, LanczosResizeKeepsFlatColoursAveragesFineDetailAndClampsEdges) {
    const RgbPicture flat = resizeLanczos3(filled(400, 300, [](int, int) { return std::array<std::uint8_t, 3>{12, 200, 77}; }), 133, 100);
    ASSERT_EQ(flat.rgb.size(), 133u * 100 * 3);
    for (std::size_t i = 0; i < flat.rgb.size(); i += 3) {
        ASSERT_EQ(flat.rgb[i], 12);
        ASSERT_EQ(flat.rgb[i + 1], 200);
        ASSERT_EQ(flat.rgb[i + 2], 77);
    }

    const RgbPicture checker = resizeLanczos3(
        filled(400, 400, [](int x, int y) {
            const std::uint8_t v = (x + y) % 2 ? 255 : 0;
            return std::array<std::uint8_t, 3>{v, v, v};
        }),
        100, 100);
    for (const std::uint8_t v : checker.rgb)
        ASSERT_NEAR(v, 127.5, 3.0);

    // Up-scaling a hard black/white edge: the overshoot is clamped, the white side stays white.
    const RgbPicture edge = resizeLanczos3(
        filled(8, 1, [](int x, int) {
            const std::uint8_t v = x < 4 ? 0 : 255;
            return std::array<std::uint8_t, 3>{v, v, v};
        }),
        32, 1);
    EXPECT_EQ(edge.rgb[0], 0);
    EXPECT_EQ(edge.rgb[31 * 3], 255);
    for (int x = 0; x < 12; ++x)
        EXPECT_LT(edge.rgb[static_cast<std::size_t>(x) * 3], 40) << x;
    for (int x = 20; x < 32; ++x)
        EXPECT_GT(edge.rgb[static_cast<std::size_t>(x) * 3], 215) << x;
}

// The picture replaces the old file in one step; a symbolic link with the picture's name is replaced,
// the file it pointed to stays as it was.
TEST(WebPictures, APictureReplacesTheFileAndNotWhatALinkPointsTo) {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("secret.txt"));
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep");
    }
    const QString picture = dir.filePath(QStringLiteral("~1.jpg"));
    ASSERT_TRUE(QFile::link(target, picture));
    const std::optional<QByteArray> jpeg = foundation::util::encodeJpeg(2, 1, std::vector<std::uint8_t>(6, 128));
    ASSERT_TRUE(jpeg);
    EXPECT_TRUE(jpeg->startsWith("\xFF\xD8"));
    ASSERT_TRUE(writePictureFile(picture, *jpeg));
    EXPECT_FALSE(QFileInfo(picture).isSymLink());
    QFile written(picture);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), *jpeg);
    QFile kept(target);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("keep"));
    // Only the picture is left beside the target: no temporary file stays behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);
    // A folder that does not exist: nothing written, no failure beyond the result.
    EXPECT_FALSE(writePictureFile(dir.filePath(QStringLiteral("missing/~1.jpg")), *jpeg));
}

TEST(WebPictures, TheJpegWriterRefusesPixelsThatDoNotFitTheSize) {
    EXPECT_FALSE(foundation::util::encodeJpeg(2, 2, std::vector<std::uint8_t>(6)));
    EXPECT_FALSE(foundation::util::encodeJpeg(0, 1, {}));
}

}  // namespace
}  // namespace mainwindow::web
