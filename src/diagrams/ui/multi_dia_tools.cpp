// TMultiDia: the diagrams' buttons after the menu refresh and after the system was opened or closed,
// and the pump control window with the pump query at the start of a measurement.

#include "diagrams/ui/containers/digi_panel.h"
#include "diagrams/ui/dia_with_top.h"
#include "diagrams/ui/multi_dia.h"
#include "diagrams/ui/pump_window.h"
#include "diagrams/ui/yt_diag.h"
#include "foundation/app/ui/window_list.h"
#include "foundation/controls/speed_buttons.h"
#include "foundation/services.h"
#include "measuring/pumps/pump_control.h"

#include <QAbstractButton>
#include <QMenu>

#include <concepts>
#include <utility>

namespace diagrams::ui {

namespace {

// The zoom state and view stacks of a Y/t diagram, as far as the diagram keeps them: a diagram
// without them is never in autozoom and has no view to go back to.
template <typename Dia>
bool smartZoomOf(const Dia& d) {
    if constexpr (requires { { d.SmartZoom() } -> std::convertible_to<bool>; })
        return d.SmartZoom();
    else if constexpr (requires { { d.GetSmartZoom() } -> std::convertible_to<bool>; })
        return d.GetSmartZoom();
    else
        return false;
}
template <typename Dia>
bool couldRecallXOf(const Dia& d) {
    if constexpr (requires { { d.CouldRecallX() } -> std::convertible_to<bool>; })
        return d.CouldRecallX();
    else
        return false;
}
template <typename Dia>
bool couldRecallYOf(const Dia& d) {
    if constexpr (requires { { d.CouldRecallY() } -> std::convertible_to<bool>; })
        return d.CouldRecallY();
    else
        return false;
}

}  // namespace

bool TMultiDia::IsYTDia() const {
    const TDiaBasis* d = GetDia(focused_);
    return d && d->isYTDiaOrChild();
}

bool TMultiDia::DiaHasLines() const {
    const TDiaBasis* d = GetDia(focused_);
    return d && d->gethasLines();
}

bool TMultiDia::DiaContainsData() const {
    const TDiaBasis* d = GetDia(focused_);
    return d && d->LinesGotData();
}

bool TMultiDia::DiaIsInSmartZoom() const {
    const auto* yt = dynamic_cast<const TDiag*>(GetDia(focused_));
    return yt && smartZoomOf(*yt);
}

bool TMultiDia::DiaCouldRecallX() const {
    const auto* yt = dynamic_cast<const TDiag*>(GetDia(focused_));
    return yt && couldRecallXOf(*yt);
}

bool TMultiDia::DiaCouldRecallY() const {
    const auto* yt = dynamic_cast<const TDiag*>(GetDia(focused_));
    return yt && couldRecallYOf(*yt);
}

void TMultiDia::setPopupAutoPopup(bool value) {
    if (popup_)
        popup_->setProperty(kAutoPopupProperty, value);
}

void TMultiDia::UpdateVisibles(bool running) {
    toolbarSelectable();
    if (toolbar_) {
        for (const auto& [tag, pressed] : {std::pair{20, running}, std::pair{21, !running}})
            if (QAbstractButton* button = toolbar_->getSpeed(tag); button && button->isChecked() != pressed)
                button->setChecked(pressed);
    }
    ForAll([](int, TDiaBasis& d) {
        if (auto* yt = dynamic_cast<TDiag*>(&d))
            yt->UpdateVisibles();
        if (auto* container = dynamic_cast<TDisplayContainer*>(&d))
            container->UpdateVisibles();
        return -1;
    });
}

void TMultiDia::UpdateAllDias() {
    // Closing or zooming a diagram changes the arrangement: not while locked (a plain user included).
    const bool mayOperate = foundation::SystemOffenAndNotIsUser();
    ForAll([mayOperate](int, TDiaBasis& d) {
        if (auto* top = dynamic_cast<TDiaWithTop*>(&d))
            top->setHeaderButtonsAllowed(mayOperate);
        if (auto* yt = dynamic_cast<TDiag*>(&d))
            yt->CloseOpenChanged();
        if (auto* panel = dynamic_cast<TCustomDigiPanel*>(&d))
            panel->CloseOpenChanged();
        return -1;
    });
}

void TMultiDia::PumpenSteuerung() {
    if (pumpWindow_) {
        foundation::app::ui::AllWindowList().ShowItem(pumpWindow_.data());
        pumpWindow_->raise();
        pumpWindow_->activateWindow();
        return;
    }
    auto* window = new TfrmPumpensteuerung(makePumpControl ? makePumpControl() : nullptr, owner_);
    pumpWindow_ = window;  // cleared when the window is closed (it deletes itself)
    window->show();
}

void TMultiDia::QueryPumpenStatiBeimStartDerMessung() {
    if (makePumpControl) {
        if (const auto control = makePumpControl())
            control->queryAll();
        return;
    }
    measuring::pumps::PumpControl().queryAll();
}

}  // namespace diagrams::ui
