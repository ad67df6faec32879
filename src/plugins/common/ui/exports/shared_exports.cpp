#include "plugins/common/ui/exports/shared_exports.h"

#include "events/plugin_api/notify_api.h"
#include "plugins/common/plugin_exports.h"
#include "plugins/common/plugin_state.h"

using namespace plugins::common;

extern "C" {

NOTIFY_EXPORT void NotifyGetVersion(int32_t* version) {
    writeVersion(version);
}

NOTIFY_EXPORT void NotifyMenuName(int32_t* size, char* buffer) {
    writeMenuName(pluginMenuName(), size, buffer);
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

}  // extern "C"
