#pragma once
// What the active-alarm client hands the alarm plug-ins: the data of the alarm that armed them and
// the number of runs asked for since the plug-in host last started its runs. The client writes
// both on the main thread; the plug-in workers read the data on their threads, so it is kept under
// the plug-in data lock (pl_lock), and the counter is atomic.

#include <QString>

#include <atomic>
#include <cstdint>
#include <mutex>

namespace events::alarms {

struct PlugInAlarmData {
    double begin = 0;   // floating day count; the current date-time until the first alarm
    double sample = 0;  // floating day count
    QString message;    // at most 50 characters
    QString deviceChannel;
    QString clientText;
};

// The program-wide alarm data. Read or write it only while holding pl_lock.
PlugInAlarmData& plugInAlarmData();
void pl_lock();
void pl_unlock();

// Runs asked for and not yet started; the host takes it with exchange(0).
std::atomic<std::int32_t>& pendingPlugInRuns();

}  // namespace events::alarms
