#include "reports/print/ui/cell_box_drawing.h"

namespace reports::print {

void setPrintFont(tMyVPE& doc, int size, bool bold, ColorRef color) {
    doc.Font.setName(QStringLiteral("Arial"));
    doc.Font.setSize(size);
    doc.Font.setStyle(bold ? fsBold : 0);
    doc.Font.setColor(color);
}

void setPrintPen(tMyVPE& doc, int width) {
    doc.Pen.setWidth(width);
    doc.Pen.setColor(kBlack);
}

void printCell(tMyVPE& doc, const CellBox& b, const QString& text, TextAlign align, ColorRef color, bool bold,
               int fontSize) {
    if (text.isEmpty()) {
        doc.Rectangle(b.left, b.top, b.right, b.bottom);
        return;
    }
    setPrintFont(doc, fontSize, bold, color);
    // The frame first, then the text inside it: a right-aligned text next to a left-aligned one
    // would otherwise touch it at the shared edge and read as one word.
    if (!doc.UseColors && color != kBlack)
        doc.WriteBoxwBkg(b.left, b.top, b.right, b.bottom, QString());
    else
        doc.WriteBox(b.left, b.top, b.right, b.bottom, QString());
    doc.VPEngine.SetAlignment(align);
    doc.Write(b.left + kCellTextInset, b.top, b.right - kCellTextInset, b.bottom, text);
}

}  // namespace reports::print
