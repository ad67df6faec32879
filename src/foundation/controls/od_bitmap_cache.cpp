/*
 * Keeps one decoded copy of each distinct bitmap for all the backgrounds that use it. Add finds or
 * creates the entry and counts the user and its shades; shaded and transparent build their pixmaps
 * on first request; Delete undoes the counts and frees what nobody uses. A pointer from Add stays
 * usable until its matching Delete.
 */
#include "foundation/controls/od_bitmap_cache.h"

#include <algorithm>
#include <cstdlib>

namespace foundation::controls {

namespace {

// Integer multiply-divide to the nearest value, limited to 255.
int shadeComponent(int c, int shade) {
    // Adding 50 before dividing rounds to nearest: 3 at 50 percent gives 200 / 100 = 2, and 200 at
    // 150 percent gives 300, cut to 255.
    return std::min(255, (c * shade + 50) / 100);
}

QRgb shadeColour(QRgb c, int shade) {
    return qRgb(shadeComponent(qRed(c), shade), shadeComponent(qGreen(c), shade), shadeComponent(qBlue(c), shade));
}

}  // namespace

TODBackgroundBitmap::TODBackgroundBitmap(QByteArray bytes, BitmapFileInfo info)
    : bytes_(std::move(bytes)), info_(std::move(info)) {}

QSize TODBackgroundBitmap::size() const {
    return QSize(info_.width, std::abs(info_.height));
}

// Turns the file's pixel rows into a 32-bit image. The shade affects 8-bit and 24-bit bitmaps
// only; other depths come out at full brightness, which is why shaded refuses to build them at
// other shades.
QImage TODBackgroundBitmap::decode(int shade) const {
    const int w = info_.width, h = std::abs(info_.height);
    const bool bottomUp = info_.height > 0;
    const auto* pixels = reinterpret_cast<const unsigned char*>(bytes_.constData()) + info_.pixelOffset;
    std::vector<QRgb> palette = info_.palette;
    // Shading the palette once saves doing it for each pixel.
    if (info_.bitsPerPixel == 8) {
        for (QRgb& c : palette) {
            c = shadeColour(c, shade);
        }
    }
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        // A positive height means the last row is stored first, so output row 0 of a 10-row bitmap
        // reads stored row 9.
        const unsigned char* row = pixels + info_.rowBytes * (bottomUp ? h - 1 - y : y);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            QRgb c = 0;
            switch (info_.bitsPerPixel) {
                case 1:
                case 4:
                case 8: {
                    const int bpp = info_.bitsPerPixel;
                    const int bit = x * bpp;
                    // The leftmost pixel sits in the highest bits: with 4 bits, x = 3 starts at
                    // bit 12, so byte 1 is shifted by 0 and its low half is the index.
                    const int index = (row[bit / 8] >> (8 - bpp - bit % 8)) & ((1 << bpp) - 1);
                    // An index past the end of a short palette becomes black instead of reading
                    // beyond it.
                    c = index < static_cast<int>(palette.size()) ? palette[static_cast<std::size_t>(index)] : 0;
                    break;
                }
                case 16: {
                    // Low byte first, five bits a colour; 31 scales to 255 and 16 to 131.
                    const int v = row[2 * x] | (row[2 * x + 1] << 8);
                    c = qRgb(((v >> 10) & 31) * 255 / 31, ((v >> 5) & 31) * 255 / 31, (v & 31) * 255 / 31);
                    break;
                }
                case 24:
                    // Pixels are stored blue, green, red, hence the reversed offsets.
                    c = qRgb(shadeComponent(row[3 * x + 2], shade), shadeComponent(row[3 * x + 1], shade),
                             shadeComponent(row[3 * x], shade));
                    break;
                default:
                    c = qRgb(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
                    break;
            }
            out[x] = c;
        }
    }
    return image;
}

// Returns a null pixmap for a shade no user registered or one this colour depth cannot show;
// callers must test for it.
const QPixmap& TODBackgroundBitmap::shaded(int shade) {
    static const QPixmap none;
    auto it = shades_.find(shade);
    if (it == shades_.end()) {
        return none;
    }
    if (!it->second.built) {
        // Set whether or not an image results, so a shade that cannot be built is not tried again
        // at every paint.
        it->second.built = true;
        if (shade == 100 || info_.bitsPerPixel == 8 || info_.bitsPerPixel == 24) {
            it->second.image = QPixmap::fromImage(decode(shade));
        }
    }
    return it->second.image;
}

const QPixmap& TODBackgroundBitmap::transparent() {
    if (!transparentBuilt_) {
        transparentBuilt_ = true;
        QImage image = decode(100).convertToFormat(QImage::Format_ARGB32);
        // The bottom-left pixel names the see-through colour, and every pixel equal to it gets
        // alpha 0. The conversion above is needed because the decoded format has no alpha channel.
        const QRgb key = image.pixel(0, image.height() - 1);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if (line[x] == key) {
                    line[x] = 0;
                }
            }
        }
        transparent_ = QPixmap::fromImage(image);
    }
    return transparent_;
}

TODBackgroundBitmaps& TODBackgroundBitmaps::instance() {
    static TODBackgroundBitmaps cache;
    return cache;
}

TODBackgroundBitmap* TODBackgroundBitmaps::Add(const QByteArray& bytes, const std::vector<int>& shades) {
    if (bytes.isEmpty()) {
        return nullptr;
    }
    TODBackgroundBitmap* entry = nullptr;
    for (const auto& e : entries_) {
        if (e->bytes() == bytes) {
            entry = e.get();
            break;
        }
    }
    if (!entry) {
        // The file is read before anything is stored, so a bitmap that throws leaves the cache
        // unchanged. Holding entries by pointer keeps their addresses fixed while entries_ grows.
        entries_.push_back(std::make_unique<TODBackgroundBitmap>(bytes, readBitmapFile(bytes)));
        entry = entries_.back().get();
    }
    ++entry->useCount_;
    for (int s : shades) {
        // Shade 0 is never registered, so shaded(0) yields no image. A shade listed twice counts
        // twice here and is taken off twice in Delete.
        if (s != 0) {
            ++entry->shades_[s].refs;
        }
    }
    return entry;
}

void TODBackgroundBitmaps::Delete(TODBackgroundBitmap* entry, const std::vector<int>& shades) {
    if (!entry) {
        return;
    }
    for (int s : shades) {
        auto it = entry->shades_.find(s);
        if (s != 0 && it != entry->shades_.end() && --it->second.refs <= 0) {
            // Drops this shade's pixmap with its last user, even while others keep the entry for
            // different shades.
            entry->shades_.erase(it);
        }
    }
    // The last user's release destroys the entry, so its pointer must not be used afterwards.
    if (--entry->useCount_ <= 0) {
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                      [entry](const auto& e) { return e.get() == entry; }),
                       entries_.end());
    }
}

}  // namespace foundation::controls
