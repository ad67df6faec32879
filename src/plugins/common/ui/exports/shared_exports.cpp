/*
 * Answers the host's calls through the shared writers, the stored plug-in state and the one job
 * holder. The window and the translation callback are only stored when they arrive, so the host
 * has to pass the window before NotifyConfigure uses it as parent.
 */
#include "plugins/common/ui/exports/shared_exports.h"

#include "events/plugin_api/notify_api.h"
#include "plugins/common/plugin_exports.h"
#include "plugins/common/plugin_state.h"

namespace plugins::common {

// The holder is built at the first call, not while the library loads, and C++ makes that happen
// once even with several threads.
JobHolder& pluginJob() {
    static JobHolder holder(pluginDescription().makeJob);
    return holder;
}

}  // namespace plugins::common

using namespace plugins::common;

extern "C" {

NOTIFY_EXPORT void NotifyGetVersion(int32_t* version) {
    writeVersion(version);
}

NOTIFY_EXPORT void NotifyMenuName(int32_t* size, char* buffer) {
    writeMenuName(pluginDescription().menuName, size, buffer);
}

NOTIFY_EXPORT void NotifyAppHandle(void* mainWindow) {
    setHostWindow(mainWindow);
}

NOTIFY_EXPORT void NotifyPenTranslate(PenTranslateFn translate) {
    setTranslateCallback(translate);
}

NOTIFY_EXPORT void NotifyIsInit(uint8_t* ready) {
    writeSuccess(pluginJob().isInit(), ready);
}

NOTIFY_EXPORT void NotifyConfigure(int32_t /*reserved*/) {
    pluginJob().configure(hostWindow());
}

NOTIFY_EXPORT void NotifyRun(const char* /*deviceChannel*/, const char* /*programPath*/,
                             const char* /*clientText*/, int32_t /*sampleTime*/, char** result,
                             PenFormatFn /*format*/, uint8_t* success, const char* /*message*/) {
    PluginJob* job = nullptr;
    try {
        // Making the job may throw; that is answered like a missing job.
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
        // When run throws, this write is never reached, so the host's flag stays untouched unless
        // the handler sets it.
        writeSuccess(job->run(text), success);
    } catch (...) {
        if (pluginDescription().runExceptionFails) {
            writeSuccess(false, success);
        }
    }
    // Also reached after an exception, so a text that the job set before it threw still gets to
    // the host.
    writeResult(text, result);
}

}  // extern "C"
