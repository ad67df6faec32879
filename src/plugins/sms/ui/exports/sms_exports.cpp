// The exports of the SMS plug-in. Nothing happens while the library loads: the SMS job (which loads
// CAPI) is made on first use and freed when the library is unloaded. This plug-in has no
// NotifyEndDLL.

#include "events/plugin_api/notify_api.h"
#include "plugins/common/job_holder.h"
#include "plugins/common/plugin_exports.h"
#include "plugins/common/plugin_state.h"
#include "plugins/sms/sms_job_factory.h"
#include "plugins/sms/ui/sms_config_form.h"

namespace {

using namespace plugins::common;

constexpr char kMenuName[] = "SMS";

JobHolder& smsJob() {
    static JobHolder holder([] { return plugins::sms::makeSmsJob(&plugins::sms::ui::showSmsConfig); });
    return holder;
}

}  // namespace

extern "C" {

NOTIFY_EXPORT void NotifyGetVersion(int32_t* version) {
    writeVersion(version);
}

NOTIFY_EXPORT void NotifyMenuName(int32_t* size, char* buffer) {
    writeMenuName(kMenuName, size, buffer);
}

NOTIFY_EXPORT void NotifyAppHandle(void* mainWindow) {
    setHostWindow(mainWindow);
}

NOTIFY_EXPORT void NotifyPenTranslate(PenTranslateFn translate) {
    setTranslateCallback(translate);
}

NOTIFY_EXPORT void NotifyIsInit(uint8_t* ready) {
    writeSuccess(smsJob().isInit(), ready);
}

NOTIFY_EXPORT void NotifyConfigure(int32_t /*reserved*/) {
    smsJob().configure(hostWindow());
}

NOTIFY_EXPORT void NotifyRun(const char* /*deviceChannel*/, const char* /*programPath*/,
                             const char* /*clientText*/, int32_t /*sampleTime*/, char** result,
                             PenFormatFn /*format*/, uint8_t* success, const char* /*message*/) {
    PluginJob* job = nullptr;
    try {
        job = smsJob().job();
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
