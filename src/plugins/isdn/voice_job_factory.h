#pragma once
// Makes the voice alarm job of the isdn plug-in (null while the job is not built).

#include "plugins/common/plugin_job.h"

#include <memory>

namespace plugins::isdn {

std::unique_ptr<common::PluginJob> makeVoiceJob();

}  // namespace plugins::isdn
