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
    doc.VPEngine.SetAlignment(align);
    if (!doc.UseColors && color != kBlack)
        doc.WriteBoxwBkg(b.left, b.top, b.right, b.bottom, text);
    else
        doc.WriteBox(b.left, b.top, b.right, b.bottom, text);
}

}  // namespace reports::print
