// Painting of the owner-drawn list view and its two drawing parts (row image, cell label).

#include "foundation/controls/od_list_view.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace foundation::controls {

namespace {

// A line from (x1, y1) to (x2, y2) without its end point, as the platform's line drawing does.
void lineTo(QPainter& p, int x1, int y1, int x2, int y2) {
    // Without its end point a zero-length line has no pixels left, but drawLine would still plot
    // one.
    if (x1 == x2 && y1 == y2) {
        return;
    }
    // Pulls the end back by one pixel towards the start, in either direction: a line from x 10 to
    // 14 covers 10 to 13, and one from 14 to 10 covers 14 to 11.
    const int ex = x2 - (x2 > x1 ? 1 : (x2 < x1 ? -1 : 0));
    const int ey = y2 - (y2 > y1 ? 1 : (y2 < y1 ? -1 : 0));
    // Only horizontal and vertical lines take the shortened end; a slanted line runs through to
    // (x2, y2), as a pixel off both axes would change its slope.
    if (x1 == x2 || y1 == y2) {
        p.drawLine(x1, y1, ex, ey);
    } else {
        p.drawLine(x1, y1, x2, y2);
    }
}

// Wraps the characters without copying them, so the string may be used only while the buffer
// behind text lives and stays unchanged.
QString view(QStringView text) {
    return QString::fromRawData(text.data(), text.size());
}

// Blanks after a text show nothing: a field padded to its stored length is drawn, fitted to its
// column and measured without them, so that the padding neither cuts it with "..." nor widens it.
QStringView withoutTrailingBlanks(QStringView text) {
    // Only the space character is cut, so "AB  " goes from length 4 to 2; a text of nothing but
    // spaces becomes empty, which drawCellText then skips.
    qsizetype length = text.size();
    while (length > 0 && text[length - 1] == u' ') {
        --length;
    }
    return text.left(length);
}

// A one-pixel pen draws a rectangle one pixel wider and higher than its QRect, hence the -1: a 100
// pixel wide r is outlined on its columns 0 to 99. With no brush the texts already painted inside
// stay visible.
void drawFocusRect(QPainter& p, const QRect& r, const QColor& colour) {
    QPen pen(colour, 1, Qt::DotLine);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

// Text in rect (already narrowed), one line, vertically centred, with the "..." rule.
void drawFitted(QPainter& p, QStringView text, const QRect& rect, TODAlignment align) {
    if (text.isEmpty() || rect.width() <= 0) {
        return;
    }
    // Measured with the painter's current font, which a font handler may have changed, and not
    // with the view's font.
    const QString fitted = TODCustomListView::fitText(text, rect.width(), p.fontMetrics());
    const int flags = Qt::TextSingleLine | Qt::AlignVCenter |
                      (align == TODAlignment::Right ? Qt::AlignRight : Qt::AlignLeft);
    p.save();
    // The clip matters when fitText had to keep one character that is wider than rect.
    // Intersecting keeps the row area's clip in force as well.
    p.setClipRect(rect, Qt::IntersectClip);
    p.drawText(rect, flags, fitted);
    p.restore();
}

// Draws the one image shared by all rows, in column 0 only, with 3 pixels free on either side.
// GetWidth must return exactly what Draw takes off the cell, because partsWidthBeforeLabel uses it
// to find where the highlight and the focus frame start.
class TLVImagePart : public TODDrawPart {
public:
    using TODDrawPart::TODDrawPart;
    void Draw(QPainter& p, int, int column, TODDrawItemState, QRect& cell) override {
        const QImage& image = view_.ItemImage();
        if (column != 0 || image.isNull()) {
            return;
        }
        // Saving the painter and clipping is needed only when the image with its margins is wider
        // than the cell.
        const bool clip = image.width() + 6 > cell.width();
        if (clip) {
            p.save();
            p.setClipRect(cell, Qt::IntersectClip);
        }
        p.drawImage(cell.left() + 3, cell.top() + cell.height() / 2 - image.height() / 2, image);
        if (clip) {
            p.restore();
        }
        // The left edge may pass the right one: a 16 pixel image takes 22 pixels, so a 17 pixel
        // cell ends up with width -5. The label part then draws nothing, since drawCellText
        // returns on a width of zero or less.
        cell.setLeft(cell.left() + image.width() + 6);
    }
    void MouseDown(Qt::MouseButton b, Qt::KeyboardModifiers s, bool dbl, QPoint pos, const QRect&) override {
        view_.BackgroundMouseDown(b, s, dbl, pos);
    }
    int GetWidth(int, int column) override {
        return column == 0 && !view_.ItemImage().isNull() ? view_.ItemImage().width() + 6 : 0;
    }
};

// Draws the column's text in whatever the earlier parts left of the cell and uses up the rest, so
// it has to be the last part.
class TLVLabelPart : public TODDrawPart {
public:
    using TODDrawPart::TODDrawPart;
    void Draw(QPainter& p, int row, int column, TODDrawItemState state, QRect& cell) override {
        p.setPen(view_.textPen(state & diSelected));
        // The font goes back to the view's own before each call, so that what the handler set for
        // one row does not carry over to the next. Without a handler the font set once in
        // PaintDetail holds for all cells.
        if (view_.OnSetFont) {
            p.setFont(view_.font());
            view_.raiseSetFont(p, row, state);
        }
        const TODColumnItem& col = view_.Columns().Items(column);
        view_.drawCellText(p, cellText(view_.Items().Strings(row), column), cell.adjusted(6, 0, -6, 0),
                           col.Alignment);
        cell.setLeft(cell.right() + 1);
    }
    void MouseDown(Qt::MouseButton b, Qt::KeyboardModifiers s, bool dbl, QPoint pos, const QRect&) override {
        view_.BackgroundMouseDown(b, s, dbl, pos);
    }
    int GetWidth(int row, int column) override { return view_.labelPartWidth(row, column); }
};

}  // namespace

// Drops characters from the end until the rest fits beside the dots. With 10 pixels a character,
// 12 for the dots and a room of 50, a text of 8 characters (80) leaves 38 for characters, so 3
// stay and the result is 42 wide.
TODCustomListView::Fit TODCustomListView::fitLength(QStringView text, int room,
                                                     const std::function<int(QStringView)>& width) {
    if (width(text) <= room) {
        return {text.size(), false};
    }
    room -= width(u"...");
    qsizetype len = text.size();
    // Stops at one character, so a text that is too long never vanishes altogether.
    while (len > 1 && width(text.left(len)) > room) {
        --len;
    }
    // If even that one character does not fit beside the dots, they are left out and the caller
    // has to clip.
    return {len, width(text.left(len)) <= room};
}

QString TODCustomListView::fitText(QStringView text, int room, const QFontMetrics& fm) {
    const Fit fit = fitLength(text, room, [&fm](QStringView t) {
        return fm.horizontalAdvance(view(t));
    });
    // A text without dots comes back as a view on the caller's characters, so they must outlive
    // the returned string; only the dotted form owns its own.
    return fit.dots ? text.left(fit.length).toString() + QStringLiteral("...") : view(text.left(fit.length));
}

void TODCustomListView::drawCellText(QPainter& p, QStringView text, const QRect& rect, TODAlignment align) {
    text = withoutTrailingBlanks(text);
    if (text.isEmpty() || rect.width() <= 0) {
        return;
    }
    if (OnSetFont) {
        // The handler may have changed the painter's font: the painter measures and draws.
        drawFitted(p, text, rect, align);
        return;
    }
    text_.setFont(font());
    const Fit fit = fitLength(text, rect.width(), [this](QStringView t) { return text_.width(t); });
    const QStringView shown = text.left(fit.length);
    // The dots count towards the total, so a right-aligned text ends with them at the cell's edge.
    const int total = text_.width(shown) + (fit.dots ? text_.width(u"...") : 0);
    // QRect::right() is the last pixel inside, hence the +1: in a rect from 0 to 99 a total of 40
    // starts at 60 and ends at 99.
    const int x = align == TODAlignment::Right ? rect.right() + 1 - total : rect.left();
    const qreal baseline = rect.top() + (rect.height() - text_.height()) / 2 + text_.ascent();
    const bool clip = !fit.dots && total > rect.width();  // not even one character fits
    if (clip) {
        p.save();
        p.setClipRect(rect, Qt::IntersectClip);
    }
    text_.draw(p, QPointF(x, baseline), shown);
    if (fit.dots) {
        text_.draw(p, QPointF(x + text_.width(shown), baseline), u"...");
    }
    if (clip) {
        p.restore();
    }
}
int TODCustomListView::drawnTextWidth(QStringView text) const {
    text = withoutTrailingBlanks(text);
    if (OnSetFont)
        return QFontMetrics(font()).horizontalAdvance(view(text));
    text_.setFont(font());
    return text_.width(text);
}

// The 12 pixels are the two 6 pixel margins that the label part leaves around the text; both
// places must change together.
int TODCustomListView::labelPartWidth(int row, int column) const {
    // Measured as drawn: the font's measure of the whole text is a few pixels short of the glyphs
    // drawn one by one, and a column that wide would show the text cut.
    return drawnTextWidth(cellText(items_.Strings(row), column)) + 12;
}

// Counts all parts except the last, which is taken to be the label. The limit to column 0's width
// keeps the highlight from starting beyond that column when the image is wider than it.
int TODCustomListView::partsWidthBeforeLabel(int row) const {
    if (parts_.size() < 2 || columns_.Count() == 0) {
        return 0;
    }
    int w = 0;
    for (std::size_t i = 0; i + 1 < parts_.size(); ++i) {
        w += parts_[i]->GetWidth(row, 0);
    }
    return std::min(w, columns_.Items(0).Width);
}

void TODCustomListView::fillBackground(QPainter& p, const QRect& rect, const QColor& colour) const {
    // Tiles start from the rectangle's place on the form, so the views of one form line up.
    const QPoint onForm = rect.topLeft() + viewport()->mapTo(window(), QPoint(0, 0));
    background_.Draw(p, GetDetailRect(), rect, colour, 100, onForm);
}

// The order is the drawing order from left to right, and the label must stay last: it leaves no
// room after it, and partsWidthBeforeLabel leaves out the last part.
void TODCustomListView::InitParts() {
    parts_.clear();
    parts_.push_back(std::make_unique<TLVImagePart>(*this));
    parts_.push_back(std::make_unique<TLVLabelPart>(*this));
}

void TODCustomListView::paintEvent(QPaintEvent* event) {
    QPainter p(viewport());
    if (headerHeight_ > 0 && event->rect().intersects(GetHeaderRect())) {
        PaintHeader(p);
    }
    PaintDetail(p);
    // Drawn last so that it crosses header and rows alike. XOR with white inverts the pixels
    // below, which shows the line on light and on dark rows.
    if (sizingLineShown_) {
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.setPen(Qt::white);
        p.drawLine(sizingLineX_, 0, sizingLineX_, viewport()->height() - 1);
    }
}

// R and B lie one past the last pixel, unlike QRect::right() and bottom(), to suit lineTo, which
// omits end points. For a cell of 100 by 17 at the origin the black base line is at y 16, and the
// dark edges of a raised cell are at x 99 and y 15. A negative column paints just the empty face,
// for the space after the last column.
void TODCustomListView::paintHeaderCell(QPainter& p, const QRect& cellRect, int column, bool down) {
    const QPalette& pal = palette();
    const int L = cellRect.left(), T = cellRect.top();
    const int R = cellRect.left() + cellRect.width(), B = cellRect.top() + cellRect.height();
    p.fillRect(cellRect, pal.color(QPalette::Button));
    if (down) {
        p.setPen(pal.color(QPalette::Dark));
        lineTo(p, L, B - 1, L, T);
        lineTo(p, L, T, R, T);
    } else {
        p.setPen(pal.color(QPalette::Light));
        lineTo(p, L, B - 1, L, T);
        lineTo(p, L, T, R, T);
        p.setPen(pal.color(QPalette::Dark));
        lineTo(p, R - 1, T, R - 1, B - 2);
        lineTo(p, R - 1, B - 2, L, B - 2);
    }
    p.setPen(Qt::black);
    lineTo(p, L, B - 1, R, B - 1);
    if (column < 0) {
        return;
    }
    QRect cell = cellRect;
    // The caption and indicator shift with the pressed look; the face itself stays in place.
    if (down) {
        cell.translate(1, 1);
    }
    if (has(TODListViewOption::loShowIndicators) && sorted_ && column == sortedColumn_) {
        const QFontMetrics fm(font());
        // The indicator's height follows the font and its width is made odd so that the tip has a
        // middle pixel. Ascent 12 and descent 3 give h = 9 and w = 9, with the tip at x0 + 4.
        const int h = fm.ascent() - fm.descent();
        const int w = h % 2 == 0 ? h + 1 : h;
        // Takes the indicator's width and 6 pixels off the cell first, so that the caption is cut
        // before it and does not run beneath it.
        cell.setRight(cell.right() - (w + 6));
        const int x0 = cell.right() + 1;
        const int top = cell.top() + cell.height() / 2 - h / 2 - (h % 2 != 0 ? 1 : 0);
        const int bottom = top + h;
        // Ascending has its tip at the top, descending at the bottom.
        if (sortedDirection_ == TODListViewSortedDir::sdAscending) {
            p.setPen(pal.color(QPalette::Light));
            lineTo(p, x0, bottom, x0 + w, bottom);
            lineTo(p, x0 + w, bottom, x0 + w / 2, top);
            p.setPen(pal.color(QPalette::Dark));
            lineTo(p, x0 + w / 2, top, x0, bottom);
        } else {
            p.setPen(pal.color(QPalette::Dark));
            lineTo(p, x0 + w / 2, bottom, x0, top);
            lineTo(p, x0, top, x0 + w, top);
            p.setPen(pal.color(QPalette::Light));
            lineTo(p, x0 + w, top, x0 + w / 2, bottom);
        }
    }
    const TODColumnItem& col = columns_.Items(column);
    p.setPen(pal.color(QPalette::ButtonText));
    drawCellText(p, col.Name, cell.adjusted(6, 0, -6, 0), col.Alignment);
}

void TODCustomListView::PaintHeader(QPainter& p) {
    const QRect header = GetHeaderRect();
    p.setFont(font());
    // The header moves with the horizontal offset, so its cells stay above their columns.
    int x = header.left() - horzOffset_;
    for (int c = 0; c < columns_.Count(); ++c) {
        const int w = columns_.Items(c).Width;
        paintHeaderCell(p, QRect(x, header.top(), w, headerHeight_), c, c == pressedColumn_ && pressedLook_);
        p.setPen(Qt::black);
        p.drawLine(x + w, header.top(), x + w, header.top() + headerHeight_ - 1);
        // Each column takes its width plus one pixel for the black divider: widths 50 and 80 put
        // the cells at 0 and 51 and the filler at 132. PaintDetail steps by the same amount.
        x += w + 1;
    }
    // The filler reaches one pixel past the header, which puts its dark right edge out of sight.
    if (x <= header.right() + 1) {
        paintHeaderCell(p, QRect(x, header.top(), header.right() + 2 - x, headerHeight_), -1, false);
    }
}

void TODCustomListView::PaintDetail(QPainter& p) {
    const QRect detail = GetDetailRect();
    const QColor text = palette().color(QPalette::Text), highlighted = palette().color(QPalette::HighlightedText);
    // The pens are rebuilt only when the palette's colour has changed.
    if (textPen_.color() != text) {
        textPen_ = QPen(text);
    }
    if (highlightTextPen_.color() != highlighted) {
        highlightTextPen_ = QPen(highlighted);
    }
    p.setFont(font());
    const QColor colour = Color();
    const bool focused = hasViewFocus();
    const int count = items_.Count();
    const int total = GetTotalColumnsWidth();
    int y = detail.top();
    p.save();
    // Keeps a partly visible row from painting outside the rows area.
    p.setClipRect(detail);
    if (columns_.Count() > 0) {
        // The bound is inclusive, so one row more than GetItemsShown() is painted where there is
        // one.
        const int last = std::min(count - 1, topItem_ + GetItemsShown());
        for (int row = topItem_; row <= last; ++row) {
            const QRect rowRect = GetItemRect(row);
            TODDrawItemState state = 0;
            if (items_.Selected(row)) {
                state |= diSelected;
            }
            // With no current row the focus frame falls on row 0, so a focused list still shows
            // it.
            if (focused && (row == itemIndex_ || (itemIndex_ == -1 && row == 0))) {
                state |= diFocused;
            }
            DrawBackground(p, row, rowRect, state);
            int x = rowRect.left();
            for (int c = 0; c < columns_.Count(); ++c) {
                const int w = columns_.Items(c).Width + 1;
                QRect cell(x, rowRect.top(), w, rowRect.height());
                // Only cells in view are drawn; each part keeps inside its cell.
                if (cell.right() >= detail.left() && cell.left() <= detail.right()) {
                    // The parts share one cell rectangle, and each starts where the one before
                    // moved its left edge.
                    for (const auto& part : parts_) {
                        part->Draw(p, row, c, state, cell);
                    }
                }
                x += w;
            }
            DrawFocus(p, row, rowRect, state);
            if (rowRect.left() + total <= detail.right()) {
                const QRect rest(rowRect.left() + total, rowRect.top(), detail.right() + 1 - rowRect.left() - total,
                                 rowRect.height());
                fillBackground(p, rest, colour);
            }
            y = rowRect.bottom() + 1;
        }
    }
    // y is where the last painted row ended. With no rows or no columns it is still the top, so
    // the whole area is filled.
    if (y <= detail.bottom()) {
        fillBackground(p, QRect(detail.left(), y, detail.width(), detail.bottom() + 1 - y), colour);
    }
    if ((count == 0 || columns_.Count() == 0) && focused) {
        drawFocusRect(p, QRect(detail.left(), detail.top(), detail.width(), itemHeight_),
                      palette().color(QPalette::Text));
    }
    p.restore();
}

void TODCustomListView::DrawBackground(QPainter& p, int row, const QRect& rect, TODDrawItemState state) {
    // The brush is set only for a font handler that may change it: painting allocates nothing else.
    const auto brushColour = [&](const QColor& colour) {
        if (!OnSetFont) {
            return colour;
        }
        // The handler gets the row's colour as the brush and may replace it; the colour is then
        // read back. A font it sets here has no effect on the cells, as the label part resets the
        // font first.
        p.setBrush(colour);
        raiseSetFont(p, row, state);
        return p.brush().color();
    };
    if (!(state & diSelected)) {
        fillBackground(p, rect, brushColour(Color()));
        return;
    }
    // The image of a selected row keeps the normal background, and the highlight begins at the
    // label: with a 16 pixel image, 22 pixels in.
    const int w = partsWidthBeforeLabel(row);
    if (w > 0) {
        fillBackground(p, QRect(rect.left(), rect.top(), w, rect.height()), Color());
    }
    p.fillRect(QRect(rect.left() + w, rect.top(), rect.width() - w, rect.height()),
               brushColour(palette().color(QPalette::Highlight)));
}

// Starts where the highlight does. PaintDetail calls it after the cells, so they do not paint over
// the frame.
void TODCustomListView::DrawFocus(QPainter& p, int row, const QRect& rect, TODDrawItemState state) {
    if (state & diFocused) {
        drawFocusRect(p, rect.adjusted(partsWidthBeforeLabel(row), 0, 0, 0), palette().color(QPalette::Text));
    }
}

}  // namespace foundation::controls
