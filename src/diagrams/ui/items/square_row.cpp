/*
 * Shows the lines of a display as a horizontal row of fixed-size squares, each coloured from its
 * line's newest sample and limit state and marked with the line's sign. Adding lines fixes the
 * width of the row; new samples only invalidate the square concerned, and the next paint reads the
 * sample afresh. Screen and paper share the same square drawing, while hints and double clicks map
 * the mouse's x position back to a line index.
 */
#include "diagrams/ui/items/square_row.h"

#include "diagrams/items/item_line.h"
#include "diagrams/items/square_rules.h"
#include "foundation/services.h"
#include "foundation/util/colorref.h"

#include <QMouseEvent>
#include <QPainter>

namespace diagrams::ui {

namespace {

namespace di = diagrams::items;
using foundation::util::fromColorRef;

}  // namespace

tSquareView::tSquareView(QWidget* parent) : TDiaBasis(parent, false) {
    SetMinWidth(di::kSquareSize);
    SetMaxWidth(di::kSquareSize);
    SetMinHeight(di::kSquareSize);
    SetMaxHeight(di::kSquareSize);
    resize(di::kSquareSize, di::kSquareSize);
    BackGroundColor = 0xFFFFFF;
    BevelInner = 0;
    BevelOuter = 0;
    Framed = true;
    FrameColor = 0;
    UseBitMap = false;
    FreeBitMap = true;
    Sizeable = false;
}

// Minimum and maximum width are both set to the row's width, so with lines present the row can't
// be stretched or squeezed. Without lines the minimum falls back to one square.
void tSquareView::DoneAddALine() {
    TDiaBasis::DoneAddALine();
    const int n = GetLineCount();
    const int w = di::squareRowWidth(n);
    SetMinHeight(di::kSquareSize);
    SetMinWidth(n > 0 ? static_cast<std::int16_t>(w) : di::kSquareSize);
    SetMaxWidth(static_cast<std::int16_t>(w));
    resize(w, di::kSquareSize);
}

void tSquareView::paintSquare(QPainter& painter, int index) const {
    const auto& lines = GettDLineList();
    // An index out of range or an empty list entry draws nothing, and the other squares keep their
    // places because each position follows from the index alone.
    if (index < 0 || index >= static_cast<int>(lines.size()) || !lines[static_cast<std::size_t>(index)])
        return;
    TDLine& line = *lines[static_cast<std::size_t>(index)];
    const di::NewestSample newest = di::newestSample(line);
    const di::SquareColours c =
        di::squareColours(newest.present, foundation::time::compWrongData(newest.value), newest.limitState);
    const QRect r = di::squareRect(index);
    // Font and pen change below; restoring them keeps one square's settings from leaking into the
    // next.
    painter.save();
    // The frame as the ring the fill leaves: a pen's stroke would straddle the edge once the row is
    // scaled onto paper.
    painter.fillRect(r, Qt::black);
    // One pixel is taken off each side, so a square w pixels wide keeps a fill of w - 2 and a
    // black ring one pixel thick.
    const QRect inner = r.adjusted(1, 1, -1, -1);
    painter.fillRect(inner, c.buttonFace ? palette().color(QPalette::Button) : fromColorRef(c.back));
    const QString sign = TDLineView(line).display().SignChar;
    if (!sign.isEmpty()) {
        QFont f(QStringLiteral("MS Sans Serif"), 8);
        f.setBold(true);
        painter.setFont(f);
        painter.setPen(fromColorRef(c.text));
        painter.drawText(QRect(inner.left(), inner.top() + 7, inner.width(), inner.height() - 7),
                         Qt::AlignHCenter | Qt::AlignTop, sign);
    }
    painter.restore();
}

void tSquareView::MyPaint(QPainter* painter) {
    TDiaBasis::MyPaint(painter);
    // Without a painter there is no screen to draw on: the squares then go out through the print
    // path, or nowhere if no printing is under way.
    if (!painter) {
        if (printing())
            printSquares();
        return;
    }
    // After the frame, every square in order.
    for (int i = 0; i < GetLineCount(); ++i)
        paintSquare(*painter, i);
}

// On paper the squares are the screen's, scaled into the framed page.
void tSquareView::printSquares() const {
    const int n = GetLineCount();
    const QRect squares(0, 0, di::squareRowWidth(n), di::kSquareSize);
    printRecording(RectAnpassen(GetClientRect(), false), n > 0 ? squares : QRect(), [this, n](QPainter& p) {
        for (int i = 0; i < n; ++i)
            paintSquare(p, i);
    });
}

void tSquareView::UpdateForAdded(TDLine& line, std::int32_t first, std::int32_t last) {
    TDiaBasis::UpdateForAdded(line, first, last);
    // The row paints straight to the screen: the next paint shows the line's square anew.
    int index = -1;
    if (isInLineList(&line, index))
        update(di::squareRect(index));
}

QString tSquareView::GetHint(QPoint pos) const {
    const QString base = TDiaBasis::GetHint(pos);
    // A hint from the base class wins; the line's own text is looked up only when that is empty
    // and lines exist.
    if (!base.isEmpty() || !gethasLines())
        return base;
    const auto index = di::squareAt(pos.x(), GetLineCount());
    if (!index)
        return {};
    return TDLineView(*GettDLineList()[static_cast<std::size_t>(*index)]).getErstelletext(3087);
}

void tSquareView::mousePressEvent(QMouseEvent* event) {
    // A press ignored here leaves `pressed_` unset, so hints keep following the mouse.
    if (!foundation::SystemOffen())
        return;
    TDiaBasis::mousePressEvent(event);
    pressed_ = true;
}

void tSquareView::mouseReleaseEvent(QMouseEvent* event) {
    TDiaBasis::mouseReleaseEvent(event);
    pressed_ = false;
}

void tSquareView::mouseMoveEvent(QMouseEvent* event) {
    // Calls `TOwnBasis` directly, so a move handler in `TDiaBasis` would not run. Hints are held
    // back while a button is down.
    TOwnBasis::mouseMoveEvent(event);
    if (!pressed_)
        ShowHintForUserArea(event->position().toPoint());
}

void tSquareView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !gethasLines())
        return;
    const auto index = di::squareAt(event->position().toPoint().x(), GetLineCount());
    if (!index || !svDblClick_)
        return;
    if (TDLine* line = GettDLineList()[static_cast<std::size_t>(*index)])
        svDblClick_(*this, *index, *line);
}

}  // namespace diagrams::ui
