// TMainCore: the window's messages, its refresh, its timers, the texts of other instances and dropped
// files.

#include "mainwindow/program/main_core.h"

#include "events/store/event_file_facade.h"
#include "foundation/app/global_notify.h"
#include "foundation/app/transmit_data.h"
#include "foundation/services.h"
#include "foundation/text/lang.h"
#include "foundation/time/rlm.h"
#include "foundation/util/save_monitor.h"
#include "logger/protocol/transfer.h"
#include "mainwindow/documents/dropped_files.h"
#include "mainwindow/program/main_services.h"
#include "mainwindow/program/program_flags.h"

namespace mainwindow {

namespace msg = foundation::main_messages;
namespace kind = foundation::transmit_kind;

namespace {

// A raise request waits this long for the other instance, which may be busy sending to us.
constexpr int kRaiseTimeoutMs = 2000;
constexpr platform::WParam kFormCallCycleSettings = 1184;

// The pointer can be null; callers such as menuInputs then take it that no measurement runs.
foundation::app::tGlobalNotifyObject* notifyHub() {
    return foundation::app::GlobalNotify();
}

// An empty slot counts as false. Calling an empty std::function would throw, so the yes/no slots
// of MainServices are asked through here.
bool call(const std::function<bool()>& f) {
    return f && f();
}

}  // namespace

// The handlers capture this, so they must not run once this object is gone. Slots are looked up
// when a message arrives, so a slot still empty at installation is picked up once it is filled.
void TMainCore::installMessageHandlers() {
    // Wraps a handler without a result so that its message is answered with 0.
    auto on = [this](int message, std::function<void(platform::WParam, platform::LParam)> handler) {
        target_.setHandler(message, [h = std::move(handler)](platform::WParam w, platform::LParam l) {
            h(w, l);
            return platform::LResult{0};
        });
    };
    on(msg::kSplashEnd, [this](auto, auto) { splashEnd(); });
    on(msg::kLogonWindow, [](auto, auto) {
        if (mainServices().alarms.logonWindow)
            mainServices().alarms.logonWindow();
    });
    // Second half of CallNeedToSave: the menu is refreshed only when handle() returns true.
    on(msg::kNeedToSave, [this](auto, auto) {
        if (needToSave_->handle())
            UpdateMenuItems();
    });
    // A waiting code is narrowed to 16 bits: 1184 passes unchanged, but a code above 65535 would
    // come back as a different one.
    on(msg::kFormCall, [this](platform::WParam code, auto) {
        // While the engine is inside a telegram exchange the call waits on its stack and comes back as
        // WM_USER+158.
        if (notifyHub() && notifyHub()->protocolBusy())
            logger::protocol::Trans().setwParamAdd(static_cast<std::uint16_t>(code));
        else
            formCall(code);
    });
    // Runs the call at once, without asking whether the protocol is busy.
    on(msg::kFormCallNow, [this](platform::WParam code, auto) { formCall(code); });
    on(msg::kUserPanel, [this](auto, auto) { userPanel(); });
    on(msg::kCloseDiagram,
       [this](auto, platform::LParam handle) { closeDiagram(static_cast<std::int32_t>(handle)); });
    on(msg::kZoomDiagram,
       [this](auto, platform::LParam handle) { zoomDiagram(static_cast<std::int32_t>(handle)); });
    on(msg::kHideDiagram,
       [this](auto, platform::LParam handle) { hideDiagram(static_cast<std::int32_t>(handle)); });
    on(msg::kUpdateMenuItems, [this](auto, auto) { wmUpdateMenuItems(); });
    on(msg::kFileError, [this](auto, auto) { fileError(); });
    on(msg::kCantClose, [this](auto, auto) {
        host_.warning(foundation::text::GetText(1357, QStringLiteral("StResCantClose")), false);
    });
    on(msg::kWinIniChange, [](auto, auto) {
        if (mainServices().print.checkDefaultPrinter)
            mainServices().print.checkDefaultPrinter();
    });
    on(msg::kSaveBeforeFilter, [](auto, auto) {
        if (mainServices().documents.saveBeforeFiltering)
            mainServices().documents.saveBeforeFiltering();
    });
    // A request that arrives during a measurement is dropped, not kept for later.
    on(msg::kReportLauncher, [](platform::WParam kind, auto) {
        if (notifyHub() && notifyHub()->MessungLaeuft())
            return;
        const MainServices& s = mainServices();
        PrepareAndRun(static_cast<std::int32_t>(kind), call(s.state.someLineHoldsData), s.runTimeReport);
    });
    // Numbers without action.
    for (int message : {msg::kSpeedBarNoAction, msg::kNoAction266, msg::kNoAction271})
        on(message, [](auto, auto) {});
}

// The slot diagramClosed runs after the diagram manager has dealt with the handle, so its receiver
// should use the number only as a key to its own views.
void TMainCore::closeDiagram(std::int32_t handle) {
    if (!foundation::SystemOffenAndNotIsUser())
        return;
    // A host without a window answers No, so nothing is closed there.
    if (!host_.warningYesNo(foundation::text::GetText(1361, QStringLiteral("StResDiaClose"))))
        return;
    if (auto* diagrams = foundation::services().diagrams)
        diagrams->FreeDiaByDiaHandle(handle);
    if (const auto& closed = mainServices().windows.diagramClosed)
        closed(handle);
}

// Zooming and hiding pass the same guard as closing, but they ask no question and inform no slot.
void TMainCore::zoomDiagram(std::int32_t handle) {
    if (!foundation::SystemOffenAndNotIsUser())
        return;
    if (auto* diagrams = foundation::services().diagrams)
        diagrams->SwapZoom(handle);
}

void TMainCore::hideDiagram(std::int32_t handle) {
    if (!foundation::SystemOffenAndNotIsUser())
        return;
    if (auto* diagrams = foundation::services().diagrams)
        diagrams->Invisible(handle);
}

// Only posts the message; the work follows in the kNeedToSave handler, outside the caller's own
// call. When callNeedToSave() returns false nothing is posted.
void TMainCore::CallNeedToSave() {
    if (needToSave_->callNeedToSave())
        target_.post(msg::kNeedToSave);
}

// The hub keeps these callbacks, and they capture this, so removeProgressHandlers has to run
// before this object goes.
void TMainCore::installProgressHandlers() {
    if (!notifyHub())
        return;
    notifyHub()->SetOnInstallProgressBar([this](const QString& caption, std::int32_t maximum) {
        // A refusal goes back to the hub as false and leaves the host's bar untouched.
        if (!progress_.install(maximum))
            return false;
        host_.installProgressBar(caption);
        host_.showProgress(0);
        return true;
    });
    // An empty result means there is nothing new to show, so the host is called only when there is
    // a percentage.
    notifyHub()->SetOnProgress([this](std::int32_t position) {
        if (const std::optional<int> percent = progress_.progress(position))
            host_.showProgress(*percent);
    });
    notifyHub()->SetOnDeInstallProgressBar([this] {
        progress_.deinstall();
        host_.deinstallProgressBar();
    });
}

// Empty functions replace the callbacks, so the hub no longer holds anything that points to this
// object.
void TMainCore::removeProgressHandlers() {
    notifyHub()->SetOnInstallProgressBar({});
    notifyHub()->SetOnProgress({});
    notifyHub()->SetOnDeInstallProgressBar({});
}

// Requests a refresh; wmUpdateMenuItems carries it out when the message arrives. Once closing has
// begun no further refresh is posted.
void TMainCore::UpdateMenuItems() {
    if (!closing())
        target_.post(msg::kUpdateMenuItems);
}

// Collects the facts for the menu rules anew at each refresh. Slots that are still empty read as
// false through call(), so a part that is not plugged in looks the same as one that answers no.
MenuInputs TMainCore::menuInputs() const {
    const MainServices& s = mainServices();
    MenuInputs in;
    in.measuring = notifyHub() && notifyHub()->MessungLaeuft();
    in.memoryReadActive = memoryReadActive;
    in.systemOpen = foundation::SystemOffen();
    in.roleUser = foundation::RoleIsUser();
    in.roleAdministrator = foundation::RoleIsMaster();
    in.talvenorVariant = options_.talvenorVariant;
    in.measurable = call(s.state.measurable);
    in.configured = call(s.state.configured);
    in.loaded = call(s.state.loaded);
    in.someLineHoldsData = call(s.state.someLineHoldsData);
    in.someLineExists = call(s.state.someLineExists);
    in.focusedIsYt = call(s.state.focusedIsYt);
    in.backupReached = call(s.windows.backupReached);
    in.hintsOn = hintsOn_;
    in.needToSave = needToSave();
    return in;
}

void TMainCore::wmUpdateMenuItems() {
    // A refresh that arrives while the flag is set is dropped, not remembered; the change shows at
    // the next request.
    if (inMenuLoop_)
        return;
    // The state is worked out once, so the window's entries and the diagram buttons below follow
    // the same busy value.
    const MenuState state = menuState(menuInputs());
    host_.setCaption(mainCaption(notifyHub() ? notifyHub()->currentFile() : QString(), needToSave()));
    host_.applyMenuState(state, allowMinMaxUpdate_);
    if (const auto& diagramButtons = mainServices().windows.diagramsUpdateVisibles)
        diagramButtons(state.busy);
}

// Has two phases: until splashEnd has run, each tick posts kSplashEnd; after that, each tick only
// asks for the system state.
void TMainCore::splashTick() {
    if (!splashEnded_) {
        target_.post(msg::kSplashEnd);
        return;
    }
    // Asking applies the accounts' automatic log-off.
    foundation::SystemOffen();
}

void TMainCore::splashEnd() {
    // Several ticks may post kSplashEnd before the first is handled; the later ones end here, so
    // the splash is released and the logon window requested only once.
    if (splashEnded_)
        return;
    splashEnded_ = true;
    // The timer is given a new interval rather than stopped, because splashTick still has work
    // after the splash.
    splashTimer_.setInterval(1000);
    host_.releaseSplash();
    if (logonAtStart_)
        target_.post(msg::kLogonWindow);
}

void TMainCore::JvThreadTimer1Timer() {
    events::tEventFile* store = events::eventFile();
    if (closing() || !store || !store->isDBBased())
        return;
    // While unquit events remain, each tick flips the light: on, off, on. Once none remain, a lit
    // light is put out a single time and later ticks leave the host alone.
    if (store->HasUnquitEvents()) {
        eventBlinkOn_ = !eventBlinkOn_;
        host_.setEventBlink(eventBlinkOn_);
    } else if (eventBlinkOn_) {
        eventBlinkOn_ = false;
        host_.setEventBlink(false);
    }
}

// The menu is refreshed too, because its inputs include the user's role. Without user accounts the
// role is passed as -1.
void TMainCore::userPanel() {
    UpdateMenuItems();
    const foundation::UserAccounts* accounts = foundation::userAccounts();
    host_.setUserPanel(userPanelText(foundation::AktiverBenutzer(), accounts ? accounts->userRole() : -1));
}

void TMainCore::fileError() {
    // Failed saves come every cycle, also while the warning is open (its event loop runs the cycles):
    // a second warning inside the first one's loop would pile windows up.
    if (fileErrorShowing_)
        return;
    // With failing saves, an empty name ends the method without a warning. Otherwise the warning
    // appears even if the name is empty.
    const QString document = notifyHub() ? notifyHub()->currentFile() : QString();
    // While the disk refuses writes the user hears of each file once, in the notice of the failing
    // saves (which takes in the files that fail while it is open); the warning names the document only
    // when that notice has not.
    if (foundation::util::savingFails() &&
        (document.isEmpty() || foundation::util::takeUntoldFailures(document).isEmpty()))
        return;
    const QString text = foundation::text::GetText(1862, QStringLiteral("StResCantCreateFile"));
    auto& clock = foundation::time::rlm();
    fileErrorShowing_ = true;
    // Both values are filled in by one arg call, so a percent sign with a digit in a file name is
    // not taken for a placeholder. The flag is cleared only after the warning returns.
    host_.warning(text.arg(clock.ReturnDateTimeString(clock.GMD()), document), false);
    fileErrorShowing_ = false;
}

// Codes without an entry, or with an empty one, are ignored. Code 1184 runs its slot and then
// requests a menu refresh; 1183 runs only its slot.
void TMainCore::formCall(platform::WParam code) {
    const auto& calls = mainServices().formCalls;
    const auto it = calls.find(code);
    if (it == calls.end() || !it->second)
        return;
    it->second();
    if (code == kFormCallCycleSettings)
        UpdateMenuItems();
}

void TMainCore::copyData(const platform::ChannelMessage& m) {
    const QString text = foundation::app::transmittedText(m);
    const WindowServices& w = mainServices().windows;
    // Answered before the progress window is considered, so a raise request works whether or not
    // that window exists.
    if (m.kind == kind::kRaiseYourWindow) {
        host_.raiseWindow();
        return;
    }
    // While the progress window exists, messages end in this block, and the two kinds handled
    // below it are not looked at. The tests inside are independent, so one message can pass more
    // than one of them.
    if (call(w.mktProgressExists)) {
        if (m.kind == kind::kStartMktCloseTimer)
            mktMayClose_ = true;
        // The progress window steps aside before the job copy raises its report over it.
        if (m.kind >= kind::kProgressText && m.kind <= kind::kErrorText && w.mktProgressMessage)
            w.mktProgressMessage(m.kind, text);
        if (m.kind == kind::kBringToTop)
            askToRaise(m.sender);
        return;
    }
    if (m.kind == kind::kEventPrintoutDone && w.eventPrintoutFinished)
        w.eventPrintoutFinished();
    else if (m.kind == kind::kValueListShowing)
        askToRaise(m.sender);
}

// The receiving instance answers in the first branch of its copyData, which looks only at the
// kind; the single zero byte carries no information.
void TMainCore::askToRaise(const QString& channel) {
    // Another program cannot be brought to the top from here; the instance is asked to raise its own
    // window. A sender that is gone is no error.
    platform::InstanceChannel::send(channel, channelName(), kind::kRaiseYourWindow, QByteArray(1, '\0'),
                                    foundation::app::kInstanceChannelPrefix, kRaiseTimeoutMs);
}

void TMainCore::dropFiles(const QStringList& files, bool shift) {
    const MainServices& s = mainServices();
    const bool running = notifyHub() && notifyHub()->MessungLaeuft();
    if (!running) {
        // Asked without Cancel, so there is no refusal to check for. It comes before opening
        // because the opened document replaces the current one.
        if (s.documents.saveQuestion)
            s.documents.saveQuestion(false);
        const DropPlan plan = planDrop(files, shift, running);
        if (!plan.open.isEmpty() && s.documents.open) {
            s.documents.open(plan.open);
            // Merging needs the document opened just before as its target. With three files to
            // merge, merge runs three times and finishMerge once, after the last.
            if (s.documents.merge) {
                for (const QString& file : plan.merge)
                    s.documents.merge(file);
                if (!plan.merge.isEmpty() && s.documents.finishMerge)
                    s.documents.finishMerge();
            }
        }
    }
    // Runs for each drop, even during a measurement or when nothing was opened.
    if (s.windows.diagramsAllVisible)
        s.windows.diagramsAllVisible();
}

}  // namespace mainwindow
