#pragma once
// Services of higher subsystems that the foundation and the logger code call. They are declared here
// as small interfaces; the subsystem that owns a service implements it and the program entry plugs
// the implementation in (services(), setUserAccountsFactory). Until then every call below does what
// the program does without that service, and tests plug in fakes.
//
// Everything here is set up on the main thread at start-up, before other threads run. In Services
// the running program fills every member (the program entry's start-up check, mainwindow/ui/program_slots.cpp, names one left empty)
// except where a member says it is optional.

#include "platform/message_target.h"

#include <QString>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

class QObject;

namespace foundation {

// ---------------------------------------------------------------------------------------------
// User accounts (events subsystem)

class UserAccounts {
public:
    virtual ~UserAccounts() = default;
    // Name of the logged-on user; empty when nobody is logged on.
    virtual QString activeUser() const = 0;
    virtual bool systemOpen() const = 0;
    // Role of the logged-on user: 0 administrator, 1 main user, 2 user, 3 nobody logged on.
    virtual int userRole() const = 0;
    // The locked-start flag, set once at start-up from [GWL] PWSaveStart.
    virtual void setSaveStart(bool locked) = 0;
    // Sets the user file (returnUSRFile) and runs the first-start step on it.
    virtual void LoadUserFile() = 0;
    // Restarts the system-open timer with the kept re-lock time.
    virtual void SetNewSystemoffenZeit() = 0;
    // Handlers called when the system is opened or closed or the user changes; an existing key gets
    // the new handler, an empty handler removes the key.
    virtual void AddFormOpenChanged(std::int32_t key, std::function<void()> handler, const void* owner) = 0;
    // Holds off the lock after a time without activity while a wait runs that the user watches and may
    // cancel (no key is pressed meanwhile). Holds nest; the last release starts that time afresh.
    virtual void holdIdleLock(bool hold) = 0;
};

// The program entry installs the factory when the program runs with user accounts.
void setUserAccountsFactory(std::function<std::unique_ptr<UserAccounts>()> factory);
// Creates the accounts through the factory; nothing happens without one.
void InitUserVerwaltung();
// Frees them (program end).
void UserExit();
// nullptr when the program runs without user accounts.
UserAccounts* userAccounts();

// Program-wide questions, answered also without user accounts.
QString AktiverBenutzer();
// True without user accounts.
bool SystemOffen();
// User accounts exist and the logged-on user has the plain user role.
bool RoleIsUser();
// No user accounts, or the logged-on user is an administrator.
bool RoleIsMaster();
// SystemOffen, and when a user is logged on, not RoleIsUser.
bool SystemOffenAndNotIsUser();
// A fresh key for AddFormOpenChanged.
std::int32_t GetUserVFormNotifyHandle();
void SetNewSystemoffenZeit();

// Holds off the idle lock of the user accounts (when there are any) for its lifetime.
class IdleLockHold {
public:
    IdleLockHold();
    ~IdleLockHold();
    IdleLockHold(const IdleLockHold&) = delete;
    IdleLockHold& operator=(const IdleLockHold&) = delete;

private:
    UserAccounts* held_;
};

// ---------------------------------------------------------------------------------------------
// Event store (events subsystem)

// An event record is 893 bytes; the fields that the foundation and logger code fill (every other
// byte zero):
namespace event_record {
inline constexpr std::size_t kSize = 893;
inline constexpr std::size_t kHandle = 0;            // int32, set by the store
inline constexpr std::size_t kTime = 4;              // int32 system time
inline constexpr std::size_t kChannel = 8;           // String[20]
inline constexpr std::size_t kUserDescription = 91;  // String[255]
inline constexpr std::size_t kValidity = 357;        // int32 kValidityTag
inline constexpr std::size_t kKind = 607;            // 3 user action, 7 configuration change
inline constexpr std::size_t kAction = 608;          // kind 3: 9 device memory deleted
inline constexpr std::size_t kActionUser = 609;      // kind 3: String[255]
inline constexpr std::size_t kChangeUser = 608;      // kind 7: String[30]
inline constexpr std::size_t kChangeText = 639;      // kind 7: String[252]
// Kinds 1 (sensor break) and 2 (limit violation), as the offline alarm checks write them.
inline constexpr std::size_t kShortText = 29;      // String[10]
inline constexpr std::size_t kDescription = 40;    // String[50]
inline constexpr std::size_t kEndTime = 347;       // int32
inline constexpr std::size_t kCarriedOver = 351;   // uint8
inline constexpr std::size_t kReadoutMark = 352;   // int32 kReadoutMarkTag: written by a read-out
inline constexpr std::size_t kSampleKind = 356;    // uint8
inline constexpr std::size_t kPreAlarm = 361;      // uint8
inline constexpr std::size_t kValue = 608;         // double
inline constexpr std::size_t kLowerLimit = 616;    // double
inline constexpr std::size_t kUpperLimit = 624;    // double
inline constexpr std::size_t kDecimals = 632;      // uint8
inline constexpr std::size_t kAlarmAckTime = 633;  // int32, no time: unacknowledged
inline constexpr std::size_t kAlarmAckUser = 637;  // String[255]
inline constexpr std::uint32_t kReadoutMarkTag = 0x81882139;
inline constexpr std::uint32_t kValidityTag = 0x876D3831;
}  // namespace event_record
using EventRecordBytes = std::array<std::uint8_t, event_record::kSize>;

class EventStore {
public:
    virtual ~EventStore() = default;
    // Copies the record, stores it and returns its new event handle.
    virtual std::int32_t Add(const EventRecordBytes& record) = 0;
    // Bracket a series of Add calls (the database store writes them in one transaction).
    virtual void StartMassenInsert() = 0;
    virtual void BeendeMassenInsert() = 0;
};

// ---------------------------------------------------------------------------------------------
// Alarm client and alarm printout (events subsystem). The alarm client receives alarms through the
// notification hub's OnAlert slot (foundation/app/global_notify.h).

class AlarmServices {
public:
    virtual ~AlarmServices() = default;
    // The alarm plug-in configuration dialog, modal.
    virtual void showPenConfig(QObject* parent) = 0;
    // Reloads the automatic alarm printout rules from [RPDUNMORE].
    virtual void reloadAlarmPrintoutRules() = 0;
};

// ---------------------------------------------------------------------------------------------
// Diagram manager (diagrams subsystem)

class DiagramManager {
public:
    virtual ~DiagramManager() = default;
    // Repaints every diagram after devices were removed, fires the device-deleted event and
    // refreshes the line list of the value list window.
    virtual void InvalidateAfterDelete() = 0;
    // Makes every line diagram redraw.
    virtual void InvalidateLineDias() = 0;
    // The main window's handlers of the diagram header buttons (lParam = the diagram handle): free
    // that diagram, swap it between enlarged and normal size, hide it. Nothing for an unknown handle.
    virtual void FreeDiaByDiaHandle(std::int32_t /*handle*/) {}
    virtual void SwapZoom(std::int32_t /*handle*/) {}
    virtual void Invisible(std::int32_t /*handle*/) {}
};

// ---------------------------------------------------------------------------------------------
// Main window (main window subsystem). Its messages go to platform::mainMessageTarget().

namespace main_messages {
// Windows' own message, posted by the main window to itself once at the end of its start-up: the
// default-printer check.
inline constexpr int kWinIniChange = 0x001A;
inline constexpr int kSplashEnd = platform::WM_USER + 124;
inline constexpr int kNeedToSave = platform::WM_USER + 125;
inline constexpr int kRestart = platform::WM_USER + 139;  // "/I": restart after an interruption
inline constexpr int kLogonWindow = platform::WM_USER + 141;
inline constexpr int kCloseDiagram = platform::WM_USER + 142;  // lParam = diagram handle
inline constexpr int kZoomDiagram = platform::WM_USER + 143;   // lParam = the diagram
inline constexpr int kSpeedBarNoAction = platform::WM_USER + 147;
inline constexpr int kWatchdogStamp = platform::WM_USER + 152;
inline constexpr int kAutoReadOutDue = platform::WM_USER + 156;
inline constexpr int kFormCall = platform::WM_USER + 157;     // wParam = form-call code; deferred while busy
inline constexpr int kFormCallNow = platform::WM_USER + 158;  // wParam = form-call code
inline constexpr int kUserPanel = platform::WM_USER + 211;
inline constexpr int kHideDiagram = platform::WM_USER + 214;  // lParam = the diagram
inline constexpr int kClearLoggerMemories = platform::WM_USER + 218;
inline constexpr int kStop = platform::WM_USER + 240;
inline constexpr int kUpdateMenuItems = platform::WM_USER + 245;
inline constexpr int kAfterCycle = platform::WM_USER + 246;
inline constexpr int kClockJumped = platform::WM_USER + 248;      // 1272, both parameters 0
inline constexpr int kWebPicture = platform::WM_USER + 250;       // lParam = the wait record
inline constexpr int kAcknowledge = platform::WM_USER + 252;      // sent; lParam = the request
inline constexpr int kValueListsAdapt = platform::WM_USER + 255;  // to the main window's list windows
inline constexpr int kRemoteHangUp = platform::WM_USER + 256;
inline constexpr int kReportLauncher = platform::WM_USER + 257;  // wParam = report kind
inline constexpr int kJobFcp = platform::WM_USER + 258;
inline constexpr int kJobDbf = platform::WM_USER + 259;
inline constexpr int kJobEvpr = platform::WM_USER + 260;
inline constexpr int kHistoryAdd = platform::WM_USER + 261;
inline constexpr int kPartName = platform::WM_USER + 262;
inline constexpr int kFileError = platform::WM_USER + 263;
inline constexpr int kJobRpdFcp = platform::WM_USER + 264;
inline constexpr int kStartFcpJob = platform::WM_USER + 265;
inline constexpr int kNoAction266 = platform::WM_USER + 266;
inline constexpr int kStartMktJob = platform::WM_USER + 267;
inline constexpr int kJobMkt = platform::WM_USER + 268;
inline constexpr int kMktDialog = platform::WM_USER + 270;
inline constexpr int kNoAction271 = platform::WM_USER + 271;
inline constexpr int kValueListOnTop = platform::WM_USER + 274;
inline constexpr int kCantClose = platform::WM_USER + 275;
inline constexpr int kSaveBeforeFilter = platform::WM_USER + 276;  // sent
inline constexpr int kJobEmail = platform::WM_USER + 277;
// WM_USER + 249 (log the built-in master account on) has no handler: no sender needs it, and any
// process could send it.
}  // namespace main_messages

// Kinds of the texts a job instance sends to the main window (TransmitData).
namespace transmit_kind {
inline constexpr std::int32_t kProgressText = 1;
inline constexpr std::int32_t kHideCancel = 2;
inline constexpr std::int32_t kShowCancel = 3;
inline constexpr std::int32_t kShowMktProgress = 4;
inline constexpr std::int32_t kHideMktProgress = 5;
inline constexpr std::int32_t kStartMktCloseTimer = 6;
inline constexpr std::int32_t kBringToTop = 7;
inline constexpr std::int32_t kErrorText = 8;
inline constexpr std::int32_t kEventPrintoutDone = 20;
inline constexpr std::int32_t kValueListShowing = 30;
// Answer to 7 and 30: the receiver brings its own window to the top (a program can raise only its
// own windows here).
inline constexpr std::int32_t kRaiseYourWindow = 100;
}  // namespace transmit_kind

class MainWindow {
public:
    virtual ~MainWindow() = default;
    // Installs (an empty handler removes) the handler called with true while an automatic read-out
    // runs and with false afterwards.
    virtual void SetDoLockOrUnLock(std::function<void(bool)> handler, const void* owner) = 0;
    // The close event of the automatic read-out's scheduler window.
    virtual void AutoStopped() = 0;
    // The finished-reading event of a memory read-out.
    virtual void finishedReading() = 0;
};

// Set by the main window while it restarts a measurement after an interruption.
inline std::atomic<bool> g_automaticRestart{false};
// Set by the main window's close query once closing goes ahead; while set, nothing raises the
// need-to-save notification.
inline std::atomic<bool> g_shuttingDown{false};
// Set at start when this process is a copy of the program started to run one job for another (a
// report, a print job). Such a copy changes no settings or definitions of the user, so what it holds
// of them in memory is never written back at its end.
inline std::atomic<bool> g_jobCopy{false};

// ---------------------------------------------------------------------------------------------

struct Services {
    EventStore* eventStore = nullptr;
    AlarmServices* alarms = nullptr;
    DiagramManager* diagrams = nullptr;
    // Optional: nothing in the program calls it (the read-out reaches the main window's read-out object).
    MainWindow* mainWindow = nullptr;

    // The slots above, for the start-up check of the wiring (foundation/app/slot_walk.h).
    template <class Walk>
    void listSlots(Walk& walk) const {
        walk.need("eventStore", eventStore);
        walk.need("alarms", alarms);
        walk.need("diagrams", diagrams);
        walk.optional("mainWindow", mainWindow);
    }
};
// The services the program entry plugged in.
Services& services();

}  // namespace foundation
