#include "measuring/ui/lineselect/list_glyphs.h"

namespace measuring::lineselect {

TCustomListGlyphs& TCustomListGlyphs::operator=(const TCustomListGlyphs& other) {
    if (&other == this)
        return *this;
    for (int i = 0; i < kToolbarButtonCount; ++i) {
        const auto button = static_cast<THeaderButtonVisibleOption>(i);
        // The count last: a new strip guesses its count from its shape.
        SetGlyph(button, other.Glyph(button));
        SetNumGlyphs(button, other.NumGlyphs(button));
    }
    return *this;
}

}  // namespace measuring::lineselect
