/*
 * Paints the page model through QPainter in units of 0.1 mm, whatever the device's resolution. A
 * caller gives the device its sheet with setSheet, scales the painter once with scaleToUnits and
 * then calls renderPage for each page; renderDocument does the last two for a whole document.
 * renderPage hands each item to drawItem, which picks the drawing code by type, and then paints
 * the headers and footers over the page. Items are painted in the order they were added, so later
 * ones cover earlier ones.
 */
#include "reports/print/ui/page_renderer.h"

#include "foundation/util/colorref.h"
#include "reports/print/ui/text_layout.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPaintDevice>
#include <QPainter>
#include <QPicture>
#include <QRect>

#include <algorithm>

namespace reports::print {
namespace {

// Distance of hatch lines and their width, in 0.1 mm.
constexpr double kHatchSpacing = 15.0;
constexpr double kHatchWidth = 1.0;

QColor color(ColorRef c) {
    return foundation::util::fromColorRef(c);
}

// Built from width and height, so that it ends exactly at the right and bottom edges of the
// UnitRect.
QRectF rectF(const UnitRect& r) {
    return QRectF(r.left, r.top, r.width(), r.height());
}

// Builds the Qt pen with its width in painter units, so it relies on the scaling done by
// scaleToUnits. Flat caps matter for the dashed styles: square or round caps would lengthen each
// dash and eat into the gaps.
QPen qtPen(const PenSpec& spec) {
    QPen pen(color(spec.color));
    pen.setWidthF(spec.width);  // 0: the thinnest line of the device
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    // Dashes of about 2 mm: Qt counts dash lengths in pen widths.
    const double w = std::max(1, spec.width);
    // Dividing by the width keeps the pattern's length on paper the same for every pen of width 1
    // or more: at width 5 the dash is 4 pen widths and the gap 2, again 20 and 10 units. Width 0
    // counts as 1 to avoid a division by zero.
    const double dash = 20.0 / w;
    const double dot = 5.0 / w;
    const double gap = 10.0 / w;
    switch (spec.style) {
        case PenStyle::Dash:
            pen.setDashPattern({dash, gap});
            break;
        case PenStyle::Dot:
            pen.setDashPattern({dot, gap});
            break;
        case PenStyle::DashDot:
            pen.setDashPattern({dash, gap, dot, gap});
            break;
        case PenStyle::DashDotDot:
            pen.setDashPattern({dash, gap, dot, gap, dot, gap});
            break;
        case PenStyle::Clear:
            pen.setStyle(Qt::NoPen);
            break;
        case PenStyle::Solid:
        case PenStyle::InsideFrame:
            break;
    }
    return pen;
}

// Fills the rectangle with hatch lines whose ends may lie outside it; the clip cuts them off.
// Intersecting keeps a clip that is already set. The two cross styles, 4 and 5, switch on two
// directions each.
void drawHatch(QPainter& painter, const UnitRect& r, const Hatch& hatch) {
    if (hatch.style < 0 || hatch.style > 5) {
        return;
    }
    painter.save();
    painter.setClipRect(rectF(r), Qt::IntersectClip);
    painter.setPen(QPen(color(hatch.color), kHatchWidth));
    const bool horizontal = hatch.style == 0 || hatch.style == 4;
    const bool vertical = hatch.style == 1 || hatch.style == 4;
    const bool falling = hatch.style == 2 || hatch.style == 5;
    const bool rising = hatch.style == 3 || hatch.style == 5;
    if (horizontal) {
        // Starts half a spacing inside the edge: a box from 100 to 140 gets lines at 107.5, 122.5
        // and 137.5.
        for (double y = r.top + kHatchSpacing / 2; y < r.bottom; y += kHatchSpacing) {
            painter.drawLine(QPointF(r.left, y), QPointF(r.right, y));
        }
    }
    if (vertical) {
        for (double x = r.left + kHatchSpacing / 2; x < r.right; x += kHatchSpacing) {
            painter.drawLine(QPointF(x, r.top), QPointF(x, r.bottom));
        }
    }
    // Diagonals at 45 degrees, laid out from the rectangle's left edge over its whole height.
    const double h = r.height();
    // Each diagonal moves sideways by h over the full height, so the first one has to start h left
    // of the rectangle; otherwise the corner beside the left edge would stay empty. With left 0
    // and height 30 the starts are -30, -15, 0 and so on.
    for (double x = r.left - h; x < r.right; x += kHatchSpacing) {
        if (falling) {
            painter.drawLine(QPointF(x, r.top), QPointF(x + h, r.bottom));
        }
        if (rising) {
            painter.drawLine(QPointF(x, r.bottom), QPointF(x + h, r.top));
        }
    }
    painter.restore();
}

// Background and text are cut to the clip, while the text is laid out at the width of the box, so
// a cut text keeps its line breaks.
void drawText(QPainter& painter, const TextItem& t) {
    painter.save();
    painter.setClipRect(rectF(t.clip), Qt::IntersectClip);
    if (t.background.opaque) {
        painter.fillRect(rectF(t.box), color(t.background.color));
    }
    painter.setPen(color(t.color));
    TextBlock(t.text, t.font, t.box.width(), t.align).draw(painter, QPointF(t.box.left, t.box.top));
    painter.restore();
    // The frame follows the clip, the part that shows, and is drawn after restore() so that the
    // text's clip does not shave off the outer half of its stroke.
    if (t.frame && t.frame->visible()) {
        painter.save();
        painter.setPen(qtPen(*t.frame));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rectF(t.clip));
        painter.restore();
    }
}

void drawPicture(QPainter& painter, const PictureItem& p) {
    if (p.image.isNull() || p.rect.width() <= 0 || p.rect.height() <= 0) {
        return;
    }
    QSizeF size = QSizeF(p.image.size());
    // Fits the image into the rectangle and centres what is left over: 200 x 100 pixels in a
    // rectangle of 400 x 400 units become 400 x 200, moved down by 100.
    size.scale(p.rect.width(), p.rect.height(), Qt::KeepAspectRatio);
    const QRectF target(p.rect.left + (p.rect.width() - size.width()) / 2,
                        p.rect.top + (p.rect.height() - size.height()) / 2, size.width(), size.height());
    painter.drawImage(target, p.image);
}

void drawDrawing(QPainter& painter, const DrawingItem& d) {
    if (d.source.isEmpty() || d.rect.width() <= 0 || d.rect.height() <= 0) {
        return;
    }
    QSizeF size = QSizeF(d.source.size());
    size.scale(d.rect.width(), d.rect.height(), Qt::KeepAspectRatio);
    painter.save();
    // The painter applies these steps to the recording from the last to the first: the source's
    // corner moves to the origin, its pixels are scaled to the fitted size, and the result is
    // centred in the rectangle. A source of 200 x 100 in a rectangle of 400 x 300 is scaled by 2
    // and moved down by 50.
    painter.translate(d.rect.left + (d.rect.width() - size.width()) / 2,
                      d.rect.top + (d.rect.height() - size.height()) / 2);
    painter.scale(size.width() / d.source.width(), size.height() / d.source.height());
    painter.translate(-d.source.topLeft());
    // Set while the painter still counts in the recording's pixels, so it has to come before the
    // resolution scaling below.
    painter.setClipRect(d.source);
    // Playing a recording scales it from its resolution to the device's; the mapping above already
    // places its pixels, so that scaling is taken back.
    if (const QPaintDevice* device = painter.device();
        device && device->logicalDpiX() > 0 && device->logicalDpiY() > 0) {
        // A recording made at 96 dpi and played at 1200 dpi would grow by 12.5; scaling by 96 /
        // 1200 cancels that.
        painter.scale(double(d.picture.logicalDpiX()) / device->logicalDpiX(),
                      double(d.picture.logicalDpiY()) / device->logicalDpiY());
    }
    painter.drawPicture(0, 0, d.picture);
    painter.restore();
}

// Pens set here stay on the painter for the next item, so each branch sets the pen it needs;
// renderPage restores the caller's state at the end.
void drawItem(QPainter& painter, const PageItem& item) {
    if (const auto* t = std::get_if<TextItem>(&item)) {
        drawText(painter, *t);
    } else if (const auto* l = std::get_if<LineItem>(&item)) {
        painter.setPen(qtPen(l->pen));
        painter.drawLine(l->from, l->to);
    } else if (const auto* p = std::get_if<PolylineItem>(&item)) {
        if (p->points.size() >= 2) {
            painter.setPen(qtPen(p->pen));
            painter.drawPolyline(p->points.data(), static_cast<int>(p->points.size()));
        }
    } else if (const auto* picture = std::get_if<PictureItem>(&item)) {
        drawPicture(painter, *picture);
    } else if (const auto* drawing = std::get_if<DrawingItem>(&item)) {
        drawDrawing(painter, *drawing);
    } else {
        const auto& b = std::get<BoxItem>(item);
        // The order counts: the hatch lies on the background and the frame on both. The frame is
        // drawn without a brush, since a brush would fill over them.
        if (b.background.opaque) {
            painter.fillRect(rectF(b.rect), color(b.background.color));
        }
        drawHatch(painter, b.rect, b.hatch);
        if (b.pen && b.pen->visible()) {
            painter.setPen(qtPen(*b.pen));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(rectF(b.rect));
        }
    }
}

}  // namespace

void scaleToUnits(QPainter& painter, const QPaintDevice& device) {
    // An inch is 254 units, so at 300 dpi 254 units cover 300 pixels. The scale multiplies the
    // painter's present one, so it is applied once per painter.
    painter.scale(device.logicalDpiX() / 254.0, device.logicalDpiY() / 254.0);
}

void renderPage(QPainter& painter, const PageModel& model, int index) {
    if (index < 0 || index >= static_cast<int>(model.pages.size())) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const PageItem& item : model.pages[static_cast<std::size_t>(index)].items) {
        drawItem(painter, item);
    }
    for (const TextItem& h : model.headers) {
        drawText(painter, h);
    }
    for (const TextItem& f : model.footers) {
        drawText(painter, f);
    }
    painter.restore();
}

void setSheet(QPagedPaintDevice& device, const PageModel& model) {
    const int w = model.pageSize.width();
    const int h = model.pageSize.height();
    // QPageSize takes the sheet in portrait form, the short side first, and the layout turns it:
    // 2970 x 2100 units become 210 x 297 mm in landscape. The fuzzy match lets a size close to a
    // standard one be taken as that one.
    const QPageSize size(QSizeF(std::min(w, h) / 10.0, std::max(w, h) / 10.0), QPageSize::Millimeter,
                         QString(), QPageSize::FuzzyMatch);
    device.setPageLayout(QPageLayout(size, w > h ? QPageLayout::Landscape : QPageLayout::Portrait,
                                     QMarginsF(), QPageLayout::Millimeter, QMarginsF()));
}

bool renderDocument(QPagedPaintDevice& device, const PageModel& model) {
    QPainter painter;
    if (!painter.begin(&device)) {
        return false;
    }
    scaleToUnits(painter, device);
    for (int i = 0; i < static_cast<int>(model.pages.size()); ++i) {
        // begin() has opened the first page already, so a new one is asked for only from the
        // second page on. The painter's scale carries over from page to page.
        if (i > 0 && !device.newPage()) {
            painter.end();
            return false;
        }
        renderPage(painter, model, i);
    }
    return painter.end();
}

}  // namespace reports::print
