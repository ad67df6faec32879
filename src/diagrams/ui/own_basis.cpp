/*
 * Turns mouse events into new bounds for a panel. While no press is active, moves update the edge
 * flags and the cursor; a press turns these into a direction and records the starting point.
 * Further moves go through dragTo, which either sets the bounds at once or shifts a rubber band
 * drawn over the parent, and the release applies the band. downLeft_ separates hovering from
 * dragging: it holds kIdle except between an accepted press and its release. A set of live panels,
 * kept beside this, answers which handle is the highest.
 */
#include "diagrams/ui/own_basis.h"

#include "foundation/controls/desktop_canvas.h"
#include "foundation/services.h"
#include "foundation/util/handles.h"

#include <QMouseEvent>
#include <QToolTip>

#include <algorithm>
#include <set>

namespace diagrams::ui {

namespace {
// Holds plain pointers, so a panel must leave the set before it dies. Being a local static, it
// exists as soon as the first panel asks for it.
std::set<const TOwnBasis*>& livePanels() {
    static std::set<const TOwnBasis*> panels;
    return panels;
}
}  // namespace

std::int32_t TOwnBasis::highestLiveHandle() {
    std::int32_t highest = -1;
    // Reads the handles at the time of the call, so one replaced after construction counts with
    // its new value. Live handles 3 and 7 give 7.
    for (const TOwnBasis* panel : livePanels())
        highest = std::max(highest, panel->Diahandle);
    return highest;
}

TOwnBasis::TOwnBasis(QWidget* parent, std::optional<std::int32_t> handle) : QWidget(parent) {
    if (handle) {
        Diahandle = *handle;
    } else {
        livePanels().insert(this);
        Diahandle = foundation::util::createDiaHandle();
    }
    // Without tracking, Qt sends moves only while a button is held, and the cursor could not
    // follow the edges before a press.
    setMouseTracking(true);
    resize(100, 120);
    InstallCursor(std::nullopt);
}

TOwnBasis::~TOwnBasis() {
    // Does nothing for a panel built with a given handle, which was never inserted.
    livePanels().erase(this);
}

void TOwnBasis::SetBounds(int left, int top, int width, int height) {
    drag_.drag = {left, top, width, height};
    setGeometry(left, top, width, height);
}

void TOwnBasis::InstallCursor(std::optional<Qt::CursorShape> cursor) {
    if (cursor)
        setCursor(*cursor);
    else
        unsetCursor();
}

void TOwnBasis::SetCursor() {
    const std::optional<Qt::CursorShape> cursor = cursorFor(edges_, attributes_);
    // Touches the widget's cursor only on a change. cursor_ is more than a cache: panelPress
    // starts a drag only when it holds a shape.
    if (cursor != cursor_) {
        cursor_ = cursor;
        InstallCursor(cursor);
    }
}

void TOwnBasis::mousePressEvent(QMouseEvent* event) {
    panelPress(event->button(), event->position().toPoint(), false);
}

// Qt delivers the second press of a double click here instead of to mousePressEvent.
void TOwnBasis::mouseDoubleClickEvent(QMouseEvent* event) {
    panelPress(event->button(), event->position().toPoint(), true);
}

void TOwnBasis::mouseMoveEvent(QMouseEvent* event) {
    panelMove(event->position().toPoint());
}

void TOwnBasis::mouseReleaseEvent(QMouseEvent* event) {
    panelRelease(event->button(), event->position().toPoint());
}

void TOwnBasis::panelPress(Qt::MouseButton button, QPoint pos, bool doubleClick) {
    if (!foundation::SystemOffen())
        return;
    // The role matters only when a user is logged in; with an empty user name the press goes on.
    if (!foundation::AktiverBenutzer().isEmpty() && foundation::RoleIsUser())
        return;
    if (button == Qt::RightButton)
        return;
    doubleClickPress_ = doubleClick;
    direction_ = cursor_ ? directionFor(edges_, attributes_) : direction::kNone;
    // Leaves before downLeft_ is set, so the moves that follow count as hovering.
    if (direction_ == direction::kNone || doubleClick)
        return;
    drag_.downX = pos.x();
    drag_.downY = pos.y();
    drag_.start = bounds();
    downLeft_ = x();
    downTop_ = y();
}

void TOwnBasis::panelMove(QPoint pos) {
    if (!pressActive() && align_ != PanelAlign::Client) {
        updateEdges(edges_, pos.x(), pos.y(), width(), height(), attributes_, align_);
        SetCursor();
    }
    if (!pressActive())
        return;
    if (!frameDragging_ || drawOnSizeing_) {
        QToolTip::hideText();
        drag_.drag = bounds();
        // Runs on the first move of a band drag only. The band starts on the panel's own geometry,
        // and frameShown_ starts false so that the first drawFrame turns it true.
        if (!drawOnSizeing_ && !frameDragging_) {
            frameDragging_ = true;
            frameShown_ = false;
            frameRect_ = geometry();
            originalRect_ = frameRect_;
            if (parentWidget()) {
                canvas_ = std::make_unique<foundation::controls::TDesktopCanvas>(parentWidget());
                drawFrame();
            }
        }
    }
    dragTo(pos.x(), pos.y());
}

void TOwnBasis::dragTo(int px, int py) {
    // In band mode the widget has not moved yet, so the current bounds are the band's.
    const PanelBounds current =
        drawOnSizeing_ || !frameDragging_
            ? bounds()
            : PanelBounds{frameRect_.x(), frameRect_.y(), frameRect_.width(), frameRect_.height()};
    const PanelBounds b = dragBounds(direction_, drag_, px, py, attributes_, current);
    if (drawOnSizeing_) {
        SetBounds(b.left, b.top, b.width, b.height);
        return;
    }
    QRect proposed(b.left, b.top, b.width, b.height);
    // The callback may alter the rectangle before it is compared, so a band snapped back to its
    // old place is not redrawn.
    if (OnSelectFrameGetArea)
        OnSelectFrameGetArea(*this, proposed);
    if (proposed != frameRect_ && canvas_) {
        drawFrame();  // takes the old one away
        frameRect_ = proposed;
        drawFrame();
    }
}

// Drawing the same rectangle twice removes it, so each call flips frameShown_. When the canvas
// cannot draw, the flag stays as it is.
void TOwnBasis::drawFrame() {
    if (!canvas_ || !canvas_->couldDraw())
        return;
    canvas_->DrawFocusRect(frameRect_);
    frameShown_ = !frameShown_;
}

bool TOwnBasis::HideFCRect() {
    const bool shown = frameShown_ && canvas_ && canvas_->isOn();
    if (shown)
        drawFrame();
    return shown;
}

void TOwnBasis::ShowFCRect(bool wasShown) {
    // Takes the result of HideFCRect. The second test keeps a band that is already visible from
    // being erased by another draw.
    if (wasShown && !frameShown_)
        drawFrame();
}

void TOwnBasis::panelRelease(Qt::MouseButton button, QPoint) {
    if (button == Qt::RightButton)
        return;
    // Ends the press before any early return, so later moves only hover again.
    downLeft_ = kIdle;
    downTop_ = kIdle;
    drag_.start.left = 0;
    drag_.start.width = 0;
    if (doubleClickPress_) {
        doubleClickPress_ = false;
        return;
    }
    if (frameDragging_ && canvas_) {
        if (canvas_->isOn())
            canvas_->DrawFocusRect(frameRect_);
        canvas_.reset();
        // A band back at its starting place changes nothing unless forceApply_ is set. A press
        // without a move never gets here, as no band was begun.
        if (frameRect_ != originalRect_ || forceApply_)
            SetBounds(frameRect_.x(), frameRect_.y(), frameRect_.width(), frameRect_.height());
    }
    frameDragging_ = false;
    // Must read direction_ before it is reset below; a plain move asks for no repaint.
    if (direction::isResize(direction_))
        repaintNeeded_ = true;
    direction_ = direction::kNone;
    frameShown_ = false;
}

}  // namespace diagrams::ui
