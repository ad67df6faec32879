// The exports of the voice plug-in "Voice Over ISDN". Nothing happens while the library loads: the
// voice job (which loads CAPI and starts the CAPI thread) is made on first use, and NotifyEndDLL
// frees it before the host unloads the library.

#include "events/plugin_api/notify_api.h"
#include "plugins/common/job_holder.h"
#include "plugins/common/plugin_exports.h"
#include "plugins/common/plugin_state.h"
#include "plugins/isdn/ui/isdn_config_form.h"
#include "plugins/isdn/voice_job_factory.h"

namespace {

using namespace plugins::common;

constexpr char kMenuName[] = "Voice Over ISDN";

JobHolder& voiceJob() {
    static JobHolder holder([] { return plugins::isdn::makeVoiceJob(&plugins::isdn::ui::showIsdnConfig); });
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
    writeSuccess(voiceJob().isInit(), ready);
}

NOTIFY_EXPORT void NotifyConfigure(int32_t /*reserved*/) {
    voiceJob().configure(hostWindow());
}

NOTIFY_EXPORT void NotifyRun(const char* /*deviceChannel*/, const char* /*programPath*/,
                             const char* /*clientText*/, int32_t /*sampleTime*/, char** result,
                             PenFormatFn /*format*/, uint8_t* success, const char* /*message*/) {
    QString text;
    bool ok = false;
    try {
        if (PluginJob* job = voiceJob().job()) {
            ok = job->run(text);
        }
    } catch (...) {
        ok = false;
    }
    writeResult(text, result);
    writeSuccess(ok, success);
}

NOTIFY_EXPORT void NotifyEndDLL(void) {
    voiceJob().free();
}

}  // extern "C"
