/*
 * Computes the top-left points of glyph and caption by working along one axis, the one on which
 * they sit side by side, and centring both on the other. Automatic margin and spacing are resolved
 * to pixels first, then the positions are counted from the glyph's edge.
 */
#include "foundation/dialogs/button_layout.h"

namespace foundation::dialogs {

ButtonPlacement CalcButtonLayout(const QRect& client, QSize glyph, QSize caption, TButtonLayout layout,
                                 int margin, int spacing, bool rightToLeft) {
    if (rightToLeft) {
        if (layout == TButtonLayout::blGlyphLeft) {
            layout = TButtonLayout::blGlyphRight;
        } else if (layout == TButtonLayout::blGlyphRight) {
            layout = TButtonLayout::blGlyphLeft;
        }
    }
    const QSize c = client.size();
    ButtonPlacement out;
    const bool horizontal = layout == TButtonLayout::blGlyphLeft || layout == TButtonLayout::blGlyphRight;
    if (horizontal) {
        out.glyph.setY((c.height() - glyph.height() + 1) / 2);
        out.caption.setY((c.height() - caption.height() + 1) / 2);
    } else {
        out.glyph.setX((c.width() - glyph.width() + 1) / 2);
        out.caption.setX((c.width() - caption.width() + 1) / 2);
    }
    // A lone glyph or caption needs no gap; this also replaces a spacing of -1, so margin -1 then
    // simply centres it.
    if (caption.isEmpty() || glyph.isEmpty()) {
        spacing = 0;
    }
    const int C = horizontal ? c.width() : c.height();
    const int G = horizontal ? glyph.width() : glyph.height();
    const int T = horizontal ? caption.width() : caption.height();
    if (margin == -1) {
        if (spacing == -1) {
            // With C = 100, G = 16 and T = 48 the three gaps are 12 each: glyph at 12, caption at
            // 40.
            margin = spacing = (C - G - T) / 3;
        } else {
            margin = (C - (G + spacing + T) + 1) / 2;
        }
    } else if (spacing == -1) {
        spacing = (C - (margin + G) - T) / 2;
    }
    int g = 0, t = 0;
    if (layout == TButtonLayout::blGlyphLeft || layout == TButtonLayout::blGlyphTop) {
        g = margin;
        t = margin + G + spacing;
    } else {
        // The margin counts from the far edge here: the same numbers give glyph 72 and caption 12.
        g = C - margin - G;
        t = g - spacing - T;
    }
    if (horizontal) {
        out.glyph.setX(g);
        out.caption.setX(t);
    } else {
        out.glyph.setY(g);
        out.caption.setY(t);
    }
    out.glyph += client.topLeft();
    out.caption += client.topLeft();
    return out;
}

}  // namespace foundation::dialogs
