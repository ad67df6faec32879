#pragma once
// Drawing one cell of a table printout into the document: a framed box with its text a little inside
// the frame, only the frame when there is no text; coloured text on a document without colours goes on
// a light grey box, so that it stays marked on paper. Main thread only.

#include "reports/print/cell_box.h"
#include "reports/print/ui/my_vpe.h"

#include <QString>

namespace reports::print {

// The document's font becomes Arial of the size (bold when asked) in the colour.
void setPrintFont(tMyVPE& doc, int size, bool bold, ColorRef color = kBlack);
// A black pen of the width.
void setPrintPen(tMyVPE& doc, int width);

// The distance of a cell's text from the left and right of its frame (0.1 mm).
inline constexpr int kCellTextInset = 10;

void printCell(tMyVPE& doc, const CellBox& box, const QString& text, TextAlign align, ColorRef color,
               bool bold, int fontSize);

}  // namespace reports::print
