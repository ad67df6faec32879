// The exports of the voice plug-in "Voice Over ISDN". Nothing happens while the library loads: the
// voice job (which loads CAPI and starts the CAPI thread) is made on first use, and NotifyEndDLL
// frees it before the host unloads the library.

#include "events/plugin_api/notify_api.h"
#include "plugins/common/plugin_exports.h"
#include "plugins/common/ui/exports/shared_exports.h"
#include "plugins/isdn/ui/isdn_config_form.h"
#include "plugins/isdn/voice_job_factory.h"

namespace plugins::common {

JobHolder& pluginJob() {
    static JobHolder holder([] { return plugins::isdn::makeVoiceJob(&plugins::isdn::ui::showIsdnConfig); });
    return holder;
}

const char* pluginMenuName() {
    return "Voice Over ISDN";
}

}  // namespace plugins::common

using namespace plugins::common;

extern "C" {

NOTIFY_EXPORT void NotifyRun(const char* /*deviceChannel*/, const char* /*programPath*/,
                             const char* /*clientText*/, int32_t /*sampleTime*/, char** result,
                             PenFormatFn /*format*/, uint8_t* success, const char* /*message*/) {
    QString text;
    bool ok = false;
    try {
        if (PluginJob* job = pluginJob().job()) {
            ok = job->run(text);
        }
    } catch (...) {
        ok = false;
    }
    writeResult(text, result);
    writeSuccess(ok, success);
}

NOTIFY_EXPORT void NotifyEndDLL(void) {
    pluginJob().free();
}

}  // extern "C"
