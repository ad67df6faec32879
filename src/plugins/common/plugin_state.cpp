#include "plugins/common/plugin_state.h"

#include <atomic>

namespace plugins::common {
namespace {

// Set on the host's main thread; the callback is read by forms (main thread) and jobs (worker).
std::atomic<QWidget*> g_hostWindow{nullptr};
std::atomic<PenTranslateFn> g_translate{nullptr};

}  // namespace

void setHostWindow(void* mainWindow) {
    g_hostWindow = static_cast<QWidget*>(mainWindow);
}

QWidget* hostWindow() {
    return g_hostWindow;
}

void setTranslateCallback(PenTranslateFn translate) {
    g_translate = translate;
}

PenTranslateFn translateCallback() {
    return g_translate;
}

}  // namespace plugins::common
