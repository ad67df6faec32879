#pragma once
// Makes the SMS alarm job of the sms plug-in (null while the job is not built).

#include "plugins/common/plugin_job.h"

#include <memory>

namespace plugins::sms {

std::unique_ptr<common::PluginJob> makeSmsJob();

}  // namespace plugins::sms
