#pragma once
// Where a button puts its glyph and caption inside its face rectangle.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace foundation::dialogs {

enum class TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

struct ButtonPlacement {
    QPoint glyph;
    QPoint caption;
};

// client: the face rectangle; glyph, caption: their sizes ((0, 0) when missing). margin -1 centres;
// spacing -1 spreads evenly. Right-to-left swaps glyph left and right.
ButtonPlacement CalcButtonLayout(const QRect& client, QSize glyph, QSize caption, TButtonLayout layout,
                                 int margin, int spacing, bool rightToLeft = false);

}  // namespace foundation::dialogs
