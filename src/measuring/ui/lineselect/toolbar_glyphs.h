#pragma once
// The eight glyphs of the line list tool bar, drawn by the program itself (16 x 16, one image each,
// on olive, the colour the buttons show as transparent).

#include "measuring/ui/lineselect/vn_toolbar.h"

#include <QImage>

namespace measuring::lineselect {

QImage defaultToolbarGlyph(THeaderButtonVisibleOption button);

}  // namespace measuring::lineselect
