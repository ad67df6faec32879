// The exports of the voice plug-in "Voice Over ISDN". Nothing happens while the library loads: the
// voice job (which loads CAPI and starts the CAPI thread) is made on first use, and NotifyEndDLL
// frees it before the host unloads the library.

#include "events/plugin_api/notify_api.h"
#include "plugins/common/ui/exports/shared_exports.h"
#include "plugins/isdn/ui/isdn_config_form.h"
#include "plugins/isdn/voice_job_factory.h"

const plugins::common::PluginDescription& plugins::common::pluginDescription() {
    static const PluginDescription description{
        "Voice Over ISDN", [] { return isdn::makeVoiceJob(&isdn::ui::showIsdnConfig); }, true};
    return description;
}

extern "C" NOTIFY_EXPORT void NotifyEndDLL(void) {
    plugins::common::pluginJob().free();
}
