/*
 * Delivers events from producers on different threads to handlers on the main thread. An operation
 * typically wraps its work in a lambda that copies the matching slot under slotsLock_ and calls
 * the copy after the lock is released, so a handler may itself replace handlers without
 * deadlocking. On the main thread the work runs before the operation returns; from elsewhere it
 * goes through mainTarget_. The slot is read when the work runs, so a queued event reaches the
 * handler installed at that moment.
 */
#include "foundation/app/global_notify.h"

#include "foundation/util/handles.h"

#include <QDate>
#include <QDateTime>
#include <QThread>

namespace foundation::app {
namespace {

// Counted in UTF-16 units, as QString::left does: a text of 300 units keeps its first 255.
constexpr qsizetype kShortStringCapacity = 255;

std::atomic<tGlobalNotifyObject*> g_hub{nullptr};

// Owns the hub from CreateGlobalNotify to GlobalExit (both on the main thread); other threads read
// g_hub. A hub still there when the process ends is left alone: its Qt objects must not be destroyed
// after the application, as static destruction would do.
struct HubOwner {
    std::unique_ptr<tGlobalNotifyObject> hub;
    ~HubOwner() { static_cast<void>(hub.release()); }
};
HubOwner g_owner;

}  // namespace

tGlobalNotifyObject::tGlobalNotifyObject(QObject* parent) : QObject(parent) {}

tGlobalNotifyObject::~tGlobalNotifyObject() {
    // compare_exchange_strong overwrites its expected value on a mismatch, so it needs a local
    // copy of this. g_hub is cleared only while it still names this object; destroying a
    // separately built hub leaves the registered one reachable.
    tGlobalNotifyObject* self = this;
    g_hub.compare_exchange_strong(self, nullptr);
}

bool tGlobalNotifyObject::onMainThread() const {
    return thread() == QThread::currentThread();
}

void tGlobalNotifyObject::runOnMain(std::function<void()> work) {
    if (onMainThread()) {
        work();
    } else {
        mainTarget_.postCall(std::move(work));
    }
}

void tGlobalNotifyObject::setCurrentFile(const QString& name) {
    std::lock_guard guard(slotsLock_);
    currentFile_ = name.left(kShortStringCapacity);
}

QString tGlobalNotifyObject::currentFile() const {
    std::lock_guard guard(slotsLock_);
    return currentFile_;
}

void tGlobalNotifyObject::SetOnNeedToSave(NeedToSaveEvent handler) {
    setSlot(onNeedToSave_, std::move(handler));
}
tGlobalNotifyObject::NeedToSaveEvent tGlobalNotifyObject::OnNeedToSave() const {
    return slot(onNeedToSave_);
}
void tGlobalNotifyObject::SetOnStatus(StatusEvent handler) {
    setSlot(onStatus_, std::move(handler));
}
tGlobalNotifyObject::StatusEvent tGlobalNotifyObject::OnStatus() const {
    return slot(onStatus_);
}
void tGlobalNotifyObject::SetOnVariable1String(StatusTextEvent handler) {
    setSlot(onVariable1_, std::move(handler));
}
tGlobalNotifyObject::StatusTextEvent tGlobalNotifyObject::OnVariable1String() const {
    return slot(onVariable1_);
}
void tGlobalNotifyObject::SetOnVariable2String(StatusTextEvent handler) {
    setSlot(onVariable2_, std::move(handler));
}
tGlobalNotifyObject::StatusTextEvent tGlobalNotifyObject::OnVariable2String() const {
    return slot(onVariable2_);
}
void tGlobalNotifyObject::SetOnInstallProgressBar(InstallProgressEvent handler) {
    setSlot(onInstallProgress_, std::move(handler));
}
void tGlobalNotifyObject::SetOnProgress(ProgressEvent handler) {
    setSlot(onProgress_, std::move(handler));
}
void tGlobalNotifyObject::SetOnDeInstallProgressBar(DeInstallProgressEvent handler) {
    setSlot(onDeInstallProgress_, std::move(handler));
}
void tGlobalNotifyObject::SetOnAlert(AlertEvent handler) {
    setSlot(onAlert_, std::move(handler));
}
tGlobalNotifyObject::AlertEvent tGlobalNotifyObject::OnAlert() const {
    return slot(onAlert_);
}
void tGlobalNotifyObject::SetChangeDiaStatus(DiaStatusEvent handler) {
    setSlot(onDiaStatus_, std::move(handler));
}

void tGlobalNotifyObject::NeedToSave() {
    // From another thread the first call gets false from exchange and queues; later ones get true
    // and return until the queued work clears the flag. A main-thread call skips the test.
    if (!onMainThread() && needToSavePending_.exchange(true))
        return;
    runOnMain([this] {
        // Cleared before the handler runs, so that a request arriving meanwhile queues a fresh
        // call instead of being lost.
        needToSavePending_ = false;
        if (const auto handler = slot(onNeedToSave_))
            handler();
    });
}

void tGlobalNotifyObject::DoCall() {
    if (!onMainThread() && doCallPending_.exchange(true))
        return;
    runOnMain([this] {
        doCallPending_ = false;
        if (const auto handler = slot(onStatus_))
            handler(2);
    });
}

void tGlobalNotifyObject::setUserCancel(UserCancelEvent handler) {
    const bool given = static_cast<bool>(handler);
    // Stored before status 3 is raised, so a status handler that asks for the cancel handler can
    // already find it.
    setSlot(onUserCancel_, std::move(handler));
    if (!given)
        return;
    runOnMain([this] {
        if (const auto status = slot(onStatus_))
            status(3);
    });
}

bool tGlobalNotifyObject::hasUserCancel() const {
    return static_cast<bool>(slot(onUserCancel_));
}

void tGlobalNotifyObject::UserHasCanceled() {
    runOnMain([this] {
        if (const auto handler = slot(onUserCancel_))
            handler();
    });
}

void tGlobalNotifyObject::setVariable1String(const QString& text) {
    // The shortened copy lives in the lambda, because the caller's text may be gone when a queued
    // call runs.
    runOnMain([this, text = text.left(kShortStringCapacity)] {
        if (const auto handler = slot(onVariable1_))
            handler(text);
    });
}

void tGlobalNotifyObject::setVariable2String(const QString& text) {
    runOnMain([this, text = text.left(kShortStringCapacity)] {
        if (const auto handler = slot(onVariable2_))
            handler(text);
    });
}

bool tGlobalNotifyObject::InstallProgressBar(const QString& caption, std::int32_t maximum) {
    bool shown = false;
    // Captures by reference, which requires that both branches finish the work before this method
    // returns; a posted call would write to a dead stack frame.
    auto work = [&] {
        if (const auto handler = slot(onInstallProgress_))
            shown = handler(caption, maximum);
    };
    if (onMainThread()) {
        work();
    } else {
        mainTarget_.sendCall(work);
    }
    return shown;
}

void tGlobalNotifyObject::Progress(std::int32_t position) {
    if (onMainThread()) {
        if (const auto handler = slot(onProgress_))
            handler(position);
        return;
    }
    // The position is stored before the flag is tested, and the queued work clears the flag before
    // reading the position. If 10, 20 and 30 arrive before the main thread gets there, one call
    // delivers 30; a position stored after the clearing queues another call.
    progressPosition_ = position;
    if (progressPending_.exchange(true))
        return;
    mainTarget_.postCall(queuedCalls_, [this] {
        progressPending_ = false;
        if (const auto handler = slot(onProgress_))
            handler(progressPosition_);
    });
}

void tGlobalNotifyObject::DeInstallProgressBar() {
    runOnMain([this] {
        if (const auto handler = slot(onDeInstallProgress_))
            handler();
    });
}

std::unique_ptr<AlertRecord> tGlobalNotifyObject::getAlertEventRecord() {
    auto record = std::make_unique<AlertRecord>();
    record->handle = util::CreateAlertHandle();
    return record;
}

std::int32_t tGlobalNotifyObject::AlertIt(std::unique_ptr<AlertRecord> record) {
    if (!record)
        return 0;
    // Read before the record is moved away, since on the main thread the handler may have freed it
    // before the return.
    const std::int32_t handle = record->handle;
    // std::function needs a copyable callable: the record travels in a shared holder, and whatever
    // no handler takes is freed with it.
    auto holder = std::make_shared<std::unique_ptr<AlertRecord>>(std::move(record));
    runOnMain([this, holder] {
        if (const auto handler = slot(onAlert_))
            handler(std::move(*holder));
    });
    return handle;
}

void tGlobalNotifyObject::DiaStatusChanged(QObject* diagram, std::uint8_t kind, const QString& text,
                                           bool flag) {
    runOnMain([this, diagram, kind, text, flag] {
        if (const auto handler = slot(onDiaStatus_))
            handler(diagram, kind, text, flag);
    });
}

double tGlobalNotifyObject::Now() {
    // The clock is read once, so date and time cannot fall on different sides of midnight. 1
    // January 1900, 18:00, gives 2 + 64800000 / 86400000 = 2.75.
    const QDateTime now = QDateTime::currentDateTime();
    const qint64 days = QDate(1899, 12, 30).daysTo(now.date());
    return static_cast<double>(days) + now.time().msecsSinceStartOfDay() / 86400000.0;
}

tGlobalNotifyObject* GlobalNotify() {
    return g_hub;
}

void CreateGlobalNotify() {
    // A repeated call keeps the existing hub and the handlers installed in it.
    if (!g_hub) {
        g_owner.hub = std::make_unique<tGlobalNotifyObject>();
        g_hub = g_owner.hub.get();
    }
}

void GlobalExit() {
    // Unpublished first, so GlobalNotify() already returns nullptr while the hub is being
    // destroyed.
    g_hub = nullptr;
    g_owner.hub.reset();
}

}  // namespace foundation::app
