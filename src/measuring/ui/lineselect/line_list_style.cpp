/*
 * Paints flat check boxes and flat column headings and passes everything else on to the base
 * style. Both overrides read the public fields checkImage and headerStyle at each paint call, so a
 * changed field shows only after a repaint, which the caller has to request. Colours and state
 * come from the style option.
 */
#include "measuring/ui/lineselect/line_list_style.h"

#include <QPainter>
#include <QPolygon>
#include <QStyleOption>

namespace measuring::lineselect {

namespace {

void drawFlatCheck(const QStyleOption& option, QPainter& painter) {
    // drawRect with a thin pen reaches one pixel beyond the width and height, so the box is made
    // one smaller to keep the frame inside the option's rectangle.
    const QRect box = option.rect.adjusted(0, 0, -1, -1);
    const QPalette& palette = option.palette;
    const bool enabled = option.state.testFlag(QStyle::State_Enabled);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(box, enabled ? palette.color(QPalette::Base) : palette.color(QPalette::Window));
    painter.setPen(palette.color(QPalette::Dark));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box);
    if (option.state.testFlag(QStyle::State_On)) {
        // A tick two pixels wide, from the left third down to the bottom third and up to the right.
        const int l = box.left() + 3, t = box.top() + 3, w = box.width() - 6, h = box.height() - 6;
        // For a 16 by 16 rectangle at the origin, l and t are 3 and w and h are 9: the tick runs
        // from (3,7) through (6,11) to (12,3).
        const QPolygon tick({QPoint(l, t + h / 2), QPoint(l + w / 3, t + h - 1), QPoint(l + w, t)});
        painter.setPen(
            QPen(palette.color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::Text), 2));
        painter.drawPolyline(tick);
    }
    painter.restore();
}

// Paints only the background of a heading; Qt draws its text and arrow as separate elements, which
// go to the base style.
void drawFlatHeading(const QStyleOption& option, QPainter& painter) {
    const QRect r = option.rect;
    const QPalette& palette = option.palette;
    painter.save();
    painter.fillRect(r, palette.color(QPalette::Button));
    if (option.state.testFlag(QStyle::State_Sunken)) {
        painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), palette.color(QPalette::Dark));
        painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), palette.color(QPalette::Dark));
    }
    // The line at the right edge separates neighbouring headings.
    painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), palette.color(QPalette::Mid));
    painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), palette.color(QPalette::Mid));
    painter.restore();
}

}  // namespace

LineListStyle::LineListStyle() : QProxyStyle(nullptr) {}

void LineListStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const {
    // A null option or painter cannot be drawn with here and is left to the base style.
    if (element == PE_IndicatorItemViewItemCheck && checkImage == CheckImage::Flat && option && painter) {
        drawFlatCheck(*option, *painter);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void LineListStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const {
    if (element == CE_HeaderSection && headerStyle == HeaderStyle::FlatButtons && option && painter) {
        drawFlatHeading(*option, *painter);
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

}  // namespace measuring::lineselect
