/*
 * Checks the sizes, then has libjpeg compress the pixels row by row into memory and returns a copy
 * of the bytes. A library error leaves the compression by a long jump, so the work is split:
 * encodeJpeg sets up the compressor and the C++ result, compressInto holds the jump target.
 */
#include "foundation/util/jpeg_writer.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace foundation::util {

namespace {

// base must stay the first member: the library hands back a pointer to it, which the error handler
// casts to the whole struct.
struct JpegWriteErrors {
    jpeg_error_mgr base{};
    std::jmp_buf back{};
};

extern "C" void jpegWriteErrorExit(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegWriteErrors*>(info->err)->back, 1);
}

// The compression itself, free of C++ objects with destructors, so the jump back is sound.
bool compressInto(jpeg_compress_struct& cinfo, JpegWriteErrors& errors, int width, int height,
                  const std::uint8_t* rgb, unsigned char** out, unsigned long* outSize) {
    // Answers 0 when called directly; a library error further down arrives here again with 1.
    if (setjmp(errors.back) != 0)
        return false;
    jpeg_mem_dest(&cinfo, out, outSize);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // Needs in_color_space already set, since the defaults are chosen from it.
    jpeg_set_defaults(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    while (cinfo.next_scanline < cinfo.image_height) {
        // The library advances next_scanline itself. With width 100 the stride is 300, so row 2
        // starts at byte 600.
        auto row = const_cast<JSAMPROW>(rgb + cinfo.next_scanline * stride);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    return true;
}

}  // namespace

std::optional<QByteArray> encodeJpeg(int width, int height, std::span<const std::uint8_t> rgb) {
    // The product is taken in size_t because the largest sizes would overflow an int. A 2 x 2
    // picture needs exactly 12 bytes.
    if (width < 1 || height < 1 || width > JPEG_MAX_DIMENSION || height > JPEG_MAX_DIMENSION ||
        rgb.size() != static_cast<std::size_t>(width) * 3 * static_cast<std::size_t>(height))
        return std::nullopt;
    jpeg_compress_struct cinfo{};
    JpegWriteErrors errors;
    cinfo.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = jpegWriteErrorExit;
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    const bool ok = compressInto(cinfo, errors, width, height, rgb.data(), &out, &outSize);
    jpeg_destroy_compress(&cinfo);
    std::optional<QByteArray> result;
    if (ok && out)
        result = QByteArray(reinterpret_cast<const char*>(out), static_cast<qsizetype>(outSize));
    std::free(out);
    return result;
}

}  // namespace foundation::util
