/*
 * Keeps the alarm data, its mutex and the run counter as function-local statics, each built on
 * first use.
 */
#include "events/alarms/plugin_alarm_data.h"

#include "foundation/app/global_notify.h"

namespace events::alarms {
namespace {

std::mutex& dataLock() {
    static std::mutex lock;
    return lock;
}

}  // namespace

PlugInAlarmData& plugInAlarmData() {
    static PlugInAlarmData data{foundation::app::tGlobalNotifyObject::Now(), 0, {}, {}, {}};
    return data;
}

void pl_lock() {
    // The mutex is not recursive: a thread holding it must not lock it again.
    dataLock().lock();
}

void pl_unlock() {
    dataLock().unlock();
}

std::atomic<std::int32_t>& pendingPlugInRuns() {
    static std::atomic<std::int32_t> pending{0};
    return pending;
}

}  // namespace events::alarms
