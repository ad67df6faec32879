#pragma once
// The program-wide cache of background bitmaps: byte-identical bitmaps share one entry, and each
// entry keeps one image per shade (brightness in percent), built once and counted by its users.

#include "foundation/controls/bitmap_file.h"

#include <QImage>
#include <QPixmap>

#include <map>
#include <memory>
#include <vector>

namespace foundation::controls {

class TODBackgroundBitmap {
public:
    TODBackgroundBitmap(QByteArray bytes, BitmapFileInfo info);

    const QByteArray& bytes() const { return bytes_; }
    int bitsPerPixel() const { return info_.bitsPerPixel; }
    QSize size() const;
    int useCount() const { return useCount_; }
    // The image at shade percent, or a null image when the shade has no image (a shade other than
    // 100 of a bitmap that is neither 8 nor 24 bits per pixel).
    const QPixmap& shaded(int shade);
    // The 100 % image with the transparent colour (its bottom-left pixel) see-through.
    const QPixmap& transparent();
    bool hasShade(int shade) const { return shades_.count(shade) != 0; }

private:
    friend class TODBackgroundBitmaps;
    QImage decode(int shade) const;

    struct ShadeItem {
        QPixmap image;
        bool built = false;
        int refs = 0;
    };
    QByteArray bytes_;
    BitmapFileInfo info_;
    std::map<int, ShadeItem> shades_;
    QPixmap transparent_;
    bool transparentBuilt_ = false;
    int useCount_ = 0;
};

class TODBackgroundBitmaps {
public:
    static TODBackgroundBitmaps& instance();

    // The entry of bytes (shared with any byte-identical bitmap), its use count and the shades'
    // counts raised; null for no bytes. Throws TBitmapError for a damaged bitmap.
    TODBackgroundBitmap* Add(const QByteArray& bytes, const std::vector<int>& shades);
    // Releases the shades and one use of entry; the entry goes with its last use.
    void Delete(TODBackgroundBitmap* entry, const std::vector<int>& shades);
    int Count() const { return static_cast<int>(entries_.size()); }

private:
    std::vector<std::unique_ptr<TODBackgroundBitmap>> entries_;
};

}  // namespace foundation::controls
