/*
 * Draws an axis that is already laid out, lines first and labels after them, on a QPainter if one
 * is given and otherwise on the print document from MyVPE(). TargetMetrics chooses its target the
 * same way, so text is measured in the font that target currently has. With neither target,
 * measuring gives 0 and painting does nothing.
 */
#include "diagrams/ui/axis_painting.h"
#include "foundation/util/colorref.h"

#include "reports/print/ui/my_vpe.h"

#include <QFontMetrics>
#include <QPainter>

using reports::print::MyVPE;

namespace diagrams::ui {

namespace {

using foundation::util::fromColorRef;

}  // namespace

int TargetMetrics::textWidth(const QString& text) const {
    if (painter_ != nullptr) {
        return painter_->fontMetrics().horizontalAdvance(text);
    }
    return MyVPE() != nullptr ? MyVPE()->TextWidth(text) : 0;
}

int TargetMetrics::textHeight(const QString& text) const {
    if (painter_ != nullptr) {
        return painter_->fontMetrics().height();
    }
    return MyVPE() != nullptr ? MyVPE()->TextHeight(text) : 0;
}

int TargetMetrics::labelHeight() const {
    return textHeight(QStringLiteral("EqWg"));
}

void paintAxis(QPainter* painter, const AxisDrawing& d, const GridPen& grid) {
    if (painter != nullptr) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setBackgroundMode(Qt::TransparentMode);
        for (const AxisLine& l : d.lines) {
            if (l.kind == AxisLine::Kind::Grid) {
                // Width 0 is a cosmetic pen, one pixel wide under any painter scaling. The grid
                // argument counts only here; the print branch draws grid lines dotted in colour 0.
                QPen pen(grid.colour, 0, grid.style);
                painter->setPen(pen);
            } else {
                painter->setPen(QPen(fromColorRef(l.colour), 0));
            }
            painter->drawLine(l.x1, l.y1, l.x2, l.y2);
        }
        const QFontMetrics fm = painter->fontMetrics();
        for (const AxisLabel& t : d.labels) {
            painter->setPen(fromColorRef(t.colour));
            const int w = fm.horizontalAdvance(t.text);
            const int h = fm.height();
            // TopCentre hangs the text centred below the point; otherwise it ends at the point,
            // centred vertically. For point (100, 50) and a text 30 by 12, the box starts at (85,
            // 50) or at (70, 44).
            const QRect box = t.anchor == AxisLabel::Anchor::TopCentre
                                  ? QRect(t.x - w / 2, t.y, w + 1, h)
                                  : QRect(t.x - w, t.y - h / 2, w + 1, h);
            painter->drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, t.text);
        }
        painter->restore();
        return;
    }
    auto* doc = MyVPE();
    if (doc == nullptr) {
        return;
    }
    for (const AxisLine& l : d.lines) {
        doc->Pen.setWidth(1);
        if (l.kind == AxisLine::Kind::Grid) {
            doc->Pen.setColor(0);
            doc->Pen.setStyle(reports::print::PenStyle::Dot);
        } else {
            doc->Pen.setColor(l.colour);
            doc->Pen.setStyle(reports::print::PenStyle::Solid);
        }
        doc->Line(l.x1, l.y1, l.x2, l.y2);
    }
    doc->Pen.setStyle(reports::print::PenStyle::Solid);
    for (const AxisLabel& t : d.labels) {
        doc->Font.setColor(t.colour);
        const int w = doc->TextWidth(t.text);
        const int h = doc->TextHeight(t.text);
        if (t.anchor == AxisLabel::Anchor::TopCentre) {
            doc->TextOut(t.x - w / 2, t.y, t.text);
        } else {
            doc->TextOut(t.x - w, t.y - h / 2, t.text);
        }
    }
    // The document outlives this call and nothing restores its state, so the text colour is set
    // back to 0 by hand; the pen keeps the last line's colour.
    doc->Font.setColor(0);
}

}  // namespace diagrams::ui
