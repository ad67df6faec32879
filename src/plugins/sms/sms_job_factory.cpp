#include "plugins/sms/sms_job_factory.h"

namespace plugins::sms {

std::unique_ptr<common::PluginJob> makeSmsJob() {
    return nullptr;
}

}  // namespace plugins::sms
