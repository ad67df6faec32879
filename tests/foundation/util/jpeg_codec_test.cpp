// JPEG decoding: a picture made here with the library's own compressor decodes to its colours; a cut,
// damaged or oversized one gives no picture and the library's message, and never ends the process.
#include "foundation/util/jpeg_codec.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace foundation::util {
namespace {

// A width x height JPEG whose left half is red and right half blue.
QByteArray makeJpeg(int width, int height) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    // The error manager has to be in place before jpeg_create_compress, which already reports its
    // own failures through it.
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Starting from a null buffer, the library allocates and grows the memory itself. The pointer
    // and the size are final only after jpeg_finish_compress, so they are read after that call.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
    for (int x = 0; x < width; ++x) {
        const bool left = x < width / 2;
        row[3 * x] = left ? 255 : 0;
        row[3 * x + 1] = 0;
        row[3 * x + 2] = left ? 0 : 255;
    }
    // jpeg_write_scanlines advances next_scanline, which ends the loop. The same row goes out for
    // each line, so the colours depend on x alone.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&cinfo, &p, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // QByteArray copies the bytes here, so the buffer the library allocated can be freed right
    // after.
    QByteArray bytes(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
    std::free(buffer);
    return bytes;
}

TEST(JpegCodec, DecodesToRgbRowsTopRowFirst) {
    const QByteArray bytes = makeJpeg(32, 16);
    EXPECT_TRUE(looksLikeJpeg(bytes));
    EXPECT_FALSE(looksLikeJpeg(QByteArray("BM")));
    const JpegRead read = decodeJpeg(bytes);
    ASSERT_TRUE(read.picture) << read.error.toStdString();
    const JpegPicture& p = *read.picture;
    ASSERT_EQ(p.width, 32);
    ASSERT_EQ(p.height, 16);
    ASSERT_EQ(p.rgb.size(), 32u * 16u * 3u);
    // The rows follow each other without padding, three bytes per pixel: (2, 8) starts at (8 * 32
    // + 2) * 3 = 774.
    const auto at = [&p](int x, int y) { return &p.rgb[(static_cast<std::size_t>(y) * 32 + x) * 3]; };
    // JPEG is lossy even at quality 95, so the colours are compared with a margin, at points well
    // away from the colour border at x = 16.
    EXPECT_GT(at(2, 8)[0], 230);
    EXPECT_LT(at(2, 8)[2], 25);
    EXPECT_LT(at(29, 8)[0], 25);
    EXPECT_GT(at(29, 8)[2], 230);
}

TEST(JpegCodec, DamagedCutAndOversizedPicturesAreRefusedWithAMessage) {
    const QByteArray good = makeJpeg(64, 64);
    QByteArray damaged = good;
    // Bytes 0 and 1, the start marker, stay intact: the data still begins like a JPEG and the
    // failure comes from what follows.
    for (qsizetype i = 2; i < 40; ++i)
        damaged[i] = static_cast<char>(0x5A);
    struct Case {
        const char* name;
        QByteArray bytes;
        // The longest side the decoder may accept; 63 is one less than the 64 x 64 picture has.
        int maxSide;
    };
    const std::vector<Case> cases{
        {"empty", QByteArray(), 32767},
        {"only the start marker", QByteArray::fromHex("FFD8"), 32767},
        {"cut in the middle", good.left(good.size() / 2), 32767},
        {"damaged header", damaged, 32767},
        {"larger than allowed", good, 63},
        {"not a JPEG", QByteArray("BM this is no picture"), 32767},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const JpegRead read = decodeJpeg(c.bytes, c.maxSide);
        EXPECT_FALSE(read.picture);
        EXPECT_FALSE(read.error.isEmpty());
    }
}

}  // namespace
}  // namespace foundation::util
