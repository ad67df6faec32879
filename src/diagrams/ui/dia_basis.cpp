/*
 * Runs a diagram window's line list, focus and visibility state, placement and mouse input. Lines
 * enter and leave through AddALine and deleteALine, which tell the owner the position; replacing,
 * restoring and emptying the list build on these two, and BeginUpdate and EndUpdate hold repaints
 * back while the list is replaced or restored. Placement goes through SetBounds, which reads the
 * current drag direction to decide which limits and permissions apply, so callers set the
 * direction first. Work that needs a new picture sets repaintNeeded_, since an update alone may
 * only show the kept bitmap again.
 */
#include "diagrams/ui/dia_basis.h"

#include "diagrams/kinds.h"
#include "diagrams/services.h"
#include "measuring/line/line_view.h"
#include "foundation/app/global_notify.h"

#include <QMouseEvent>

namespace diagrams::ui {

TDiaBasis::TDiaBasis(QWidget* parent, bool reportsStatus, std::optional<std::int32_t> handle)
    : TOwnBasis(parent, handle), reportsStatus_(reportsStatus) {
    lines_.setHandlers({
        [this](TDLine& line, std::int32_t first, std::int32_t last) {
            UpdateForAdded(line, first, last);
            SetNTS(true);
        },
        [this](TDLine&, int code) {
            // Code 1 makes the kept picture stale, so the flag has to accompany the update; other
            // codes leave the window as it is.
            if (code == 1) {
                repaintNeeded_ = true;
                Invalidate();
            }
        },
        [this](TDLine& line) { LineDestroy(line); },
        [this](TDLine&) { RunConfChanged(); },
    });
    reportStatus(0, {}, false);
    // Qt no longer erases the widget before a paint, so painting has to cover the whole area
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setGeometry(10, 10, 450, 200);
    SetDrawOnSizeing(true);
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(9);
    setFont(f);
    SetNTS(false);
}

// The owner is told while the lines are still listed. Derived parts are already gone here, so the
// virtual deleteALine runs in the version of this class.
TDiaBasis::~TDiaBasis() {
    if (OnDiaDestroy)
        OnDiaDestroy(*this);
    FreeListe();
    reportStatus(1, {}, false);
}

// Silent for windows created without status reports and while there is no notification hub.
void TDiaBasis::reportStatus(std::uint8_t code, const QString& text, bool flag) {
    if (!reportsStatus_)
        return;
    if (auto* hub = foundation::app::GlobalNotify())
        hub->DiaStatusChanged(this, code, text, flag);
}

// ---- lines ------------------------------------------------------------------------------------

bool TDiaBasis::AddALine(TDLine* line, int* count) {
    // A line the list refuses leaves count untouched and fires no event. LineAdded gets a
    // zero-based position: with three lines after the add, it is 2.
    bool added = false;
    if (lines_.add(line)) {
        if (count)
            *count = lines_.count();
        if (LineAdded)
            LineAdded(*this, lines_.count() - 1);
        added = true;
    }
    SetNTS(true);
    return added;
}

void TDiaBasis::deleteALine(TDLine* line) {
    // A negative position means the line was not in the list, and no event is fired. The handler
    // runs when the line is already out.
    const int position = lines_.remove(line);
    if (position >= 0 && LineDeleted)
        LineDeleted(*this, position);
}

void TDiaBasis::FreeListe() {
    // Works on a copy because deleteALine changes the list during the loop. Going from the back
    // keeps the reported positions valid: three lines report 2, 1, 0.
    const std::vector<TDLine*> lines = lines_.lines();
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
        deleteALine(*it);
}

void TDiaBasis::BackUpLineList() {
    destroyBackUp();
    std::vector<std::int32_t> handles;
    for (const TDLine* line : lines_.lines())
        handles.push_back(TDLineView(*line).LineHandle());
    // An empty backup differs from none: restoring an empty one clears the list, while without a
    // backup the lines stay as they are.
    lineBackup_ = std::move(handles);
}

void TDiaBasis::restoreBackUpLines() {
    BeginUpdate();
    if (lineBackup_) {
        FreeListe();
        if (DiagramLines* all = services().lines)
            for (const std::int32_t handle : *lineBackup_)
                if (TDLine* line = all->FindALineByHandle(handle))
                    AddALine(line);
    }
    addingLines_ = false;
    EndUpdate();
}

void TDiaBasis::destroyBackUp() {
    lineBackup_.reset();
}

void TDiaBasis::DoneAddALine() {
    std::vector<QString> texts;
    for (TDLine* line : lines_.lines())
        texts.push_back(TDLineView(*line).getErstelletext(3));
    // Without a result the present header stays.
    if (const std::optional<QString> header =
            headerFromLineTexts(GetHbText(), StandardHeaderText(Kennung()), texts))
        SetHbText(*header);
}

// The argument must not be this window's own list, because the old lines are removed before it is
// read. DoneAddALine comes last, as it derives the header from the complete new list.
void TDiaBasis::SettDLineList(const std::vector<TDLine*>& lines) {
    InitAddALine();
    BeginUpdate();
    const std::vector<TDLine*> old = lines_.lines();
    for (auto it = old.rbegin(); it != old.rend(); ++it)
        deleteALine(*it);
    for (TDLine* line : lines)
        AddALine(line);
    EndUpdate();
    DoneAddALine();
}

void TDiaBasis::CopyToDia(TDiaBasis& target) const {
    target.SettDLineList(GettDLineList());
    target.measuring_ = measuring_;
    target.BackGroundColor = BackGroundColor;
    target.Framed = Framed;
    target.FrameColor = FrameColor;
    target.BevelInner = BevelInner;
    target.BevelOuter = BevelOuter;
    target.BevelWidth = BevelWidth;
    target.Sizeable = Sizeable;
    target.Moveable = Moveable;
    target.FreeBitMap = FreeBitMap;
    target.posAndSizeLocked_ = posAndSizeLocked_;
    target.focused_ = focused_;
}

bool TDiaBasis::isInLineList(const TDLine* line, int& index) const {
    index = lines_.indexOf(line);
    return index >= 0;
}

bool TDiaBasis::LinesGotData() const {
    for (TDLine* line : lines_.lines()) {
        if (TDLineView(*line).HasDatas())
            return true;
    }
    return false;
}

// Merges the time ranges of the lines: 10 to 50 and 5 to 40 give 5 and 50. kMissingTime stands for
// "nothing found yet" and is what a window without lines returns.
void TDiaBasis::getFirstAndLastTime(std::int32_t& first, std::int32_t& last) const {
    first = kMissingTime;
    last = kMissingTime;
    for (TDLine* line : lines_.lines()) {
        const TDLineView view(*line);
        // Sample numbers count from 1, so the count is also the number of the last sample.
        const std::int32_t f = view.getDatenTime(1);
        const std::int32_t l = view.getDatenTime(view.getAnzahl());
        if (first == kMissingTime || first > f)
            first = f;
        if (last == kMissingTime || last < l)
            last = l;
    }
}

// ---- state ------------------------------------------------------------------------------------

void TDiaBasis::SetisVisible(bool value) {
    isVisible_ = value;
    setVisible(value);
    reportStatus(2, {}, value);
    SetNTS(true);
}

void TDiaBasis::SetNTS(bool value) {
    needToSave_ = value;
    if (value)
        notifyNeedToSave();
}

void TDiaBasis::DBasisDoSetFocus(bool value) {
    if (value == focused_)
        return;
    focused_ = value;
    // A hidden window only remembers the new focus state; it is neither raised nor marked for
    // saving.
    if (!isVisible())
        return;
    if (focused_)
        SetTopMost(true);
    repaintNeeded_ = true;
    // Calls update() directly, so the focus change is shown even between BeginUpdate and
    // EndUpdate.
    update();
    forceApply_ = true;
    SetNTS(true);
}

void TDiaBasis::SetTopMost(bool value) {
    if (value)
        raise();
    else
        lower();
    SetNTS(true);
}

void TDiaBasis::EndUpdate() {
    // Calls nest: two BeginUpdate need two EndUpdate before the repaint. A surplus EndUpdate
    // cannot push the count below zero.
    if (updateCount_ > 0)
        --updateCount_;
    if (updateCount_ == 0)
        Invalidate();
}

void TDiaBasis::Invalidate() {
    if (updateCount_ == 0)
        update();
}

void TDiaBasis::StartMessung() {
    beforeFirstValue_ = false;
    measuring_ = true;
}

void TDiaBasis::BeendeMessung() {
    measuring_ = false;
    Invalidate();
}

// ---- geometry ---------------------------------------------------------------------------------

void TDiaBasis::SetBounds(int left, int top, int width, int height) {
    const PanelBounds before = bounds();
    // A window not bound to an area takes the bounds as given, without minimum size, clamping or
    // lock. OnMovedOrResized gets the old rectangle as edges and runs before the move.
    if (!AreaBound) {
        if (OnMovedOrResized)
            OnMovedOrResized(
                *this, Diahandle,
                {before.left, before.top, before.left + before.width, before.top + before.height});
        TOwnBasis::SetBounds(left, top, width, height);
        if (OnSetBoundCalled)
            OnSetBoundCalled(*this);
        return;
    }
    PanelBounds b{left, top, width, height};
    AreaRect area;
    if (parentWidget()) {
        // The minimum is applied before the clamping, so the area has the last word. A minimum of
        // -1 means there is none.
        if (GetMinWidth() != -1 && b.width < GetMinWidth())
            b.width = GetMinWidth();
        if (GetMinHeight() != -1 && b.height < GetMinHeight())
            b.height = GetMinHeight();
        area = GetArea();
        b = clampToArea(direction(), b, area);
    }
    const int d = direction();
    bool applied = false;
    // The lock stops every change here. Otherwise direction kNone, a call outside a drag, passes
    // regardless of Sizeable and Moveable, while a resize needs Sizeable and a move needs
    // Moveable.
    if (!posAndSizeLocked_ && (d == direction::kNone || (direction::isResize(d) && Sizeable) ||
                               (d == direction::kMove && Moveable))) {
        if (!(b == before)) {
            TOwnBasis::SetBounds(b.left, b.top, b.width, b.height);
            SetNTS(true);
            DoAfterSetBounds();
            applied = true;
        }
    }
    if (applied) {
        repaintNeeded_ = true;
        if (OnSetBoundCalled)
            OnSetBoundCalled(*this);
    }
    if (parentWidget()) {
        // Reads the real geometry back, since the request may have been refused. The parameters
        // hide the widget's width() and height(), hence this->.
        const AreaRect mine{x(), y(), x() + this->width(), y() + this->height()};
        if (mine == area)
            OverViewDiaAnschalten(this->height());
        else
            OverViewDiaAbschalten();
    }
}

void TDiaBasis::MySetBounds(int left, int top, int width, int height) {
    const int saved = direction();
    // Makes SetBounds treat the call as a move, so it is clamped as one and needs Moveable. The
    // previous direction returns afterwards, which keeps a running drag intact.
    setDirection(direction::kMove);
    SetBounds(left, top, width, height);
    setDirection(saved);
}

void TDiaBasis::SetArea(const AreaRect& area) {
    area_ = area;
    areaSet_ = true;
}

// Asks the handler first, then the stored area, then the parent.
AreaRect TDiaBasis::GetArea() {
    if (OnGetArea) {
        AreaRect area;
        bool handled = false;
        OnGetArea(*this, area, handled);
        if (handled)
            return area;
    }
    if (areaSet_)
        return area_;
    if (QWidget* parent = parentWidget()) {
        const QRect r = parent->rect();
        // QRect::right() is left + width - 1, but the area uses the edge behind the last pixel: a
        // parent 800 wide gives right 800, not 799.
        const AreaRect area{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
        // The first non-empty parent rectangle is stored and then used in place of later parent
        // sizes. An empty one is not stored, so the parent is asked again next time.
        if (!r.isEmpty())
            SetArea(area);
        return area;
    }
    return {};
}

void TDiaBasis::DoSetArea() {
    // Called for its side effect of storing the parent's rectangle if no area is set yet.
    GetArea();
    setDirection(direction::kMove);
    SetisVisible(false);
    SetBounds(x(), y(), width(), height());
    setDirection(direction::kNone);
    SetNTS(true);
}

void TDiaBasis::MakeLarge() {
    if (!parentWidget())
        return;
    const AreaRect a = GetArea();
    SetBounds(a.left, a.top, a.right - a.left, a.bottom - a.top);
    SetNTS(true);
}

void TDiaBasis::SavePos() {
    // A second call keeps the first saved position, so enlarging twice still leads back to the
    // original place.
    if (!parentWidget() || posSaved_)
        return;
    savedPos_[0] = static_cast<std::int16_t>(x());
    savedPos_[1] = static_cast<std::int16_t>(y());
    savedPos_[2] = static_cast<std::int16_t>(x() + width());
    savedPos_[3] = static_cast<std::int16_t>(y() + height());
    posSaved_ = true;
}

void TDiaBasis::restorePos() {
    if (!parentWidget() || !posSaved_)
        return;
    // The saved values are edges, not sizes: left 10 and right 460 give back the width 450.
    SetBounds(savedPos_[0], savedPos_[1], savedPos_[2] - savedPos_[0], savedPos_[3] - savedPos_[1]);
    SetNTS(true);
    posSaved_ = false;
}

void TDiaBasis::SetPosAndSizeLocked(bool value) {
    // Without this return, locking twice would save the already cleared switches, and unlocking
    // could not bring back the user's values.
    if (value == posAndSizeLocked_)
        return;
    posAndSizeLocked_ = value;
    if (value) {
        savedSizeable_ = Sizeable;
        savedMoveable_ = Moveable;
        Sizeable = false;
        Moveable = false;
        BevelOuter = 0;
    } else {
        Sizeable = savedSizeable_;
        Moveable = savedMoveable_;
        BevelOuter = 2;
    }
    repaintNeeded_ = true;
    Invalidate();
}

// ---- mouse ------------------------------------------------------------------------------------

void TDiaBasis::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    if (!focused_) {
        askForFocus();
        // Paints at once, so the new focus state shows before the base class handles the press.
        repaint();
    }
    TOwnBasis::mousePressEvent(event);
}

void TDiaBasis::askForFocus() {
    if (focused_)
        return;
    if (OnSetOnTop)
        OnSetOnTop(*this);
    else
        SetTopMost(true);
}

void TDiaBasis::mouseReleaseEvent(QMouseEvent* event) {
    TOwnBasis::mouseReleaseEvent(event);
    SetCursor();
}

void TDiaBasis::mouseMoveEvent(QMouseEvent* event) {
    if (mouseMoveOff_)
        return;
    TOwnBasis::mouseMoveEvent(event);
    // No hint while a button is held (a drag).
    if (event->buttons() == Qt::NoButton)
        ShowHintForUserArea(event->position().toPoint());
}

void TDiaBasis::ShowHintForUserArea(QPoint pos) {
    if (Embedded)
        return;
    const QString hint = GetHint(pos);
    if (hint != toolTip())
        setToolTip(hint);
}

void TDiaBasis::SetCursor() {
    // Cleared before the base class chooses the cursor, so a window of fixed size has no edge
    // marked for resizing.
    if (!Sizeable)
        edgeFlags() = EdgeFlags{};
    TOwnBasis::SetCursor();
}

}  // namespace diagrams::ui
