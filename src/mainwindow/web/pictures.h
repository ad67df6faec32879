#pragma once
// The picture documents of the web pages: which picture a document names ("~n.jpg" diagram n,
// "~nthumb.jpg" its thumbnail, a name with "values" the value list), the thumbnail's size and
// resize, and writing the JPEG file so that a pool thread that sends the previous version at the
// same time always sends a whole picture.

#include <QByteArray>
#include <QSize>
#include <QString>

#include <cstdint>
#include <vector>

namespace mainwindow::web {

enum class PictureKind { None, Diagram, Thumbnail, ValueList };

struct PictureDocument {
    PictureKind kind = PictureKind::None;
    int number = -1;  // diagram n, counted from 1
};

// By the file-name part of path. A diagram number that is no number (also one beyond 32 bits) or a
// name that is none of the above paints nothing.
PictureDocument classifyPicture(const QString& path);

// 100 pixels high, the width in proportion (rounded).
QSize thumbnailSize(QSize size);

// 8-bit RGB pixels, rows top first, without padding.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

// Separable Lanczos-3 resize (horizontal pass, then vertical), the filter widened by the
// reduction factor when shrinking, pixels beyond an edge mirrored, each channel rounded and clamped.
RgbPicture resizeLanczos3(const RgbPicture& source, int width, int height);

// Writes the bytes to a temporary file in path's folder and renames it over path (a symbolic link
// named path is replaced, not followed). False, with the old file untouched, when that fails.
bool writePictureFile(const QString& path, const QByteArray& bytes);

}  // namespace mainwindow::web
