/*
 * Keeps the diagrams in one ordered list, from creation through placement and focus to deletion.
 * AddDia makes a diagram, StandardInitialisierung hooks it to the manager, lists it and places it,
 * and its name and the focus follow once it is certain to stay. FreeDia relies on Qt's destroyed
 * signal to take the pointer out of list_, whereas FreeListe empties the list itself. List
 * positions shift as diagrams go, so name entries and menu actions identify a diagram by its
 * handle instead.
 */
#include "diagrams/ui/multi_dia.h"

#include "diagrams/kinds.h"
#include "diagrams/services.h"
#include "diagrams/ui/dia_factory.h"
#include "diagrams/ui/dia_scroll.h"
#include "diagrams/ui/containers/display_container.h"
#include "diagrams/ui/dia_with_top.h"
#include "foundation/text/ui/widget_texts.h"
#include "foundation/util/handles.h"
#include "platform/message_target.h"

#include <QAction>
#include <QMenu>

namespace diagrams::ui {

TMultiDia::TMultiDia(QWidget* owner) : QObject(owner), owner_(owner) {
    HangOnUserV();
}

// Without user accounts userKey_ keeps its -1, which the destructor reads as nothing registered.
// The lambda captures this, so the registration must not outlive the manager.
void TMultiDia::HangOnUserV() {
    if (foundation::UserAccounts* accounts = foundation::userAccounts()) {
        userKey_ = foundation::GetUserVFormNotifyHandle();
        // The diagrams' buttons follow at once; the main window updates its user panel and menu.
        accounts->AddFormOpenChanged(
            userKey_,
            [this] {
                UpdateAllDias();
                UserOpenChanged();
            },
            this);
    }
}

void TMultiDia::UserOpenChanged() {
    platform::postMessage(platform::mainMessageTarget(), foundation::main_messages::kUserPanel);
}

TMultiDia::~TMultiDia() {
    // Another manager may have taken the area since, so the back pointer is cleared only while it
    // still points here.
    if (area_ && area_->MultiDia == this)
        area_->MultiDia = nullptr;
    if (foundation::UserAccounts* accounts = foundation::userAccounts(); accounts && userKey_ >= 0)
        accounts->AddFormOpenChanged(userKey_, {}, this);
    // FreeListe restores the value it found, so setting the flag here keeps it up to the end of
    // destruction and FreeDia picks no new focus.
    freeingAll_ = true;
    FreeListe();
}

void TMultiDia::setDiaScroll(TDiaScroll* area) {
    area_ = area;
    if (area_)
        area_->MultiDia = this;
}

void TMultiDia::setDiagramListMenu(QMenu* menu) {
    listMenu_ = menu;
    UpdateDialistMenu();
}

QWidget* TMultiDia::diagramParent() const {
    return area_ ? area_->area() : owner_;
}

void TMultiDia::toolbarSelectable() {
    if (toolbar_)
        toolbar_->SetAllSelectable();
}

// ---- DiagramManager -----------------------------------------------------------------------------

void TMultiDia::InvalidateAfterDelete() {
    InvalidateAll();
    if (IxonDeleteNotify)
        IxonDeleteNotify();
}

void TMultiDia::InvalidateLineDias() {
    for (TDiaBasis* d : list_) {
        if (d && isLineDiaKind(d->Kennung()))
            d->update();
    }
}

void TMultiDia::FreeDiaByDiaHandle(std::int32_t handle) {
    if (TDiaBasis* d = FindCallerDia(handle))
        FreeDiaByPointer(d);
}

// ---- the list -----------------------------------------------------------------------------------

TDiaWithTop* TMultiDia::AddDia(int creationIndex, bool visible, bool askLines) {
    SetNTS(true);
    std::int16_t candidate = -1;
    TDiaWithTop* d = createDiagram(creationIndex, diagramParent());
    if (!d)
        return nullptr;
    d->SetisVisible(visible);
    // A display joins a running measurement before it takes its lines: each item it makes for a line
    // is then started before the line's newest value gives it its limit state. Started afterwards, the
    // start would clear that state, and the first value would show in black until a cycle came.
    const bool startedFirst = measuring_ && dynamic_cast<TDisplayContainer*>(d) != nullptr;
    if (startedFirst)
        d->StartMessung();
    candidate = StandardInitialisierung(d, visible, askLines, true);
    // A diagram left without lines is kept only when there were none to choose from. Otherwise it
    // is deleted again and the caller gets nullptr, so the result must be checked.
    if (askLines && visible) {
        DiagramLines* lines = services().lines;
        if (d->gethasLines() || !lines || !lines->HasLines()) {
            d->SetisVisible(true);
            d->update();
            if (auto* container = dynamic_cast<TDisplayContainer*>(d))
                container->AfterVisible();
        } else {
            FreeDia(GetDiaByPointer(d));
            return nullptr;
        }
    }
    if (measuring_ && !startedFirst)
        d->StartMessung();
    if (readOut_)
        d->StartSpLesen();
    // Added only now, so a diagram discarded above never reaches the menu, and the entry's check
    // mark already sees the final visibility.
    AddDiagrammName(d->Diahandle, d->GetHbText());
    if (candidate != -1)
        SetFocused(candidate);
    toolbarSelectable();
    return d;
}

// With addToList false the diagram gets only its basic callbacks and flags: no list entry, no
// place, no command events, and -1 comes back. Otherwise the result is its list index, for example
// 2 for the third diagram.
std::int16_t TMultiDia::StandardInitialisierung(TDiaWithTop* d, bool visible, bool askLines, bool addToList) {
    d->OnGetArea = [this](TDiaBasis&, AreaRect& area, bool& handled) {
        area = GetArea();
        handled = true;
    };
    d->SetisVisible(false);
    if (d->parentWidget() != diagramParent())
        d->setParent(diagramParent());
    d->OnFindCallerDia = [this](std::int32_t handle) { return FindCallerDia(handle); };
    d->PopupMenu = popup_;
    d->SetDrawOnSizeing(false);
    d->FreeBitMap = true;
    d->UseBitMap = false;
    d->OnSetBoundCalled = [this](TDiaBasis& sender) { SetBoundCalled(sender); };
    d->Framed = false;
    d->OnSetOneLarge = [this](TDiaBasis& sender) { SetOneLarge(sender); };
    if (!addToList)
        return -1;
    list_.push_back(d);
    // FreeDia depends on this connection: its delete removes the pointer from list_ only through
    // diagramDestroyed.
    connect(d, &QObject::destroyed, this, &TMultiDia::diagramDestroyed);
    const auto index = static_cast<std::int16_t>(list_.size() - 1);
    state_ = Arrangement::None;
    const AreaRect area = GetArea();
    // The first diagram goes to the area's top left corner at its own size; a later one is placed
    // by nextPlace from the current bounds of its predecessor in the list.
    if (index == 0) {
        d->MySetBounds(area.left, area.top, d->width(), d->height());
    } else if (TDiaBasis* previous = list_[static_cast<std::size_t>(index - 1)]) {
        const PanelBounds prev = previous->bounds();
        const PanelBounds place = nextPlace(&prev, d->width(), d->height(), area);
        d->MySetBounds(place.left, place.top, place.width, place.height);
    }
    d->DoSetArea();
    d->OnSetOnTop = [this](TDiaBasis& sender) { SetOnTop(sender); };
    wireCommandEvents(*d);
    // The settings open only when there are lines to offer, and after the diagram is listed,
    // placed and wired. gethasLines then tells whether it has lines to show.
    DiagramLines* lines = services().lines;
    if (askLines && lines && lines->HasLines() && Diapara)
        Diapara(*d, 1);
    if (askLines && visible && d->gethasLines())
        d->SetisVisible(true);
    if (area_)
        area_->updateRange();
    return index;
}

// When destroyed is emitted only the QObject part of the diagram is left, so the match is by
// address and no diagram method may be called here.
void TMultiDia::diagramDestroyed(QObject* object) {
    for (auto it = list_.begin(); it != list_.end(); ++it) {
        if (static_cast<QObject*>(*it) == object) {
            list_.erase(it);
            return;
        }
    }
}

void TMultiDia::FreeDia(std::int16_t index) {
    TDiaBasis* d = GetDia(index);
    if (d) {
        // Must precede the delete, as the handle is read from the diagram.
        DeleteDiagrammName(d->Diahandle);
        SetNTS(true);
        delete d;  // leaves the list through destroyed
        state_ = Arrangement::None;
        if (!freeingAll_) {
            // Indices have shifted, so the old focus is dropped before the last diagram takes it.
            // With three diagrams and focus on 1, deleting 1 leaves 1 as the last index; without
            // the reset SetFocused would see no change and return early.
            focused_ = -1;
            for (int i = static_cast<int>(list_.size()) - 1; i >= 0; --i) {
                if (list_[static_cast<std::size_t>(i)]) {
                    SetFocused(static_cast<std::int16_t>(i));
                    break;
                }
            }
        }
    }
    toolbarSelectable();
}

void TMultiDia::FreeDiaByPointer(TDiaBasis* diagram) {
    FreeDia(GetDiaByPointer(diagram));
}

void TMultiDia::FreeListe() {
    const bool wasFreeing = freeingAll_;
    freeingAll_ = true;
    // The list is read afresh on each pass, so a diagram that goes down together with another
    // leaves through its own destroyed signal and is not deleted twice.
    while (!list_.empty()) {
        TDiaBasis* d = list_.back();
        list_.pop_back();
        if (d) {
            disconnect(d, &QObject::destroyed, this, &TMultiDia::diagramDestroyed);
            delete d;
        }
    }
    freeingAll_ = wasFreeing;
    names_.clear();
    focused_ = -1;
    UpdateDialistMenu();
}

// Gives nullptr for an index out of range, which lets callers pass -1, the value of focused_
// without focus and of GetDiaByPointer without a match.
TDiaBasis* TMultiDia::GetDia(std::int16_t index) const {
    if (index < 0 || index >= static_cast<int>(list_.size()))
        return nullptr;
    return list_[static_cast<std::size_t>(index)];
}

std::int16_t TMultiDia::GetDiaByPointer(const TDiaBasis* diagram) const {
    for (std::size_t i = 0; i < list_.size(); ++i) {
        if (list_[i] == diagram)
            return static_cast<std::int16_t>(i);
    }
    return -1;
}

bool TMultiDia::ExistDia(std::int16_t index) const {
    const TDiaBasis* d = GetDia(index);
    return d && d->isVisibleFlag();
}

TDiaBasis* TMultiDia::FindCallerDia(std::int32_t handle) const {
    for (TDiaBasis* d : list_) {
        if (d && d->Diahandle == handle)
            return d;
    }
    return nullptr;
}

// The first result other than -1 ends the walk and is returned. The walk uses a copy of the list,
// so diagrams the callback adds do not upset the iteration and are not visited.
std::int32_t TMultiDia::ForAll(const std::function<std::int32_t(int, TDiaBasis&)>& callback) const {
    std::int32_t result = -1;
    const std::vector<TDiaBasis*> copy = list_;
    for (std::size_t i = 0; i < copy.size() && result == -1; ++i) {
        if (copy[i])
            result = callback(static_cast<int>(i), *copy[i]);
    }
    return result;
}

void TMultiDia::Iterate(const std::function<void(TDiaBasis&)>& callback) const {
    ForAll([&callback](int, TDiaBasis& diagram) {
        callback(diagram);
        return -1;
    });
}

bool TMultiDia::GetHasLines() const {
    DiagramLines* lines = services().lines;
    return lines && lines->HasLines();
}

std::int16_t TMultiDia::GetCount(std::int32_t kindCode) const {
    int n = 0;
    for (TDiaBasis* d : list_) {
        if (d && (kindCode == kind::kAll || d->Kennung() == kindCode))
            ++n;
    }
    return static_cast<std::int16_t>(n);
}

bool TMultiDia::isLineDia() const {
    const TDiaBasis* d = GetDia(focused_);
    return d && isLineDiaKind(d->Kennung());
}

bool TMultiDia::isDiaVisible(std::int32_t handle) const {
    const TDiaBasis* d = FindCallerDia(handle);
    return d && d->isVisibleFlag();
}

// Passing false just clears the manager's own flag; NeedToSave can still answer true, because it
// asks the diagrams too.
void TMultiDia::SetNTS(bool value) {
    changed_ = value;
    if (value)
        notifyNeedToSave();
}

bool TMultiDia::NeedToSave() const {
    if (changed_)
        return true;
    for (TDiaBasis* d : list_) {
        if (d && d->NeedToSave())
            return true;
    }
    return false;
}

void TMultiDia::SetFocused(std::int16_t index) {
    if (loading_)
        return;
    // Past the end wraps to the start: with four diagrams, index 4 selects 0. A negative index is
    // refused below and leaves the focus where it was.
    if (index > static_cast<int>(list_.size()) - 1)
        index = 0;
    if (index == focused_)
        return;
    TDiaBasis* next = GetDia(index);
    if (index < 0 || !next)
        return;
    next->DBasisDoSetFocus(true);
    if (TDiaBasis* old = GetDia(focused_))
        old->DBasisDoSetFocus(false);
    focused_ = index;
    toolbarSelectable();
}

void TMultiDia::SperreAlle() {
    for (TDiaBasis* d : list_)
        if (d)
            d->setGesperrt(true);
}

void TMultiDia::entSperreAlle() {
    for (TDiaBasis* d : list_)
        if (d)
            d->setGesperrt(false);
}

void TMultiDia::InvalidateAll() {
    for (TDiaBasis* d : list_)
        if (d)
            d->update();
}

void TMultiDia::AdjustToHighestDiaHandle() {
    // Diagrams and every other live panel (display items, picture-screen views) hold handles; the
    // counter never goes back to one of them.
    std::int32_t highest = -1;
    for (TDiaBasis* d : list_)
        if (d)
            highest = std::max(highest, d->getContentsDiahandle(d->Diahandle));
    highest = std::max(highest, TOwnBasis::highestLiveHandle());
    // With 9 as the highest handle in use the counter is set to 10; with none in use, highest is
    // still -1 and it restarts at 0.
    foundation::util::SetDiaHandleTo(highest < 0 ? 0 : highest + 1);
}

void TMultiDia::Neu() {
    // Freeing comes first, since handles still in the list would hold the counter up, and a change
    // flagged while diagrams go must not carry over into the new document.
    FreeListe();
    AdjustToHighestDiaHandle();
    changed_ = false;
    // A new document: its own data file paths are asked about afresh.
    partlyRead_ = false;
    morvenauAllowed_ = true;
    morvenauFailuresLogged_.clear();
}

// ---- names and the menu -------------------------------------------------------------------------

void TMultiDia::AddDiagrammName(std::int32_t handle, const QString& name) {
    for (const auto& entry : names_) {
        // Entries are keyed by handle plus 50000, so handle 7 is stored as 50007. A handle already
        // present is renamed instead of getting a second entry.
        if (entry.second == handle + kNameObjectOffset) {
            ChangeDiagrammName(handle, name);
            return;
        }
    }
    names_.emplace_back(name.left(255), handle + kNameObjectOffset);
    UpdateDialistMenu();
}

void TMultiDia::ChangeDiagrammName(std::int32_t handle, const QString& name) {
    for (auto& entry : names_) {
        if (entry.second == handle + kNameObjectOffset) {
            entry.first = name.left(255);
            UpdateDialistMenu();
            return;
        }
    }
}

void TMultiDia::DeleteDiagrammName(std::int32_t handle) {
    for (auto it = names_.begin(); it != names_.end(); ++it) {
        if (it->second == handle + kNameObjectOffset) {
            names_.erase(it);
            UpdateDialistMenu();
            return;
        }
    }
}

void TMultiDia::UpdateDialistMenu() {
    if (!listMenu_)
        return;
    // Only items with the manager's help context are removed, so others in the menu stay.
    // actions() returns the list by value, which makes removing during the loop valid.
    for (QAction* action : listMenu_->actions()) {
        if (action->property("helpContext").toInt() == kMenuHelpContext) {
            listMenu_->removeAction(action);
            action->deleteLater();  // may be the item whose click runs this
        }
    }
    listMenu_->menuAction()->setEnabled(!names_.empty());
    for (const auto& [name, tag] : names_) {
        auto* action = new QAction(name, listMenu_);
        // The diagrams' names are the document's own, shown as stored whatever the language.
        action->setProperty(foundation::text::ui::kTagProperty, foundation::text::ui::kKeepDesignedTexts);
        action->setData(tag);
        action->setProperty("helpContext", kMenuHelpContext);
        action->setCheckable(true);
        action->setChecked(isDiaVisible(tag - kNameObjectOffset));
        const std::int32_t t = tag;
        connect(action, &QAction::triggered, this, [this, t] { MenuCom(t); });
        listMenu_->addAction(action);
    }
}

void TMultiDia::MenuCom(std::int32_t tag) {
    TDiaBasis* d = FindCallerDia(tag - kNameObjectOffset);
    if (!d)
        return;
    if (!d->isVisible())
        d->SetisVisible(true);
    SetFocused(GetDiaByPointer(d));
    state_ = Arrangement::None;
    SetNTS(true);
    // Qt toggles a checkable item when it is clicked, so choosing a diagram that is already
    // visible clears its mark; the rebuild sets it from the diagram's visibility again.
    UpdateDialistMenu();
}

}  // namespace diagrams::ui
