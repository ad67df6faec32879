// Background pictures of picture screens: the decoder chosen by the first bytes, bitmaps read in
// bands into the right rows, and unreadable files giving no picture and a reason.
#include "diagrams/ui/visual/background_picture.h"
#include "diagrams/ui/visual/band_loader.h"
#include "diagrams/ui/visual/picture_reasons.h"

#include "../visual/bitmap_fixture.h"
#include "dia_ui_support.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

using namespace diagrams::ui;
using namespace diagrams_test;
using diagrams::visual::test::BitmapSpec;

class BackgroundPictureTest : public DiagramUiTest {
protected:
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // A 64 x 48 JPEG of four plain quarters (red, green, blue, white).
    QByteArray jpegBytes() {
        QImage image(64, 48, QImage::Format_RGB32);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                image.setPixel(x, y, y < 24 ? (x < 32 ? 0xffff0000 : 0xff00ff00) : (x < 32 ? 0xff0000ff : 0xffffffff));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(image.save(&buffer, "JPEG", 95));
        return bytes;
    }
    static bool near(QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) < 24 && std::abs(qGreen(a) - qGreen(b)) < 24 && std::abs(qBlue(a) - qBlue(b)) < 24;
    }
    QTemporaryDir dir;
};

TEST_F(BackgroundPictureTest, AJpegShowsWhateverItsNameSaysAndABitmapInAJpgFolderToo) {
    const QByteArray jpeg = jpegBytes();
    for (const char* name : {"hall.jpg", "Hall.JPG", "hall.bmp"}) {
        SCOPED_TRACE(name);
        const BackgroundPicture p = loadBackgroundPicture(write(QString::fromLatin1(name), jpeg));
        EXPECT_TRUE(p.error.isEmpty()) << p.error.toStdString();
        ASSERT_EQ(p.image.size(), QSize(64, 48));
        EXPECT_TRUE(near(p.image.pixel(8, 8), 0xffff0000));
        EXPECT_TRUE(near(p.image.pixel(56, 8), 0xff00ff00));
        EXPECT_TRUE(near(p.image.pixel(8, 40), 0xff0000ff));
        EXPECT_TRUE(near(p.image.pixel(56, 40), 0xffffffff));
    }
    const BitmapSpec bitmap{2, 1, 24, 0, {}, {}, {{0, 0, 255, 255, 0, 0}}};
    const BackgroundPicture b = loadBackgroundPicture(write(QStringLiteral("jpg_dir/a.bmp"), diagrams::visual::test::makeBitmap(bitmap)));
    ASSERT_EQ(b.image.size(), QSize(2, 1));
    EXPECT_EQ(b.image.pixel(0, 0), 0xffff0000);
    EXPECT_EQ(b.image.pixel(1, 0), 0xff0000ff);
}

TEST_F(BackgroundPictureTest, UnreadableFilesGiveNoPictureAndTheirReason) {
    const QByteArray jpeg = jpegBytes();
    QByteArray corrupt = jpeg;
    for (qsizetype i = 20; i < 200; ++i)
        corrupt[i] = static_cast<char>(0xA5);
    // The frame header claims another size: 30000 x 30000 (the data ends long before) or 40000.
    const auto claiming = [&jpeg](quint16 side) {
        QByteArray bytes = jpeg;
        const qsizetype frame = bytes.indexOf(QByteArray::fromHex("FFC0"));
        for (const qsizetype at : {frame + 5, frame + 7}) {
            bytes[at] = static_cast<char>(side >> 8);
            bytes[at + 1] = static_cast<char>(side & 0xff);
        }
        return bytes;
    };
    const QString fifo = dir.filePath(QStringLiteral("pipe.bmp"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    BitmapSpec rle{4, 4, 8, 1, {0, 0xffffff}, {}, {{1}, {1}, {1}, {1}}};
    struct Case {
        const char* name;
        QString path;
        QString reason;
    };
    const QString jpegError = pictureText(PictureText::JpegError, QString()).trimmed();
    const std::vector<Case> cases{
        {"cut JPEG", write(QStringLiteral("cut.jpg"), jpeg.left(jpeg.size() / 2)), jpegError},
        {"corrupt JPEG", write(QStringLiteral("bad.jpg"), corrupt), jpegError},
        {"JPEG claiming 30000 x 30000", write(QStringLiteral("claim.jpg"), claiming(30000)), jpegError},
        {"JPEG claiming 40000 x 40000", write(QStringLiteral("huge.jpg"), claiming(40000)), jpegError},
        {"run-length bitmap", write(QStringLiteral("rle.bmp"), diagrams::visual::test::makeBitmap(rle)), bitmapRefusalText(foundation::util::BitmapRefusal::Compression)},
        {"cut bitmap", write(QStringLiteral("cut.bmp"), diagrams::visual::test::makeBitmap(BitmapSpec{2, 2, 24, 0, {}, {}, {{1}, {2}}}).chopped(2)), pictureText(PictureText::CutRows)},
        {"text file", write(QStringLiteral("notes.bmp"), "hello"), pictureText(PictureText::NotPicture)},
        {"a pipe", fifo, pictureText(PictureText::NotRegularFile)},
        {"a folder", dir.path(), pictureText(PictureText::NotRegularFile)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BackgroundPicture p = loadBackgroundPicture(c.path);
        EXPECT_TRUE(p.image.isNull());
        EXPECT_TRUE(p.error.startsWith(c.reason)) << p.error.toStdString();
    }
    // A JPEG error carries the decoder's own message after the catalogue's words.
    EXPECT_GT(loadBackgroundPicture(cases[0].path).error.size(), jpegError.size() + 5);
    // A missing file is no error: the screen simply has no picture.
    const BackgroundPicture missing = loadBackgroundPicture(dir.filePath(QStringLiteral("gone.bmp")));
    EXPECT_TRUE(missing.image.isNull());
    EXPECT_TRUE(missing.error.isEmpty());
}

TEST_F(BackgroundPictureTest, BandsFillEveryRowTheRightWayUpWithOneBandInMemory) {
    // 300 x 700 at 24 bits: 900 bytes a row, 114 rows a band; each row has its own colour.
    for (const int sign : {1, -1}) {
        SCOPED_TRACE(sign > 0 ? "bottom-up" : "top-down");
        BitmapSpec spec{300, 700 * sign, 24, 0, {}, {}, {}};
        for (int stored = 0; stored < 700; ++stored) {
            const int y = sign > 0 ? 699 - stored : stored;  // the picture row this stored row is
            spec.rows.emplace_back(std::vector<std::uint8_t>(900, static_cast<std::uint8_t>(y % 251)));
            spec.rows.back()[0] = static_cast<std::uint8_t>(y / 251);
        }
        const QString path = write(QStringLiteral("rows.bmp"), diagrams::visual::test::makeBitmap(spec));
        resetLargestBandBuffer();
        const BackgroundPicture p = loadBackgroundPicture(path);
        ASSERT_EQ(p.image.size(), QSize(300, 700));
        for (int y = 0; y < 700; ++y) {
            const QRgb pixel = p.image.pixel(1, y);
            ASSERT_EQ(qRed(pixel), y % 251) << y;
            ASSERT_EQ(qBlue(p.image.pixel(0, y)), y / 251) << y;
        }
        EXPECT_LE(largestBandBuffer(), 102400 + 900);
    }
}

TEST_F(BackgroundPictureTest, AShorterDestinationDropsRowsAndNeverBlends) {
    // Four rows, top to bottom 10, 20, 30, 40 (grey levels), drawn into two rows: rows 0 and 2. Bands
    // of 8 bytes (2 rows): the destination is one band, which takes all four rows.
    BitmapSpec spec{1, -4, 24, 0, {}, {}, {{10, 10, 10}, {20, 20, 20}, {30, 30, 30}, {40, 40, 40}}};
    const QString path = write(QStringLiteral("four.bmp"), diagrams::visual::test::makeBitmap(spec));
    QImage destination(1, 2, QImage::Format_RGB32);
    int width = 0;
    int height = 0;
    ASSERT_TRUE(GetDIBInBands(path, destination, 8, true, width, height));
    EXPECT_EQ(QSize(width, height), QSize(1, 4));
    EXPECT_EQ(destination.pixel(0, 0), qRgb(10, 10, 10));
    EXPECT_EQ(destination.pixel(0, 1), qRgb(30, 30, 30));
    // Lower than one band of two rows: refused after the size was told.
    QImage tooLow(1, 1, QImage::Format_RGB32);
    QString reason;
    EXPECT_FALSE(GetDIBInBands(path, tooLow, 8, true, width, height, &reason));
    EXPECT_EQ(reason, pictureText(PictureText::TooSmall));
}

}  // namespace
