#include "foundation/util/jpeg_codec.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace foundation::util {

namespace {

// The library calls error_exit on a fatal error and must not return there: we jump back to the
// decoding call, with the message kept. Warnings (a cut file, damaged data) end the decoding too.
struct JpegErrors {
    jpeg_error_mgr base{};
    std::jmp_buf back{};
    char lastMessage[JMSG_LENGTH_MAX] = {};
};

extern "C" void jpegErrorExit(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    errors->base.format_message(info, errors->lastMessage);
    std::longjmp(errors->back, 1);
}

extern "C" void jpegEmitMessage(j_common_ptr info, int level) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    // A warning means damaged or cut data, which we do not show: stop at once rather than decode
    // the rest of a picture the library would fill with grey.
    if (level < 0) {
        ++errors->base.num_warnings;
        errors->base.format_message(info, errors->lastMessage);
        std::longjmp(errors->back, 1);
    }
}

// The decoding itself, free of C++ objects with destructors, so the jump back is sound.
// Returns 0 on success, 1 on a library error, 2 on a refused size.
int decodeInto(jpeg_decompress_struct& cinfo, JpegErrors& errors, const unsigned char* data, unsigned long size,
               int maxSide, JpegPicture& out) {
    if (setjmp(errors.back) != 0) {
        return 1;
    }
    jpeg_mem_src(&cinfo, data, size);
    jpeg_read_header(&cinfo, TRUE);
    if (cinfo.image_width < 1 || cinfo.image_height < 1 || cinfo.image_width > static_cast<unsigned>(maxSide) ||
        cinfo.image_height > static_cast<unsigned>(maxSide)) {
        return 2;
    }
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    out.width = static_cast<int>(cinfo.output_width);
    out.height = static_cast<int>(cinfo.output_height);
    // Rows are added as they arrive: a small damaged file that claims a huge picture ends before it
    // costs the memory of the whole picture.
    const std::size_t rowBytes = static_cast<std::size_t>(out.width) * 3;
    while (cinfo.output_scanline < cinfo.output_height) {
        out.rgb.resize(out.rgb.size() + rowBytes);
        JSAMPROW row = out.rgb.data() + out.rgb.size() - rowBytes;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    return 0;
}

}  // namespace

JpegRead decodeJpeg(QByteArrayView bytes, int maxSide) {
    JpegRead result;
    if (bytes.isEmpty()) {
        result.error = QStringLiteral("empty file");
        return result;
    }
    jpeg_decompress_struct cinfo{};
    JpegErrors errors;
    cinfo.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = jpegErrorExit;
    errors.base.emit_message = jpegEmitMessage;
    jpeg_create_decompress(&cinfo);
    JpegPicture picture;
    const int outcome = decodeInto(cinfo, errors, reinterpret_cast<const unsigned char*>(bytes.data()),
                                   static_cast<unsigned long>(bytes.size()), maxSide, picture);
    jpeg_destroy_decompress(&cinfo);
    if (outcome == 2) {
        result.error = QStringLiteral("picture size outside 1..%1").arg(maxSide);
    } else if (outcome == 1 || errors.base.num_warnings > 0) {
        result.error = QString::fromLatin1(errors.lastMessage);
    } else {
        result.picture = std::move(picture);
    }
    return result;
}

bool looksLikeJpeg(QByteArrayView firstBytes) {
    return firstBytes.size() >= 2 && static_cast<unsigned char>(firstBytes[0]) == 0xFF &&
           static_cast<unsigned char>(firstBytes[1]) == 0xD8;
}

}  // namespace foundation::util
