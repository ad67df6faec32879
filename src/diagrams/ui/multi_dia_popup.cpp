// TMultiDia: the diagrams' pop-up menu (prepared for the diagram it opens on, its commands for that
// diagram) and the view commands on the focused diagram or on all of them.

#include "diagrams/axis/axis_records.h"
#include "diagrams/kinds.h"
#include "diagrams/ui/dia_with_top.h"
#include "diagrams/ui/multi_dia.h"
#include "diagrams/ui/yt_diag.h"
#include "foundation/app/ui/window_list.h"
#include "foundation/services.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QScopeGuard>

namespace diagrams::ui {

namespace {

// Links the diagrams' callbacks and their pop-up menu to the manager and carries out the view
// commands. Opening the menu reaches SchaltePopupeintraege, which remembers the diagram and gives
// it the focus; the chosen action's number then goes to PopupmenuClick, which acts on that
// diagram. Some entries go on to Ausfuehren, which works on the focused diagram or, with
// AllDiagrams set, on the whole list, so the focus has to be set before the click. The value list
// is a single window shared by all diagrams through valueList_.
constexpr int kTagValueList = 50;

// Y/t diagrams and what derives from them, except X/Y diagrams.
TDiag* timeDiagram(TDiaBasis* d) {
    // A null d gives null here, so callers may pass GetDia's result or a failed cast without a
    // test of their own.
    auto* yt = dynamic_cast<TDiag*>(d);
    return yt && yt->Kennung() != kind::kXy ? yt : nullptr;
}

}  // namespace

void TMultiDia::setPopupMenu(QMenu* menu) {
    // The old menu is disconnected first. Without that, setting the same menu twice would run each
    // command twice, and a toggle such as the grid would undo itself.
    if (popup_)
        disconnect(popup_, &QMenu::triggered, this, nullptr);
    popup_ = menu;
    if (menu)
        connect(menu, &QMenu::triggered, this, &TMultiDia::popupTriggered);
}

// An action without a number arrives as tag 0, which no case in PopupmenuClick takes; the
// program's hook and the diagram itself still get to see it.
void TMultiDia::popupTriggered(QAction* action) {
    PopupmenuClick(action->data().toInt());
}

// The handlers hold a plain pointer to the manager, so it must outlive any diagram that can still
// call them.
void TMultiDia::wireCommandEvents(TDiaWithTop& d) {
    d.HeaderDblClick = [this](TDiaBasis& sender) {
        if (auto* top = dynamic_cast<TDiaWithTop*>(&sender))
            runDiapara(*top, 0);
    };
    d.OnPopup = [this](TDiaBasis& sender) { SchaltePopupeintraege(sender); };
    d.OnDiaCommand = [this](TDiaBasis& sender, int command, std::int32_t a, std::int32_t b, bool zeroBased) {
        auto* caller = dynamic_cast<TDiaWithTop*>(&sender);
        return caller && CmdForMeridianDia(*caller, command, a, b, zeroBased);
    };
    if (auto* yt = dynamic_cast<TDiag*>(&d))
        yt->XAchseChanged = [this](TDiag& sender, const XAxisSet& settings) { DiaXAchseChanged(sender, settings); };
}

void TMultiDia::SchaltePopupeintraege(TDiaBasis& diagram) {
    if (!popup_ || GetDiaByPointer(&diagram) < 0)
        return;
    popupTarget_ = &diagram;
    SetFocused(GetDiaByPointer(&diagram));
    diagram.Preparepopup(*popup_);
    // This comes after Preparepopup, so the entry stays disabled whatever the diagram did to the
    // menu. While a value list is open, a second one cannot be asked for here.
    if (valueList_) {
        for (QAction* action : popup_->actions())
            if (action->data().toInt() == kTagValueList)
                action->setEnabled(false);
    }
}

void TMultiDia::PopupmenuClick(std::int32_t tag) {
    // The diagram may have gone while the menu was open.
    TDiaBasis* d = popupTarget_.data();
    // A diagram that still exists but has left the manager's list is turned away as well.
    if (!popup_ || !d || GetDiaByPointer(d) < 0)
        return;
    bool handled = false;
    // A hook that sets handled ends the command here: neither the switch nor the diagram's own
    // HandlePopupMenuBefehl runs.
    if (CallPopUpFunction)
        CallPopUpFunction(*this, tag, d, handled);
    if (handled)
        return;
    // A command may open a dialog or window in which the diagram is closed, so the last step asks
    // the guard and not d.
    const QPointer<TDiaBasis> guard(d);
    auto* top = dynamic_cast<TDiaWithTop*>(d);
    switch (tag) {
    case 43:
    case 48:
    case 49:
        if (top)
            runDiapara(*top, tag == 43 ? 0 : tag == 48 ? 1 : 2);
        break;
    case 59: d->CopyToClipboard(); break;
    case kTagValueList: openValueList(*d); break;
    case 44:
        // Tag 44 flips the grid of this diagram alone, even with AllDiagrams set. Command 0 of
        // Ausfuehren is the one that can reach all of them.
        if (auto* yt = dynamic_cast<TDiag*>(d))
            yt->SetGrid(!yt->Grid());
        break;
    case 45: Ausfuehren(1); break;
    case 46: Ausfuehren(2); break;
    case 53: Ausfuehren(3); break;
    case 54: Ausfuehren(4); break;
    case 150: LegendeConfig(*d); break;
    case 151: MarkerAn(d); break;
    case 162: MarkerAn2(d); break;
    case 47: LastYView(d); break;
    case 152: LastXView(d); break;
    case 24: RegresssionsDiaInit(dynamic_cast<TDiag*>(d)); break;
    default: break;
    }
    // Tags without a case above reach the diagram too, so a diagram kind can have menu entries of
    // its own.
    if (guard)
        guard->HandlePopupMenuBefehl(tag);
}

// At most one value list is open: a further request brings the existing window to the front and
// leaves it on the diagram it was opened for.
void TMultiDia::openValueList(TDiaBasis& d) {
    if (valueList_) {
        foundation::app::ui::AllWindowList().ShowItem(valueList_.data());
        valueList_->raise();
        return;
    }
    if (!windows.valueList)
        return;
    const bool canAcceptTimeSet = timeDiagram(&d) && !measuring_;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The wait cursor is taken back on every way out, also when the opener throws; otherwise it
    // would stay on the whole application.
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    QWidget* list = windows.valueList(owner_, d, canAcceptTimeSet);
    // The opener registers the window (setValueListWindow) with what it does when a preview closes;
    // one that did not is kept all the same.
    if (list && valueList_ != list)
        setValueListWindow(list, {});
    // When the window goes, its preview callback must go with it, or a later preview's end would
    // call into a destroyed window.
    if (valueList_)
        connect(valueList_, &QObject::destroyed, this, [this] { MessListEnde(); });
}

void TMultiDia::MessListEnde() {
    valueList_ = nullptr;
    valueListPreviewClosed_ = nullptr;
}

void TMultiDia::SetLockValueList(bool lock) {
    if (valueList_ && windows.lockValueList)
        windows.lockValueList(valueList_, lock);
}

void TMultiDia::MessdatenlistenZeitenanpassen() {
    // Posted, as the window's WM_USER+255: it rebuilds its table once the caller is done.
    if (valueList_ && windows.valueListTimesChanged)
        QMetaObject::invokeMethod(
            valueList_.data(),
            [window = valueList_, adapt = windows.valueListTimesChanged] {
                if (window)
                    adapt(window.data());
            },
            Qt::QueuedConnection);
}

// The new state is worked out once, from the focused diagram, and then given to each diagram, so
// they end up alike instead of each flipping its own. With the grid off in the focused diagram and
// on in two others, value is true and all three show it. Commands 1 and 2 have no state and skip
// this step, so with AllDiagrams set they work even without a focused diagram.
void TMultiDia::Ausfuehren(std::uint8_t command) {
    TDiaBasis* focused = GetDia(focused_);
    bool value = false;
    bool permitted = true;
    switch (command) {
    case 0: {
        if (!focused)
            return;
        auto* yt = dynamic_cast<TDiag*>(focused);
        // A focused diagram that is no TDiag counts as having no grid, so the command then
        // switches the grid on.
        value = !(yt && yt->Grid());
        permitted = isLineDiaKind(focused->Kennung());
        break;
    }
    case 3: {
        TDiag* yt = timeDiagram(focused);
        permitted = yt != nullptr;
        value = yt && !yt->ShouldShowOverView;
        break;
    }
    case 4: {
        auto* yt = dynamic_cast<TDiag*>(focused);
        permitted = yt != nullptr;
        value = yt && !yt->ShouldShowLegende;
        break;
    }
    default: break;
    }
    if (!permitted)
        return;
    const auto runOn = [command, value](TDiaBasis& d) {
        auto* yt = dynamic_cast<TDiag*>(&d);
        switch (command) {
        case 0:
            if (yt)
                yt->SetGrid(value);
            break;
        case 1:
        case 2:
            if (yt && isLineDiaKind(d.Kennung()))
                command == 1 ? yt->AutoX() : yt->AutoY();
            break;
        case 3:
            if (TDiag* time = timeDiagram(&d))
                time->SetOverViewAn(value);
            break;
        case 4:
            if (yt)
                yt->SetLegendeAn(value);
            break;
        default: break;
        }
    };
    if (AllDiagrams) {
        ForAll([&runOn](int, TDiaBasis& d) {
            runOn(d);
            return -1;
        });
    } else if (focused) {
        runOn(*focused);
    }
}

// Unlike Ausfuehren, this goes to all diagrams whether or not AllDiagrams is set; the focused one
// decides the new state.
void TMultiDia::SwitchSmartZoom() {
    auto* focused = dynamic_cast<TDiag*>(GetDia(focused_));
    if (!focused)
        return;
    const bool value = !focused->GetSmartZoom();
    ForAll([value](int, TDiaBasis& d) {
        if (auto* yt = dynamic_cast<TDiag*>(&d))
            yt->SetSmartZoom(value);
        return -1;
    });
    toolbarSelectable();
}

void TMultiDia::DiaXAchseChanged(TDiag& /*sender*/, const XAxisSet& settings) {
    if (!AllDiagrams)
        return;
    // A copy: a diagram that takes the settings may report them again.
    const XAxisSet copy = settings;
    // The sender is in this walk too and gets its own settings back. X/Y diagrams are left out by
    // timeDiagram.
    ForAll([&copy](int, TDiaBasis& d) {
        if (TDiag* time = timeDiagram(&d))
            time->SetXAxisSet(copy);
        return -1;
    });
}

void TMultiDia::runDiapara(TDiaWithTop& d, int page) {
    if (!foundation::SystemOffen() || !Diapara)
        return;
    const QPointer<TDiaWithTop> guard(&d);
    Diapara(d, page);
    // The title is registered again whatever the dialog did, because nothing here tells whether it
    // was changed. The guard covers a diagram closed while the dialog was open.
    if (guard)
        ChangeDiagrammName(guard->Diahandle, guard->GetHbText());
}

void TMultiDia::LegendeConfig(TDiaBasis& d) {
    if (windows.legendConfig)
        windows.legendConfig(d);
}

// The cast makes a null or a diagram of another kind a silent no-op; the three methods below work
// the same way.
void TMultiDia::MarkerAn(TDiaBasis* d) {
    if (auto* yt = dynamic_cast<TDiag*>(d))
        yt->SetMarkerAn(!yt->dataCursorOn());
}

void TMultiDia::MarkerAn2(TDiaBasis* d) {
    if (auto* yt = dynamic_cast<TDiag*>(d))
        yt->SetMarkerAn2(!yt->twoCursors());
}

void TMultiDia::LastYView(TDiaBasis* d) {
    if (auto* yt = dynamic_cast<TDiag*>(d))
        yt->ReCallY();
}

void TMultiDia::LastXView(TDiaBasis* d) {
    if (auto* yt = dynamic_cast<TDiag*>(d))
        yt->RecallX();
}

}  // namespace diagrams::ui
