/*
 * Turns a strip of button pictures into finished images for a state and face colour, and shares
 * them between buttons. TButtonGlyph cuts and recolours a cell on first request, hands it to a
 * TGlyphList that counts its holders, and remembers the slot; later requests read that slot. The
 * lists belong to one cache, which acquire creates and a glyph's destructor frees once no list is
 * left. A new strip, image count or face colour gives the held slots back before others are taken.
 */
#include "foundation/dialogs/button_glyph.h"

#include <algorithm>

namespace foundation::dialogs {

namespace {

// Being local, the static exists from the first call on, whichever code comes first; the pointer
// stays null until acquire fills it.
std::unique_ptr<TGlyphCache>& cacheInstance() {
    static std::unique_ptr<TGlyphCache> cache;
    return cache;
}

// Colour where the mask image (white = set) is set, the mask moved by offset.
void paintMask(QImage& target, const QImage& mask, QPoint offset, const QColor& colour) {
    for (int y = 0; y < mask.height(); ++y) {
        for (int x = 0; x < mask.width(); ++x) {
            const int tx = x + offset.x(), ty = y + offset.y();
            // The test covers the right and bottom edges, so offset must not be negative. With a
            // mask as large as the target and offset (1, 1), the mask's last row and column fall
            // outside and are dropped.
            if (tx < target.width() && ty < target.height() && mask.pixelColor(x, y) == Qt::white) {
                target.setPixelColor(tx, ty, colour);
            }
        }
    }
}

}  // namespace

int TGlyphList::Add(const QImage& image) {
    for (std::size_t i = 0; i < images_.size(); ++i) {
        if (holders_[i] > 0 && images_[i] == image) {
            ++holders_[i];
            return static_cast<int>(i);
        }
    }
    // images_ and holders_ run in parallel. With holders {2, 0, 1} a new image goes to slot 1 and
    // count_ rises from 2 to 3; without a zero both vectors grow by one.
    const auto free = std::find(holders_.begin(), holders_.end(), 0);
    const auto slot = static_cast<std::size_t>(free - holders_.begin());
    if (free == holders_.end()) {
        images_.push_back(image);
        holders_.push_back(1);
    } else {
        images_[slot] = image;
        holders_[slot] = 1;
    }
    ++count_;
    return static_cast<int>(slot);
}

void TGlyphList::Delete(int index) {
    if (index < 0 || index >= Slots()) {
        return;
    }
    const auto i = static_cast<std::size_t>(index);
    // A freed slot is emptied but not erased, because glyphs still keep the indexes of the slots
    // behind it.
    if (holders_[i] > 0 && --holders_[i] == 0) {
        images_[i] = QImage();
        --count_;
    }
}

TGlyphCache* TGlyphCache::Instance() {
    return cacheInstance().get();
}

TGlyphCache& TGlyphCache::acquire() {
    auto& cache = cacheInstance();
    if (!cache) {
        cache = std::make_unique<TGlyphCache>();
    }
    return *cache;
}

void TGlyphCache::releaseWhenEmpty() {
    auto& cache = cacheInstance();
    if (cache && cache->Empty()) {
        cache.reset();
    }
}

TGlyphList* TGlyphCache::GetList(QSize cell) {
    for (auto it = lists_.rbegin(); it != lists_.rend(); ++it) {
        if ((*it)->cellSize() == cell) {
            return it->get();
        }
    }
    // The list sits behind its own pointer, so the address a glyph keeps stays valid when the
    // vector grows.
    lists_.push_back(std::make_unique<TGlyphList>(cell));
    return lists_.back().get();
}

void TGlyphCache::ReturnList(TGlyphList* list) {
    if (list && list->Count() == 0) {
        std::erase_if(lists_, [list](const std::unique_ptr<TGlyphList>& l) { return l.get() == list; });
    }
}

TButtonGlyph::TButtonGlyph() {
    TGlyphCache::acquire();
}

TButtonGlyph::~TButtonGlyph() {
    Invalidate();
    TGlyphCache::releaseWhenEmpty();
}

void TButtonGlyph::SetGlyph(const QImage& strip) {
    Invalidate();
    // build writes arbitrary colours with setPixelColor, which does not work on an indexed image.
    strip_ = strip.convertToFormat(QImage::Format_ARGB32);
    if (strip_.height() > 0) {
        transparent_ = strip_.pixelColor(0, strip_.height() - 1);
        // A 64x16 strip gives 4 images; 80x16 would give 5 and counts as one. A 40x16 strip is no
        // whole multiple and leaves the former number standing.
        if (strip_.width() % strip_.height() == 0) {
            const int n = strip_.width() / strip_.height();
            numGlyphs_ = n < 5 ? n : 1;
        }
    }
}

void TButtonGlyph::SetNumGlyphs(int n) {
    if (n == 0) {
        return;
    }
    n = std::min(n, 4);
    if (n != numGlyphs_) {
        numGlyphs_ = n;
        Invalidate();
    }
}

QSize TButtonGlyph::CellSize() const {
    // The division drops a remainder: 50 pixels for 4 images make cells 12 wide, and the last 2
    // columns go unused.
    return strip_.isNull() || numGlyphs_ < 1 ? QSize() : QSize(strip_.width() / numGlyphs_, strip_.height());
}

void TButtonGlyph::Invalidate() {
    if (!list_) {
        return;
    }
    // The slots must go back first, since ReturnList frees the list only when no slot is in use.
    // States not built hold -1, which Delete ignores.
    for (int& index : indexes_) {
        list_->Delete(index);
        index = -1;
    }
    if (TGlyphCache* cache = TGlyphCache::Instance()) {
        cache->ReturnList(list_);
    }
    list_ = nullptr;
}

QImage TButtonGlyph::Image(State state, const QColor& face, const QPalette& palette) {
    if (strip_.isNull() || numGlyphs_ < 1) {
        return {};
    }
    // Built images have the old face colour in their pixels, so they cannot serve a new one.
    if (builtFor_ != face) {
        Invalidate();
        builtFor_ = face;
    }
    if (state == gsDown && numGlyphs_ < 3) {
        state = gsUp;
    }
    if (!list_) {
        // This uses acquire, not Instance, because the cache may have been freed by another
        // glyph's destructor while this glyph held no list.
        list_ = TGlyphCache::acquire().GetList(CellSize());
    }
    int& index = indexes_[state];
    if (index < 0) {
        index = list_->Add(build(state, face, palette));
    }
    return list_->Image(index);
}

QImage TButtonGlyph::build(State state, const QColor& face, const QPalette& pal) const {
    const QSize cellSize = CellSize();
    // State 2 of a 64x16 strip with 4 images is copied from x = 32; a state beyond the strip's
    // images takes the first one.
    const int cell = state < numGlyphs_ ? state : 0;
    QImage image = strip_.copy(cell * cellSize.width(), 0, cellSize.width(), cellSize.height());
    if (state == gsDisabled && numGlyphs_ == 1) {
        // An embossed shape: highlight one pixel right and down of the dark pixels, shadow on them.
        QImage mask(image.size(), QImage::Format_ARGB32);
        mask.fill(Qt::black);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c != transparent_ && qGray(c.rgb()) < 128) {
                    mask.setPixelColor(x, y, Qt::white);
                }
            }
        }
        image.fill(face);
        // The shadow is painted second so that it wins where the shifted highlight overlaps the
        // shape.
        paintMask(image, mask, QPoint(1, 1), pal.color(QPalette::Light));
        paintMask(image, mask, QPoint(0, 0), pal.color(QPalette::Dark));
    } else if (state == gsDisabled) {
        // The strip's disabled image: white becomes highlight, gray shadow, transparent the face.
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c == QColor(Qt::white)) {
                    image.setPixelColor(x, y, pal.color(QPalette::Light));
                } else if (c == QColor(128, 128, 128)) {
                    image.setPixelColor(x, y, pal.color(QPalette::Dark));
                } else if (c == transparent_) {
                    image.setPixelColor(x, y, face);
                }
            }
        }
    } else if (state != gsExclusive) {
        // The exclusive state skips this fill and keeps the transparent colour in its pixels.
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelColor(x, y) == transparent_) {
                    image.setPixelColor(x, y, face);
                }
            }
        }
    }
    return image;
}

}  // namespace foundation::dialogs
