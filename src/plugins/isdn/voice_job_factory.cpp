#include "plugins/isdn/voice_job_factory.h"

namespace plugins::isdn {

std::unique_ptr<common::PluginJob> makeVoiceJob() {
    return nullptr;
}

}  // namespace plugins::isdn
