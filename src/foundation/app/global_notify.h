#pragma once
// The notification hub: the one meeting point through which code deep in the data lines, the
// protocol engine, the exports and the diagrams tells the main window, the status windows and the
// alarm client what happens, without knowing them. Producers call its operations; the receivers
// install handlers in its event slots. It also carries a few program-wide state flags, the current
// document name and the shared timer pool.
//
// Threads: the hub belongs to the main thread (it is created there) and every handler runs on the
// main thread. A call from another thread (the cycle thread, a worker) is queued to the main thread;
// InstallProgressBar, whose caller needs the answer, waits for it. The main thread never waits for
// another thread here. Flags are atomic; installing and reading handlers may happen on any thread.
// Repeated DoCall, Progress and NeedToSave calls from another thread that arrive before the main
// thread got to the first are handled once (with the newest position).

#include "foundation/app/alert_record.h"
#include "foundation/app/timer_pool.h"
#include "platform/message_target.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace foundation::app {

class tGlobalNotifyObject : public QObject {
    Q_OBJECT
public:
    using NeedToSaveEvent = std::function<void()>;
    // Status codes: 2 a work step was done (animate), 3 a cancel handler was installed.
    using StatusEvent = std::function<void(std::uint16_t code)>;
    using StatusTextEvent = std::function<void(const QString& text)>;
    using UserCancelEvent = std::function<void()>;
    using InstallProgressEvent = std::function<bool(const QString& caption, std::int32_t maximum)>;
    using ProgressEvent = std::function<void(std::int32_t position)>;
    using DeInstallProgressEvent = std::function<void()>;
    // Takes the record over; it frees it through ReleaseAlertEventRecord (or by dropping it).
    using AlertEvent = std::function<void(std::unique_ptr<AlertRecord> record)>;
    // kind: 0 created, 1 destroyed, 2 visibility changed (flag = visible), 3 header text changed.
    using DiaStatusEvent =
        std::function<void(QObject* diagram, std::uint8_t kind, const QString& text, bool flag)>;

    // All flags false, all slots empty, no current file.
    explicit tGlobalNotifyObject(QObject* parent = nullptr);
    ~tGlobalNotifyObject() override;

    // --- flags (any thread) ---
    void setMessungLaeuft(bool flag) { messungLaeuft_ = flag; }
    bool MessungLaeuft() const { return messungLaeuft_; }
    // A relay switching call of the protocol engine runs; diagram commands refuse to act meanwhile.
    void SetInMessung(bool flag) { inMessung_ = flag; }
    bool InMessung() const { return inMessung_; }
    void setMeasurementStarted(bool flag) { measurementStarted_ = flag; }
    bool measurementStarted() const { return measurementStarted_; }
    // The protocol engine wakes loggers or runs its query cycle.
    void setProtocolBusy(bool flag) { protocolBusy_ = flag; }
    bool protocolBusy() const { return protocolBusy_; }
    // The cycle controller is inside its measure call, or the main window in its after-cycle work.
    void SetSteuerCallMessung(bool flag) { steuerCallMessung_ = flag; }
    bool SteuerCallMessung() const { return steuerCallMessung_; }

    // File name of the open measurement document (at most 255 characters are kept).
    void setCurrentFile(const QString& name);
    QString currentFile() const;

    // --- event slots (any thread; an empty function removes the handler) ---
    void SetOnNeedToSave(NeedToSaveEvent handler);
    NeedToSaveEvent OnNeedToSave() const;
    // Status windows install their own handler and give the previous one back when they close.
    void SetOnStatus(StatusEvent handler);
    StatusEvent OnStatus() const;
    void SetOnVariable1String(StatusTextEvent handler);
    StatusTextEvent OnVariable1String() const;
    void SetOnVariable2String(StatusTextEvent handler);
    StatusTextEvent OnVariable2String() const;
    void SetOnInstallProgressBar(InstallProgressEvent handler);
    void SetOnProgress(ProgressEvent handler);
    void SetOnDeInstallProgressBar(DeInstallProgressEvent handler);
    void SetOnAlert(AlertEvent handler);
    AlertEvent OnAlert() const;
    void SetChangeDiaStatus(DiaStatusEvent handler);

    // --- operations (any thread; the handlers run on the main thread) ---
    void NeedToSave();
    // Status signal 2.
    void DoCall();
    // Stores the cancel handler (empty removes it); a handler given raises status signal 3.
    void setUserCancel(UserCancelEvent handler);
    bool hasUserCancel() const;
    void UserHasCanceled();
    void setVariable1String(const QString& text);
    void setVariable2String(const QString& text);
    // The handler's answer; false when no handler is installed.
    bool InstallProgressBar(const QString& caption, std::int32_t maximum);
    void Progress(std::int32_t position);
    void DeInstallProgressBar();

    // A zero-filled alarm record with a new alert handle and no answer.
    std::unique_ptr<AlertRecord> getAlertEventRecord();
    static void ReleaseAlertEventRecord(std::unique_ptr<AlertRecord>& record) { record.reset(); }
    // Hands the record to the alarm client and returns its alert handle. A record that no handler
    // takes is freed here (the data lines never free what they handed on).
    std::int32_t AlertIt(std::unique_ptr<AlertRecord> record);

    void DiaStatusChanged(QObject* diagram, std::uint8_t kind, const QString& text, bool flag);

    // Current local date-time as days since 30 December 1899 with the time as fraction.
    static double Now();

    // --- the shared timer pool (main thread) ---
    TimerPool& timerPool() { return *timerPool_; }
    // The main window may hand in its own pool; nullptr gives back the hub's own.
    void setTimerPool(TimerPool* pool) { timerPool_ = pool ? pool : &ownTimerPool_; }

private:
    bool onMainThread() const;
    // Runs work on the main thread: now when already there, else queued.
    void runOnMain(std::function<void()> work);

    template <typename T>
    T slot(const T& field) const {
        std::lock_guard guard(slotsLock_);
        return field;
    }
    template <typename T>
    void setSlot(T& field, T handler) {
        std::lock_guard guard(slotsLock_);
        field = std::move(handler);
    }

    std::atomic<bool> messungLaeuft_{false};
    std::atomic<bool> inMessung_{false};
    std::atomic<bool> measurementStarted_{false};
    std::atomic<bool> protocolBusy_{false};
    std::atomic<bool> steuerCallMessung_{false};

    // Queued calls that are not repeated while one is pending.
    std::atomic<bool> needToSavePending_{false};
    std::atomic<bool> doCallPending_{false};
    std::atomic<bool> progressPending_{false};
    std::atomic<std::int32_t> progressPosition_{0};

    mutable std::mutex slotsLock_;
    QString currentFile_;
    NeedToSaveEvent onNeedToSave_;
    StatusEvent onStatus_;
    StatusTextEvent onVariable1_;
    StatusTextEvent onVariable2_;
    UserCancelEvent onUserCancel_;
    InstallProgressEvent onInstallProgress_;
    ProgressEvent onProgress_;
    DeInstallProgressEvent onDeInstallProgress_;
    AlertEvent onAlert_;
    DiaStatusEvent onDiaStatus_;

    TimerPool ownTimerPool_;
    TimerPool* timerPool_ = &ownTimerPool_;
    // Declared last: destroyed first, so queued work never outlives the fields it uses.
    platform::MessageTarget mainTarget_;
    // Declared last: the calls it queued are dropped before anything they use goes.
    platform::CallOwner queuedCalls_;
};

// The program-wide hub: created by the settings start-up (InitProgramSettings, on the main thread),
// freed at program end (GlobalExit). nullptr outside that time.
tGlobalNotifyObject* GlobalNotify();
void CreateGlobalNotify();
void GlobalExit();

}  // namespace foundation::app
