#pragma once
// The one job object of a plug-in library, made on first use by the accessor and freed on request
// (NotifyEndDLL) or when the library is unloaded. A factory that gives no job (the job is not built
// into this library) leaves the plug-in not ready.

#include "plugins/common/plugin_job.h"

#include <functional>
#include <memory>
#include <mutex>

namespace plugins::common {

class JobHolder {
public:
    using Factory = std::function<std::unique_ptr<PluginJob>()>;
    explicit JobHolder(Factory factory) : factory_(std::move(factory)) {}

    // The job, made now when there is none yet; null when the factory gives none.
    PluginJob* job();
    // Frees the job when it exists (never makes one).
    void free();

    // What the host's NotifyIsInit and NotifyConfigure ask of the job; no exception leaves the
    // library: a job that cannot be made or throws is not ready, a failed set-up is dropped.
    bool isInit();
    void configure(QWidget* parent);

private:
    Factory factory_;
    std::mutex lock_;
    bool tried_ = false;
    std::unique_ptr<PluginJob> job_;
};

}  // namespace plugins::common
