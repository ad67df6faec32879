// The alarm acceptance program: the demo's program folder with the alarm plug-ins in its "Plugin"
// folder and the simulated ISDN controller behind them (plugin_rig.h), the demo's simulated logger
// network, the session bus with the backup module, then VRG7 through its own entry with the alarm
// rows inside it; started with a job switch, the job copy the program started (program_main.h).

#include "alarms/plugin_rig.h"
#include "program_main.h"
#include "program_rig.h"

#include <memory>

int main(int argc, char** argv) {
    return acceptance::acceptanceMain(argc, argv, [](const acceptance::DemoRig& demo, QString* error) {
        auto plugIns = std::make_shared<acceptance::PlugInRig>(demo.folder());
        *error = plugIns->error();
        return std::shared_ptr<void>(plugIns);
    });
}
