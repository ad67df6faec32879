/*
 * Shows sixteen standard colours in a grid and keeps track of the chosen cell. A mouse press and
 * SetAktColor both end in select(), which moves selected_ and has the old and the new cell
 * repainted. Painting and hit testing build a ColorGrid from the current size, so they agree after
 * a resize. lastColour_ holds the colour last read, set or clicked, and SetAktColor uses it to
 * skip work.
 */
#include "foundation/controls/select_color.h"

#include "foundation/colors/palette.h"
#include "foundation/util/colorref.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace foundation::controls {

namespace {

// A 3-D frame of width pixels inside r: top and left in topLeft, bottom and right in bottomRight.
// Answers what is left inside.
QRect frame3D(QPainter& painter, QRect r, const QColor& topLeft, const QColor& bottomRight, int width) {
    // One pass draws a ring one pixel wide. The bottom and right strips start one pixel in, so the
    // bottom-left and top-right corners keep the topLeft colour.
    for (int i = 0; i < width && r.width() > 0 && r.height() > 0; ++i) {
        painter.fillRect(r.left(), r.top(), r.width(), 1, topLeft);
        painter.fillRect(r.left(), r.top(), 1, r.height(), topLeft);
        painter.fillRect(r.left() + 1, r.bottom(), r.width() - 1, 1, bottomRight);
        painter.fillRect(r.right(), r.top() + 1, 1, r.height() - 1, bottomRight);
        r.adjust(1, 1, -1, -1);
    }
    return r;
}

}  // namespace

int ColorGrid::cellAt(int x, int y) const {
    // A control narrower than 8 or lower than 2 pixels gives a cell size of 0, which would be a
    // division by zero below.
    if (w_ <= 0 || h_ <= 0) {
        return -1;
    }
    // At 205 pixels wide a cell is 25 wide, so x = 203 gives 8 and is clamped to column 7.
    const int column = std::clamp(x / w_, 0, kColumns - 1);
    // Whatever lies below the first row counts as the second, also the odd pixel line left over by
    // the halved height. At 200 x 50 the point (130, 30) is 5 + 8 = cell 13.
    return column + (y / h_ >= 1 ? kColumns : 0);
}

QColor TSelectColor::standardColour(int n) {
    return util::fromColorRef(colors::MapClColor(n));
}

TSelectColor::TSelectColor(QWidget* parent) : QWidget(parent) {
    resize(200, 50);
}

QColor TSelectColor::AktColor() const {
    lastColour_ = standardColour(selected_);
    return lastColour_;
}

void TSelectColor::SetAktColor(const QColor& colour) {
    // rgb() leaves alpha out, so colours that differ only in transparency count as equal.
    if (colour.rgb() == lastColour_.rgb()) {
        return;
    }
    lastColour_ = colour;
    select(colors::MapToClrArray(util::toColorRef(colour)));
}

void TSelectColor::select(int cell) {
    const ColorGrid grid(width(), height());
    // The old cell must be marked before selected_ changes, or its frame and cross would stay on
    // screen.
    update(grid.cell(selected_));
    selected_ = static_cast<std::uint16_t>(cell);
    update(grid.cell(selected_));
}

void TSelectColor::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        return;
    }
    const QPoint at = event->position().toPoint();
    const int cell = ColorGrid(width(), height()).cellAt(at.x(), at.y());
    if (cell < 0) {
        return;
    }
    select(cell);
    // What the user chose is the colour now shown; a later SetAktColor compares with it.
    lastColour_ = standardColour(cell);
    // Called last, so a handler that reads AktColor() or selectedCell() gets the new choice.
    if (OnMouseDown) {
        OnMouseDown(*this, event->button(), event->modifiers(), at.x(), at.y());
    }
}

void TSelectColor::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const ColorGrid grid(width(), height());
    const QPalette& palette = this->palette();
    const QColor face = palette.color(QPalette::Button);
    const QColor highlight = palette.color(QPalette::Light);
    const QColor shadow = palette.color(QPalette::Dark);
    for (int n = 0; n < ColorGrid::kCells; ++n) {
        QRect r = grid.cell(n);
        const bool chosen = n == selected_;
        // The chosen cell loses 4 pixels a side to its frames, the others 3: a 25 x 25 cell keeps
        // 17 x 17 or 19 x 19 for the colour.
        if (chosen) {
            r = frame3D(painter, r, Qt::black, Qt::black, 1);
            r = frame3D(painter, r, shadow, highlight, 1);
        } else {
            r = frame3D(painter, r, highlight, shadow, 1);
        }
        r = frame3D(painter, r, face, face, 2);
        if (r.isEmpty()) {
            continue;
        }
        painter.fillRect(r, standardColour(n));
        if (chosen) {
            // The cross inverts what is under it, so it shows on every colour.
            painter.save();
            painter.setCompositionMode(QPainter::RasterOp_NotDestination);
            painter.setPen(QPen(Qt::black, 1));
            const int left = r.left() + 3;
            const int top = r.top() + 3;
            const int right = r.right() - 4;  // the last pixels of the lines stay off, as before
            const int bottom = r.bottom() - 4;
            // The cross needs a colour area of at least 8 x 8; in a smaller one only the frame
            // marks the choice.
            if (right >= left && bottom >= top) {
                painter.drawLine(left, top, right, bottom);
                painter.drawLine(right + 1, top, left + 1, bottom);
            }
            // Ends the inverting mode, which would otherwise spoil the frames and colours of the
            // cells that follow.
            painter.restore();
        }
    }
}

}  // namespace foundation::controls
