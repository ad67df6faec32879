#pragma once
// State that a plug-in library keeps for its host: the host's main window (parent of the plug-in's
// modal forms) and the host's translation callback. Each plug-in library has its own copy (the
// plug-in code is linked into each library), so the two plug-ins never see each other's state.

#include "events/plugin_api/notify_api.h"

class QWidget;

namespace plugins::common {

void setHostWindow(void* mainWindow);
QWidget* hostWindow();

void setTranslateCallback(PenTranslateFn translate);
PenTranslateFn translateCallback();

}  // namespace plugins::common
