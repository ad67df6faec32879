/*
 * Ties the notification hub to the settings: created ahead of the start-up read, freed by
 * GlobalExit.
 */
#include "foundation/app/program_start.h"

#include "foundation/app/global_notify.h"
#include "foundation/settings/accessors.h"

namespace foundation::app {

void InitProgramSettings() {
    CreateGlobalNotify();
    settings::ReadStartUpSettings();
}

void ExitProgramSettings() {
    GlobalExit();
}

}  // namespace foundation::app
