// The exports of the SMS plug-in. Nothing happens while the library loads: the SMS job (which loads
// CAPI) is made on first use and freed when the library is unloaded. This plug-in has no
// NotifyEndDLL.

#include "events/plugin_api/notify_api.h"
#include "plugins/common/plugin_exports.h"
#include "plugins/common/ui/exports/shared_exports.h"
#include "plugins/sms/sms_job_factory.h"
#include "plugins/sms/ui/sms_config_form.h"

namespace plugins::common {

JobHolder& pluginJob() {
    static JobHolder holder([] { return plugins::sms::makeSmsJob(&plugins::sms::ui::showSmsConfig); });
    return holder;
}

const char* pluginMenuName() {
    return "SMS";
}

}  // namespace plugins::common

using namespace plugins::common;

extern "C" {

NOTIFY_EXPORT void NotifyRun(const char* /*deviceChannel*/, const char* /*programPath*/,
                             const char* /*clientText*/, int32_t /*sampleTime*/, char** result,
                             PenFormatFn /*format*/, uint8_t* success, const char* /*message*/) {
    PluginJob* job = nullptr;
    try {
        job = pluginJob().job();
    } catch (...) {
        job = nullptr;
    }
    if (job == nullptr) {
        writeResult(QString(), result);
        writeSuccess(false, success);
        return;
    }
    QString text;
    try {
        const bool ok = job->run(text);
        writeSuccess(ok, success);
    } catch (...) {
        // An exception leaves the success flag as the host set it.
    }
    writeResult(text, result);
}

}  // extern "C"
