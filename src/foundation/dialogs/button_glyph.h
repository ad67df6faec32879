#pragma once
// The glyph of a flat button: its strip of up to four images (up, disabled, down, exclusive) and the
// images built from it for the face colour. Built images live in image lists shared by every glyph
// of the same cell size through one program-wide cache; an image identical to one a list already
// holds shares that image's slot, so buttons of one stock kind and colour keep one image each state.

#include <QColor>
#include <QImage>
#include <QPalette>
#include <QSize>

#include <array>
#include <memory>
#include <vector>

namespace foundation::dialogs {

// Images of one cell size. A slot is used while any glyph holds it; a new image takes the first
// free slot, or a new one at the end.
class TGlyphList {
public:
    explicit TGlyphList(QSize cell) : cell_(cell) {}
    QSize cellSize() const { return cell_; }
    // The slot of image: the slot of an identical image already held, or a free one.
    int Add(const QImage& image);
    // One holder of the slot less; the slot is free when none is left.
    void Delete(int index);
    const QImage& Image(int index) const { return images_[static_cast<std::size_t>(index)]; }
    // Used slots, and all slots.
    int Count() const { return count_; }
    int Slots() const { return static_cast<int>(images_.size()); }

private:
    QSize cell_;
    std::vector<QImage> images_;
    std::vector<int> holders_;  // 0 = free slot
    int count_ = 0;
};

// The program-wide lists, made with the first glyph and freed with the last list.
class TGlyphCache {
public:
    // The cache, or none while no glyph has made it.
    static TGlyphCache* Instance();
    // The last added list of that cell size, or a new one.
    TGlyphList* GetList(QSize cell);
    // Frees list when it has no used slot left.
    void ReturnList(TGlyphList* list);
    bool Empty() const { return lists_.empty(); }
    int ListCount() const { return static_cast<int>(lists_.size()); }

private:
    friend class TButtonGlyph;
    static TGlyphCache& acquire();
    static void releaseWhenEmpty();
    std::vector<std::unique_ptr<TGlyphList>> lists_;
};

class TButtonGlyph {
public:
    enum State { gsUp = 0, gsDisabled = 1, gsDown = 2, gsExclusive = 3 };

    TButtonGlyph();
    ~TButtonGlyph();
    TButtonGlyph(const TButtonGlyph&) = delete;
    TButtonGlyph& operator=(const TButtonGlyph&) = delete;

    const QImage& Glyph() const { return strip_; }
    // Copies the strip; its bottom-left pixel becomes the transparent colour, and a strip whose width
    // is a whole multiple (below 5) of its height tells the number of images.
    void SetGlyph(const QImage& strip);
    int NumGlyphs() const { return numGlyphs_; }
    // 0 is ignored, above 4 becomes 4; a change drops the built images.
    void SetNumGlyphs(int n);
    QColor TransparentColour() const { return transparent_; }
    QSize CellSize() const;

    // The image of state for the face colour (highlight and shadow from palette), built on first use
    // and then taken from the shared list; null without a strip.
    QImage Image(State state, const QColor& face, const QPalette& palette);
    // Gives the built images back to the list.
    void Invalidate();
    // The shared list and the slot of a state (-1 = not built), for the tests.
    const TGlyphList* List() const { return list_; }
    int Slot(State state) const { return indexes_[state]; }

private:
    QImage build(State state, const QColor& face, const QPalette& palette) const;

    QImage strip_;
    int numGlyphs_ = 1;
    QColor transparent_ = QColor(128, 128, 0);
    std::array<int, 4> indexes_{-1, -1, -1, -1};
    TGlyphList* list_ = nullptr;
    QColor builtFor_;
};

}  // namespace foundation::dialogs
