// TMultiDia: the toolbar's commands. The main window's share runs first; whatever it left is the
// manager's own (tools and windows, then diagrams and views); the toolbar is re-evaluated after every
// command, also after one the main window carried out.

#include "diagrams/kinds.h"
#include "diagrams/ui/dia_with_top.h"
#include "diagrams/kinds.h"
#include "diagrams/ui/diagram_settings.h"
#include "diagrams/ui/multi_dia.h"
#include "diagrams/ui/yt_diag.h"
#include "foundation/app/ui/window_list.h"
#include "foundation/services.h"
#include "platform/message_target.h"

#include <QAbstractButton>

#include <array>
#include <utility>

namespace diagrams::ui {

namespace {

// Turns a toolbar tag into an action on the manager, its diagrams or a window opened through the
// windows callbacks. CallFromSpeedBar offers the tag to CallSpeedBarFunction, then looks for it in
// the creation table and last in its switch. ApplyDiaSpeedBar loads the AllDiagrams and day change
// settings, and their two commands keep the member, the button and the stored setting equal. The
// toolbar may be absent, so button updates are guarded while the settings still change.
constexpr std::int32_t kTagStart = 20;
constexpr std::int32_t kTagStop = 21;
constexpr std::int32_t kTagAllDiagrams = 42;
constexpr std::int32_t kTagDayChange = 52;
// The main window opens the formula editor for this form call.
constexpr platform::WParam kFormulaEditorCall = 1183;

// The toolbar tags that make a new diagram, with the creation index of each.
constexpr std::array<std::pair<std::int32_t, int>, 8> kNewDiagramTags = {{
    {3, 0}, {14, 9}, {4, 1}, {6, 3}, {11, 5}, {5, 2}, {12, 7}, {13, 8},
}};

// setChecked emits toggled but not clicked, so setting a button from code does not start the
// command behind its click.
void setPressed(QAbstractButton* button, bool pressed) {
    if (button && button->isChecked() != pressed)
        button->setChecked(pressed);
}

}  // namespace

// Keeps at most one window per pointer: a live one is brought forward, otherwise make creates it.
// With an empty make nothing happens and the pointer stays null.
void TMultiDia::showSingleWindow(QPointer<QWidget>& window, const std::function<QWidget*(QWidget*)>& make,
                                 QWidget* owner) {
    if (window) {
        foundation::app::ui::AllWindowList().ShowItem(window.data());
        window->raise();
        return;
    }
    if (make)
        window = make(owner);  // the reference clears itself when the window is destroyed
}

void TMultiDia::ApplyDiaSpeedBar() {
    // Both settings are read before the toolbar check, so they apply without a toolbar as well.
    AllDiagrams = readAllDiagramsFlag();
    setTagesWechsel(readDayChangeFlag());
    if (!toolbar_)
        return;
    if (QAbstractButton* button = toolbar_->getSpeed(kTagAllDiagrams)) {
        setPressed(button, AllDiagrams);
        // Removes the connection of an earlier call. With two of them one click would run
        // MultiCMDClick twice and leave AllDiagrams as it was.
        disconnect(button, &QAbstractButton::clicked, this, nullptr);
        connect(button, &QAbstractButton::clicked, this, [this] { MultiCMDClick(); });
    }
    toolbar_->SetChecked(kTagDayChange, dayChange_);
}

void TMultiDia::MultiCMDClick() {
    AllDiagrams = !AllDiagrams;
    if (toolbar_)
        setPressed(toolbar_->getSpeed(kTagAllDiagrams), AllDiagrams);
    writeAllDiagramsFlag(AllDiagrams);
}

// Passes a changed value to the TDiag diagrams except those of kind kXy. It neither stores the
// value nor touches the button; the toolbar command does both afterwards.
void TMultiDia::setTagesWechsel(bool value) {
    if (value == dayChange_)
        return;
    dayChange_ = value;
    ForAll([value](int, TDiaBasis& d) {
        if (auto* yt = dynamic_cast<TDiag*>(&d); yt && yt->Kennung() != kind::kXy)
            yt->setTagesWechsel(value);
        return -1;
    });
}

void TMultiDia::CallFromSpeedBar(std::int32_t tag, QObject* sender) {
    bool handled = false;
    if (CallSpeedBarFunction)
        CallSpeedBarFunction(*this, tag, handled);
    if (handled) {
        toolbarSelectable();
        return;
    }
    // A match ends the command here, so these tags never reach the switch; tag 14, for instance,
    // calls AddDia with index 9.
    for (const auto& [newTag, creationIndex] : kNewDiagramTags) {
        if (newTag == tag) {
            AddDia(creationIndex, true, true);
            toolbarSelectable();
            return;
        }
    }
    // Calling an empty std::function throws std::bad_function_call, so an opener that was not set
    // is passed over.
    const auto open = [](const std::function<void()>& opener) {
        if (opener)
            opener();
    };
    switch (tag) {
    case 24: RegresssionsDiaInit(nullptr); break;
    case 68: open(windows.editVariables); break;
    case 69: open(windows.editRules); break;
    case 71: open(windows.meanValues); break;
    case 72: open(windows.sums); break;
    case 70:
        platform::postMessage(platform::mainMessageTarget(), foundation::main_messages::kFormCall,
                              kFormulaEditorCall, 0);
        break;
    case 73: open(windows.comfortValues); break;
    case 187: FensterSteuerung(); break;
    case 186: PumpenSteuerung(); break;
    case 74: passwortEingabe(); break;
    case 75: verriegeln(); break;
    case 76: Zeitvorgaben(); break;
    case 77: ZeigeEvents(); break;
    case 185: ZeigeUnquitEvents(); break;
    case 200: ZeigeSPUnquitEvents(); break;
    case kTagStop:
        if (OnMessungStoppen)
            OnMessungStoppen();
        break;
    case 2:
        // Saved places count as enlarged too, because state_ may have been reset while a diagram
        // is still large.
        if (state_ == Arrangement::Enlarged || keepsPlacesBeforeEnlarging())
            MakeAllnormal();
        else
            makeFocusLarge();
        break;
    case 8: tile(); break;
    case 9: Cascade(); break;
    case 10: NextDia(); break;
    case 43: FindAndDiaPara(focused_, 0); break;
    case 48: FindAndDiaPara(focused_, 1); break;
    case 49: FindAndDiaPara(focused_, 2); break;
    case 59: FindDiaToCopyToClip(focused_); break;
    case kTagDayChange:
        setTagesWechsel(!dayChange_);
        if (toolbar_)
            toolbar_->SetChecked(kTagDayChange, dayChange_);
        writeDayChangeFlag(dayChange_);
        break;
    case 41: open(windows.lineParameters); break;
    case 164: ShowAllDias(); break;
    case 165: HideAllDias(); break;
    case 159: ConfigureAlertDelay(); break;
    case 60: PrintFokussiert(sender, false); break;
    case 61: PrintFokussiert(sender, true); break;
    case 51: DoAutoAuswertung(); break;
    case 62: PrintMessAufbau(true); break;
    case 167: SwitchSmartZoom(); break;
    case kTagStart:
        // With false no question is asked and no regression diagram is freed. The button is then
        // set from the answer, whatever the click did to it.
        if (canStartMessung(false)) {
            if (toolbar_)
                setPressed(toolbar_->getSpeed(kTagStart), true);
            if (OnMessungStarten)
                OnMessungStarten();
        } else {
            if (toolbar_)
                setPressed(toolbar_->getSpeed(kTagStart), false);
            // The refused start tells the sequence control which state the program is in.
            writeSequenceStep(kSequenceStartRefused);
            platform::postMessage(platform::mainMessageTarget(), foundation::main_messages::kSpeedBarNoAction);
        }
        break;
    case 44:
    case 45:
    // Tags 44, 45 and 46 become 0, 1 and 2.
    case 46: Ausfuehren(static_cast<std::uint8_t>(tag - 44)); break;
    case 47: LastYView(GetDia(focused_)); break;
    case 152: LastXView(GetDia(focused_)); break;
    default: break;
    }
    toolbarSelectable();
}

// dynamic_cast gives null for a missing diagram as well as for one that is not a TDiaWithTop, so
// both are passed over without a message.
void TMultiDia::FindAndDiaPara(std::int16_t index, int page) {
    if (auto* d = dynamic_cast<TDiaWithTop*>(GetDia(index)))
        runDiapara(*d, page);
}

void TMultiDia::FindDiaToCopyToClip(std::int16_t index) {
    if (TDiaBasis* d = GetDia(index))
        d->CopyToClipboard();
}

void TMultiDia::FensterSteuerung() {
    // While the window list is open the command does nothing.
    if (!windowList_ && windows.windowList)
        windowList_ = windows.windowList(owner_);
}

void TMultiDia::passwortEingabe() {
    showSingleWindow(password_, windows.password, owner_);
}

void TMultiDia::verriegeln() {
    if (foundation::userAccounts() && windows.closeSystem)
        windows.closeSystem();
}

void TMultiDia::Zeitvorgaben() {
    if (windows.options)
        windows.options();
}

void TMultiDia::ConfigureAlertDelay() {
    if (windows.alertDelay)
        windows.alertDelay();
}

void TMultiDia::ZeigeSPUnquitEvents() {
    showSingleWindow(readOutEvents_, windows.readOutEvents, owner_);
}

// Sets the look of the two buttons only: start released, stop pressed. It does not end a
// measurement.
void TMultiDia::StopDown() {
    if (!toolbar_)
        return;
    setPressed(toolbar_->getSpeed(kTagStart), false);
    setPressed(toolbar_->getSpeed(kTagStop), true);
}

void TMultiDia::BrannorUpdateVisibles(bool busy) {
    if (!toolbar_)
        return;
    bool enabled = false;
    // While busy, neither the user's rights nor the lines are asked, and both buttons become
    // unselectable. When not busy, a missing lines service has the same effect.
    if (!busy) {
        const bool mayOperate = foundation::SystemOffenAndNotIsUser();
        enabled = mayOperate && services().lines && services().lines->canStartMessung();
    }
    toolbar_->SetTagSelectable(kTagStart, enabled);
    toolbar_->SetTagSelectable(kTagStop, enabled);
    StopDown();
}

void TMultiDia::ChangeTo(int mode) {
    if (toolbar_)
        toolbar_->ChangeTo(mode);
}

}  // namespace diagrams::ui
