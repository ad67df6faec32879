// The exports of the SMS plug-in. Nothing happens while the library loads: the SMS job (which loads
// CAPI) is made on first use and freed when the library is unloaded. This plug-in has no
// NotifyEndDLL; a run that throws leaves the success flag as the host set it.

#include "plugins/common/ui/exports/shared_exports.h"
#include "plugins/sms/sms_job_factory.h"
#include "plugins/sms/ui/sms_config_form.h"

const plugins::common::PluginDescription& plugins::common::pluginDescription() {
    static const PluginDescription description{"SMS", [] { return sms::makeSmsJob(&sms::ui::showSmsConfig); },
                                               false};
    return description;
}
