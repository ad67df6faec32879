/*
 * Runs each ready plug-in on a worker thread of its own. RunAll takes the pending alarm signal,
 * adds a "running" event per plug-in to the store and wakes its ThreadedENS with a copy of the
 * alarm data. The worker calls the plug-in and posts the outcome back to the TPenRunClass object's
 * thread, where ThreadRunEnds lowers the running count and completes the event. A new round starts
 * only when all runs of the previous one have ended.
 */
#include "events/plugin_host/pen_run.h"

#include "events/alarms/plugin_alarm_data.h"
#include "events/plugin_host/pen_callbacks.h"
#include "events/store/event_file_facade.h"
#include "foundation/app/global_notify.h"
#include "foundation/time/rlm.h"
#include "foundation/util/ansi.h"

#include <QByteArray>
#include <QMetaObject>

#include <array>
#include <cstring>

namespace events::plugin_host {

ThreadedENS::ThreadedENS(LibHandle library, QString menuName, QString programPath, RunEnds runEnds)
    : library_(library),
      menuName_(std::move(menuName)),
      programPath_(std::move(programPath)),
      runEnds_(std::move(runEnds)) {}

// A QThread must not be destroyed while it is still running, so the destructor stops it and waits.
ThreadedENS::~ThreadedENS() {
    stop();
}

// There is room for one job only: a second call before the worker wakes would replace the first.
// RunAll avoids this by starting nothing until all runs have ended.
void ThreadedENS::startRun(const PenRunData& data) {
    {
        std::lock_guard guard(lock_);
        data_ = data;
        signalled_ = true;
    }
    wake_.notify_one();
}

void ThreadedENS::stop() {
    {
        std::lock_guard guard(lock_);
        terminated_ = true;
        signalled_ = true;
    }
    wake_.notify_one();
    // Waits without holding lock_, which the worker needs in order to see the flag. A run in
    // progress is finished first, so this can take as long as the plug-in does.
    wait();
}

void ThreadedENS::run() {
    for (;;) {
        PenRunData data;
        {
            std::unique_lock guard(lock_);
            // The flag catches a signal given before the worker began to wait, as well as wake-ups
            // without a signal.
            wake_.wait(guard, [this] { return signalled_; });
            signalled_ = false;
            // Tested before the data is taken, so a stop wins over a start that is still waiting.
            if (terminated_)
                return;
            data = data_;
        }
        // Zero-filled, so a plug-in that writes nothing yields an empty result text.
        std::array<char, NOTIFY_RESULT_CAPACITY> result{};
        const bool success = EventNotifyRun(library_, data.message, result.data(), data.deviceChannel,
                                            programPath_, data.clientText, data.sampleTime, &PenFormat);
        PenRunEnd end;
        end.menuName = menuName_;
        end.result =
            foundation::util::fromAnsi(QByteArrayView(result.data(), qsizetype(std::strlen(result.data()))));
        end.success = success;
        end.startTime = data.startTime;
        end.eventHandle = data.eventHandle;
        runEnds_(end);
    }
}

TPenRunClass::TPenRunClass(const std::vector<PlugInEntry>& list, QString programPath)
    : list_(list), programPath_(std::move(programPath)) {
    reFillThreadList();
}

TPenRunClass::~TPenRunClass() {
    std::lock_guard guard(lock_);
    ClearThreadList();
}

bool TPenRunClass::getAllDone() const {
    std::lock_guard guard(lock_);
    return running_ <= 0;
}

void TPenRunClass::SetInConfig(bool inConfig) {
    std::lock_guard guard(lock_);
    inConfig_ = inConfig;
}

bool TPenRunClass::InConfig() const {
    std::lock_guard guard(lock_);
    return inConfig_;
}

int TPenRunClass::threadCount() const {
    std::lock_guard guard(lock_);
    return int(threads_.size());
}

// The caller must hold lock_. Waiting for the workers under that lock does not block them, because
// the end of a run is only posted and lock_ is taken later, in ThreadRunEnds.
void TPenRunClass::ClearThreadList() {
    for (auto it = threads_.rbegin(); it != threads_.rend(); ++it)
        (*it)->stop();
    threads_.clear();
}

void TPenRunClass::reFillThreadList() {
    std::lock_guard guard(lock_);
    ClearThreadList();
    for (const PlugInEntry& entry : list_) {
        // Stays false unless the plug-in reports that it is ready; a plug-in that is not ready
        // gets no thread until the list is filled again.
        bool ready = false;
        EventNotifyIsInit(entry.library, ready);
        if (!ready)
            continue;
        auto thread = std::make_unique<ThreadedENS>(
            entry.library, entry.menuName, programPath_, [this](const PenRunEnd& end) {
                // Called on the worker thread. The queued call moves the work to this object's
                // thread and carries its own copy of end.
                QMetaObject::invokeMethod(
                    this, [this, end] { ThreadRunEnds(end); }, Qt::QueuedConnection);
            });
        thread->start(QThread::IdlePriority);
        threads_.push_back(std::move(thread));
    }
}

namespace {

// Fills in an event that is already in the store. A negative handle or an event no longer in the
// list is passed over, and Change is called only after the list is unlocked.
void writePlugInEvent(std::int32_t handle, const QString& text, double start, std::uint8_t status) {
    tEventFile* store = eventFile();
    if (!store || handle < 0)
        return;
    store->LockList();
    EventRecord* record = store->getItemByHandle(handle);
    if (record) {
        record->set(field::Kind, std::uint8_t(kPlugInNotification));
        record->setText(field::PlugInText, text);
        record->set(field::PlugInStart, start);
        record->set(field::Time, foundation::time::rlm().ConvertDelphiDateTimeToSecs(start));
        record->set(field::PlugInStatus, status);
    }
    store->UnlockList();
    if (record)
        store->Change(handle, kPlugInNotification, record);
}

}  // namespace

void TPenRunClass::RunAll() {
    // Takes all waiting signals at once: three pending alarms lead to one round, not three.
    const std::int32_t pending = alarms::pendingPlugInRuns().exchange(0);
    if (pending <= 0)
        return;
    if (!getAllDone() || InConfig())
        return;  // the signal is dropped
    alarms::pl_lock();
    const alarms::PlugInAlarmData alarm = alarms::plugInAlarmData();
    alarms::pl_unlock();
    // Taken only now because getAllDone and InConfig lock it themselves.
    std::lock_guard guard(lock_);
    for (auto& thread : threads_) {
        PenRunData data;
        data.startTime = foundation::app::tGlobalNotifyObject::Now();
        if (tEventFile* store = eventFile()) {
            EventRecord record;
            record.set(field::Kind, std::uint8_t(kPlugInNotification));
            record.set(field::PlugInStatus, std::uint8_t(kPlugInRunning));
            record.set(field::Validity, kValidityTag);
            // The event is added before the run starts, so its handle can travel with the job and
            // ThreadRunEnds can find the same event again.
            data.eventHandle = store->Add(record);
        }
        writePlugInEvent(data.eventHandle, thread->menuName(), data.startTime, kPlugInRunning);
        data.message = alarm.message;
        data.deviceChannel = alarm.deviceChannel;
        data.clientText = alarm.clientText;
        data.sampleTime = foundation::time::rlm().ConvertDelphiDateTimeToSecs(alarm.sample);
        // Counted before the worker is woken, so a started run is never missing from the count.
        ++running_;
        thread->startRun(data);
    }
}

void TPenRunClass::ThreadRunEnds(const PenRunEnd& end) {
    {
        // The lock covers only the count and is released before the store is used.
        std::lock_guard guard(lock_);
        if (running_ > 0)
            --running_;
    }
    try {
        // Name "Mail" and result "sent" give "Mail (sent)"; the whole text is cut to 255
        // characters.
        const QString text =
            (end.menuName + QStringLiteral(" (") + end.result + QStringLiteral(")")).left(255);
        writePlugInEvent(end.eventHandle, text, end.startTime,
                         end.success ? kPlugInSucceeded : kPlugInFailed);
    } catch (...) {
        // The run is over whatever the store does with its event.
    }
}

}  // namespace events::plugin_host
