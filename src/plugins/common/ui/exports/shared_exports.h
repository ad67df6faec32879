#pragma once
// The exports both plug-ins answer alike (version, menu name, host window, translation callback,
// ready flag, configuration, run). shared_exports.cpp is built into each plug-in library beside the
// plug-in's own export unit, which describes the plug-in (pluginDescription) and adds NotifyEndDLL
// where the plug-in has one.

#include "plugins/common/job_holder.h"

namespace plugins::common {

struct PluginDescription {
    const char* menuName;        // the name of the plug-in's menu entry in the host
    JobHolder::Factory makeJob;  // the plug-in's job, made on first use
    // Whether a run that throws reports failure, or leaves the success flag as the host set it.
    bool runExceptionFails;
};

// Defined by the plug-in's own export unit.
const PluginDescription& pluginDescription();
// The plug-in's one job.
JobHolder& pluginJob();

}  // namespace plugins::common
