#pragma once
// The exports both plug-ins answer alike (version, menu name, host window, translation callback,
// ready flag, configuration). shared_exports.cpp is built into each plug-in library beside the
// plug-in's own export unit, which defines the two functions below and its own NotifyRun (and
// NotifyEndDLL where the plug-in has one).

#include "plugins/common/job_holder.h"

namespace plugins::common {

// The plug-in's job, made on first use.
JobHolder& pluginJob();
// The name of the plug-in's menu entry in the host.
const char* pluginMenuName();

}  // namespace plugins::common
