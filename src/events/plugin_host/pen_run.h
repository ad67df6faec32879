#pragma once
// The run coordinator of the alarm plug-ins (`TPenRunClass`) and its workers (`ThreadedENS`).
//
// Every plug-in that answers ready when the worker list is built gets one worker thread of idle
// priority. After every cycle the main window calls RunAll: when the active-alarm client asked for
// runs since the last call (the pending counter is taken whole, so two alarms between two cycles
// give one run) and no run is busy and no plug-in is being configured, every worker starts one run.
// Each run is logged as a plug-in event (kind 5): "running" while NotifyRun works, then its result.
//
// Threads: RunAll, reFillThreadList and the end of a run (ThreadRunEnds) run on the main thread;
// NotifyRun runs on the worker, which hands its result to the main thread by a queued call and goes
// back to waiting (it never waits for the main thread). The lock guards the worker list and the
// running count.

#include "events/plugin_host/plugin_library.h"

#include <QObject>
#include <QString>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace events::plugin_host {

struct PlugInEntry {
    LibHandle library = nullptr;
    QString fileName;  // as found, without folder; at most 128 characters
    QString menuName;  // at most 128 characters
    bool loaded = false;
};

// What one run is started with.
struct PenRunData {
    QString message;
    QString deviceChannel;
    QString clientText;
    std::int32_t sampleTime = 0;  // system time
    double startTime = 0;         // floating day count
    std::int32_t eventHandle = -1;
};

// What a finished run reports to the main thread.
struct PenRunEnd {
    QString menuName;
    QString result;
    bool success = false;
    double startTime = 0;
    std::int32_t eventHandle = -1;
};

class ThreadedENS : public QThread {
public:
    using RunEnds = std::function<void(const PenRunEnd&)>;
    ThreadedENS(LibHandle library, QString menuName, QString programPath, RunEnds runEnds);
    ~ThreadedENS() override;

    LibHandle library() const { return library_; }
    const QString& menuName() const { return menuName_; }
    // Hands the worker a run and signals its start event.
    void startRun(const PenRunData& data);
    // Marks it terminated, signals the start event and waits until the thread has ended.
    void stop();

protected:
    void run() override;

private:
    LibHandle library_;
    QString menuName_;
    QString programPath_;
    RunEnds runEnds_;
    std::mutex lock_;
    std::condition_variable wake_;
    bool signalled_ = false;  // auto-reset start event
    bool terminated_ = false;
    PenRunData data_;
};

class TPenRunClass : public QObject {
public:
    // list: the host's plug-in entries (kept by the host, read here); programPath: the executable.
    TPenRunClass(const std::vector<PlugInEntry>& list, QString programPath);
    ~TPenRunClass() override;

    void RunAll();
    // No run is busy.
    bool getAllDone() const;
    void SetInConfig(bool inConfig);
    bool InConfig() const;
    // Stops every worker and makes one for every plug-in that answers ready now.
    void reFillThreadList();
    void LockList() { lock_.lock(); }
    void UnlockList() { lock_.unlock(); }
    int threadCount() const;

    // The end of a run, on the main thread.
    void ThreadRunEnds(const PenRunEnd& end);

private:
    void ClearThreadList();

    const std::vector<PlugInEntry>& list_;
    QString programPath_;
    mutable std::recursive_mutex lock_;
    std::vector<std::unique_ptr<ThreadedENS>> threads_;
    std::int32_t running_ = 0;
    bool inConfig_ = false;
};

}  // namespace events::plugin_host
