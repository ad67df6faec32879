// TMultiDia: the diagram area, tiling, cascading, the enlarged state and the focus moves.

#include "diagrams/ui/dia_scroll.h"
#include "diagrams/ui/dia_with_top.h"
#include "diagrams/ui/multi_dia.h"

#include <QApplication>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace diagrams::ui {

// Places the visible diagrams inside the diagram area and remembers in state_ which arrangement
// holds. tile and Cascade scroll home, measure with GetArea, set the bounds and record their
// state, which also makes a repeated call return at once. makeFocusLarge enlarges the focused
// diagram after saving the places that MakeAllnormal restores. SetBoundCalled drops the state to
// None when bounds change outside makeFocusLarge. NextDia and ExternalFocusDia read the state
// before they touch the focus, so that an enlarged view can follow it.
AreaRect TMultiDia::GetArea() const {
    if (area_) {
        const QSize client = area_->viewport()->size();
        int right = client.width();
        int bottom = client.height();
        // The extent of a shown scroll bar is added back, so the area does not depend on whether
        // the old layout needed bars: a viewport 785 wide beside a bar 15 wide counts as 800.
        const int extent = area_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area_);
        if (area_->VertVisible())
            right += extent;
        if (area_->HorzVisible())
            bottom += extent;
        return {0, 0, right, bottom};
    }
    const QRect r = owner_ ? owner_->rect() : QRect();
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void TMultiDia::scrollHome() {
    if (area_)
        area_->resetit();
}

void TMultiDia::scrollIntoView(TDiaBasis& d) {
    if (area_)
        area_->ensureWidgetVisible(&d, 0, 0);
}

void TMultiDia::tile() {
    if (state_ == Arrangement::Tiled)
        return;
    scrollHome();
    const AreaRect area = GetArea();
    std::vector<TDiaBasis*> visible;
    for (std::size_t i = 0; i < list_.size(); ++i) {
        if (ExistDia(static_cast<std::int16_t>(i)))
            visible.push_back(list_[i]);
    }
    if (visible.empty())
        return;
    const std::vector<PanelBounds> cells = tileBounds(static_cast<int>(visible.size()), area);
    for (std::size_t i = 0; i < visible.size(); ++i) {
        visible[i]->MySetBounds(cells[i].left, cells[i].top, cells[i].width, cells[i].height);
        visible[i]->SetTopMost(true);
    }
    // Set after the loop, because a SetBoundCalled during the placing would reset it to None;
    // arranging_ is not raised here.
    state_ = Arrangement::Tiled;
    SetFocused(static_cast<std::int16_t>(list_.size() - 1));
    if (area_)
        area_->updateRange();
    toolbarSelectable();
}

void TMultiDia::Cascade() {
    if (state_ == Arrangement::Cascaded)
        return;
    scrollHome();
    const AreaRect area = GetArea();
    for (std::size_t i = 0; i < list_.size(); ++i) {
        TDiaBasis* d = list_[i];
        if (d && d->isVisibleFlag()) {
            const TDiaBasis* previous = nullptr;
            // Searches backwards for the nearest diagram that exists, skipping gaps: with entries
            // 0 and 2 usable, entry 2 is placed relative to entry 0. The first one finds none and
            // passes nullptr to nextPlace.
            for (int j = static_cast<int>(i) - 1; j >= 0 && !previous; --j) {
                if (ExistDia(static_cast<std::int16_t>(j)))
                    previous = list_[static_cast<std::size_t>(j)];
            }
            const PanelBounds prev = previous ? previous->bounds() : PanelBounds{};
            const PanelBounds place =
                nextPlace(previous ? &prev : nullptr, d->initialWidth(), d->initialHeight(), area);
            d->MySetBounds(place.left, place.top, place.width, place.height);
            d->SetTopMost(true);
        }
        state_ = Arrangement::Cascaded;
    }
    // An empty list gives -1 here: 0 - 1 wraps in size_t and the cast to int16_t brings it back to
    // -1.
    SetFocused(static_cast<std::int16_t>(list_.size() - 1));
    if (area_)
        area_->updateRange();
    toolbarSelectable();
}

void TMultiDia::makeFocusLarge() {
    if (!ExistDia(focused_))
        return;
    arranging_ = true;
    // Places are saved only on entry to the enlarged state. Saving again when the focus moves on
    // to another diagram could overwrite the normal places with enlarged ones.
    if (state_ != Arrangement::Enlarged) {
        for (TDiaBasis* d : list_)
            if (d)
                d->SavePos();
    }
    scrollHome();
    GetDia(focused_)->MakeLarge();
    state_ = Arrangement::Enlarged;
    arranging_ = false;
    if (area_)
        area_->updateRange();
}

// Tells from the diagrams themselves whether there is something to restore, since state_ may
// already be None while places are still saved, for example after ExternalFocusDia has enlarged a
// diagram and reset the state.
bool TMultiDia::keepsPlacesBeforeEnlarging() const {
    return std::any_of(list_.begin(), list_.end(), [](const TDiaBasis* d) { return d && d->posSaved(); });
}

void TMultiDia::MakeAllnormal() {
    if (state_ != Arrangement::Enlarged && !keepsPlacesBeforeEnlarging())
        return;
    // Works on a copy of the pointers, so a change to list_ made during restorePos cannot
    // invalidate the loop.
    for (TDiaBasis* d : std::vector<TDiaBasis*>(list_))
        if (d)
            d->restorePos();
    if (area_)
        area_->updateRange();
}

void TMultiDia::SwapZoom(std::int32_t handle) {
    if (state_ == Arrangement::Enlarged) {
        MakeAllnormal();
        return;
    }
    TDiaBasis* d = FindCallerDia(handle);
    if (!d)
        return;
    SetFocused(GetDiaByPointer(d));
    makeFocusLarge();
}

void TMultiDia::Invisible(std::int32_t handle) {
    TDiaBasis* d = FindCallerDia(handle);
    if (!d)
        return;
    d->SetisVisible(false);
    state_ = Arrangement::None;
    SetNTS(true);
    UpdateDialistMenu();
}

void TMultiDia::SetOneLarge(TDiaBasis& d) {
    SetFocused(GetDiaByPointer(&d));
    state_ = Arrangement::Enlarged;
}

void TMultiDia::SetBoundCalled(TDiaBasis&) {
    if (!arranging_)
        state_ = Arrangement::None;
}

void TMultiDia::SetOnTop(TDiaBasis& d) {
    const std::int16_t index = GetDiaByPointer(&d);
    d.setMouseMoveOff(true);
    scrollIntoView(d);
    d.setMouseMoveOff(false);
    SetFocused(index);
}

void TMultiDia::NextDia() {
    const bool enlarged = state_ == Arrangement::Enlarged;
    const std::int16_t old = focused_;
    const int n = static_cast<int>(list_.size());
    if (n == 0)
        return;
    // Starts one before the first candidate, and the modulo wraps: with three diagrams, focus 2
    // tries 0 next, and no focus (-1) starts at 0. Coming back to old ends the search without a
    // change.
    int i = old < 0 ? -1 : old;
    for (int steps = 0; steps < n; ++steps) {
        i = (i + 1) % n;
        if (ExistDia(static_cast<std::int16_t>(i)))
            break;
        if (i == old)
            return;
    }
    if (!ExistDia(static_cast<std::int16_t>(i)) || i == old)
        return;
    SetFocused(static_cast<std::int16_t>(i));
    scrollIntoView(*GetDia(static_cast<std::int16_t>(i)));
    if (enlarged && focused_ != old)
        makeFocusLarge();
}

void TMultiDia::externalNextDia(TDiaBasis& d) {
    if (GetDiaByPointer(&d) == focused_)
        NextDia();
    state_ = Arrangement::None;
}

void TMultiDia::ExternalFocusDia(std::int16_t index) {
    const bool enlarged = state_ == Arrangement::Enlarged;
    const std::int16_t old = focused_;
    TDiaBasis* d = GetDia(index);
    if (!d)
        return;
    if (!d->isVisibleFlag())
        d->SetisVisible(true);
    if (ExistDia(index) && index != old) {
        SetFocused(index);
        scrollIntoView(*d);
        if (enlarged && focused_ != old)
            makeFocusLarge();
    }
    state_ = Arrangement::None;
}

void TMultiDia::HeightChanged() {
    if (closing_)
        return;
    const Arrangement s = state_;
    const std::int16_t f = focused_;
    for (TDiaBasis* d : std::vector<TDiaBasis*>(list_)) {
        if (!d)
            continue;
        const PanelBounds b = d->bounds();
        const int saved = d->direction();
        d->setDirection(direction::kMove);
        d->SetBounds(b.left, b.top, b.width, b.height);
        d->setDirection(saved);
    }
    // tile and Cascade return at once when their state is already set, so it is cleared before the
    // old arrangement is carried out again.
    state_ = Arrangement::None;
    switch (s) {
        case Arrangement::Tiled:
            tile();
            break;
        case Arrangement::Cascaded:
            Cascade();
            break;
        case Arrangement::Enlarged:
            makeFocusLarge();
            break;
        default:
            break;
    }
    // tile and Cascade move the focus to the last entry; this puts it back.
    SetFocused(f);
}

void TMultiDia::ShowAllDias() {
    for (TDiaBasis* d : list_)
        if (d)
            d->SetisVisible(true);
    UpdateDialistMenu();
    SetNTS(true);
}

void TMultiDia::HideAllDias() {
    for (TDiaBasis* d : list_)
        if (d)
            d->SetisVisible(false);
    UpdateDialistMenu();
    SetNTS(true);
}

void TMultiDia::AllVisible() {
    for (TDiaBasis* d : list_) {
        if (d && d->isVisibleFlag())
            d->SetisVisible(true);
    }
    for (TDiaBasis* d : list_)
        if (d)
            d->SetNTS(false);
    changed_ = false;
}

}  // namespace diagrams::ui
