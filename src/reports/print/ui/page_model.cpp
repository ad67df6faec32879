/*
 * Turns a page model into plain text, one line per drawing item, by finding out which type the
 * variant holds and formatting its fields. dumpPageModel walks the pages in order, then the
 * headers and the footers; itemLine picks the format for a page item, and textLine serves page
 * texts as well as header and footer lines. Small helpers spell colours, pens, backgrounds and
 * rectangles, so that a value reads the same wherever it occurs. The model is only read.
 */
#include "reports/print/ui/page_model.h"

namespace reports::print {
namespace {

// COLORREF keeps red in the lowest byte, so the bytes change places for #rrggbb: 0x00FF8000 has r
// 0x00, g 0x80 and b 0xFF and becomes "#0080ff". Padding to six digits keeps the leading zeros.
QString colorText(ColorRef c) {
    const unsigned r = c & 0xFF;
    const unsigned g = (c >> 8) & 0xFF;
    const unsigned b = (c >> 16) & 0xFF;
    return QStringLiteral("#%1").arg((r << 16) | (g << 8) | b, 6, 16, QLatin1Char('0'));
}

QString penText(const PenSpec& pen) {
    // Indexed by the numeric value of PenStyle, so the order has to follow the enum; a style
    // outside 0 to 6 would read past the array.
    static const char* const kStyles[] = {"solid",      "dash",  "dot",        "dashdot",
                                          "dashdotdot", "clear", "insideframe"};
    return QStringLiteral("pen %1 %2 %3")
        .arg(pen.width)
        .arg(QLatin1String(kStyles[static_cast<int>(pen.style)]), colorText(pen.color));
}

QString backgroundText(const Background& b) {
    return b.opaque ? QStringLiteral("bkg ") + colorText(b.color) : QStringLiteral("bkg -");
}

QString textLine(const QString& prefix, const TextItem& t) {
    static const char* const kAligns[] = {"left", "right", "center", "justified"};
    QString style;
    if (t.font.bold)
        style += QStringLiteral(" bold");
    if (t.font.italic)
        style += QStringLiteral(" italic");
    if (t.font.underline)
        style += QStringLiteral(" underline");
    if (t.font.strikeOut)
        style += QStringLiteral(" strikeout");
    // The style words bring their own leading space and follow the size directly: size 9 with bold
    // gives "9 bold". The text is filled in by the last arg call, which replaces its placeholders
    // in one pass, so a "%1" inside the text is printed as it stands.
    return prefix + QStringLiteral(" TEXT %1 clip %2 %3 %4%5 %6 %7 %8 frame %9 '%10'")
                        .arg(rectText(t.box), rectText(t.clip), t.font.name)
                        .arg(t.font.size)
                        .arg(style, QLatin1String(kAligns[static_cast<int>(t.align)]), colorText(t.color),
                             backgroundText(t.background), t.frame ? penText(*t.frame) : QStringLiteral("-"),
                             t.text);
}

QString itemLine(const QString& prefix, const PageItem& item) {
    if (const auto* t = std::get_if<TextItem>(&item)) {
        return textLine(prefix, *t);
    }
    if (const auto* l = std::get_if<LineItem>(&item)) {
        return prefix + QStringLiteral(" LINE %1,%2-%3,%4 %5")
                            .arg(l->from.x())
                            .arg(l->from.y())
                            .arg(l->to.x())
                            .arg(l->to.y())
                            .arg(penText(l->pen));
    }
    if (const auto* p = std::get_if<PolylineItem>(&item)) {
        QString line = prefix + QStringLiteral(" POLY %1").arg(p->points.size());
        for (const QPoint& pt : p->points) {
            line += QStringLiteral(" %1,%2").arg(pt.x()).arg(pt.y());
        }
        return line + QLatin1Char(' ') + penText(p->pen);
    }
    if (const auto* p = std::get_if<PictureItem>(&item)) {
        return prefix + QStringLiteral(" PICT %1 '%2'").arg(rectText(p->rect), p->file);
    }
    if (const auto* d = std::get_if<DrawingItem>(&item)) {
        // The right and bottom edges are computed because QRect::right() is inclusive: a source
        // 400 wide from 0 has to read 400 here, not 399.
        const UnitRect from{d->source.left(), d->source.top(), d->source.left() + d->source.width(),
                            d->source.top() + d->source.height()};
        return prefix + QStringLiteral(" DRAW %1 from %2").arg(rectText(d->rect), rectText(from));
    }
    // The five other types have returned by now. A type added to PageItem needs its own branch
    // above, otherwise std::get throws here.
    const auto& b = std::get<BoxItem>(item);
    return prefix + QStringLiteral(" BOX %1 %2 %3 hatch %4")
                        .arg(rectText(b.rect), b.pen ? penText(*b.pen) : QStringLiteral("pen -"),
                             backgroundText(b.background),
                             b.hatch.style < 0
                                 ? QStringLiteral("-")
                                 : QStringLiteral("%1 %2").arg(b.hatch.style).arg(colorText(b.hatch.color)));
}

}  // namespace

QString rectText(const UnitRect& r) {
    return QStringLiteral("%1,%2-%3,%4").arg(r.left).arg(r.top).arg(r.right).arg(r.bottom);
}

QStringList dumpPageModel(const PageModel& model) {
    QStringList lines;
    for (std::size_t p = 0; p < model.pages.size(); ++p) {
        const QString prefix = QStringLiteral("p%1").arg(p + 1);
        for (const PageItem& item : model.pages[p].items) {
            lines << itemLine(prefix, item);
        }
    }
    for (const TextItem& h : model.headers) {
        lines << textLine(QStringLiteral("H"), h);
    }
    for (const TextItem& f : model.footers) {
        lines << textLine(QStringLiteral("F"), f);
    }
    return lines;
}

}  // namespace reports::print
