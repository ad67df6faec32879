#include "measuring/ui/lineselect/list_glyphs.h"

namespace measuring::lineselect {

TCustomListGlyphs& TCustomListGlyphs::operator=(const TCustomListGlyphs& other) {
    if (&other == this)
        return *this;
    for (int i = 0; i < kToolbarButtonCount; ++i) {
        const auto button = static_cast<THeaderButtonVisibleOption>(i);
        // The count first: a strip is cut into that many images when it is shown.
        SetNumGlyphs(button, other.NumGlyphs(button));
        SetGlyph(button, other.Glyph(button));
    }
    return *this;
}

}  // namespace measuring::lineselect
