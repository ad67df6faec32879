/*
 * Makes the plug-in's job on first use and keeps it until free(). isInit and configure go through
 * job() and let no exception out to their caller.
 */
#include "plugins/common/job_holder.h"

namespace plugins::common {

PluginJob* JobHolder::job() {
    std::lock_guard lock(lock_);
    if (!job_ && !tried_) {
        // Set before the factory runs, so one that throws or gives null is not tried again until
        // free().
        tried_ = true;
        job_ = factory_ ? factory_() : nullptr;
    }
    return job_.get();
}

void JobHolder::free() {
    // Declared outside the locked block so that the job's destructor runs after the lock is
    // released.
    std::unique_ptr<PluginJob> gone;
    {
        std::lock_guard lock(lock_);
        gone = std::move(job_);
        tried_ = false;
    }
}

bool JobHolder::isInit() {
    try {
        PluginJob* made = job();
        return made != nullptr && made->isInit();
    } catch (...) {
        return false;
    }
}

void JobHolder::configure(QWidget* parent) {
    try {
        if (PluginJob* made = job()) {
            made->configure(parent);
        }
    } catch (...) {
    }
}

}  // namespace plugins::common
