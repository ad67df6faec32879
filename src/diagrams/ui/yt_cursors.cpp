// TDiag: the data cursors. A single cursor marks one time of the plot (two XOR lines over the cached
// picture, painted last, so moving it never renders the curves again) and fills the legend's value
// column; in two-cursor mode two draggable bars pick the times of the legend's table.

#include "diagrams/services.h"
#include "diagrams/ui/colours.h"
#include "diagrams/ui/marker_panel.h"
#include "diagrams/ui/yt_diag.h"
#include "foundation/controls/ext_list_box.h"
#include "foundation/text/lang.h"
#include "foundation/time/time_scale.h"
#include "reports/print/ui/my_vpe.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace diagrams::ui {

namespace {

using foundation::time::kInvalidTime;
using reports::print::MyVPE;

// Two red lines beside the column, from 5 above to 5 below the plot.
void printCursorLines(int x, const QRect& plot) {
    // MyVPE may return null, in which case nothing is printed. The pen goes back to 0 at the end
    // so that later output does not inherit the cursor colour.
    auto* doc = MyVPE();
    if (!doc)
        return;
    doc->Pen.setColor(0x0000FF);
    doc->Line(x - 1, plot.top() - 5, x - 1, plot.bottom() + 5);
    doc->Line(x + 1, plot.top() - 5, x + 1, plot.bottom() + 5);
    doc->Pen.setColor(0);
}

void printCursorText(int x, int y, const QString& text) {
    if (auto* doc = MyVPE()) {
        doc->Font.setColor(0);
        doc->TextOut(x, y, text);
    }
}

}  // namespace

// Switching the cursor off also ends two-cursor mode, which frees the bars; switching it on leaves
// that mode as it is.
void TDiag::SetMarkerAn(bool on) {
    if (on != cursorOn_) {
        cursorOn_ = on;
        if (!on)
            SetMarkerAn2(false);
    }
    SetNTS(true);
    invalidatePicture();
}

void TDiag::SetMarkerAn2(bool on) {
    if (on != twoCursors_) {
        twoCursors_ = on;
        switchNewLegende();
    }
    // Runs even when the mode was already off, so bars and their times are cleared in any case.
    // The legend is switched only on a real change.
    if (!on)
        freeCursorPanels();
    SetNTS(true);
    invalidatePicture();
}

// The pointers must become null, because placeCursorPanel creates a bar only where it finds none.
// The invalid times make new bars start without the old positions.
void TDiag::freeCursorPanels() {
    delete leftPanel_;
    delete rightPanel_;
    leftPanel_ = nullptr;
    rightPanel_ = nullptr;
    leftCursorTime_ = kInvalidTime;
    rightCursorTime_ = kInvalidTime;
}

// cursorOn_ stays set, so a later refreshMarker can place a cursor again, but the remembered time
// is gone.
void TDiag::dataCursorsOff() {
    SetMarkerAn2(false);
    forgetSingleCursor();
    cursorTime_ = kInvalidTime;
}

// Only the drawn mark is dropped. cursorTime_ survives, which lets refreshMarker put the cursor
// back at the same time after the plot has changed.
void TDiag::forgetSingleCursor() {
    if (cursorDrawn_ && !painting_)
        update();
    cursorDrawn_ = false;
    cursorColumn_ = -1;
}

// Not during a measurement while the display runs (only the local buttons can pause it).
bool TDiag::cursorsShown() const {
    if (!cursorOn_ || !legend_ || !LinesGotData())
        return false;
    if (!measuring_)
        return true;
    return services().morvenauAdaptation && local_.state() != LocalMeasuring::kRunning;
}

std::int32_t TDiag::RtTime(std::int16_t& x, std::int32_t kept) const {
    if (plot_.width() <= 0)
        return kept;
    // The bar works with a 16-bit column while cursorTimeAt takes an int by reference, so the
    // column goes through a local and is written back in case it was adjusted.
    int column = x;
    const std::int32_t t = cursorTimeAt(column, plot_.left(), xAxis_.getRelationX(), window().from, kept);
    x = static_cast<std::int16_t>(column);
    return t;
}

void TDiag::DrawTheMarker(int x) {
    if (!cursorsShown())
        return;
    const bool zeroBased = getZeroBased();
    using foundation::text::GetText;
    if (twoCursors_) {
        // Comes first because it brings both cursor times into line with the window; the printed
        // lines and the text below use those times. The x argument plays no part in this mode.
        DrawBothMarker();
        if (printing_) {
            for (std::int32_t t : {leftCursorTime_, rightCursorTime_})
                printCursorLines(
                    diagrams::cursorColumn(t, plot_.left(), xAxis_.getRelationX(), window().from), plot_);
        }
        cursorText_ = twoCursorText(GetText(1355, QStringLiteral("StResZeitCursor")), leftCursorTime_,
                                    rightCursorTime_, zeroBased);
        if (printing_)
            printCursorText(GetClientRect().left() + 90, plot_.bottom() + 2 * textHeight_, cursorText_);
        else if (!painting_)
            update();
        return;
    }
    // An empty QRect has its right edge left of its left edge, and std::clamp requires ordered
    // bounds, hence the inner max.
    x = std::clamp(x, plot_.left(), std::max(plot_.left(), plot_.right()));
    std::int32_t time = cursorTime_;
    // With the plot starting at 50, half a pixel per second and a window from 100, column 80 gives
    // 30 / 0.5 + 100 = 160. Without a scale the previous time is kept.
    if (xAxis_.getRelationX() > 0)
        time = static_cast<std::int32_t>(std::nearbyint((x - plot_.left()) / xAxis_.getRelationX())) +
               window().from;
    const QString text = singleCursorText(GetText(1097, QStringLiteral("StResDIAPAS3396")), time, zeroBased);
    // Paper gets the lines and the text; the screen's cursor stays as it is.
    if (printing_) {
        printCursorLines(x, plot_);
        printCursorText(GetClientRect().left() + 90, plot_.bottom() + 75, text);
        return;
    }
    // Has to precede the new values, as it resets cursorDrawn_ and cursorColumn_.
    forgetSingleCursor();
    cursorColumn_ = static_cast<std::int16_t>(x);
    cursorDrawn_ = true;
    cursorTime_ = time;
    cursorText_ = text;
    if (!painting_)
        update();
    UpdateLegende();
}

void TDiag::refreshMarker() {
    // A cursor already on the screen needs no placing, but paper needs its own lines even then.
    if (!cursorsShown() || (cursorDrawn_ && !printing_))
        return;
    if (twoCursors_) {
        DrawTheMarker(0);
        return;
    }
    const std::int32_t time = singleCursorTime(cursorTime_, window());
    // Printing works with the local time only, so the screen cursor keeps its own.
    if (!printing_)
        cursorTime_ = time;
    DrawTheMarker(diagrams::cursorColumn(time, plot_.left(), xAxis_.getRelationX(), window().from));
}

void TDiag::placeCursorPanel(TMarkerPanel*& panel, std::int32_t& time, bool left) {
    bool created = false;
    if (!panel) {
        panel = new TMarkerPanel(this);
        panel->OnSelectFrameGetArea = [this](TOwnBasis&, QRect& area) { SelectFrameGetArea(area); };
        // The side is captured when the bar is created, so one panel class serves both cursors and
        // each move reaches the matching stored time.
        panel->OnNewPos = [this, left](TMarkerPanel& sender, std::int32_t t) {
            if (left)
                LeftNewPos(sender, t);
            else
                RightNewPos(sender, t);
        };
        panel->OnGetTime = [this](TMarkerPanel& sender, std::int16_t& column) {
            return RtTime(column, sender.markerTime);
        };
        panel->markerTime = time;
        panel->show();
        created = true;
    }
    panel->show();
    const TimeWindow w = window();
    const std::int32_t t = left ? diagrams::leftCursorTime(panel->markerTime, w)
                                : diagrams::rightCursorTime(panel->markerTime, w);
    panel->markerTime = t;
    time = t;
    // While the user drags a bar its time is updated but its position is left alone; setting the
    // bounds here would work against the drag.
    if (!cursorMoving_) {
        const int column = diagrams::cursorColumn(t, plot_.left(), xAxis_.getRelationX(), w.from);
        // While this flag is up, TDiag::SetBounds returns at once, so placing a bar cannot resize
        // the diagram. markerTime is written again after the move, so the bar holds exactly t
        // whatever the move did to it.
        cursorPlacing_ = true;
        panel->RegSetBounds(column - 2, plot_.top(), 3, plot_.height());
        cursorPlacing_ = false;
        panel->markerTime = t;
    }
    if (created)
        UpdateLegende();
}

void TDiag::DrawBothMarker() {
    if (printing_)
        return;
    placeCursorPanel(leftPanel_, leftCursorTime_, true);
    placeCursorPanel(rightPanel_, rightCursorTime_, false);
}

void TDiag::LeftNewPos(TMarkerPanel& panel, std::int32_t time) {
    cursorMoved(panel, leftCursorTime_, time);
}

void TDiag::RightNewPos(TMarkerPanel& panel, std::int32_t time) {
    cursorMoved(panel, rightCursorTime_, time);
}

// The table and the text follow the bar; the bars themselves stay where the user put them.
void TDiag::cursorMoved(TMarkerPanel& panel, std::int32_t& cursorTime, std::int32_t time) {
    // The time is stored before the legend is updated, so the table can show the new value.
    // cursorMoving_ covers both calls because DrawTheMarker leads back to placeCursorPanel.
    cursorTime = time;
    cursorMoving_ = true;
    UpdateLegende();
    DrawTheMarker(panel.GetPosition());
    cursorMoving_ = false;
}

void TDiag::SelectFrameGetArea(QRect& area) const {
    area.setTop(plot_.top());
    area.setBottom(plot_.bottom());
    // moveLeft and moveRight shift the area without changing its width, so a bar pushed past an
    // edge stops there at full size.
    if (area.left() < plot_.left())
        area.moveLeft(plot_.left());
    if (area.right() > plot_.right())
        area.moveRight(plot_.right());
}

void TDiag::SetBounds(int left, int top, int width, int height) {
    if (cursorPlacing_)
        return;
    TDiaWithTop::SetBounds(left, top, width, height);
}

// Drawn over the cached picture at every paint: the single cursor's XOR mark, the cursor text and, in
// two-cursor mode, the table head above the legend.
void TDiag::paintCursorState(QPainter& painter) {
    if (cursorDrawn_ && !twoCursors_) {
        const QRect strip(cursorColumn_ - 1, plot_.top(), 3, plot_.height());
        // The mark is made on a copy of the strip three pixels wide, so the cached picture stays
        // clean of cursors. XOR with white inverts the two outer columns, which keeps them visible
        // on most colours, and leaves the middle one as it was.
        QImage mark = cache_.copy(strip);
        {
            // The inner scope ends this painter before the image is drawn onto the widget.
            QPainter x(&mark);
            x.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            x.setPen(Qt::white);
            x.drawLine(0, 0, 0, mark.height() - 1);
            x.drawLine(2, 0, 2, mark.height() - 1);
        }
        painter.drawImage(strip.topLeft(), mark);
    }
    if ((cursorDrawn_ || twoCursors_) && !cursorText_.isEmpty() && cursorsShown()) {
        painter.setBackgroundMode(Qt::OpaqueMode);
        painter.setBackground(toQColor(BackGroundColor, palette()));
        painter.setPen(Qt::black);
        painter.drawText(
            QPoint(GetClientRect().left() + 30, plot_.bottom() + 25 + painter.fontMetrics().ascent()),
            cursorText_);
        painter.setBackgroundMode(Qt::TransparentMode);
    }
    if (twoCursors_ && legend_ && cursorsShown()) {
        const QRect g = legend_->geometry();
        Draw2MarkerTabellenKopf(&painter, QRect(g.left(), g.top() - 16, g.width(), 16));
    }
}

}  // namespace diagrams::ui
