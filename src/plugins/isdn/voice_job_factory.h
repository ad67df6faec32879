#pragma once
// Makes the voice alarm job of the isdn plug-in: the job object on its own tick clock (see
// common/job_clock.h), asked by the exports whether it is ready, run for an alarm, and set up through
// the configuration form that the caller hands in (the form lives in the windows library).

#include "plugins/common/plugin_job.h"

#include <functional>
#include <memory>

class QWidget;

namespace plugins::isdn {

class tEnsIsdnWrapper;
using VoiceConfigureForm = std::function<void(QWidget* parent, tEnsIsdnWrapper& job)>;

std::unique_ptr<common::PluginJob> makeVoiceJob(VoiceConfigureForm form = {});

}  // namespace plugins::isdn
